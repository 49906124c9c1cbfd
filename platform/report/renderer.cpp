#include "renderer.h"

#include "preparedpage.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

namespace zv::report {

namespace {

/// A text that is one line from left to right whatever the flags: printable Latin characters
/// (no line break or tab, which the single-line flag and tab stops would change, nothing written
/// from right to left).
bool plainLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u > 0x24F)
            return false;
    }
    return !text.isEmpty();
}

/// The alignments the single-line path places itself.
bool simpleAlignment(int flags)
{
    const int h = flags & Qt::AlignHorizontal_Mask, v = flags & Qt::AlignVertical_Mask;
    return (h == 0 || h == Qt::AlignLeft || h == Qt::AlignRight || h == Qt::AlignHCenter)
           && (v == 0 || v == Qt::AlignTop || v == Qt::AlignBottom || v == Qt::AlignVCenter);
}

/// One line of text laid out once and drawn as often as it recurs (page headers, labels, the
/// same amounts): a report repeats many of its texts.
class LineCache {
public:
    /// The layout of `text` in the painter's font (already resolved for its device), made as the
    /// painter makes it for drawText(QRectF, ...).
    const QTextLayout &layout(QPainter &p, const QString &fontKey, const QString &text)
    {
        if (fontKey != m_fontKey) {
            m_fontKey = fontKey;
            m_lines = &m_fonts[fontKey];
        }
        auto it = m_lines->find(text);
        if (it != m_lines->end())
            return *it->second;
        if (++m_count > MaxLines) {
            for (auto &[key, lines] : m_fonts)
                lines.clear();
            m_count = 1;
        }
        auto layout = std::make_unique<QTextLayout>(text, p.font());
        QTextOption option = layout->textOption();
        option.setTextDirection(p.layoutDirection());
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000); // a single line is never broken
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        return *m_lines->emplace(text, std::move(layout)).first->second;
    }

private:
    using Lines = std::unordered_map<QString, std::unique_ptr<QTextLayout>>;
    static constexpr size_t MaxLines = 20000; // all fonts together
    QString m_fontKey;
    Lines *m_lines = nullptr;
    std::unordered_map<QString, Lines> m_fonts; // by font and device resolution
    size_t m_count = 0;
};

/// Draws one line of text in `r` where QPainter::drawText(QRectF, flags, text) puts it: the
/// line at the top of the box, moved down by the box's vertical alignment and across by its
/// horizontal one (a line wider than the box runs over its edges).
void drawSingleLine(QPainter &p, LineCache &cache, const QString &fontKey, const QRectF &r, int flags,
                    const QString &text)
{
    const QTextLayout &layout = cache.layout(p, fontKey, text);
    const QTextLine line = layout.lineAt(0);
    // Not line.height(), which rounds up to whole pixels: the box aligns the exact height.
    const qreal height = line.ascent() + line.descent();
    qreal xoff = 0, yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (flags & Qt::AlignRight)
        xoff = r.width() - line.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - line.horizontalAdvance()) / 2;
    line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
}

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
    bool decorated = false;
    QString fontKey;
    thread_local LineCache lines;
    for (const DrawOp &op : page.ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.text.isEmpty())
                break;
            if (!haveFont || !(op.font == lastFont)) {
                QFont f = op.font;
                f.setPointSizeF(std::max(0.5, op.font.pointSizeF() * fontScale));
                p.setFont(f);
                lastFont = op.font;
                haveFont = true;
                const QFont &used = p.font();
                decorated = used.underline() || used.overline() || used.strikeOut();
                const QPaintDevice *device = p.device();
                fontKey = used.key() + u'|' + QString::number(device ? device->logicalDpiX() : 0) + u'|'
                          + QString::number(device ? device->logicalDpiY() : 0);
            }
            p.setPen(op.color);
            int flags = op.alignment ? op.alignment : int(Qt::AlignLeft | Qt::AlignTop);
            const bool simple = simpleAlignment(flags); // before the text flags, which share bits
            flags |= op.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            if (!op.clip)
                flags |= Qt::TextDontClip;
            const QRectF r = px(op.rect);
            const bool single = !op.wordWrap && !decorated && simple && plainLine(op.text);
            if (op.clip) {
                p.save();
                p.setClipRect(r);
                if (single)
                    drawSingleLine(p, lines, fontKey, r, flags, op.text);
                else
                    p.drawText(r, flags, op.text);
                p.restore();
            } else if (single) {
                drawSingleLine(p, lines, fontKey, r, flags, op.text);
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
            p.drawLine(pt(op.rect.topLeft()), pt(op.rect.bottomRight()));
            break;
        }
        case DrawOp::Kind::Rect: {
            QPen pen(op.color);
            pen.setWidthF(std::max(0.5, op.penWidth * pxPerMm));
            p.setPen(pen);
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
        }
    }
    p.restore();
}

} // namespace zv::report
