#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

namespace zv::report {

class Report;

/// How an output of a prepared report ended.
enum class ExportResult { Success, NotPrepared, NoPages, FileError, PrintError };

/// Writes the pages of a prepared report as a PDF file of the report's paper size.
ExportResult exportPdf(const Report &report, const QString &path, int resolution = 600);

/// Draws one page (0-based) of a prepared report on a white image at `dpi`; a null image for a
/// page that does not exist.
QImage renderPage(const Report &report, int page, double dpi);

/// The report's paper size and orientation without margins, as every output lays its pages.
QPageLayout pageLayoutOf(const Report &report);

} // namespace zv::report
