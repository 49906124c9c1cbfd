// The preview window under the offscreen platform: pages, zoom, scrolling, its keys, printing
// again from the preview and the export's dialogue.
#include <outsidereaders.h>
#include <uvextorpreview.h>
#include <previewcontrol.h>

#include <messageboxes.h>
#include <reportexport.h>
#include <report.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace zv::report;
using zv::preview::ExportType;

namespace {

/// A report of `rows` rows, 40 to a page, that counts its preparations.
struct Listing {
    Report r;
    MemoryRowSource rows{{{"nume", "Nume"}, {"suma", "Suma", QMetaType::Double}}};
    int starts = 0;
    bool failOnStart = false;

    // The report keeps a handler that captures this and is given the address of rows, so a Listing
    // must stay where it was built and outlive the preview's use of it.
    explicit Listing(int count)
    {
        r.setMargins(10, 10, 10, 17);
        r.addBand(BandType::Detail, "det", 6.5)->addField("f", {0, 0, 50, 5}, "nume");
        // The count goes up before the throw, so a failed preparation is counted too.
        r.onStart = [this](Report &) {
            ++starts;
            if (failOnStart)
                throw std::runtime_error("relation \"calcul_stat\" does not exist");
        };
        // The sums start at 0 and grow by 10.5, so R1 has 0 and R2 has 10.5. The band prints the
        // name alone; the sum shows up in the exports.
        for (int i = 0; i < count; ++i)
            rows.addRow({QStringLiteral("R%1").arg(i + 1), 10.5 * i});
        r.setRowSource(&rows);
    }
};

// Hooks and scripted message boxes stand in for the dialogs, so the tests run without a user. The
// hooks count their calls and take their answers from the fields below, which a test sets before
// it clicks.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.resize(900, 700);
        w.printerSetupDialog = [this](QPrinter &) { ++setups; };
        // Returning false means the user cancelled. The working folder is changed before that, so
        // the cancelled path also has to put it back.
        w.chooseExportFile = [this](QString &name, ExportType &type) {
            ++choices;
            QDir::setCurrent(QDir::tempPath()); // as a file dialog may
            if (chosen.isEmpty())
                return false;
            name = chosen;
            type = chosenType;
            return true;
        };
        // Prints go to a PDF file in the test's own folder, so no real printer is needed.
        w.printer().setOutputFormat(QPrinter::PdfFormat);
        w.printer().setOutputFileName(dir.filePath("print.pdf"));
        w.printerInstalled = [this] { return printerThere; };
        // The proposed name is noted before it is replaced, so pdfAsked shows what the preview
        // offered, for cancelled dialogs as well.
        w.choosePdfFile = [this](QString &name) {
            pdfAsked << name;
            if (pdfChosen.isEmpty())
                return false;
            name = pdfChosen;
            return true;
        };
    }

    // Loading the report already prepares it once, so l.starts is 1 when this returns. The window
    // must be active before keys are sent to it.
    void showReport(Report &r)
    {
        w.incarcaRaport(&r);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    TfVextorPreview w;
    QTemporaryDir dir;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    int setups = 0, choices = 0;
    QString chosen;
    bool printerThere = true;
    QStringList pdfAsked;        // the names the PDF's save dialog started at
    // This initializer uses dir, so dir has to be declared above it.
    QString pdfChosen = dir.filePath("print.pdf");
    ExportType chosenType = ExportType::Text;
};

} // namespace

TEST_F(Preview, PagesAndZoom)
{
    Listing l(100); // 40 rows a page: 3 pages
    showReport(l.r);
    EXPECT_EQ(w.windowTitle(), "Preview");
    EXPECT_EQ(w.qp->pageCount(), 3);
    EXPECT_EQ(w.qp->pageNumber(), 1);
    EXPECT_NE(w.qp->zoom(), 100); // zoomed to the page width
    // A4 is 210 mm wide; at 96 dots per inch that is about 794 pixels at 100%. The tolerance below
    // is one percent of that width, about 8 pixels, plus 4 more.
    const double pageWidth = 210 / 25.4 * w.qp->logicalDpiX();
    EXPECT_NEAR(w.qp->zoom() * pageWidth / 100, w.qp->viewport()->width(), pageWidth / 100 + 4);

    // The steps build on one another, and the ends hold: next on page 3 stays on 3, previous on
    // page 1 stays on 1.
    const std::pair<void (TfVextorPreview::*)(), int> steps[] = {
        {&TfVextorPreview::UltimaClick, 3},     {&TfVextorPreview::UrmatoareaClick, 3},
        {&TfVextorPreview::AnterioaraClick, 2}, {&TfVextorPreview::PrimaClick, 1},
        {&TfVextorPreview::AnterioaraClick, 1}, {&TfVextorPreview::UrmatoareaClick, 2},
    };
    for (const auto &[step, page] : steps) {
        (w.*step)();
        EXPECT_EQ(w.qp->pageNumber(), page);
    }

    if (qEnvironmentVariableIsSet("ZOVIRAV_KEEP_RENDERS"))
        w.grab().save(QDir(qEnvironmentVariable("ZOVIRAV_KEEP_RENDERS")).filePath("preview.png"));

    // The page-width zoom depends on the window, so a known value is set first. A step is ten
    // points: three up give 130, one down gives 120.
    w.qp->setZoom(100);
    for (int i = 0; i < 3; ++i)
        w.MaresteClick();
    EXPECT_EQ(w.qp->zoom(), 130);
    w.MiscoreazaClick();
    EXPECT_EQ(w.qp->zoom(), 120);

    Listing one(3);
    // The same window takes a second report after being closed. With a single page, going to the
    // last one stays on page 1.
    w.close();
    showReport(one.r);
    w.UltimaClick();
    EXPECT_EQ(w.qp->pageNumber(), 1);
    w.close();
    // Closing lets go of the report, so the window keeps no pointer to a Listing that is about to
    // be destroyed.
    EXPECT_EQ(w.raport, nullptr);
}

TEST_F(Preview, ScrollingStepsOfTwenty)
{
    Listing l(10);
    showReport(l.r);
    // The page must be larger than the window in both directions, otherwise the bars have no range
    // and the steps could not move them.
    w.qp->setZoom(400);
    QScrollBar *v = w.qp->verticalScrollBar(), *h = w.qp->horizontalScrollBar();
    ASSERT_GT(v->maximum(), 100);
    ASSERT_GT(h->maximum(), 100);
    // Columns are the bar, the step, the start and the expected end. A step that would pass the
    // start of the bar stops at 0: up from 15 gives 0, from 21 gives 1.
    const std::tuple<QScrollBar *, void (TfVextorPreview::*)(), int, int> cases[] = {
        {v, &TfVextorPreview::SusExecute, 15, 0},   {v, &TfVextorPreview::SusExecute, 0, 0},
        {v, &TfVextorPreview::SusExecute, 40, 20},  {v, &TfVextorPreview::SusExecute, 21, 1},
        {v, &TfVextorPreview::SusExecute, 20, 0},   {v, &TfVextorPreview::JosExecute, 40, 60},
        {h, &TfVextorPreview::StangaExecute, 15, 0}, {h, &TfVextorPreview::StangaExecute, 40, 20},
        {h, &TfVextorPreview::DreaptaExecute, 0, 20},
    };
    for (const auto &[bar, step, from, to] : cases) {
        bar->setValue(from);
        (w.*step)();
        EXPECT_EQ(bar->value(), to) << from;
    }
}

TEST_F(Preview, KeyboardMap)
{
    Listing l(100);
    TfVextorPreview::setCalculatorProgram(QString());
    showReport(l.r);
    // Enlarged so that the arrow keys have something to scroll.
    w.qp->setZoom(300);
    QScrollBar *v = w.qp->verticalScrollBar(), *h = w.qp->horizontalScrollBar();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::function<bool()> check;
        const char *what;
    };
    // Both are taken again before each key and read by the checks through references, so a check
    // measures the effect of its own key.
    int zoomBefore = 0, prepares = 0;
    // The order matters, because the keys act on one window: Up undoes Down, Left undoes Right,
    // and the setup count runs from 1 to 3. E counts a choice and is cancelled, as chosen is
    // empty. Escape closes the window and must come last.
    const std::vector<Key> keys = {
        {Qt::Key_PageDown, {}, [&] { return w.qp->pageNumber() == 2; }, "PageDown"},
        {Qt::Key_PageUp, {}, [&] { return w.qp->pageNumber() == 1; }, "PageUp"},
        {Qt::Key_End, {}, [&] { return w.qp->pageNumber() == 3; }, "End"},
        {Qt::Key_Home, {}, [&] { return w.qp->pageNumber() == 1; }, "Home"},
        {Qt::Key_Plus, Qt::KeypadModifier, [&] { return w.qp->zoom() == zoomBefore + 10; }, "keypad +"},
        {Qt::Key_Minus, Qt::KeypadModifier, [&] { return w.qp->zoom() == zoomBefore - 10; }, "keypad -"},
        {Qt::Key_Down, {}, [&] { return v->value() == 20; }, "Down"},
        {Qt::Key_Up, {}, [&] { return v->value() == 0; }, "Up"},
        {Qt::Key_Right, {}, [&] { return h->value() == 20; }, "Right"},
        {Qt::Key_Left, {}, [&] { return h->value() == 0; }, "Left"},
        {Qt::Key_E, {}, [&] { return choices == 1; }, "E"},
        {Qt::Key_L, {}, [&] { return l.starts == prepares + 1; }, "L"},
        {Qt::Key_P, {}, [&] { return l.starts == prepares + 1; }, "P"},
        {Qt::Key_T, {}, [&] { return l.starts == prepares + 1; }, "T"},
        {Qt::Key_L, Qt::ControlModifier, [&] { return setups == 1; }, "Ctrl+L"},
        {Qt::Key_P, Qt::ControlModifier, [&] { return setups == 2; }, "Ctrl+P"},
        {Qt::Key_T, Qt::ControlModifier, [&] { return setups == 3; }, "Ctrl+T"},
        {Qt::Key_F5, {}, [&] { return w.isVisible(); }, "F5 without a calculator"},
        {Qt::Key_Escape, {}, [&] { return !w.isVisible() && w.raport == nullptr; }, "Esc"},
    };
    for (const Key &k : keys) {
        zoomBefore = w.qp->zoom();
        prepares = l.starts;
        QTest::keyClick(&w, k.key, k.mods);
        EXPECT_TRUE(k.check()) << k.what;
    }
}

TEST_F(Preview, PrintingPreparesAgain)
{
    Listing l(50);
    showReport(l.r);
    EXPECT_EQ(l.starts, 1);
    // Printing prepares the report anew, which must not send the reader back to the first page, so
    // the print starts from page 2.
    w.qp->setPageNumber(2);
    w.TiparesteClick();
    EXPECT_EQ(l.starts, 2);
    EXPECT_EQ(w.qp->pageNumber(), 2);
    EXPECT_GT(QFile(dir.filePath("print.pdf")).size(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A handler failing on the print is shown; the preview stays.
    l.failOnStart = true;
    w.TiparesteClick();
    // The text of the exception reaches the user unchanged.
    ASSERT_EQ(boxes.texts(), QStringList{"relation \"calcul_stat\" does not exist"});
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Preview, PreparationErrorsReachTheCaller)
{
    Listing l(5);
    l.failOnStart = true;
    // Unlike an error while printing, one in the first preparation is passed on to the caller; the
    // window stays hidden and the report is let go.
    EXPECT_THROW(w.ArataRaport(&l.r), std::runtime_error);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.raport, nullptr);
}

TEST_F(Preview, CalculatorStartsTheConfiguredProgram)
{
    const QString marker = dir.filePath("started");
    const QString script = dir.filePath("calc.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script leaves a marker file, which proves that the program really ran.
    f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    f.close();
    // Without the execute permission the script could not be started.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TfVextorPreview::setCalculatorProgram(script);
    w.calculatorClick();
    TfVextorPreview::setCalculatorProgram(QString());
    // The program runs on its own after the click returns, so the marker is waited for, up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);

    TfVextorPreview::setCalculatorProgram(dir.filePath("missing-calculator"));
    w.calculatorClick(); // nothing is reported
    TfVextorPreview::setCalculatorProgram(QString());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Preview, ExportDialogue)
{
    // Without a dataset nothing happens.
    Report bare;
    // A title band with a label and no row source: there is nothing to export, so the file dialog
    // must not even open.
    bare.addBand(BandType::Title, "t", 10)->addLabel("l", {0, 0, 20, 5}, "x");
    showReport(bare);
    w.exportuClick();
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    w.close();

    Listing l(2);
    showReport(l.r);
    // The file dialog hook moves the working folder to the temporary one; the checks against cwd
    // below show that the preview puts it back.
    const QString cwd = QDir::currentPath();

    // Cancel in the dialog: nothing.
    w.exportuClick();
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(QDir::currentPath(), cwd);

    // A CSV under a chosen name with another extension.
    chosen = dir.filePath("stat.dat");
    chosenType = ExportType::Csv;
    w.exportuClick();
    const QString csv = dir.filePath("stat.csv");
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The header has the column titles, each value is followed by a semicolon, the last one too,
    // lines end in CR LF, and the decimal sign is a comma.
    EXPECT_EQ(out.readAll(), QByteArray("Nume;Suma;\r\nR1;0;\r\nR2;10,5;\r\n"));
    out.close();
    EXPECT_EQ(boxes.texts(), QStringList{"Exportul s-a incheiat cu succes!"});
    EXPECT_EQ(QDir::currentPath(), cwd);

    // The file exists: No keeps it, Yes writes it again.
    boxes.clear();
    // The file from the step above is replaced by three bytes, so its size tells whether the
    // export wrote over it: 3 after No, more after Yes.
    QFile::remove(csv);
    QFile stale(csv);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    // The answer has to be queued before the click, as the question is asked during it.
    boxes.answer(zv::ui::Answer::No);
    w.exportuClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Fisierul " + csv + " exista!\nDoriti sa-l suprascrieti?");
    EXPECT_EQ(boxes.shown()[0].type, zv::ui::MsgType::Warning);
    EXPECT_EQ(boxes.shown()[0].buttons, zv::ui::Yes | zv::ui::No);
    EXPECT_EQ(QFile(csv).size(), 3);
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    w.exportuClick();
    // The overwrite question comes first in the list, so the success message is looked up as the
    // last one.
    EXPECT_EQ(boxes.texts().last(), "Exportul s-a incheiat cu succes!");
    EXPECT_GT(QFile(csv).size(), 3);

    // The workbook; its failure has its own message and no success message.
    boxes.clear();
    chosenType = ExportType::Workbook;
    w.exportuClick();
    EXPECT_TRUE(QFile::exists(dir.filePath("stat.xlsx")));
    EXPECT_EQ(boxes.texts(), QStringList{"Exportul s-a incheiat cu succes!"});
    boxes.clear();
    chosen = dir.filePath("missing-folder/stat");
    w.exportuClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Nu aveti Excel-ul instalat?!"});

    // A text file that cannot be written: the error is shown, the folder restored.
    boxes.clear();
    // The chosen name still points into the missing folder, so the text export fails there as
    // well.
    chosenType = ExportType::Text;
    w.exportuClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].type, zv::ui::MsgType::Error);
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST_F(Preview, PdfAmongTheExportsHoldsThePreviewsPages)
{
    EXPECT_TRUE(zv::preview::exportFilter().split(";;").contains("PDF (*.pdf)"));
    // A filter's position in the list equals the value of its export type, so the filters and the
    // enum must be kept in the same order.
    EXPECT_EQ(zv::preview::exportFilter().split(";;").indexOf("PDF (*.pdf)"), int(ExportType::Pdf));
    Listing l(50);
    showReport(l.r);
    chosen = dir.filePath("stat lichidare.txt");
    chosenType = ExportType::Pdf;
    w.exportuClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Exportul s-a incheiat cu succes!"});
    const QString pdf = dir.filePath("stat lichidare.pdf");
    ASSERT_TRUE(QFile::exists(pdf));

    // Read back by poppler, which shares nothing with the writer.
    QProcess info;
    // This needs pdfinfo on the path; if it cannot be started, the wait fails and the test stops
    // here.
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Every row once, in order, over the two pages, each page beginning a new run of rows.
    QStringList all;
    // The pages are read one at a time, so a page that came out empty is noticed and not hidden by
    // the other.
    for (int page : {1, 2}) {
        const QString text = zv::test::pdfText(pdf, {"-f", QString::number(page), "-l", QString::number(page), "-layout"});
        const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        ASSERT_GT(words.size(), 5) << page;
        all << words;
    }
    QStringList expected;
    for (int i = 1; i <= 50; ++i)
        expected << QStringLiteral("R%1").arg(i);
    // An exact comparison works because the band prints nothing but the name: a lost, doubled or
    // misplaced row would change the list.
    EXPECT_EQ(all, expected);

    // A file that cannot be written is said, with no success message.
    boxes.clear();
    chosen = dir.filePath("lipsa/stat");
    w.exportuClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].type, zv::ui::MsgType::Error);
}

namespace {

using zv::test::pdfText;

} // namespace

TEST_F(Preview, AFailedPrintLeavesTheNextOneAndThePdfWhole)
{
    Listing l(50);
    showReport(l.r);
    // A print that cannot be written: it fails and says so.
    pdfChosen = dir.filePath("lipsa/stat.pdf");
    w.TiparesteClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    // The message names the file the user chose, not the one in the printer's settings.
    EXPECT_EQ(boxes.texts()[0], "Fisierul PDF " + pdfChosen + " nu a putut fi scris.");
    // Then "Setari imprimanta" turns it to a PDF: the settings take it, the print writes it.
    boxes.clear();
    // This replaces the counting hook of the fixture and changes the printer as a user would in
    // the setup dialog.
    w.printerSetupDialog = [this](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("dialog.pdf"));
    };
    w.SetariImprimantaClick();
    EXPECT_EQ(w.printer().outputFileName(), dir.filePath("dialog.pdf"));
    pdfChosen = dir.filePath("stat.pdf");
    w.TiparesteClick();
    // The save dialog is offered the name from the printer's settings, so the second proposal
    // follows the change made in the setup.
    EXPECT_EQ(pdfAsked, QStringList({dir.filePath("print.pdf"), dir.filePath("dialog.pdf")})); // asked each time
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    const QString text = pdfText(dir.filePath("stat.pdf"));
    EXPECT_TRUE(text.contains("R1")) << text.toStdString();
    EXPECT_TRUE(text.contains("R50")) << text.toStdString();
    // The same name again: asked before it is overwritten; No keeps the file.
    const QFileInfo before(dir.filePath("stat.pdf"));
    // The full size is remembered before the file is cut to 10 bytes. After No it must still be
    // 10; after Yes the same report gives the full size again.
    const qint64 size = before.size();
    QFile(dir.filePath("stat.pdf")).resize(10);
    boxes.answer(zv::ui::Answer::No);
    w.TiparesteClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("exista")) << boxes.texts()[0].toStdString();
    // A new QFileInfo is made for each check, because an existing one may answer from its cache.
    EXPECT_EQ(QFileInfo(dir.filePath("stat.pdf")).size(), 10);
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    w.TiparesteClick();
    EXPECT_EQ(QFileInfo(dir.filePath("stat.pdf")).size(), size);
    // Four prints asked for a name: the failed one, the first good one, and those answered No and
    // Yes. The name is thus asked before the overwrite question.
    EXPECT_EQ(pdfAsked.size(), 4);
}

TEST_F(Preview, WithNoPrinterInstalledThePrintOffersAPdfAtOnce)
{
    Listing l(5);
    showReport(l.r);
    printerThere = false;
    w.printer().setOutputFileName(QString()); // the settings of a machine without printers
    pdfChosen = dir.filePath("fara-imprimanta.pdf");
    // No ends the print before a file name is asked for.
    boxes.answer(zv::ui::Answer::No);
    w.TiparesteClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Nu este instalata nicio imprimanta.")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(pdfAsked.isEmpty());
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    w.TiparesteClick();
    // The question is the one message shown; a successful PDF print adds none.
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(pdfText(pdfChosen).contains("R5"));
}

TEST_F(Preview, AnEmptyListIsNotExportedAndTheClerkIsToldSo)
{
    // The dataset exists but has no rows, which is refused with a message; a report without a
    // dataset, in ExportDialogue, is passed over silently.
    Listing l(0);
    showReport(l.r);
    chosen = dir.filePath("gol.csv");
    chosenType = ExportType::Csv;
    w.exportuClick();
    EXPECT_EQ(choices, 0); // no file asked for
    EXPECT_EQ(boxes.texts(), QStringList{"Lista nu are niciun rand de exportat."});
    EXPECT_FALSE(QFile::exists(chosen));
}

namespace {

/// The home, the system's temporary folder and the working folder of one test, put back after it.
struct FoldersOfTheTest {
    // The old values are stored in the initializer list, before the body changes them. The working
    // folder passed in must already exist.
    explicit FoldersOfTheTest(const QString &home, const QString &temp, const QString &working)
        : m_home(qgetenv("HOME")), m_temp(qgetenv("TMPDIR")), m_working(QDir::currentPath())
    {
        qputenv("HOME", home.toUtf8());
        qputenv("TMPDIR", temp.toUtf8());
        QDir::setCurrent(working);
    }
    ~FoldersOfTheTest()
    {
        qputenv("HOME", m_home);
        qputenv("TMPDIR", m_temp);
        QDir::setCurrent(m_working);
    }
    QByteArray m_home, m_temp;
    QString m_working;
};

// Links are resolved, so two spellings of one folder compare equal, as when the temporary folder
// is itself a link. A path that does not exist gives an empty string.
QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

// The PDF's save dialog starts in the home's documents, not in the working folder (a form
// printer's temporary run folder, or the program's) nor in the temporary folder the printer's
// settings name; then in the folder the clerk chose last, unless that was a temporary one.
TEST(PreviewSaveDialogs, StartInTheClerksFolderNeverInATemporaryOne)
{
    QTemporaryDir base;
    // The run folder lies inside the temporary one, so a file saved there counts as saved in a
    // temporary place.
    const QString home = base.filePath("home"), temp = base.filePath("tmp"), run = temp + "/rulare",
                  acte = home + "/Acte";
    for (const QString &d : {home + "/Documents", run, acte})
        ASSERT_TRUE(QDir().mkpath(d));
    // Declared after base, so it is undone first: the working folder is moved out before base
    // removes its folders.
    FoldersOfTheTest folders(home, temp, run);
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    Listing l(3);
    // The hook for choosing a PDF file is left unset here, unlike in the fixture, so the real file
    // dialog opens.
    TfVextorPreview w;
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(run + "/print.pdf");
    w.incarcaRaport(&l.r);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Saves as the clerk would in the dialog that opens: `pick` (or gives up), noting where it began.
    QString startedIn, proposed;
    // The dialog keeps TiparesteClick from returning, so the reply is scheduled before the click
    // and runs in the dialog's own event loop. It looks for the dialog every 10 ms and gives up
    // after 300 tries, about three seconds.
    const auto print = [&](const QString &pick) {
        startedIn.clear();
        int tries = 0;
        std::function<void()> answer = [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++tries < 300)
                    QTimer::singleShot(10, answer);
                return;
            }
            // Read before a file is selected, since selecting one in another folder changes the
            // dialog's directory.
            startedIn = canonical(dialog->directory().absolutePath());
            proposed = dialog->selectedFiles().value(0);
            if (pick.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(pick);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        };
        QTimer::singleShot(0, answer);
        w.TiparesteClick();
    };

    print({});
    EXPECT_EQ(startedIn, canonical(home + "/Documents"));
    // Of the temporary path in the printer's settings, the file name alone is kept for the
    // proposal.
    EXPECT_EQ(QFileInfo(proposed).fileName(), "print.pdf");
    print(acte + "/lista.pdf");
    EXPECT_TRUE(QFileInfo(acte + "/lista.pdf").size() > 0);
    print({});
    EXPECT_EQ(startedIn, canonical(acte));
    print(run + "/pierdut.pdf");  // saved where the clerk said, but not offered again
    print({});
    // A save into a temporary folder also drops the earlier choice: the next dialog goes back to
    // the documents and not to Acte.
    EXPECT_EQ(startedIn, canonical(home + "/Documents"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

// The transfers list: its figures in the title band, its rows only the deductions, often none.
TEST_F(Preview, AListWhoseFiguresStandOutsideItsRowsIsExportedAsPdfWithNoRows)
{
    Listing l(0);
    l.r.addBand(BandType::Title, "titlu", 10)->addLabel("total", {0, 0, 80, 5}, "TOTAL GENERAL 1234");
    // With this flag an empty list still gets as far as the file dialog; without it the export
    // stops earlier, as in the test of the plain empty list.
    l.r.setFiguresOutsideRows(true);
    showReport(l.r);
    chosen = dir.filePath("viramente.csv");
    chosenType = ExportType::Csv;
    w.exportuClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Lista nu are niciun rand de exportat ca text sau tabel; exportati-o ca PDF."});
    EXPECT_FALSE(QFile::exists(chosen));
    boxes.clear();
    chosen = dir.filePath("viramente.pdf");
    chosenType = ExportType::Pdf;
    w.exportuClick();
    // Both exports asked for a file: the type is known only after the choice, so the CSV is
    // refused after the dialog while the PDF goes through.
    EXPECT_EQ(choices, 2);
    EXPECT_TRUE(pdfText(chosen).contains("TOTAL GENERAL 1234")) << boxes.texts().join('|').toStdString();
}
