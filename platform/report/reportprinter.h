#pragma once

#include "exporter.h"

class QPrinter;

namespace zv::report {

/// Prints the pages of a prepared report (the printer's page range when it has one) on the
/// report's paper size and orientation. Kept apart from the exports because Qt's printer support
/// brings Qt Widgets, which the report rooms do not link.
ExportResult printReport(const Report &report, QPrinter &printer);

} // namespace zv::report
