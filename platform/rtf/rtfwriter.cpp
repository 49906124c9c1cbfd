/*
 * Serialises a QTextDocument as one RTF group. writeRtf() walks the blocks and their fragments
 * first, building the body and collecting fonts and colours as it meets them. The tables must come
 * before the body in the output but are complete only after that walk, so the header is put
 * together last. A font's or colour's number in the body is its position in the collected list, so
 * those lists may only grow at the end.
 */
#include "rtfwriter.h"

#include "rtffill.h"

#include <QColor>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace zv::rtf {

namespace {

// Finds `v` or appends it, and returns its position either way.
template <typename T>
int indexOf(std::vector<T> &list, const T &v)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v)
            return int(i);
    list.push_back(v);
    return int(list.size() - 1);
}

QString family(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return doc.defaultFont().family();
}

double pointSize(const QTextCharFormat &f, const QTextDocument &doc)
{
    // A fragment without a point size takes the document's. That is -1 for a default font set in
    // pixels, and then 12 is used.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    const double d = doc.defaultFont().pointSizeF();
    return d > 0 ? d : 12;
}

} // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    std::vector<QString> fonts;
    // An invalid colour differs from explicit black, so black text gets an entry of its own and
    // never number 0.
    std::vector<QColor> colors{QColor()}; // entry 0: the reader's own colour
    QByteArray body;
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \par stands between blocks, not after the last: three blocks give two. The reader starts
        // with one block and so ends with the same three.
        if (!firstBlock)
            body += "\\par\r\n";
        firstBlock = false;
        const QTextBlockFormat bf = block.blockFormat();
        // Clears the previous paragraph's settings, which is why margins of zero can be left out
        // below.
        body += "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        else
            body += "\\ql";
        // 36 points become 720; fractions finer than a twentieth are rounded.
        auto twips = [](double points) { return QByteArray::number(qRound(points * 20)); };
        if (bf.leftMargin() != 0)
            body += "\\li" + twips(bf.leftMargin());
        if (bf.rightMargin() != 0)
            body += "\\ri" + twips(bf.rightMargin());
        if (bf.textIndent() != 0)
            body += "\\fi" + twips(bf.textIndent());
        if (bf.topMargin() != 0)
            body += "\\sb" + twips(bf.topMargin());
        if (bf.bottomMargin() != 0)
            body += "\\sa" + twips(bf.bottomMargin());
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            // Each fragment is a group, so its formatting ends at the brace and no word has to
            // switch it off.
            QByteArray run = "{";
            run += "\\f" + QByteArray::number(indexOf(fonts, family(f, document)));
            // \fs counts half-points: 10.5 is written as \fs21.
            run += "\\fs" + QByteArray::number(qRound(pointSize(f, document) * 2));
            if (f.fontWeight() >= QFont::Bold)
                run += "\\b";
            if (f.fontItalic())
                run += "\\i";
            if (f.fontUnderline())
                run += "\\ul";
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
                const QColor c = f.foreground().color();
                // Rebuilding the colour from red, green and blue drops its transparency, so shades
                // that differ only in that share an entry.
                run += "\\cf" + QByteArray::number(indexOf(colors, QColor(c.red(), c.green(), c.blue())));
            }
            // Ends the last control word. Without it, \fs24 before the text "5" would read as
            // \fs245.
            run += ' ';
            QString text = frag.text();
            text.replace(QChar::LineSeparator, QChar(0x2028));
            QByteArray escaped;
            qsizetype from = 0;
            // Splits at line separators, for which escapeText has no \line. The loop runs to
            // size() inclusive to write the last piece: for a, separator, b it writes "a" and
            // \line at 1, then "b" at 3.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text.at(i) == QChar(0x2028)) {
                    escaped += escapeText(text.mid(from, i - from));
                    if (i < text.size())
                        escaped += "\\line ";
                    from = i + 1;
                }
            }
            run += escaped + '}';
            body += run;
        }
    }
    // A document without text has collected no font, yet \deff0 needs an entry 0.
    if (fonts.empty())
        fonts.push_back(document.defaultFont().family());

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\r\n{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(qsizetype(i)) + "\\fnil\\fcharset238 " + escapeText(fonts[i]) + ";}";
    // The semicolon right after \colortbl is the empty entry 0, so the loop starts at 1.
    out += "}\r\n{\\colortbl;";
    for (size_t i = 1; i < colors.size(); ++i)
        out += "\\red" + QByteArray::number(colors[i].red()) + "\\green" + QByteArray::number(colors[i].green()) +
               "\\blue" + QByteArray::number(colors[i].blue()) + ';';
    out += "}\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

bool writeRtfFile(const QTextDocument &document, const QString &path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result of write() need not be checked: QSaveFile remembers a failed write, and commit()
    // then returns false and leaves the old file in place.
    f.write(writeRtf(document));
    return f.commit();
}

} // namespace zv::rtf
