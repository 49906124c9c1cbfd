#pragma once

#include <QDialog>
#include <QPrinter>
#include <QScrollArea>

#include <functional>

class QLabel;
class QToolButton;

namespace zv::report {
class Report;
}

namespace zv::formprinters {

/// The page view of payorder's preview: one prepared page at a zoom percentage (100 = the
/// paper's size at the screen's resolution). A page number outside the report's pages and a
/// zoom below 2 or above 2000 are ignored: the view keeps what it shows.
class PaginaPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit PaginaPreview(QWidget *parent = nullptr);

    void setReport(const zv::report::Report *report);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    /// The zoom at which a page fills the width of the view.
    void zoomToWidth();
    int pageNumber() const { return m_page; }
    void setPageNumber(int number);
    int pageCount() const;

private:
    void refresh();
    const zv::report::Report *m_report = nullptr;
    QLabel *m_view;
    int m_zoom = 100;
    int m_page = 0;
};

/// payorder's own preview: a white bar of eleven flat buttons (paging, zoom, calculator, printer
/// setup, saving as PDF, printing, closing) over the page view; no keys. Printing with no printer
/// installed offers the PDF instead.
class Tfxpreview : public QDialog {
    Q_OBJECT
public:
    explicit Tfxpreview(QWidget *parent = nullptr);

    /// Stores the report and shows the window modally; returns when it closes. The report is
    /// prepared when the window shows.
    int ArataRaport(zv::report::Report *report);
    /// What showing does before the modal loop: prepares `raport`, binds it to the page view
    /// and fits the page width. Throws what the preparation throws.
    void FormShow();

    zv::report::Report *raport = nullptr;
    QWidget *Panel1;
    QToolButton *Prima, *Anterioara, *Urmatoarea, *Ultima, *Mareste, *Miscoreaza, *calculator, *SetariImprimanta,
        *exportu, *Tipareste, *iesi;
    PaginaPreview *qp;

    QPrinter &printer() { return m_printer; }
    /// The program the calculator button starts (no shell, no arguments); with none the button
    /// is hidden.
    static void setCalculatorProgram(const QString &program);
    static QString calculatorProgram();
    /// The printer-setup dialog (the system's print dialog by default). Replaceable for tests.
    std::function<void(QPrinter &printer)> printerSetupDialog;
    /// Whether a printer is installed (the system's list by default). Replaceable for tests.
    std::function<bool()> printerInstalled;
    /// The PDF's name, asked when the form is saved (the save dialog by default); false when
    /// given up. Replaceable for tests.
    std::function<bool(QString &fileName)> choosePdfFile;

public slots:
    void PrimaClick();
    void AnterioaraClick();
    void UrmatoareaClick();
    void UltimaClick();
    void MaresteClick();
    void MiscoreazaClick();
    void calculatorClick();
    void SetariImprimantaClick();
    /// Saves the prepared form as a PDF of the name asked (an existing file only when the clerk
    /// says so).
    void exportuClick();
    void TiparesteClick();
    void iesiClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The PDF asked for and written; false when given up or not written (said).
    bool salveazaPdf();
    QPrinter m_printer;
};

} // namespace zv::formprinters
