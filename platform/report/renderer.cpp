#include "renderer.h"

#include "preparedpage.h"
#include "textline.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace zv::report {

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
    bool decorated = false;
    QString fontKey;
    thread_local TextLineCache lines;
    // On a PDF page the lines of one font and colour go as runs of glyphs.
    const bool runs = GlyphRun::pays(p);
    bool runFont = false;
    GlyphRuns run;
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
                QFont f = op.font;
                f.setPointSizeF(std::max(0.5, op.font.pointSizeF() * fontScale));
                p.setFont(f);
                lastFont = op.font;
                haveFont = true;
                const QFont &used = p.font();
                decorated = used.underline() || used.overline() || used.strikeOut();
                runFont = runs && GlyphRun::fits(used);
                fontKey = textFontKey(p);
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
            const bool single = !op.wordWrap && !decorated && simple && plainLine(op.text);
            if (single && runFont && !op.clip) {
                if (const LineGlyphs *glyphs = lines.glyphs(p, fontKey, op.text)) {
                    if (run.add(p, *glyphs, textLineOrigin(lines.layout(p, fontKey, op.text), r, flags)))
                        break;
                }
            }
            run.flush(p);
            if (op.clip) {
                p.save();
                p.setClipRect(r);
                if (single)
                    drawTextLine(p, lines, fontKey, r, flags, op.text);
                else
                    p.drawText(r, flags, op.text);
                p.restore();
            } else if (single) {
                drawTextLine(p, lines, fontKey, r, flags, op.text);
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
