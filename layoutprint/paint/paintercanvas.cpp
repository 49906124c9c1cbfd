#include "paintercanvas.h"

#include <memoryreuse.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <stdexcept>

namespace zv::layoutprint {

PainterCanvas::PainterCanvas(QPainter &painter, int dotsPerInch) : m_painter(painter), m_scale(dotsPerInch / 254.0)
{
    m_painter.setBackgroundMode(Qt::TransparentMode);
    setFont(m_font);
}

void PainterCanvas::setFont(const CanvasFont &font)
{
    m_font = font;
    QFont f(font.name);
    // A negative height is the character height; a positive one the cell height, of which the
    // character takes about four fifths.
    const double tenths = font.height < 0 ? -font.height : font.height * 0.8;
    f.setPixelSize(std::max(1, int(tenths * m_scale + 0.5)));
    m_painter.setFont(f);
    m_fontKey = zv::report::textFontKey(m_painter);
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    m_overhang = std::max<qreal>(0, -metrics.minRightBearing());
}

void PainterCanvas::drawText(const QRect &box, const QString &text, unsigned flags)
{
    const QRectF r(box.left() * m_scale, box.top() * m_scale, (box.right() - box.left()) * m_scale,
                   (box.bottom() - box.top()) * m_scale);
    int align = Qt::TextWordWrap | Qt::AlignTop;
    if (flags & TextCenter)
        align |= Qt::AlignHCenter;
    else if (flags & TextRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    m_painter.save();
    m_painter.setClipRect(r);
    // A text on one line that fits the box with room for its last glyph is not wrapped: it is
    // drawn from its kept layout where drawText puts it.
    bool drawn = false;
    if (zv::report::plainLine(text)) {
        const QTextLine line = m_lines.layout(m_painter, m_fontKey, text).lineAt(0);
        if (line.naturalTextWidth() + m_overhang + 1 < r.width()) {
            zv::report::drawTextLine(m_painter, m_lines, m_fontKey, r, align, text);
            drawn = true;
        }
    }
    if (!drawn)
        m_painter.drawText(r, align, text);
    m_painter.restore();
}

PdfPages::PdfPages(const QString &path, int dotsPerInch) : m_writer(std::make_unique<QPdfWriter>(path))
{
    zv::rtl::keepFreedMemoryForReuse();
    m_writer->setResolution(dotsPerInch);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                        QPageLayout::Millimeter));
}

PdfPages::~PdfPages() { finish(); }

void PdfPages::begin(const QString &title)
{
    if (m_failed)
        throw std::runtime_error("the PDF file cannot be written");
    if (!m_painter) {
        m_writer->setTitle(title);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_failed = true;
            m_painter.reset();
            throw std::runtime_error("the PDF file cannot be written");
        }
        m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_writer->resolution());
    } else {
        m_writer->newPage();
    }
    ++m_pages;
}

PageCanvas &PdfPages::canvas()
{
    if (!m_canvas)
        throw std::logic_error("no page begun");
    return *m_canvas;
}

bool PdfPages::finish()
{
    m_canvas.reset();
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return !m_failed;
}

PrinterJob::PrinterJob(QPrinter &printer) : m_printer(printer) { zv::rtl::keepFreedMemoryForReuse(); }

PrinterJob::~PrinterJob()
{
    if (m_painter)
        m_painter->end();
}

void PrinterJob::begin(const QString &title)
{
    m_printer.setDocName(title);
    m_printer.setFullPage(false);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_painter.reset();
        throw std::runtime_error("the printer cannot start the job");
    }
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_printer.resolution());
}

PageCanvas &PrinterJob::canvas()
{
    if (!m_canvas)
        throw std::logic_error("no page begun");
    return *m_canvas;
}

void PrinterJob::end()
{
    m_canvas.reset();
    if (m_painter) {
        const bool ok = m_painter->end();
        m_painter.reset();
        if (!ok)
            throw std::runtime_error("the printer cannot end the job");
    }
}

} // namespace zv::layoutprint
