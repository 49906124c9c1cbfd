/*
 * Shows a report page by page as a picture and prints it or saves it as PDF. `ArataRaport` stores
 * the report and opens the window; the show event runs `FormShow`, which prepares the report,
 * gives it to the page view and fits the width. The paging and zoom buttons only change the view's
 * page number or percentage, and every accepted change redraws the page. Printing and saving work
 * from the report itself, not from the picture. The report is borrowed, so it must outlive its use
 * by the window and the view.
 */
#include "xpreview.h"

#include <iconite.h>

#include <exporter.h>
#include <reportprinter.h>
#include <messageboxes.h>
#include <report.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::formprinters {

namespace {

QString &calculatorSetting()
{
    // One value for the whole program, made at the first call. `FormShow` reads it to show or hide
    // the button, so it has to be set before the window opens.
    static QString program;
    return program;
}

/// Pages are drawn at most at this zoom; a larger one shows the same picture.
constexpr int largestDrawnZoom = 800;

} // namespace

PaginaPreview::PaginaPreview(QWidget *parent) : QScrollArea(parent), m_view(new QLabel)
{
    m_view->setAlignment(Qt::AlignCenter);
    setWidget(m_view);
    // The label keeps the size `refresh` gives it, so a page larger than the view gets scroll bars
    // instead of being squeezed.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

void PaginaPreview::setReport(const zv::report::Report *report)
{
    m_report = report;
    // Page numbers start at 1; 0 stands for nothing to show, as with a null report or one without
    // pages.
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
}

int PaginaPreview::pageCount() const { return m_report ? m_report->pageCount() : 0; }

void PaginaPreview::setZoom(int percent)
{
    // Steps of 10 stop by themselves at the lower end: from 10 the next step down asks for 0 and
    // is ignored.
    if (percent < 2 || percent > 2000)
        return;
    m_zoom = percent;
    refresh();
}

void PaginaPreview::zoomToWidth()
{
    if (pageCount() == 0)
        return;
    // Millimetres to screen pixels at 100 percent: 210 mm at 96 dpi is about 794 pixels. With 1000
    // pixels available the zoom becomes 125, cut down rather than rounded, so the page does not
    // come out wider than the space. The first page's width decides for the whole report.
    const double pageWidthPx = m_report->pages()[0].sizeMm.width() / 25.4 * logicalDpiX();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for a vertical scroll bar is set aside beforehand; otherwise its appearance would
    // narrow the view and bring up a horizontal one too.
    const int available = viewport()->width() - bar - 4;
    if (pageWidthPx > 0 && available > 0)
        setZoom(int(available * 100 / pageWidthPx));
}

void PaginaPreview::setPageNumber(int number)
{
    if (number < 1 || number > pageCount())
        return;
    m_page = number;
    refresh();
}

void PaginaPreview::refresh()
{
    if (!m_report || m_page < 1 || m_page > pageCount()) {
        m_view->clear();
        m_view->resize(0, 0);
        return;
    }
    // The zoom is turned into a drawing resolution: 150 percent on a 96 dpi screen draws at 144
    // dpi. The cap limits the picture's size in memory, while `m_zoom` keeps the percentage asked
    // for.
    const double dpi = logicalDpiX() * std::min(m_zoom, largestDrawnZoom) / 100.0;
    // `renderPage` is given an index from 0, the view counts from 1.
    const QImage img = zv::report::renderPage(*m_report, m_page - 1, dpi);
    m_view->setPixmap(QPixmap::fromImage(img));
    m_view->resize(img.size());
}

Tfxpreview::Tfxpreview(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fxpreview"));
    resize(960, 680);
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
    qp = new PaginaPreview(this);
    qp->setObjectName(QStringLiteral("qp"));
    layout->addWidget(qp, 1);

    // Each row ties a member pointer to its name, hint, icon and slot, so the loop can create the
    // button, connect it and store it in the member.
    struct ButtonDef {
        QToolButton **button;
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
        void (Tfxpreview::*handler)();
    };
    const ButtonDef buttons[] = {
        {&Prima, "Prima", "Prima pagina", QStyle::SP_MediaSkipBackward, &Tfxpreview::PrimaClick},
        {&Anterioara, "Anterioara", "Pagina anterioara", QStyle::SP_MediaSeekBackward, &Tfxpreview::AnterioaraClick},
        {&Urmatoarea, "Urmatoarea", "Pagina urmatoare", QStyle::SP_MediaSeekForward, &Tfxpreview::UrmatoareaClick},
        {&Ultima, "Ultima", "Ultima pagina", QStyle::SP_MediaSkipForward, &Tfxpreview::UltimaClick},
        {&Mareste, "Mareste", "Mareste", QStyle::SP_ArrowUp, &Tfxpreview::MaresteClick},
        {&Miscoreaza, "Miscoreaza", "Micsoreaza", QStyle::SP_ArrowDown, &Tfxpreview::MiscoreazaClick},
        {&calculator, "calculator", "Calculator", QStyle::SP_ComputerIcon, &Tfxpreview::calculatorClick},
        {&SetariImprimanta, "SetariImprimanta", "Setari imprimanta", QStyle::SP_FileDialogDetailedView,
         &Tfxpreview::SetariImprimantaClick},
        {&exportu, "exportu", "Salvare ca PDF", QStyle::SP_DriveFDIcon, &Tfxpreview::exportuClick},
        {&Tipareste, "Tipareste", "Tipareste", QStyle::SP_DialogSaveButton, &Tfxpreview::TiparesteClick},
        {&iesi, "iesi", "Inchide", QStyle::SP_DialogCloseButton, &Tfxpreview::iesiClick},
    };
    for (const ButtonDef &b : buttons) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(56, 51);
        connect(button, &QToolButton::clicked, this, b.handler);
        *b.button = button;
    }
    // Replaces the style's icon from the table, so it has to come after the loop.
    Tipareste->setIcon(zv::preview::iconTiparire());
    printerSetupDialog = [this](QPrinter &p) {
        QPrintDialog dialog(&p, this);
        dialog.exec();
    };
    printerInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    choosePdfFile = [this](QString &fileName) {
        QFileDialog dialog(this, QStringLiteral("Salvare ca PDF"), fileName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // the save asks itself
        dialog.setNameFilters({QStringLiteral("Fisiere PDF (*.pdf)")});
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = dialog.selectedFiles().first();
        return true;
    };
}

void Tfxpreview::setCalculatorProgram(const QString &program) { calculatorSetting() = program; }
QString Tfxpreview::calculatorProgram() { return calculatorSetting(); }

int Tfxpreview::ArataRaport(zv::report::Report *report)
{
    // Must be set before `exec`, because the show event that `exec` sets off already reads it.
    raport = report;
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void Tfxpreview::FormShow()
{
    calculator->setVisible(!calculatorProgram().isEmpty());
    // The view lets go of the report before it is prepared anew, so it does not draw pages that
    // are being rebuilt. If preparing throws, the view stays empty.
    qp->setReport(nullptr);
    if (!raport)
        return;
    raport->prepare();
    qp->setReport(raport);
    // Needs the page sizes, which are there only after `prepare` and `setReport`.
    qp->zoomToWidth();
}

void Tfxpreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An exception must not travel through Qt's event delivery, so it ends here as an error box
    // and the window stays open.
    try {
        FormShow();
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

// The buttons are in no layout and get their places here. `lefts` and `all` run in the same order,
// and the last three entries move with the width: at 1280 the shift is 320 and "Inchide" goes from
// 904 to 1224. Below 960 the shift stays 0.
void Tfxpreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Design lefts at a width of 960; saving, "Tipareste" and "Inchide" keep to the right edge.
    const int lefts[] = {9, 65, 121, 177, 421, 488, 632, 720, 776, 832, 904};
    QToolButton *all[] = {Prima,      Anterioara,       Urmatoarea, Ultima,    Mareste, Miscoreaza,
                          calculator, SetariImprimanta, exportu,    Tipareste, iesi};
    const int shift = std::max(0, width() - 960);
    for (int i = 0; i < 11; ++i)
        all[i]->move(i >= 8 ? lefts[i] + shift : lefts[i], 4);
}

void Tfxpreview::PrimaClick() { qp->setPageNumber(1); }
// On the first page this asks for page 0, which the view ignores; paging past the last page ends
// the same way.
void Tfxpreview::AnterioaraClick() { qp->setPageNumber(qp->pageNumber() - 1); }
void Tfxpreview::UrmatoareaClick() { qp->setPageNumber(qp->pageNumber() + 1); }
void Tfxpreview::UltimaClick() { qp->setPageNumber(raport ? raport->pageCount() : 0); }
void Tfxpreview::MaresteClick() { qp->setZoom(qp->zoom() + 10); }
void Tfxpreview::MiscoreazaClick() { qp->setZoom(qp->zoom() - 10); }

void Tfxpreview::calculatorClick()
{
    const QString program = calculatorProgram();
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
}

void Tfxpreview::SetariImprimantaClick()
{
    if (printerSetupDialog)
        printerSetupDialog(m_printer);
}

// Uses `raport` without a check; both callers first make sure that it is set and prepared.
bool Tfxpreview::salveazaPdf()
{
    QString file;
    if (!choosePdfFile || !choosePdfFile(file) || file.isEmpty())
        return false;
    // The save dialog's own overwrite question is switched off, so this is the one the clerk gets.
    // Any answer but Yes leaves the existing file alone.
    if (QFileInfo::exists(file)
        && zv::ui::messageDlg(QStringLiteral("Fisierul ") + file + QStringLiteral(" exista!\nDoriti sa-l suprascrieti?"),
                              zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return false;
    if (zv::report::exportPdf(*raport, file) != zv::report::ExportResult::Success) {
        zv::ui::showError(QStringLiteral("Fisierul PDF ") + file + QStringLiteral(" nu a putut fi scris."));
        return false;
    }
    return true;
}

void Tfxpreview::exportuClick()
{
    if (!raport || !raport->isPrepared())
        return;
    salveazaPdf();
}

void Tfxpreview::TiparesteClick()
{
    if (!raport || !raport->isPrepared())
        return;
    // With no printer the form goes to a PDF, when the clerk wants it.
    const bool pdf = m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty();
    // A printer object already set to write a named PDF needs no installed printer and goes
    // straight on to printing.
    if (!pdf && printerInstalled && !printerInstalled()) {
        if (zv::ui::messageDlg(QStringLiteral("Nu este instalata nicio imprimanta.\nDoriti salvarea raportului ca "
                                              "fisier PDF?"),
                               zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes)
            salveazaPdf();
        // Nothing goes to the printer here, whether the PDF was saved, refused or failed.
        return;
    }
    // Only PrintError is announced; other results pass without a message.
    if (zv::report::printReport(*raport, m_printer) == zv::report::ExportResult::PrintError)
        zv::ui::showError(QStringLiteral("Eroare la tiparire."));
}

void Tfxpreview::iesiClick() { close(); }

} // namespace zv::formprinters
