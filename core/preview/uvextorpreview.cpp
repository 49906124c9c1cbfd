/*
 * Runs the preview window: it prepares a report, binds it to the page view, and serves navigation,
 * printing and export until the window closes. Buttons and keyboard actions lead to the same
 * handlers, which act on the shared pointer raport and on the page view qp. These two are set and
 * cleared together, so the view does not keep a report the window has let go. The dialogs are
 * reached through std::function members that the constructor fills in. Loading comes before
 * showing, because the first zoom to width needs both a prepared report and a visible window.
 */
#include "uvextorpreview.h"

#include <savefolders.h>

#include "calculator.h"
#include "iconite.h"

#include "previewcontrol.h"

#include <QLineEdit>

#include <exporter.h>
#include <reportprinter.h>
#include <messageboxes.h>
#include <report.h>
#include <rowsource.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfVextorPreview *fVextorPreview = nullptr;

namespace {

// The string is built on the first call, so the setter works however early it is called, and all
// windows share the one value.
QString &calculatorSetting()
{
    static QString program;
    return program;
}

/// Goes back to the process's working folder when it goes out of scope.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard() : m_saved(QDir::currentPath()) {}
    ~WorkingDirectoryGuard() { QDir::setCurrent(m_saved); }
    // A copy would set the folder back a second time when it is destroyed.
    WorkingDirectoryGuard(const WorkingDirectoryGuard &) = delete;
    WorkingDirectoryGuard &operator=(const WorkingDirectoryGuard &) = delete;

private:
    QString m_saved;
};

// The window width at which the button positions in placeButtons() hold without a shift.
constexpr int designWidth = 789;

} // namespace

using namespace zv::preview;

TfVextorPreview::TfVextorPreview(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fVextorPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // The window is still hidden, so Qt delivers the resize event only when it is shown; by then
    // the button pointers that placeButtons() reads are set.
    resize(designWidth, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(60);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    layout->addWidget(Panel1);
    qp = new PreviewControl(this);
    qp->setObjectName(QStringLiteral("qp"));
    layout->addWidget(qp, 1);

    // Each row carries the address of the member to fill, so the loop below can create a button
    // and store it in its field.
    struct ButtonDef {
        QToolButton **button;
        const char *name;
        const char *hint;
        void (TfVextorPreview::*handler)();
    };
    const ButtonDef buttons[] = {
        {&Prima, "Prima", "Prima pagina", &TfVextorPreview::PrimaClick},
        {&Anterioara, "Anterioara", "Pagina anterioara", &TfVextorPreview::AnterioaraClick},
        {&Urmatoarea, "Urmatoarea", "Pagina urmatoare", &TfVextorPreview::UrmatoareaClick},
        {&Ultima, "Ultima", "Ultima pagina", &TfVextorPreview::UltimaClick},
        {&Mareste, "Mareste", "Mareste", &TfVextorPreview::MaresteClick},
        {&Miscoreaza, "Miscoreaza", "Micsoreaza", &TfVextorPreview::MiscoreazaClick},
        {&exportu, "exportu", "Export", &TfVextorPreview::exportuClick},
        {&calculator, "calculator", "Calculator", &TfVextorPreview::calculatorClick},
        {&SetariImprimanta, "SetariImprimanta", "Setari imprimanta", &TfVextorPreview::SetariImprimantaClick},
        {&Tipareste, "Tipareste", "Tipareste", &TfVextorPreview::TiparesteClick},
        {&iesi, "iesi", "Inchide", &TfVextorPreview::GataExecute},
    };
    // Matched to the buttons by position: a button added or moved above needs its picture at the
    // same index here.
    static const QStyle::StandardPixmap glyphs[] = {
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_DialogSaveButton,
        QStyle::SP_ComputerIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton,
        QStyle::SP_DialogCloseButton,
    };
    int g = 0;
    for (const ButtonDef &b : buttons) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setAutoRaise(true); // flat
        button->setFixedSize(56, 51);
        button->setIcon(style()->standardIcon(glyphs[g++]));
        button->setIconSize(QSize(32, 32));
        // Without focus a button cannot be pressed by Space by accident, and a click leaves the
        // keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, b.handler);
        *b.button = button;
    }
    // Replaces the picture the loop gave this button from the table.
    Tipareste->setIcon(zv::preview::iconTiparire());

    struct ActionDef {
        QAction **action;
        const char *name;
        void (TfVextorPreview::*handler)();
    };
    const ActionDef actions[] = {
        {&Zoomin, "Zoomin", &TfVextorPreview::MaresteClick},
        {&Zoomout, "Zoomout", &TfVextorPreview::MiscoreazaClick},
        {&NextPage, "NextPage", &TfVextorPreview::UrmatoareaClick},
        {&PriorPage, "PriorPage", &TfVextorPreview::AnterioaraClick},
        {&PrimaPagina, "PrimaPagina", &TfVextorPreview::PrimaClick},
        {&UltimaPagina, "UltimaPagina", &TfVextorPreview::UltimaClick},
        {&Sus, "Sus", &TfVextorPreview::SusExecute},
        {&Jos, "Jos", &TfVextorPreview::JosExecute},
        {&Stanga, "Stanga", &TfVextorPreview::StangaExecute},
        {&Dreapta, "Dreapta", &TfVextorPreview::DreaptaExecute},
        {&Tipareestea, "Tipareestea", &TfVextorPreview::TiparesteClick},
        {&Gata, "Gata", &TfVextorPreview::GataExecute},
        {&ACalculator, "ACalculator", &TfVextorPreview::calculatorClick},
        {&PrinterSetup, "PrinterSetup", &TfVextorPreview::SetariImprimantaClick},
        {&exporte, "exporte", &TfVextorPreview::exportuClick},
    };
    for (const ActionDef &a : actions) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(a.name));
        // The keys act whichever widget of this window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, a.handler);
        addAction(action);
        al << action;
        *a.action = action;
    }
    // The fixed keys; the first ten are assigned on every showing.
    Tipareestea->setShortcuts({QKeySequence(Qt::Key_L), QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_T)});
    Gata->setShortcut(QKeySequence(Qt::Key_Escape));
    ACalculator->setShortcut(QKeySequence(Qt::Key_F5));
    PrinterSetup->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_P),
                                QKeySequence(Qt::CTRL | Qt::Key_T)});
    exporte->setShortcut(QKeySequence(Qt::Key_E));

    chooseExportFile = [this](QString &fileName, ExportType &type) {
        QFileDialog dialog(this, QString(), zv::widgets::saveStartFolder(QStringLiteral("export")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog would ask about the name as typed, but exportTargetName() may still change
        // its extension, so the question has to wait for the final name.
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // the export asks itself
        const QStringList filters = exportFilter().split(QStringLiteral(";;"));
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().first();
        zv::widgets::rememberSaveFolder(QStringLiteral("export"), fileName);
        // The position of the filter is the enum value: the third one, index 2, is Workbook. A
        // filter that is not found gives -1, which is raised to 0, Text.
        type = ExportType(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
        return true;
    };
    printerSetupDialog = [this](QPrinter &p) {
        QPrintDialog dialog(&p, this);
        dialog.exec();
    };
    printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    choosePdfFile = [this](QString &fileName) {
        // the name proposed, in the clerk's folder: never the printer's or the program's own
        QFileDialog dialog(this, QStringLiteral("Salvare ca PDF"), zv::widgets::saveStartPath(QStringLiteral("pdf"), fileName));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // the print asks itself
        dialog.setNameFilters({QStringLiteral("Fisiere PDF (*.pdf)")});
        // Added by the dialog to a name typed without an extension, so the name returned is
        // already the one that will be written.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().first();
        zv::widgets::rememberSaveFolder(QStringLiteral("pdf"), fileName);
        return true;
    };
    placeButtons();
}

TfVextorPreview::~TfVextorPreview()
{
    // Only the window the global points to clears it; destroying another instance leaves the
    // shared one reachable.
    if (fVextorPreview == this)
        fVextorPreview = nullptr;
}

void TfVextorPreview::setCalculatorProgram(const QString &program) { calculatorSetting() = program; }

QString TfVextorPreview::calculatorProgram() { return calculatorSetting(); }

// Runs on each load of a report, so a shortcut changed on one of these ten actions lasts only
// until the next load.
void TfVextorPreview::assignKeys()
{
    Zoomin->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    Zoomout->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
    NextPage->setShortcut(QKeySequence(Qt::Key_PageDown));
    PriorPage->setShortcut(QKeySequence(Qt::Key_PageUp));
    PrimaPagina->setShortcut(QKeySequence(Qt::Key_Home));
    UltimaPagina->setShortcut(QKeySequence(Qt::Key_End));
    Sus->setShortcut(QKeySequence(Qt::Key_Up));
    Jos->setShortcut(QKeySequence(Qt::Key_Down));
    Stanga->setShortcut(QKeySequence(Qt::Key_Left));
    Dreapta->setShortcut(QKeySequence(Qt::Key_Right));
}

void TfVextorPreview::placeButtons()
{
    // Design lefts at a width of 789: the first four keep to the left edge, the zoom buttons
    // keep their place, the last five follow the right edge.
    const int lefts[] = {9, 65, 121, 177, 340, 395, 451, 514, 602, 658, 730};
    QToolButton *all[] = {Prima, Anterioara, Urmatoarea, Ultima, Mareste, Miscoreaza,
                          exportu, calculator, SetariImprimanta, Tipareste, iesi};
    // At a width of 1000 the shift is 211: exportu moves from 451 to 662 and iesi from 730 to 941.
    // A window narrower than the design gives a negative shift and pulls them left.
    const int shift = width() - designWidth;
    // Index 6 is exportu, the first button tied to the right edge; the order of the two arrays
    // must stay the same.
    for (int i = 0; i < 11; ++i)
        all[i]->move(i >= 6 ? lefts[i] + shift : lefts[i], 4);
}

// Preparation comes before binding because setReport() draws page 1 at once and needs the finished
// pages. A null report skips the preparation and leaves an empty view.
void TfVextorPreview::incarcaRaport(zv::report::Report *report)
{
    raport = report;
    assignKeys();
    m_zoomedToWidth = false;
    try {
        if (raport)
            raport->prepare();
    } catch (...) {
        // The view may still point to the previous report or to this one half prepared, so both
        // pointers are dropped before the error goes on to the caller.
        raport = nullptr;
        qp->setReport(nullptr);
        throw;
    }
    qp->setReport(raport);
    // A hidden window does not have its final width yet, so the zoom is then left to showEvent().
    if (isVisible()) {
        qp->zoomToWidth();
        m_zoomedToWidth = true;
    }
}

// The report must live until exec() returns. By then done() has dropped both pointers, so the
// caller may destroy it right after this call.
int TfVextorPreview::ArataRaport(zv::report::Report *report)
{
    incarcaRaport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TfVextorPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag limits this to once per loaded report: hiding and showing the window again keeps
    // the zoom the user has chosen.
    if (!m_zoomedToWidth && raport) {
        qp->zoomToWidth();
        m_zoomedToWidth = true;
    }
}

void TfVextorPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The buttons are not in a layout, so they have to be placed again at every change of width.
    placeButtons();
}

void TfVextorPreview::closeEvent(QCloseEvent *event)
{
    // For a visible dialog the base class calls reject(), which comes to done() below. The
    // clearing here also covers a close event that reaches a window already hidden.
    QDialog::closeEvent(event);
    raport = nullptr;
    qp->setReport(nullptr);
}

void TfVextorPreview::done(int result)
{
    // The base class hides the window first, so the page is not seen going blank, and slots
    // connected to finished() still find raport set.
    QDialog::done(result);
    raport = nullptr;
    qp->setReport(nullptr);
}

void TfVextorPreview::PrimaClick() { qp->setPageNumber(1); }
// No check is needed at the ends, as setPageNumber() limits the number: from page 1 this asks for
// 0 and stays on 1.
void TfVextorPreview::AnterioaraClick() { qp->setPageNumber(qp->pageNumber() - 1); }
void TfVextorPreview::UrmatoareaClick() { qp->setPageNumber(qp->pageNumber() + 1); }
// Without a report the page count is 0 and the view stays empty.
void TfVextorPreview::UltimaClick() { qp->setPageNumber(raport ? raport->pageCount() : 0); }
// Steps are percentage points, not factors: 125 goes to 135. setZoom() stops them at 800 and, in
// the other direction, at 10.
void TfVextorPreview::MaresteClick() { qp->setZoom(qp->zoom() + 10); }
void TfVextorPreview::MiscoreazaClick() { qp->setZoom(qp->zoom() - 10); }

namespace {

void stepBack(QScrollBar *bar)
{
    const int pos = bar->value();
    if (pos == 0)
        return;
    // From 21 the bar goes to 1; from 20 or less it goes to 0.
    bar->setValue(pos >= 21 ? pos - 20 : 0);
}

} // namespace

void TfVextorPreview::SusExecute() { stepBack(qp->verticalScrollBar()); }
// A value past the end is cut to the maximum by the scroll bar itself.
void TfVextorPreview::JosExecute() { qp->verticalScrollBar()->setValue(qp->verticalScrollBar()->value() + 20); }
void TfVextorPreview::StangaExecute() { stepBack(qp->horizontalScrollBar()); }
void TfVextorPreview::DreaptaExecute()
{
    qp->horizontalScrollBar()->setValue(qp->horizontalScrollBar()->value() + 20);
}

// Prepares the report again, settles whether it goes to paper or to a PDF file, then prints on a
// printer made for this one run. Each refusal or cancelled dialog returns before that printer
// exists, but the page view has been renewed by then.
void TfVextorPreview::TiparesteClick()
{
    if (!raport)
        return;
    try {
        raport->prepare(); // handlers start again from their report start
        // Read before setReport(), which goes back to page 1. If the new preparation gave fewer
        // pages, the number is limited: page 5 of a report that now has 3 becomes 3.
        const int page = qp->pageNumber();
        qp->setReport(raport);
        qp->setPageNumber(page);
        // A PDF when the printer settings name one; else the printer, when there is one.
        bool pdf = m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty();
        // An empty printerInstalled counts as having a printer, so the question is then not asked.
        if (!pdf && printerInstalled && !printerInstalled()) {
            if (zv::ui::messageDlg(QStringLiteral("Nu este instalata nicio imprimanta.\nDoriti salvarea raportului ca "
                                                  "fisier PDF?"),
                                   zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
                return;
            pdf = true;
        }
        // Only a proposal for the dialog, which may replace it; it can be empty when the settings
        // name no file.
        QString file = m_printer.outputFileName();
        if (pdf) {
            // An empty choosePdfFile, a cancelled dialog and an empty name all end the print
            // without a message.
            if (!choosePdfFile || !choosePdfFile(file) || file.isEmpty())
                return;
            if (QFileInfo::exists(file)
                && zv::ui::messageDlg(QStringLiteral("Fisierul ") + file + QStringLiteral(" exista!\nDoriti sa-l suprascrieti?"),
                                      zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
                return;
        }
        // A printer of this print only: one that failed is not the next print's.
        QPrinter printer(QPrinter::HighResolution);
        if (pdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        } else {
            // Printer name, duplex and colour mode matter only on paper; copies and page range
            // below are taken over for both targets.
            printer.setPrinterName(m_printer.printerName());
            printer.setDuplex(m_printer.duplex());
            printer.setColorMode(m_printer.colorMode());
        }
        printer.setCopyCount(m_printer.copyCount());
        printer.setPrintRange(m_printer.printRange());
        printer.setFromTo(m_printer.fromPage(), m_printer.toPage());
        const auto result = zv::report::printReport(*raport, printer);
        // Other results than PrintError, success included, end without a message.
        if (result == zv::report::ExportResult::PrintError)
            zv::ui::showError(pdf ? QStringLiteral("Fisierul PDF ") + file + QStringLiteral(" nu a putut fi scris.")
                                  : QStringLiteral("Eroare la tiparire."));
    } catch (const std::exception &e) {
        // The error may come from prepare() or from the printing. Pages that are still prepared
        // are shown again, from page 1; otherwise the view is emptied rather than left on pages
        // that are gone.
        qp->setReport(raport->isPrepared() ? raport : nullptr);
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

void TfVextorPreview::SetariImprimantaClick()
{
    if (printerSetupDialog)
        printerSetupDialog(m_printer);
}

void TfVextorPreview::calculatorClick()
{
    const QString program = calculatorProgram();
    if (!program.isEmpty()) {
        QProcess::startDetached(program, {}); // no shell; a failure is not reported
        return;
    }
    // Built on first use and then kept, so the typed line is still there at the next opening. This
    // window is its parent and destroys it.
    if (!m_calculator)
        m_calculator = new zv::preview::Calculator(this);
    m_calculator->show();
    // show() does nothing for a calculator that is already open, so it is brought forward
    // explicitly.
    m_calculator->raise();
    m_calculator->activateWindow();
    m_calculator->expresie->setFocus();
}

// Checks that there is something to write, asks for a name and type, confirms an overwrite and
// then calls the writer of that type. The success message is reached only when no step has
// returned early.
void TfVextorPreview::exportuClick()
{
    zv::report::RowSource *rows = raport ? raport->exportRowSource() : nullptr;
    if (!rows)
        return;
    // A list without rows: nothing to write but its header, the clerk is told so.
    if (!rows->isOpen())
        rows->open();
    // Needed before eof() can tell whether there are rows. The text and workbook writers go back
    // to the first row themselves, so this look costs them nothing.
    rows->first();
    // A list whose figures stand outside its rows has pages to write as PDF even without rows.
    const bool noRows = rows->eof();
    if (noRows && !raport->figuresOutsideRows()) {
        zv::ui::showMessage(QStringLiteral("Lista nu are niciun rand de exportat."));
        return;
    }
    // Placed before the dialog so that the working folder is restored on every way out below,
    // should it change in between.
    WorkingDirectoryGuard keepFolder;
    QString chosen;
    ExportType type = ExportType::Text;
    // An empty chooseExportFile counts as Cancel.
    if (!chooseExportFile || !chooseExportFile(chosen, type))
        return;
    // The type is known only after the dialog, so a list without rows but with figures outside
    // them is refused here for text and workbook.
    if (noRows && type != ExportType::Pdf) {
        zv::ui::showMessage(QStringLiteral("Lista nu are niciun rand de exportat ca text sau tabel; exportati-o ca PDF."));
        return;
    }
    // The existence check must use this name, not the chosen one: "lista" saved as Csv is written
    // to "lista.csv".
    const QString target = exportTargetName(chosen, type);
    if (QFileInfo::exists(target)) {
        const auto answer = zv::ui::messageDlg(
            QStringLiteral("Fisierul ") + target + QStringLiteral(" exista!\nDoriti sa-l suprascrieti?"),
            zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No);
        if (answer != zv::ui::Answer::Yes)
            return;
    }
    if (type == ExportType::Pdf) {
        // The pages as the preview shows them, through the report engine.
        if (zv::report::exportPdf(*raport, target) != zv::report::ExportResult::Success) {
            zv::ui::showError(QStringLiteral("Nu se poate scrie fisierul ") + target);
            return;
        }
    } else if (type == ExportType::Workbook) {
        if (!writeWorkbook(*rows, target)) {
            zv::ui::showMessage(QStringLiteral("Nu aveti Excel-ul instalat?!"));
            return;
        }
    } else {
        try {
            // With a semicolon between values, the decimal commas that exportLines() puts in do
            // not split a number: 12,5 stays one value.
            writeTextExport(*rows, target, type == ExportType::Text ? QChar(u'\t') : QChar(u';'));
        } catch (const std::exception &e) {
            // ExportError carries its message as UTF-8, made with toStdString(), so it is decoded
            // the same way.
            zv::ui::showError(QString::fromUtf8(e.what()));
            return;
        }
    }
    zv::ui::showMessage(QStringLiteral("Exportul s-a incheiat cu succes!"));
}

// Closing goes through closeEvent() and reject(), so ArataRaport() returns QDialog::Rejected.
void TfVextorPreview::GataExecute() { close(); }
