// payorder's preview: paging and zoom within the page view's bounds, the calculator button, the
// payment order saved as PDF and printed to PDF when no printer is installed, read back with
// pdftotext.
#include <outsidereaders.h>
#include <tiparire.h>
#include <xpreview.h>

#include <report.h>

#include <gtest/gtest.h>

#include <messageboxes.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

using namespace zv::formprinters;

namespace {

/// A report of `pages` pages: a title band and detail bands of a page's height.
struct Pages {
    zv::report::Report r;
    zv::report::MemoryRowSource rows{{{"n"}}};
    explicit Pages(int pages)
    {
        r.addBand(zv::report::BandType::Detail, "d", 250)->addLabel("l", {0, 0, 50, 5}, "pagina");
        for (int i = 0; i < pages; ++i)
            rows.addRow({i});
        r.setRowSource(&rows);
    }
};

TEST(Xpreview, ZoomSteps)
{
    Pages p(1);
    Tfxpreview fx;
    fx.raport = &p.r;
    fx.FormShow();
    fx.qp->setZoom(100);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 90);
    fx.MaresteClick();
    EXPECT_EQ(fx.qp->zoom(), 100);
    fx.qp->setZoom(11);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 11); // 1 is below the lower bound
    fx.qp->setZoom(12);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 2);
    fx.qp->setZoom(1995);
    fx.MaresteClick();
    EXPECT_EQ(fx.qp->zoom(), 1995);
}

TEST(Xpreview, PageBounds)
{
    Pages one(1);
    Tfxpreview fx;
    fx.raport = &one.r;
    fx.FormShow();
    fx.UltimaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);

    Pages three(3);
    fx.raport = &three.r;
    fx.FormShow();
    ASSERT_EQ(fx.qp->pageCount(), 3);
    fx.UltimaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 3);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 3);
    fx.PrimaClick();
    fx.AnterioaraClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 2);
}

TEST(Xpreview, CalculatorHiddenWithoutAProgram)
{
    Pages p(1);
    Tfxpreview fx;
    fx.raport = &p.r;
    Tfxpreview::setCalculatorProgram(QString());
    fx.FormShow();
    EXPECT_TRUE(fx.calculator->isHidden());
    Tfxpreview::setCalculatorProgram("/bin/true");
    fx.FormShow();
    EXPECT_FALSE(fx.calculator->isHidden());
    Tfxpreview::setCalculatorProgram(QString());
    EXPECT_EQ(fx.Tipareste->toolTip(), "Tipareste");
    EXPECT_EQ(fx.Miscoreaza->toolTip(), "Micsoreaza");
}

/// pdftotext's reading of a PDF file.
QString pdfText(const QString &pdf)
{
    return zv::test::pdfText(pdf).simplified();
}

TEST(Xpreview, ThePaymentOrderIsSavedAsPdfAndPrintedToPdfWithoutAPrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(GOLDEN_DIR)).filePath(QStringLiteral("op-125050.txt")), dir.filePath("op.txt")));
    Tqorop qorop;
    ASSERT_TRUE(pregatesteOrdinul(qorop, dir.path(), true));
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    Tfxpreview fx;
    fx.raport = &qorop;
    fx.FormShow();
    QString asked = dir.filePath(QStringLiteral("ordin.pdf"));
    int questions = 0;
    fx.choosePdfFile = [&](QString &file) {
        ++questions;
        file = asked;
        return !asked.isEmpty();
    };
    fx.printerInstalled = [] { return false; };
    ASSERT_TRUE(fx.exportu->isVisibleTo(&fx));
    EXPECT_EQ(fx.exportu->toolTip(), QStringLiteral("Salvare ca PDF"));

    // the save button: the form as PDF
    fx.exportu->click();
    ASSERT_TRUE(QFile::exists(asked));
    const QString saved = pdfText(asked);
    for (const char *expected : {"ORDIN DE PLATA", "1250.50", "ALFA SERV S.A."})
        EXPECT_TRUE(saved.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();

    // printing with no printer: the PDF is offered; "Nu" writes nothing, "Da" writes it
    asked = dir.filePath(QStringLiteral("tiparit.pdf"));
    boxes.answer(zv::ui::Answer::No);
    fx.Tipareste->click();
    EXPECT_FALSE(QFile::exists(asked));
    boxes.answer(zv::ui::Answer::Yes);
    fx.Tipareste->click();
    ASSERT_TRUE(QFile::exists(asked));
    EXPECT_TRUE(pdfText(asked).contains(QStringLiteral("ORDIN DE PLATA")));
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("Nu este instalata nicio imprimanta.\nDoriti salvarea raportului ca fisier PDF?"));
    EXPECT_EQ(questions, 2);

    // an existing file is replaced only when the clerk says so
    boxes.answer(zv::ui::Answer::No);
    QFile(asked).resize(10);
    fx.exportu->click();
    EXPECT_EQ(QFileInfo(asked).size(), 10);
    boxes.answer(zv::ui::Answer::Yes);
    fx.exportu->click();
    EXPECT_GT(QFileInfo(asked).size(), 10);
}

} // namespace
