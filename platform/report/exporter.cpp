#include "exporter.h"

#include "renderer.h"
#include "report.h"

#include <memoryreuse.h>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace zv::report {

namespace {

QPageLayout layoutOf(const Report &report)
{
    return QPageLayout(QPageSize(report.pageSizeId()), report.orientation(), QMarginsF(0, 0, 0, 0));
}

} // namespace

ExportResult exportPdf(const Report &report, const QString &path, int resolution)
{
    if (!report.isPrepared())
        return ExportResult::NotPrepared;
    if (report.pageCount() == 0)
        return ExportResult::NoPages;
    zv::rtl::keepFreedMemoryForReuse();
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setPageLayout(layoutOf(report));
    writer.setCreator(QStringLiteral("zovirav"));
    writer.setTitle(report.name());
    QPainter p;
    if (!p.begin(&writer))
        return ExportResult::FileError;
    const double pxPerMm = resolution / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0 && !writer.newPage()) {
            p.end();
            return ExportResult::FileError;
        }
        paintPage(p, report.pages()[size_t(i)], pxPerMm);
    }
    return p.end() ? ExportResult::Success : ExportResult::FileError;
}

QImage renderPage(const Report &report, int page, double dpi)
{
    if (page < 0 || page >= report.pageCount())
        return {};
    const PreparedPage &pg = report.pages()[size_t(page)];
    const double pxPerMm = dpi / 25.4;
    QImage img(qRound(pg.sizeMm.width() * pxPerMm), qRound(pg.sizeMm.height() * pxPerMm), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, pg, pxPerMm);
    p.end();
    return img;
}

ExportResult printReport(const Report &report, QPrinter &printer)
{
    if (!report.isPrepared())
        return ExportResult::NotPrepared;
    if (report.pageCount() == 0)
        return ExportResult::NoPages;
    zv::rtl::keepFreedMemoryForReuse();
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(report));
    int from = 1, to = report.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter p;
    if (!p.begin(&printer))
        return ExportResult::PrintError;
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage()) {
            p.end();
            return ExportResult::PrintError;
        }
        paintPage(p, report.pages()[size_t(i - 1)], pxPerMm);
    }
    return p.end() ? ExportResult::Success : ExportResult::PrintError;
}

} // namespace zv::report
