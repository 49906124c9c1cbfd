#pragma once

#include "layoutdataset.h"

#include <QString>

#include <memory>

namespace zv::layoutprint {

class PrintJob;
struct PrintRun;

/// Prints one page of a pre-printed form from a layout file: boxes placed in millimetres holding
/// fixed texts, dataset fields (once, or once per record) and formula results.
class DAdaduvadav {
public:
    /// Show the print dialog before each print; cancelling it prints nothing.
    bool ShowPrinterDialog = false;
    /// The layout file, opened as written.
    QString XMLDataFile;
    /// Whose read-only queries the layout may name (not owned; none: no dataset is reachable).
    LayoutDataModule *DataModule = nullptr;
    /// Where the page goes (not owned).
    PrintJob *Job = nullptr;

    /// Prints one page with the current records of the datasets. Reports its own failures (message
    /// boxes, or a text on the page) and returns normally; only a print job that cannot start or end
    /// raises (std::exception). Datasets are left on the records they stood on.
    /// For a series of pages the layout is parsed once (again only when the file's name or bytes
    /// change) and each of its formulas compiled once.
    void Print();

private:
    std::shared_ptr<PrintRun> m_run;
};

} // namespace zv::layoutprint
