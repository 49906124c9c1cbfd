#pragma once

// One line of text laid out once and drawn as often as it recurs, where
// QPainter::drawText(QRectF, flags, text) would put it: the reports and the layout payslips repeat
// many of their texts (labels, headers, the same amounts), and laying a text out is most of what
// drawing it costs.

#include <QRectF>
#include <QString>

#include <memory>
#include <unordered_map>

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

/// The layouts of the lines drawn so far, by font and text (at most 20,000, then started again).
class TextLineCache {
public:
    TextLineCache();
    ~TextLineCache();
    /// The layout of `text` in the painter's font (already resolved for its device), made as the
    /// painter makes it for drawText(QRectF, ...), as one line that is never broken.
    const QTextLayout &layout(QPainter &p, const QString &fontKey, const QString &text);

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
void drawTextLine(QPainter &p, TextLineCache &cache, const QString &fontKey, const QRectF &r, int flags,
                  const QString &text);

} // namespace zv::report
