// Payslips drawn with QPainter into a PDF file, read back with pdftotext.

#include "payslipsample.h"

#include <dadaduvadav.h>
#include <paintercanvas.h>

#include <formatsettings.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::layoutprint;
using namespace zv::layoutprint::test;

TEST(PdfPages, DefaultLayoutToPdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    zv::rtl::setFormatSettings(zv::rtl::FormatSettings::invariant());
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fluturasi.pdf");
    MemoryDataset company("NumeFirma", {"numefirma", "luna", "anul"}, {{"Firma Exemplu SRL", "12", "2026"}}, {"luna", "anul"});
    MemoryDataset section("Sectii", {"denumire"}, {{"Productie"}});
    MemoryDataset calcul("qCalcul", payColumns(), payRows(3), payNumericColumns());
    MemoryDataModule module;
    module.datasets = {&company, &section, &calcul};
    {
        PdfPages out(pdf);
        DAdaduvadav printer;
        printer.XMLDataFile = QStringLiteral(ZOVIRAV_DEFAULT_LAYOUT);
        printer.DataModule = &module;
        printer.Job = &out;
        for (calcul.first(); !calcul.eof(); calcul.next())
            printer.Print();
        EXPECT_TRUE(out.finish());
        EXPECT_EQ(out.pageCount(), 3);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count(QStringLiteral("FLUTURAS DE SALARIU")), 3) << text.toStdString();
    for (const char *expected : {"Popescu-1", "Popescu-3", "Firma Exemplu SRL", "REST DE PLATA", "4,030"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QChar(u'\f')), 3); // pages
}
