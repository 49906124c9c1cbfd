/*
 * Sends the chosen pages of a prepared report to the printer through a single painter, drawing in
 * pixels from sizes in millimetres.
 */
#include "reportprinter.h"

#include "renderer.h"
#include "report.h"

#include <memoryreuse.h>

#include <QPainter>
#include <QPrinter>

namespace zv::report {

ExportResult printReport(const Report &report, QPrinter &printer)
{
    if (!report.isPrepared())
        return ExportResult::NotPrepared;
    if (report.pageCount() == 0)
        return ExportResult::NoPages;
    zv::rtl::keepFreedMemoryForReuse();
    printer.setFullPage(true);
    // Set before the painter begins, so that the first page already has the report's paper.
    printer.setPageLayout(pageLayoutOf(report));
    int from = 1, to = report.pageCount();
    // Asking for pages 3 to 9 of a 5-page report prints 3 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter p;
    if (!p.begin(&printer))
        return ExportResult::PrintError;
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        // begin() has already opened the first page, so only later ones need newPage().
        if (i > from && !printer.newPage()) {
            p.end();
            return ExportResult::PrintError;
        }
        paintPage(p, report.pages()[size_t(i - 1)], pxPerMm);
    }
    return p.end() ? ExportResult::Success : ExportResult::PrintError;
}

} // namespace zv::report
