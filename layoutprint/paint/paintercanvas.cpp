/*
 * Draws boxes of text, measured in tenths of a millimetre, through a QPainter onto the pages of
 * one PDF or onto a printer. A job's begin starts the painter and, where there is none yet, builds
 * the canvas over it; setFont then selects a kept font and drawText draws with it. Lines may be
 * held back in a run of glyphs, so drawing directly, turning the page and ending the painter are
 * preceded by a flush. The canvas only refers to its painter, so the painter must still be active
 * at that flush.
 */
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

// An inch is 254 tenths of a millimetre: at 300 dots per inch the scale is about 1.18, and a
// length of 100 becomes 118 dots.
PainterCanvas::PainterCanvas(QPainter &painter, int dotsPerInch) : m_painter(painter), m_scale(dotsPerInch / 254.0)
{
    m_painter.setBackgroundMode(Qt::TransparentMode);
    // Fills m_paintFont, which drawText dereferences without a check, so text can be drawn before
    // any call of setFont.
    setFont(m_font);
}

void PainterCanvas::setFont(const CanvasFont &font)
{
    m_font = font;
    // A new name and height get an empty entry, filled below. The map owns the PaintFont through a
    // pointer, so m_paintFont stays valid as further fonts are added.
    std::unique_ptr<PaintFont> &kept = m_fonts[{font.name, font.height}];
    if (kept && kept.get() == m_paintFont)
        return;
    if (!kept) {
        auto made = std::make_unique<PaintFont>();
        QFont f(font.name);
        // A negative height is the character height; a positive one the cell height, of which the
        // character takes about four fifths.
        const double tenths = font.height < 0 ? -font.height : font.height * 0.8;
        // At 300 dots per inch a height of -30 gives 35 pixels and one of 30 gives 28; a height of
        // 0 is raised to 1, since Qt needs a size above zero.
        f.setPixelSize(std::max(1, int(tenths * m_scale + 0.5)));
        made->font = f;
        // The painter takes the font before the key and the metrics are made, because both are
        // read from the painter.
        m_painter.setFont(f);
        made->key = zv::report::textFontKey(m_painter);
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        made->overhang = std::max<qreal>(0, -metrics.minRightBearing());
        made->runs = zv::report::GlyphRun::pays(m_painter) && zv::report::GlyphRun::fits(m_painter.font());
        kept = std::move(made);
    } else {
        m_painter.setFont(kept->font);
    }
    m_paintFont = kept.get();
}

void PainterCanvas::drawText(const QRect &box, const QString &text, unsigned flags)
{
    // QRect::right() is left + width - 1, so these differences are the distance between the edge
    // coordinates, one less than QRect::width() and height().
    const QRectF r(box.left() * m_scale, box.top() * m_scale, (box.right() - box.left()) * m_scale,
                   (box.bottom() - box.top()) * m_scale);
    int align = Qt::TextWordWrap | Qt::AlignTop;
    // Centre wins when both horizontal flags are set; the vertical flags are not read, the text
    // starting at the top.
    if (flags & TextCenter)
        align |= Qt::AlignHCenter;
    else if (flags & TextRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    // A text on one line that fits the box with room for its last glyph is not wrapped: it is
    // drawn from its kept layout where drawText puts it, and clipped to the box only when its
    // glyphs' outlines come near the box's edge (a clip that cuts nothing changes no pixel, but
    // costs a PDF page its state written twice).
    if (zv::report::plainLine(text)) {
        const QTextLayout &layout = m_lines.layout(m_painter, m_paintFont->key, text);
        if (layout.lineAt(0).naturalTextWidth() + m_paintFont->overhang + 1 < r.width()) {
            const QPointF origin = zv::report::textLineOrigin(layout, r, align);
            // a pixel to spare for outlines and clips rounded to whole pixels
            const zv::report::LineGlyphs *glyphs = m_lines.glyphs(m_painter, m_paintFont->key, text);
            if (glyphs && r.adjusted(1, 1, -1, -1).contains(glyphs->ink.translated(origin))) {
                // A line that does not join the run is drawn directly, after the lines held before
                // it, which keeps the order of the calls.
                if (!m_paintFont->runs || !m_run.add(m_painter, *glyphs, origin)) {
                    m_run.flush(m_painter);
                    layout.lineAt(0).draw(&m_painter, origin);
                }
            } else {
                // Flushed before the clip is set, or this box would cut the lines held for other
                // boxes.
                m_run.flush(m_painter);
                m_painter.save();
                m_painter.setClipRect(r);
                layout.lineAt(0).draw(&m_painter, origin);
                m_painter.restore();
            }
            return;
        }
    }
    m_run.flush(m_painter);
    m_painter.save();
    m_painter.setClipRect(r);
    m_painter.drawText(r, align, text);
    m_painter.restore();
}

void PainterCanvas::flush() { m_run.flush(m_painter); }

PdfPages::PdfPages(const QString &path, int dotsPerInch) : m_writer(std::make_unique<QPdfWriter>(path))
{
    zv::rtl::keepFreedMemoryForReuse();
    m_writer->setResolution(dotsPerInch);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                        QPageLayout::Millimeter));
}

// The result of finish is dropped here; a caller that needs it calls finish first, and the second
// call finds nothing left to close.
PdfPages::~PdfPages() { finish(); }

// Only the first call's title is used, as the pages share one document. A failed start is
// remembered, and later calls throw at once.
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
        // Held lines belong to the page being left. The canvas itself stays, so its font and its
        // laid-out texts carry over to the new page.
        m_canvas->flush();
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
    if (m_canvas)
        m_canvas->flush();
    m_canvas.reset();
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return !m_failed;
}

PrinterJob::PrinterJob(QPrinter &printer) : m_printer(printer) { zv::rtl::keepFreedMemoryForReuse(); }

// Closes a job that was begun but not ended, ignoring the painter's result, since a destructor
// must not throw.
PrinterJob::~PrinterJob()
{
    if (m_canvas)
        m_canvas->flush();
    if (m_painter)
        m_painter->end();
}

void PrinterJob::begin(const QString &title)
{
    m_printer.setDocName(title);
    // Puts the painter's origin at the printable area's corner, where PainterCanvas expects it.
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
    if (m_canvas)
        m_canvas->flush();
    m_canvas.reset();
    if (m_painter) {
        // The painter is released before the throw, so a failed end leaves neither canvas nor
        // painter behind.
        const bool ok = m_painter->end();
        m_painter.reset();
        if (!ok)
            throw std::runtime_error("the printer cannot end the job");
    }
}

} // namespace zv::layoutprint
