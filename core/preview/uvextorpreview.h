#pragma once

#include "reportexport.h"

#include <QDialog>
#include <QList>
#include <QPrinter>

#include <functional>

class QAction;
class QToolButton;
class QWidget;

namespace zv::report {
class Report;
}

namespace zv::preview {
class Calculator;
class PreviewControl;
}

/// The shared report preview: shows a report modally with page navigation, zoom, printing,
/// printer setup, a calculator and the export of the report's rows.
///
/// One window serves the whole program (`fVextorPreview`); callers fill their report and call
/// `ArataRaport`. The window does not own the report.
class TfVextorPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfVextorPreview(QWidget *parent = nullptr);
    ~TfVextorPreview() override;

    /// Prepares `report` and shows it modally, maximised; returns the modal result when the
    /// window closes. Errors of the preparation (a failing handler or query) reach the caller
    /// before the window opens.
    int ArataRaport(zv::report::Report *report);

    /// The first part of `ArataRaport` without the modal loop: assigns the keys, prepares the
    /// report and binds the page view to it. Throws what the preparation throws.
    void incarcaRaport(zv::report::Report *report);

    zv::report::Report *raport = nullptr;

    // Layout, top to bottom.
    QWidget *Panel1;
    QToolButton *Prima, *Anterioara, *Urmatoarea, *Ultima, *Mareste, *Miscoreaza, *exportu, *calculator,
        *SetariImprimanta, *Tipareste, *iesi;
    zv::preview::PreviewControl *qp;

    // Action list: the window's keys.
    QList<QAction *> al;
    QAction *Zoomin, *Zoomout, *NextPage, *PriorPage, *PrimaPagina, *UltimaPagina, *Sus, *Jos, *Stanga,
        *Dreapta, *Tipareestea, *Gata, *ACalculator, *PrinterSetup, *exporte;

    /// The printer settings the report prints with (the system's default printer to start with);
    /// each print runs on a printer of its own made from them, so that a failed print leaves
    /// nothing behind for the next one.
    QPrinter &printer() { return m_printer; }

    /// The program started by the calculator button, without a shell and without arguments;
    /// empty (the default) opens the preview's own calculator (`zv::preview::Calculator`).
    static void setCalculatorProgram(const QString &program);
    static QString calculatorProgram();

    /// The save dialog of the export: gives the chosen name and file type, false on Cancel.
    /// Replaceable for tests.
    std::function<bool(QString &fileName, zv::preview::ExportType &type)> chooseExportFile;
    /// The printer-setup dialog (the system's print dialog by default). Replaceable for tests.
    std::function<void(QPrinter &printer)> printerSetupDialog;
    /// Whether a printer is installed (the system's list of printers by default). Replaceable for tests.
    std::function<bool()> printerInstalled;
    /// The save dialog of a print to PDF, asked at every such print, starting at `fileName`;
    /// false on Cancel. Replaceable for tests.
    std::function<bool(QString &fileName)> choosePdfFile;

public slots:
    void PrimaClick();
    void AnterioaraClick();
    void UrmatoareaClick();
    void UltimaClick();
    void MaresteClick();
    void MiscoreazaClick();
    void SusExecute();
    void JosExecute();
    void StangaExecute();
    void DreaptaExecute();
    void TiparesteClick();
    void SetariImprimantaClick();
    void calculatorClick();
    void exportuClick();
    void GataExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void assignKeys();
    void placeButtons();

    QPrinter m_printer;
    bool m_zoomedToWidth = false;
    zv::preview::Calculator *m_calculator = nullptr;
};

/// The program's one preview window, created at start-up.
extern TfVextorPreview *fVextorPreview;
