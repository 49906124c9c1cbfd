#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

namespace zv::report {

class Report;

/// How an output of a prepared report ended.
enum class ExportResult { Success, NotPrepared, NoPages, FileError, PrintError };

/// Writes the pages of a prepared report as a PDF file of the report's paper size. A long report
/// is painted in `parts` (0: as pdfParts says) on as many threads and put together in order; the
/// pages read and look as when painted by one. A report with a rich text is painted by one thread.
ExportResult exportPdf(const Report &report, const QString &path, int resolution = 600, int parts = 0);

/// How many parts a PDF of `pages` pages is painted in on this machine: one for every 16 pages,
/// at most one to a processor and eight in all.
int pdfParts(int pages);

/// Draws one page (0-based) of a prepared report on a white image at `dpi`; a null image for a
/// page that does not exist.
QImage renderPage(const Report &report, int page, double dpi);

/// The report's paper size and orientation without margins, as every output lays its pages.
QPageLayout pageLayoutOf(const Report &report);

} // namespace zv::report
