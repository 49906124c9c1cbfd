#pragma once

// One line of text laid out once and drawn as often as it recurs, where
// QPainter::drawText(QRectF, flags, text) would put it: the reports and the layout payslips repeat
// many of their texts (labels, headers, the same amounts), and laying a text out is most of what
// drawing it costs.

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QFont;
class QPainter;
class QTextLayout;

namespace zv::report {

/// A text that is one line from left to right whatever the flags: printable Latin characters
/// (no line break or tab, which the single-line flag and tab stops would change, nothing written
/// from right to left).
bool plainLine(const QString &text);

/// The alignments drawTextLine places itself (left, right or centred; top, bottom or centred).
bool simpleAlignment(int flags);

/// The painter's font with the device's resolution, as a key of TextLineCache.
QString textFontKey(const QPainter &p);

/// The glyphs of a line in one font, at their places from the line's top left corner in
/// 1/64 of a device pixel, as the painter places them.
struct LineGlyphs {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPoint> places;
    /// What the glyphs' outlines cover, in device pixels from the line's top left corner.
    QRectF ink;
    /// Whether the PDF writer prints every step from one glyph to the next in full.
    bool stepsInFull = true;
};

/// The layouts of the lines drawn so far, by font and text (at most 20,000, then started again).
class TextLineCache {
public:
    TextLineCache();
    ~TextLineCache();
    /// The layout of `text` in the painter's font (already resolved for its device), made as the
    /// painter makes it for drawText(QRectF, ...), as one line that is never broken.
    const QTextLayout &layout(QPainter &p, const QString &fontKey, const QString &text);
    /// The glyphs of that layout when they are all of one font, else null.
    const LineGlyphs *glyphs(QPainter &p, const QString &fontKey, const QString &text);
    /// The layout and the glyphs (or null) of one line, found once.
    std::pair<const QTextLayout *, const LineGlyphs *> layoutAndGlyphs(QPainter &p, const QString &fontKey,
                                                                      const QString &text);

private:
    struct Line {
        std::unique_ptr<QTextLayout> layout;
        bool glyphsTaken = false;
        std::unique_ptr<LineGlyphs> glyphs; // null: not of one font
    };
    Line &line(QPainter &p, const QString &fontKey, const QString &text);
    using Lines = std::unordered_map<QString, Line>;
    static constexpr size_t MaxLines = 20000; // all fonts together
    QString m_fontKey;
    Lines *m_lines = nullptr;
    std::unordered_map<QString, Lines> m_fonts; // by font and device resolution
    size_t m_count = 0;
};

/// Draws one line of text in `r` where QPainter::drawText(QRectF, flags, text) puts it: the
/// line at the top of the box, moved down by the box's vertical alignment and across by its
/// horizontal one (a line wider than the box runs over its edges).
void drawTextLine(QPainter &p, TextLineCache &cache, const QString &fontKey, const QRectF &r, int flags,
                  const QString &text);

/// The top left corner of the line in `r` where drawTextLine draws it.
QPointF textLineOrigin(const QTextLayout &layout, const QRectF &r, int flags);

/// Lines of one font and colour drawn together as one run of glyphs. A PDF writer makes every
/// drawn text an object of its own (its state, colour, font and matrix written again, then
/// compressed); the lines of a page share one. Each glyph is placed at the very 1/64 pixel where
/// drawTextLine puts it, and a line joins the run only where the writer's numbers then bring it
/// to the same point as its own text object would (see join()), so the page looks the same.
class GlyphRun {
public:
    /// Whether runs pay on the painter's device (a PDF writer or a printer that writes PDF).
    static bool pays(const QPainter &p);
    /// Whether a line in `font` may go into a run: upright and of normal weight and width, so that
    /// no glyph is slanted, stretched or drawn twice by the writer.
    static bool fits(const QFont &font);
    /// Adds the line whose top left corner is at `origin`; false when it cannot join the glyphs
    /// already held (draw them first, then add it again).
    bool join(const LineGlyphs &line, const QPointF &origin);
    /// Draws the glyphs held, if any, and holds none.
    void flush(QPainter &p);
    bool isEmpty() const { return m_glyphs.isEmpty(); }

private:
    QRawFont m_font;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    qint64 m_lastX = 0, m_lastY = 0;    // the last glyph held, in 1/64 pixel
    qint64 m_firstX = 0, m_firstY = 0;  // the first glyph held
    bool m_closed = false;              // a line whose own steps lose digits ends the run
};

/// The runs of a page's lines. The lines of a row start at places of which the writer prints
/// some in full and some a trifle short, and a run takes only one kind (and one font): several
/// runs are held (two unless told), and a line goes into another run than the line before it
/// only where its glyphs meet none of the other runs', so that drawing the runs one after the
/// other changes no pixel.
class GlyphRuns {
public:
    explicit GlyphRuns(int held = 2);
    /// Adds the line whose top left corner is at `origin`, drawing what is held first when it
    /// must; false when the line cannot go as a run (draw it as it is).
    bool add(QPainter &p, const LineGlyphs &line, const QPointF &origin);
    /// Whether the glyphs of the line at `origin` meet what a held run covers: a line drawn
    /// on its own may go before the runs held only where they do not meet.
    bool meets(const LineGlyphs &line, const QPointF &origin) const;
    /// Draws every run held.
    void flush(QPainter &p);

private:
    /// The ink of the lines a run holds (each a little wider), kept by bands of the page's
    /// height, so that a new line is compared with those of its own bands only.
    struct Ink {
        static constexpr double BandHeight = 32;
        static constexpr qint64 MostBands = 256;
        std::unordered_map<qint64, std::vector<QRectF>> bands;
        std::vector<QRectF> tall; // taller than MostBands bands, or off any page: compared always
        void add(const QRectF &r);
        bool meets(const QRectF &r) const;
        void clear()
        {
            bands.clear();
            tall.clear();
        }
    };
    struct Held {
        GlyphRun run;
        Ink ink;
    };
    static QRectF inkAt(const LineGlyphs &line, const QPointF &origin);
    std::vector<Held> m_held;
};

} // namespace zv::report
