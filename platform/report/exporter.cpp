#include "exporter.h"

#include "renderer.h"
#include "report.h"

#include <memoryreuse.h>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace zv::report {

QPageLayout pageLayoutOf(const Report &report)
{
    return QPageLayout(QPageSize(report.pageSizeId()), report.orientation(), QMarginsF(0, 0, 0, 0));
}

ExportResult exportPdf(const Report &report, const QString &path, int resolution)
{
    if (!report.isPrepared())
        return ExportResult::NotPrepared;
    if (report.pageCount() == 0)
        return ExportResult::NoPages;
    zv::rtl::keepFreedMemoryForReuse();
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setPageLayout(pageLayoutOf(report));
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

} // namespace zv::report
