#include "exporter.h"

#include "preparedpage.h"
#include "renderer.h"
#include "report.h"

#include <memoryreuse.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRunnable>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <memory>
#include <vector>

namespace zv::report {

QPageLayout pageLayoutOf(const Report &report)
{
    return QPageLayout(QPageSize(report.pageSizeId()), report.orientation(), QMarginsF(0, 0, 0, 0));
}

namespace {

/// Fewer pages than this to a part and the fonts every part embeds cost more than the part saves.
constexpr int PagesPerPart = 16;
constexpr int MostParts = 8;

/// Pages [from, to) of a prepared report as one PDF file.
ExportResult writePages(const Report &report, int from, int to, const QString &path, int resolution)
{
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setPageLayout(pageLayoutOf(report));
    writer.setCreator(QStringLiteral("zovirav"));
    writer.setTitle(report.name());
    QPainter p;
    if (!p.begin(&writer))
        return ExportResult::FileError;
    const double pxPerMm = resolution / 25.4;
    for (int i = from; i < to; ++i) {
        if (i > from && !writer.newPage()) {
            p.end();
            return ExportResult::FileError;
        }
        paintPage(p, report.pages()[size_t(i)], pxPerMm);
    }
    return p.end() ? ExportResult::Success : ExportResult::FileError;
}

/// The threads that write the parts after the first, kept for the process: their fonts and
/// lines stay cached from one export to the next, as the calling thread's do.
QThreadPool &partWriters()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool; // never deleted: its idle threads end with the process
        p->setMaxThreadCount(MostParts - 1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

/// The part files, in order, as one PDF file at `path` (their pages and what they draw with
/// copied as they are, no stream written again).
bool joinParts(const std::vector<QString> &parts, const QString &path)
{
    try {
        QPDF out;
        out.setSuppressWarnings(true);
        out.processFile(QFile::encodeName(parts.front()).constData());
        QPDFPageDocumentHelper pages(out);
        std::vector<std::unique_ptr<QPDF>> others; // read until the file is written
        for (size_t i = 1; i < parts.size(); ++i) {
            auto part = std::make_unique<QPDF>();
            part->setSuppressWarnings(true);
            part->processFile(QFile::encodeName(parts[i]).constData());
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*part).getAllPages())
                pages.addPage(page, false);
            others.push_back(std::move(part));
        }
        QPDFWriter writer(out, QFile::encodeName(path).constData());
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
        return true;
    } catch (const std::exception &) {
        QFile::remove(path);
        return false;
    }
}

/// A rich text is one document for all the pages it runs over, and a document is drawn by one
/// thread at a time: a report with one is painted by one.
bool hasDocuments(const Report &report)
{
    for (const PreparedPage &page : report.pages())
        for (const DrawOp &op : page.ops)
            if (op.kind == DrawOp::Kind::Document)
                return true;
    return false;
}

} // namespace

int pdfParts(int pages)
{
    return std::clamp(std::min(pages / PagesPerPart, QThread::idealThreadCount()), 1, MostParts);
}

ExportResult exportPdf(const Report &report, const QString &path, int resolution, int parts)
{
    if (!report.isPrepared())
        return ExportResult::NotPrepared;
    if (report.pageCount() == 0)
        return ExportResult::NoPages;
    zv::rtl::keepFreedMemoryForReuse();
    const int pages = report.pageCount();
    parts = std::clamp(parts > 0 ? parts : pdfParts(pages), 1, std::min(pages, MostParts));
    if (parts == 1 || hasDocuments(report))
        return writePages(report, 0, pages, path, resolution);

    // A long report is painted in parts on several threads, each part a file of its own, and the
    // parts are then put together in order into the one file asked for.
    const QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("zovirav-pdf-XXXXXX")));
    if (!folder.isValid())
        return ExportResult::FileError;
    std::vector<QString> files(static_cast<size_t>(parts));
    std::vector<ExportResult> results(static_cast<size_t>(parts), ExportResult::FileError);
    const auto firstPage = [&](int part) { return int(qint64(pages) * part / parts); };
    QSemaphore done;
    for (int k = 1; k < parts; ++k) {
        files[size_t(k)] = folder.filePath(QStringLiteral("%1.pdf").arg(k));
        partWriters().start([&, k] {
            try {
                results[size_t(k)] = writePages(report, firstPage(k), firstPage(k + 1), files[size_t(k)], resolution);
            } catch (...) {
                results[size_t(k)] = ExportResult::FileError;
            }
            done.release();
        });
    }
    files[0] = folder.filePath(QStringLiteral("0.pdf"));
    try {
        results[0] = writePages(report, 0, firstPage(1), files[0], resolution);
    } catch (...) {
        done.acquire(parts - 1); // the other parts still read the report
        throw;
    }
    done.acquire(parts - 1);
    if (std::any_of(results.begin(), results.end(), [](ExportResult r) { return r != ExportResult::Success; }))
        return ExportResult::FileError;
    return joinParts(files, path) ? ExportResult::Success : ExportResult::FileError;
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
