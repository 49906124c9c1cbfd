// What the three form printers share around their form: Romanian titles, an error told in a
// window (not on the terminal) with the main window closed afterwards, and "Tipareste" with a
// printer's picture in both previews.
#include <iconite.h>
#include <pornire.h>
#include <uvextorpreview.h>
#include <xpreview.h>

#include <messageboxes.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zv::formprinters;

TEST(FormPrinters, RomanianTitles)
{
    EXPECT_EQ(titluProgram("obligform"), "Declaratia 100 - tiparire");
    EXPECT_EQ(titluProgram("depositslip"), "Foaie de varsamant - tiparire");
    EXPECT_EQ(titluProgram("payorder"), "Ordin de plata - tiparire");
}

TEST(FormPrinters, AnErrorIsToldInAWindowAndTheProgramsWindowCloses)
{
    // The real start-up routine runs first, as this test looks at the box a clerk would get and
    // not at a scripted one.
    pregatesteProgramul();
    QWidget main;
    QString told, title;
    bool modal = false;
    QTimer watch;
    // A modal box waits in its own event loop, so the test can reach it only from a timer. Each
    // tick looks for an active box, notes its text and presses its default way out; without
    // accept() the box would stay open.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told = box->text();
            modal = box->isModal();
            box->accept();
        }
    });
    watch.start(10);
    pornesteFormularul(main, titluProgram("payorder"), [] { throw std::runtime_error("Fisierul op.txt este incomplet"); });
    title = main.windowTitle();
    EXPECT_TRUE(main.isVisible());
    // The main window is still visible when pornesteFormularul returns, and closes only once
    // events are processed; that is why the title is read before this wait.
    QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 5000);
    EXPECT_EQ(told, "Fisierul op.txt este incomplet");
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Ordin de plata - tiparire");
    zv::ui::setMessageBoxes(nullptr);
}

TEST(FormPrinters, PrintingShowsAPrinterInBothPreviews)
{
    const QImage printer = zv::preview::iconTiparire().pixmap(32).toImage();
    // Two missing icons would compare as equal null images, so the reference picture is checked
    // first.
    ASSERT_FALSE(printer.isNull());
    Tfxpreview own;
    TfVextorPreview shared;
    for (QToolButton *b : {own.Tipareste, shared.Tipareste}) {
        EXPECT_EQ(b->icon().pixmap(32).toImage(), printer);
        EXPECT_NE(b->icon().pixmap(32).toImage(), b->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32).toImage());
    }
}
