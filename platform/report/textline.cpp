#include "textline.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace zv::report {

bool plainLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7E && u < 0xA0) || u == 0xAD || u > 0x24F)
            return false;
    }
    return !text.isEmpty();
}

bool simpleAlignment(int flags)
{
    const int h = flags & Qt::AlignHorizontal_Mask, v = flags & Qt::AlignVertical_Mask;
    return (h == 0 || h == Qt::AlignLeft || h == Qt::AlignRight || h == Qt::AlignHCenter)
           && (v == 0 || v == Qt::AlignTop || v == Qt::AlignBottom || v == Qt::AlignVCenter);
}

QString textFontKey(const QPainter &p)
{
    const QPaintDevice *device = p.device();
    return p.font().key() + u'|' + QString::number(device ? device->logicalDpiX() : 0) + u'|'
           + QString::number(device ? device->logicalDpiY() : 0);
}

TextLineCache::TextLineCache() = default;
TextLineCache::~TextLineCache() = default;

const QTextLayout &TextLineCache::layout(QPainter &p, const QString &fontKey, const QString &text)
{
    if (fontKey != m_fontKey || !m_lines) {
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

void drawTextLine(QPainter &p, TextLineCache &cache, const QString &fontKey, const QRectF &r, int flags,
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

} // namespace zv::report
