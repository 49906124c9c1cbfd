#include "renderer.h"

#include "preparedpage.h"
#include "textline.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace zv::report {

namespace {

/// A font of the steps as the painter uses it on one device at one scale: worked out once (its
/// key costs a font description written out), then set again as often as the steps change font.
struct PaintFont {
    QFont font;     ///< as the steps give it
    double scale;   ///< of its point size to the device
    int dpiX, dpiY; ///< of the device
    bool runsPay;   ///< on the device
    QFont scaled;   ///< what the painter is given
    QString key;    ///< of the painter's font, for TextLineCache
    bool decorated; ///< underlined, overlined or struck out
    bool runs;      ///< may go into runs of glyphs
};

/// The fonts used so far (a report has a few), kept while they are at most this many.
class PaintFonts {
public:
    const PaintFont &set(QPainter &p, const QFont &font, double scale, bool runsPay)
    {
        const QPaintDevice *device = p.device();
        const int dpiX = device ? device->logicalDpiX() : 0, dpiY = device ? device->logicalDpiY() : 0;
        for (const PaintFont &f : m_fonts)
            if (f.scale == scale && f.dpiX == dpiX && f.dpiY == dpiY && f.runsPay == runsPay && f.font == font) {
                p.setFont(f.scaled);
                return f;
            }
        if (m_fonts.size() >= MostFonts)
            m_fonts.clear();
        QFont scaled = font;
        scaled.setPointSizeF(std::max(0.5, font.pointSizeF() * scale));
        p.setFont(scaled);
        const QFont &used = p.font();
        m_fonts.push_back({font, scale, dpiX, dpiY, runsPay, scaled, textFontKey(p),
                           used.underline() || used.overline() || used.strikeOut(), runsPay && GlyphRun::fits(used)});
        return m_fonts.back();
    }

private:
    static constexpr size_t MostFonts = 64;
    std::vector<PaintFont> m_fonts;
};

/// Held runs of glyphs on a PDF page: a few fonts, each in the writer's two kinds of places.
constexpr int HeldRuns = 2;

} // namespace

void paintPage(QPainter &p, const PreparedPage &page, double pxPerMm, const QPointF &offsetPx)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    const double fontScale = pxPerMm * 25.4 / double(dpi > 0 ? dpi : 96);
    auto px = [&](const QRectF &mm) {
        return QRectF(offsetPx.x() + mm.left() * pxPerMm, offsetPx.y() + mm.top() * pxPerMm,
                      mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    auto pt = [&](const QPointF &mm) { return QPointF(offsetPx.x() + mm.x() * pxPerMm, offsetPx.y() + mm.y() * pxPerMm); };

    // The font of the last text, kept while the next ones use the same (most of a page does).
    QFont lastFont;
    bool haveFont = false;
    const PaintFont *font = nullptr;
    thread_local TextLineCache lines;
    thread_local PaintFonts fonts;
    // On a PDF page the lines go as runs of glyphs, a run to a font and colour.
    const bool runs = GlyphRun::pays(p);
    GlyphRuns run(HeldRuns);
    QColor textPen;
    bool havePen = false; // the painter's pen is textPen
    for (const DrawOp &op : page.ops) {
        if (op.kind != DrawOp::Kind::Text)
            run.flush(p);
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.text.isEmpty())
                break;
            if (!haveFont || !(op.font == lastFont)) {
                run.flush(p);
                font = &fonts.set(p, op.font, fontScale, runs);
                lastFont = op.font;
                haveFont = true;
            }
            if (!havePen || op.color != textPen) {
                run.flush(p);
                p.setPen(op.color);
                textPen = op.color;
                havePen = true;
            }
            int flags = op.alignment ? op.alignment : int(Qt::AlignLeft | Qt::AlignTop);
            const bool simple = simpleAlignment(flags); // before the text flags, which share bits
            flags |= op.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            if (!op.clip)
                flags |= Qt::TextDontClip;
            const QRectF r = px(op.rect);
            const bool single = !op.wordWrap && !font->decorated && simple && plainLine(op.text);
            if (single) {
                const auto [layout, glyphs] = lines.layoutAndGlyphs(p, font->key, op.text);
                const QPointF origin = textLineOrigin(*layout, r, flags);
                // A clip that cuts nothing changes no pixel: a line whose outlines stay a pixel
                // inside its box is drawn as if it were not clipped.
                const bool inside = glyphs
                    && (glyphs->glyphs.isEmpty() || r.adjusted(1, 1, -1, -1).contains(glyphs->ink.translated(origin)));
                if (!op.clip || inside) {
                    if (glyphs && font->runs && run.add(p, *glyphs, origin))
                        break;
                    // drawn now, before the runs held: after them where it meets one of them
                    if (!glyphs || !font->runs || run.meets(*glyphs, origin))
                        run.flush(p);
                    layout->lineAt(0).draw(&p, origin);
                    break;
                }
            }
            run.flush(p);
            if (op.clip) {
                p.save();
                p.setClipRect(r);
                if (single)
                    drawTextLine(p, lines, font->key, r, flags, op.text);
                else
                    p.drawText(r, flags, op.text);
                p.restore();
            } else {
                p.drawText(r, flags, op.text);
            }
            break;
        }
        case DrawOp::Kind::Line: {
            QPen pen(op.color);
            pen.setWidthF(std::max(0.5, op.penWidth * pxPerMm));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            havePen = false;
            p.drawLine(pt(op.rect.topLeft()), pt(op.rect.bottomRight()));
            break;
        }
        case DrawOp::Kind::Rect: {
            QPen pen(op.color);
            pen.setWidthF(std::max(0.5, op.penWidth * pxPerMm));
            p.setPen(pen);
            havePen = false;
            p.setBrush(op.fill.isValid() ? QBrush(op.fill) : Qt::NoBrush);
            p.drawRect(px(op.rect));
            p.setBrush(Qt::NoBrush);
            break;
        }
        case DrawOp::Kind::Image: {
            if (!op.image || op.image->isNull())
                break;
            QRectF r = px(op.rect);
            if (op.keepAspect) {
                QSizeF s = QSizeF(op.image->size()).scaled(r.size(), Qt::KeepAspectRatio);
                r = QRectF(r.topLeft(), s);
            }
            p.drawImage(r, *op.image);
            break;
        }
        case DrawOp::Kind::Document: {
            if (!op.document || op.documentDpi <= 0)
                break;
            const QRectF r = px(op.rect);
            // the document was laid out at documentDpi: drawn scaled from its dots to the page's
            const double scale = pxPerMm * 25.4 / op.documentDpi;
            p.save();
            p.translate(r.topLeft());
            p.scale(scale, scale);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, 0, r.width() / scale, r.height() / scale);
            context.palette.setColor(QPalette::Text, op.color);
            op.document->documentLayout()->draw(&p, context);
            p.restore();
            haveFont = false; // the painter's font is the document's now
            havePen = false;
            break;
        }
        }
    }
    run.flush(p);
    p.restore();
}

} // namespace zv::report
