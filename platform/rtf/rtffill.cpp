/*
 * Turns plain text into RTF source and puts such text in the places of tokens in a template.
 * fillTemplate lists the token places of the untouched source, assigns replacements to them in the
 * caller's order, then copies the source around the filled places. Values pass through escapeText
 * first, so a brace or backslash in them cannot alter the template's groups.
 */
#include "rtffill.h"

#include <codepage.h>

#include <algorithm>
#include <map>

namespace zv::rtf {

QByteArray escapeText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    const QString t = zv::rtl::withCedillas(text);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\r') {
            // In a CR LF pair the CR is dropped and the LF writes the paragraph, so the pair gives
            // one \par; a lone CR gives its own.
            if (i + 1 < t.size() && t.at(i + 1) == u'\n')
                continue;
            out += "\\par\r\n";
        } else if (u == u'\n') {
            out += "\\par\r\n";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else if (u < 0x20) {
            // other control characters have no place in a document
        } else {
            bool ok = false;
            const QByteArray b = zv::rtl::toWindows1250(QString(c), &ok);
            if (ok && b.size() == 1) {
                out += QByteArrayLiteral("\\'") + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            } else {
                // RTF's \u takes a signed 16-bit number; "?" for readers that skip it
                const int n = u > 0x7fff ? int(u) - 0x10000 : int(u);
                out += "\\u" + QByteArray::number(n) + '?';
            }
        }
    }
    return out;
}

QByteArray fillTemplate(const QByteArray &source, const Replacements &replacements)
{
    // the distinct tokens, the longest tried first where two begin alike
    std::vector<QByteArray> tokens;
    for (const Replacement &r : replacements) {
        const QByteArray t = r.token.toLatin1();
        if (!t.isEmpty() && std::find(tokens.begin(), tokens.end(), t) == tokens.end())
            tokens.push_back(t);
    }
    // With the tokens v1 and v10, the text v10 must match v10 and not v1 followed by a 0. Tokens
    // of equal length differ, so their order does not matter.
    std::sort(tokens.begin(), tokens.end(), [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });

    // every place of a token in the template, in order
    struct Place {
        qsizetype at;
        qsizetype length;
        QByteArray token;
        int filledBy = -1;
    };
    std::vector<Place> places;
    for (qsizetype i = 0; i < source.size();) {
        bool found = false;
        for (const QByteArray &t : tokens)
            if (source.size() - i >= t.size() && std::equal(t.begin(), t.end(), source.begin() + i)) {
                places.push_back({i, t.size(), t});
                // Jumping past the match keeps places from overlapping, which the copying at the
                // end relies on.
                i += t.size();
                found = true;
                break;
            }
        if (!found)
            ++i;
    }

    std::vector<QByteArray> values;
    values.reserve(replacements.size());
    for (size_t k = 0; k < replacements.size(); ++k) {
        const Replacement &r = replacements[k];
        const QByteArray t = r.token.toLatin1();
        // Stored even when the replacement fills nothing, because filledBy is an index into both
        // lists.
        values.push_back(escapeText(r.value));
        for (Place &p : places)
            if (p.filledBy < 0 && p.token == t) {
                p.filledBy = int(k);
                // Two First replacements of one token thus fill its first and second place in
                // turn.
                if (r.mode == FillMode::First)
                    break;
            }
    }

    QByteArray out;
    out.reserve(source.size() + 256);
    qsizetype from = 0;
    for (const Place &p : places) {
        // An unfilled token stays in the output: `from` does not move, so the next copy includes
        // it.
        if (p.filledBy < 0)
            continue;
        out += source.mid(from, p.at - from);
        out += values[size_t(p.filledBy)];
        from = p.at + p.length;
    }
    out += source.mid(from);
    return out;
}

} // namespace zv::rtf
