#include "exporter.h"

#include "preparedpage.h"
#include "renderer.h"
#include "report.h"

#include <memoryreuse.h>

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRunnable>
#include <QSemaphore>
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

/// Pages [from, to) of a prepared report as one PDF document written by `writer` (to a file or a
/// buffer).
ExportResult writePages(const Report &report, int from, int to, QPdfWriter &writer, int resolution)
{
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

ExportResult writePages(const Report &report, int from, int to, const QString &path, int resolution)
{
    QPdfWriter writer(path);
    return writePages(report, from, to, writer, resolution);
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

/// One part of a long report: its PDF written in memory, then read by qpdf on the thread that
/// wrote it, every object parsed, so that the thread putting the parts together only copies them.
struct Part {
    QByteArray pdf;
    std::unique_ptr<QPDF> qpdf; // made on the calling thread, read on the part's
    ExportResult result = ExportResult::FileError;

    void write(const Report &report, int from, int to, int resolution)
    {
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            result = writePages(report, from, to, writer, resolution);
        }
        if (result != ExportResult::Success)
            return;
        try {
            qpdf->processMemoryFile("part", pdf.constData(), size_t(pdf.size()));
            for (QPDFObjectHandle &object : qpdf->getAllObjects())
                object.getTypeCode(); // parsed here, on this thread
        } catch (const std::exception &) {
            result = ExportResult::FileError;
        }
    }
};

/// The parts put together in order into one PDF, each as soon as it is written (their pages and
/// what they draw copied as they are, no stream written again), then the file at `path`.
class Joiner {
public:
    explicit Joiner(Part &first) : m_out(*first.qpdf), m_pages(m_out) {}
    void add(Part &part)
    {
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*part.qpdf).getAllPages())
            m_pages.addPage(page, false);
    }
    void write(const QString &path)
    {
        QPDFWriter writer(m_out, QFile::encodeName(path).constData());
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
    }

private:
    QPDF &m_out;
    QPDFPageDocumentHelper m_pages;
};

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

    // A long report is painted in parts on several threads, each part a PDF of its own in memory,
    // and the parts are then put together in order into the one file asked for.
    std::vector<Part> files(static_cast<size_t>(parts));
    for (Part &part : files) {
        part.qpdf = std::make_unique<QPDF>();
        part.qpdf->setSuppressWarnings(true);
    }
    const auto firstPage = [&](int part) { return int(qint64(pages) * part / parts); };
    std::vector<QSemaphore> written(static_cast<size_t>(parts));
    for (int k = 1; k < parts; ++k) {
        partWriters().start([&, k] {
            try {
                files[size_t(k)].write(report, firstPage(k), firstPage(k + 1), resolution);
            } catch (...) {
                files[size_t(k)].result = ExportResult::FileError;
            }
            written[size_t(k)].release();
        });
    }
    // Every part still painting reads the report and its own part: waited for on every path.
    int waited = 1;
    const auto waitFor = [&](int k) {
        for (; waited <= k; ++waited)
            written[size_t(waited)].acquire();
    };
    try {
        files[0].write(report, 0, firstPage(1), resolution);
    } catch (...) {
        waitFor(parts - 1);
        throw;
    }
    if (files[0].result != ExportResult::Success) {
        waitFor(parts - 1);
        return files[0].result;
    }
    try {
        // Each part joins the first as soon as its thread has written it.
        Joiner joined(files[0]);
        for (int k = 1; k < parts; ++k) {
            waitFor(k);
            if (files[size_t(k)].result != ExportResult::Success) {
                waitFor(parts - 1);
                return ExportResult::FileError;
            }
            joined.add(files[size_t(k)]);
        }
        joined.write(path);
    } catch (const std::exception &) {
        waitFor(parts - 1);
        QFile::remove(path);
        return ExportResult::FileError;
    }
    return ExportResult::Success;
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
