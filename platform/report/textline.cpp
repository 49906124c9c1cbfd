#include "textline.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

namespace {

/// What the PDF writer leaves off a coordinate of `fixed` 1/64 pixels when it prints it, in
/// billionths of a pixel: it prints nine digits, so a number of d whole digits keeps 9 - d
/// decimals and a coordinate past 1,000 pixels may lose its last 1/64.
qint64 printedRemainder(qint64 fixed)
{
    const qint64 a = fixed < 0 ? -fixed : fixed;
    if (a < 64000)
        return 0; // under 1,000 pixels: six decimals, every 1/64 in full
    qint64 cut = 1;
    for (qint64 whole = a / 64; whole > 0; whole /= 10)
        cut *= 10;
    const qint64 rest = (a % 64) * 15625000 % cut;
    return fixed < 0 ? -rest : rest;
}

/// 1/64 pixels, cut as the painter cuts a coordinate to them.
qint64 fixedOf(qreal v) { return qint64(int(v * 64)); }

} // namespace

TextLineCache::Line &TextLineCache::line(QPainter &p, const QString &fontKey, const QString &text)
{
    if (fontKey != m_fontKey || !m_lines) {
        m_fontKey = fontKey;
        m_lines = &m_fonts[fontKey];
    }
    auto it = m_lines->find(text);
    if (it != m_lines->end())
        return it->second;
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
    Line made;
    made.layout = std::move(layout);
    return m_lines->emplace(text, std::move(made)).first->second;
}

const QTextLayout &TextLineCache::layout(QPainter &p, const QString &fontKey, const QString &text)
{
    return *line(p, fontKey, text).layout;
}

const LineGlyphs *TextLineCache::glyphs(QPainter &p, const QString &fontKey, const QString &text)
{
    return layoutAndGlyphs(p, fontKey, text).second;
}

std::pair<const QTextLayout *, const LineGlyphs *> TextLineCache::layoutAndGlyphs(QPainter &p, const QString &fontKey,
                                                                                 const QString &text)
{
    Line &l = line(p, fontKey, text);
    if (!l.glyphsTaken) {
        l.glyphsTaken = true;
        const QList<QGlyphRun> runs = l.layout->lineAt(0).glyphRuns();
        if (runs.size() == 1) {
            const QGlyphRun &run = runs.first();
            auto g = std::make_unique<LineGlyphs>();
            g->font = run.rawFont();
            g->glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            bool exact = g->glyphs.size() == positions.size();
            g->places.reserve(positions.size());
            for (const QPointF &pos : positions) {
                // the painter's places are whole 1/64 pixels
                const QPoint place(qRound(pos.x() * 64), qRound(pos.y() * 64));
                exact = exact && place.x() == pos.x() * 64 && place.y() == pos.y() * 64;
                g->places.append(place);
            }
            for (qsizetype i = 0; exact && i < g->glyphs.size(); ++i)
                g->ink |= g->font.boundingRect(g->glyphs[i]).translated(positions[i]);
            for (qsizetype i = 1; exact && i < g->places.size(); ++i)
                g->stepsInFull = g->stepsInFull && printedRemainder(g->places[i].x() - g->places[i - 1].x()) == 0
                                 && printedRemainder(g->places[i].y() - g->places[i - 1].y()) == 0;
            if (exact)
                l.glyphs = std::move(g);
        } else if (runs.isEmpty() && text.trimmed().isEmpty()) {
            l.glyphs = std::make_unique<LineGlyphs>(); // blanks: nothing to draw
        }
    }
    return {l.layout.get(), l.glyphs.get()};
}

QPointF textLineOrigin(const QTextLayout &layout, const QRectF &r, int flags)
{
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
    return QPointF(r.x() + xoff, r.y() + yoff);
}

void drawTextLine(QPainter &p, TextLineCache &cache, const QString &fontKey, const QRectF &r, int flags,
                  const QString &text)
{
    const QTextLayout &layout = cache.layout(p, fontKey, text);
    layout.lineAt(0).draw(&p, textLineOrigin(layout, r, flags));
}


bool GlyphRun::pays(const QPainter &p)
{
    const QPaintEngine *engine = p.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

bool GlyphRun::fits(const QFont &font)
{
    const int stretch = font.stretch();
    return font.style() == QFont::StyleNormal && font.weight() <= QFont::Normal
           && (stretch == 0 || stretch == 100) && font.letterSpacing() == 0 && font.wordSpacing() == 0;
}

bool GlyphRun::join(const LineGlyphs &line, const QPointF &origin)
{
    if (line.glyphs.isEmpty())
        return true;
    const qint64 ox = fixedOf(origin.x()), oy = fixedOf(origin.y());
    // Coordinates of 1/64 pixel beyond what the writer prints in full are refused (it would
    // print them as 0).
    constexpr qint64 Far = qint64(1) << 36;
    const qint64 x0 = ox + line.places.first().x(), y0 = oy + line.places.first().y();
    if (std::abs(x0) > Far || std::abs(y0) > Far)
        return false;
    if (!m_glyphs.isEmpty()) {
        if (m_closed || !line.stepsInFull || line.font != m_font)
            return false;
        // The writer prints each glyph's step from the one before, and a text object's first
        // glyph from the page's corner. In a run the line's first glyph lands where its own
        // object would put it when the step to it is printed in full and its corner coordinate
        // loses what the run's first glyph lost.
        if (printedRemainder(x0 - m_lastX) != 0 || printedRemainder(y0 - m_lastY) != 0
            || printedRemainder(x0) != printedRemainder(m_firstX) || printedRemainder(y0) != printedRemainder(m_firstY))
            return false;
    } else {
        m_font = line.font;
        m_firstX = x0;
        m_firstY = y0;
        m_closed = !line.stepsInFull; // what follows would land off by what these steps lose
    }
    for (const QPoint &place : line.places) {
        m_lastX = ox + place.x();
        m_lastY = oy + place.y();
        m_positions.append(QPointF(m_lastX / 64.0, m_lastY / 64.0));
    }
    m_glyphs.append(line.glyphs);
    return true;
}

void GlyphRun::flush(QPainter &p)
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_font);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    p.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
    m_font = QRawFont();
    m_closed = false;
}

namespace {

/// The bands a rectangle's height covers, its top and bottom included; false when there are more
/// than `most` of them or its edges are no numbers a band can hold.
bool bandsOf(const QRectF &r, double height, qint64 most, qint64 &from, qint64 &to)
{
    const double top = std::floor(r.top() / height), bottom = std::floor(r.bottom() / height);
    if (!(std::abs(top) < 1e12 && std::abs(bottom) < 1e12) || bottom - top > double(most))
        return false;
    from = qint64(top);
    to = qint64(bottom);
    return true;
}

} // namespace

void GlyphRuns::Ink::add(const QRectF &r)
{
    qint64 from = 0, to = 0;
    if (!bandsOf(r, BandHeight, MostBands, from, to)) {
        tall.push_back(r);
        return;
    }
    for (qint64 b = from; b <= to; ++b)
        bands[b].push_back(r);
}

bool GlyphRuns::Ink::meets(const QRectF &r) const
{
    for (const QRectF &k : tall)
        if (k.intersects(r))
            return true;
    if (bands.empty())
        return false;
    qint64 from = 0, to = 0;
    if (!bandsOf(r, BandHeight, MostBands, from, to)) {
        for (const auto &[band, kept] : bands)
            for (const QRectF &k : kept)
                if (k.intersects(r))
                    return true;
        return false;
    }
    // Two rectangles that intersect share a band: each is kept in every band it covers.
    for (qint64 b = from; b <= to; ++b) {
        const auto it = bands.find(b);
        if (it == bands.end())
            continue;
        for (const QRectF &k : it->second)
            if (k.intersects(r))
                return true;
    }
    return false;
}

GlyphRuns::GlyphRuns(int held) : m_held(size_t(std::max(1, held))) {}

QRectF GlyphRuns::inkAt(const LineGlyphs &line, const QPointF &origin)
{
    // two pixels around what the outlines' boxes cover
    return line.ink.translated(origin).adjusted(-2, -2, 2, 2);
}

bool GlyphRuns::meets(const LineGlyphs &line, const QPointF &origin) const
{
    if (line.glyphs.isEmpty())
        return false;
    const QRectF ink = inkAt(line, origin);
    for (const Held &h : m_held)
        if (!h.run.isEmpty() && h.ink.meets(ink))
            return true;
    return false;
}

bool GlyphRuns::add(QPainter &p, const LineGlyphs &line, const QPointF &origin)
{
    if (line.glyphs.isEmpty())
        return true;
    const QRectF ink = inkAt(line, origin);
    // the held runs whose ink the line meets: it may join one of them only when it meets no other
    size_t met = 0, meeting = m_held.size();
    for (size_t i = 0; i < m_held.size(); ++i)
        if (!m_held[i].run.isEmpty() && m_held[i].ink.meets(ink)) {
            ++met;
            meeting = i;
        }
    if (met <= 1)
        for (size_t i = 0; i < m_held.size(); ++i) {
            Held &h = m_held[i];
            if (!h.run.isEmpty() && (met == 0 || meeting == i) && h.run.join(line, origin)) {
                h.ink.add(ink);
                return true;
            }
        }
    if (met == 0)
        for (Held &h : m_held)
            if (h.run.isEmpty()) {
                if (!h.run.join(line, origin))
                    return false;
                h.ink.add(ink);
                return true;
            }
    flush(p);
    if (!m_held[0].run.join(line, origin))
        return false;
    m_held[0].ink.add(ink);
    return true;
}

void GlyphRuns::flush(QPainter &p)
{
    for (Held &h : m_held) {
        h.run.flush(p);
        h.ink.clear();
    }
}

} // namespace zv::report
