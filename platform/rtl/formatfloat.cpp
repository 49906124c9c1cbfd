/*
 * Numbers are written here through pictures such as "#,##0.00", through one-argument format
 * strings such as "%8.2f", or in plain fixed notation. For a picture, `formatFloat` gets the
 * parsed sections from a per-thread cache, picks one by the sign and by whether the value rounds
 * to zero, and `formatSection` rounds the digits before `render` walks the elements. Format
 * strings go to the fixed, exponent, general and currency forms instead. Both routes start from
 * `DecimalDigits` at 15 significant digits, so all rounding is decimal.
 */
#include "formatfloat.h"

#include "floatconv.h"
#include "rtlerror.h"

#include <cmath>
#include <vector>

namespace zv::rtl {

namespace {

QString latin(const std::string &s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

/// Splits a picture at ";" outside quotes.
QStringList splitSections(const QString &picture)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// One piece of a section, kept in picture order, so that literals between digit places stay where
// they were written.
struct Element {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text;      // literal text; exponent letter
    bool zero = false; // digit place "0"
    bool signAlways = false;
    int expDigits = 0;
};

// Totals that rendering needs before it meets the first place. "#,##0.0#" has `intPlaces` 4,
// `zeroIntPlaces` 1, `fracPlaces` 2 and `lastZeroFrac` 1.
struct Picture {
    std::vector<Element> elements;
    int intPlaces = 0, zeroIntPlaces = 0, fracPlaces = 0, lastZeroFrac = 0;
    bool thousands = false, scientific = false, hasPoint = false;
};

// No input is refused: whatever has no meaning at its position, such as a second point, becomes a
// literal. The separators of the settings play no part, so a parsed picture can be reused with any
// settings.
Picture parsePicture(const QString &section)
{
    Picture pic;
    bool afterPoint = false;
    int firstZeroInt = -1;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section.at(i);
        if (c == u'\'' || c == u'"') {
            QString lit;
            qsizetype j = i + 1;
            while (j < n && section.at(j) != c)
                lit += section.at(j++);
            pic.elements.push_back({Element::Literal, lit});
            i = j;
        } else if (c == u'0' || c == u'#') {
            // Once the exponent has been read there are no more digit places, so these characters
            // are copied as text.
            if (pic.scientific) {
                pic.elements.push_back({Element::Literal, QString(c)});
                continue;
            }
            Element e{Element::Digit, QString()};
            e.zero = c == u'0';
            if (afterPoint) {
                ++pic.fracPlaces;
                if (e.zero)
                    pic.lastZeroFrac = pic.fracPlaces;
            } else {
                if (e.zero && firstZeroInt < 0)
                    firstZeroInt = pic.intPlaces;
                ++pic.intPlaces;
            }
            pic.elements.push_back(e);
        } else if (c == u'.' && !pic.hasPoint && !pic.scientific) {
            pic.hasPoint = true;
            afterPoint = true;
            pic.elements.push_back({Element::Point, QString()});
        } else if (c == u',') {
            // The comma leaves no element behind; its position does not matter, only that it
            // occurs.
            pic.thousands = true;
        } else if ((c == u'E' || c == u'e') && !pic.scientific && i + 2 < n
                   && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-') && section.at(i + 2) == u'0') {
            Element e{Element::Exponent, QString(c)};
            e.signAlways = section.at(i + 1) == u'+';
            qsizetype j = i + 2;
            while (j < n && section.at(j) == u'0') {
                ++e.expDigits;
                ++j;
            }
            pic.elements.push_back(e);
            pic.scientific = true;
            i = j - 1;
        } else {
            pic.elements.push_back({Element::Literal, QString(c)});
        }
    }
    // Each place from the first "0" up to the point is padded, even a "#": "#0#" has 3 - 1 = 2
    // such places, so 5 is written "05".
    pic.zeroIntPlaces = firstZeroInt < 0 ? 0 : pic.intPlaces - firstZeroInt;
    return pic;
}

// Expects digits that are already rounded and trimmed, without a sign; it only places them.
// Integer digits are matched to places from the right, fraction digits from the left.
QString render(const Picture &pic, const std::string &intDigits, const std::string &fracDigits, int exponent,
               const FormatSettings &settings)
{
    QString out;
    const int len = static_cast<int>(intDigits.size());
    auto emitInt = [&](int r) { // r: position from the right
        if (r < len)
            out += QChar(intDigits[size_t(len - 1 - r)]);
        else if (r < pic.zeroIntPlaces)
            out += u'0';
        else
            return;
        // The separator follows a digit that has a multiple of three digits to its right. An
        // unfilled "#" has returned before this, so it leaves no stray separator.
        if (pic.thousands && r > 0 && r % 3 == 0)
            out += settings.thousandSeparator;
    };
    int k = 0; // integer places met so far
    int j = 0; // fraction places met so far
    bool afterPoint = false;
    for (const Element &e : pic.elements) {
        switch (e.kind) {
        case Element::Literal:
            out += e.text;
            break;
        case Element::Digit:
            if (!afterPoint) {
                const int r = pic.intPlaces - 1 - k;
                // The first place also takes the digits that have no place of their own. 12345
                // through "00-00" writes 1 and 2 and 3 before the dash, giving "123-45".
                if (k == 0)
                    for (int x = len - 1; x >= pic.intPlaces; --x)
                        emitInt(x);
                emitInt(r);
                ++k;
            } else {
                if (j < static_cast<int>(fracDigits.size()))
                    out += QChar(fracDigits[size_t(j)]);
                ++j;
            }
            break;
        case Element::Point:
            afterPoint = true;
            // With no integer place in the picture, the whole integer part goes out just before
            // the point: 12.5 through ".00" gives "12.50".
            if (pic.intPlaces == 0)
                for (int x = len - 1; x >= 0; --x)
                    emitInt(x);
            // When no fraction digit is left the separator goes too, so 3 through "0.##" is "3".
            if (!fracDigits.empty())
                out += settings.decimalSeparator;
            break;
        case Element::Exponent: {
            out += e.text;
            if (exponent < 0)
                out += u'-';
            else if (e.signAlways)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(e.expDigits, u'0');
            break;
        }
        }
    }
    return out;
}

// The sign of `value` is ignored; `formatFloat` has dealt with it by choosing the section or
// adding the minus.
QString formatSection(const Picture &pic, const DecimalDigits &value, const FormatSettings &settings)
{
    DecimalDigits d = value;
    int exponent = 0;
    if (pic.scientific) {
        if (!d.isZero()) {
            // The point is moved so that as many digits stand before it as the picture has integer
            // places. 12345 through "0.00E+00" takes exponent 5 - 1 = 4, rounds to 1.23 and gives
            // "1.23E+04".
            exponent = d.exponent - pic.intPlaces;
            d.exponent = pic.intPlaces;
            d.roundToDecimals(pic.fracPlaces);
            // Rounding may add an integer digit: 9.996 becomes 10.00, so the point moves back one
            // place and the result is "1.00E+01".
            if (d.exponent > pic.intPlaces) {
                d.exponent -= 1;
                exponent += 1;
            }
        }
    } else {
        d.roundToDecimals(pic.fracPlaces);
    }
    std::string frac = d.fractionPart(pic.fracPlaces);
    // Zeros are dropped only behind the last "0" place: through "0.0##", 1.5 has fraction "500",
    // cut to "5", and 2 still gives "2.0".
    while (static_cast<int>(frac.size()) > pic.lastZeroFrac && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    return render(pic, d.integerPart(), frac, exponent, settings);
}

} // namespace

namespace {

/// A picture split into its sections, each parsed; the last few pictures are kept per thread,
/// since a caller writes many numbers through one picture.
struct ParsedPicture {
    QString picture;
    // The raw text is kept because `formatFloat` treats an empty section as absent; the indexes
    // match those of `parsed`.
    QStringList sections;
    std::vector<Picture> parsed; ///< one per section
};

// The reference holds only until the next call on the same thread, which may grow the vector or
// overwrite the entry. Callers must finish with it before asking for another picture.
const ParsedPicture &parsedPicture(const QString &picture)
{
    thread_local std::vector<ParsedPicture> kept;
    thread_local size_t next = 0;
    for (const ParsedPicture &p : kept)
        if (p.picture == picture)
            return p;
    ParsedPicture p;
    p.picture = picture;
    p.sections = splitSections(picture);
    for (const QString &section : std::as_const(p.sections))
        p.parsed.push_back(parsePicture(section));
    constexpr size_t keep = 16;
    if (kept.size() < keep) {
        kept.push_back(std::move(p));
        return kept.back();
    }
    // With the cache full, entries are replaced in turn, the oldest first; being found again does
    // not keep an entry longer.
    const size_t at = next;
    next = (next + 1) % keep;
    kept[at] = std::move(p);
    return kept[at];
}

} // namespace

QString formatFloat(const QString &picture, double value, const FormatSettings &settings)
{
    if (picture.size() > 224)
        throw ConvertError(QStringLiteral("Format string too long"));
    if (picture.isEmpty())
        return floatToStr(value, settings);
    const ParsedPicture &parsed = parsedPicture(picture);
    const QStringList &sections = parsed.sections;
    auto pictureOf = [&](int i) -> const Picture & { return parsed.parsed[size_t(i)]; };
    // The section's picture, or the first section's when that section is missing or empty.
    auto sectionOr0 = [&](int i) -> const Picture & {
        return i < sections.size() && !sections.at(i).isEmpty() ? pictureOf(i) : pictureOf(0);
    };
    const DecimalDigits digits = DecimalDigits::of(value, 15);
    // From 1e18 upwards (exponent 19) the picture is given up for general notation. The first
    // section alone decides this, for negative values too.
    if (!digits.isZero() && digits.exponent > 18 && !pictureOf(0).scientific)
        return floatToStr(value, settings);
    // Tells whether the digits vanish at the decimals of this section. A scientific picture scales
    // its exponent to the value, so there only a true zero counts.
    auto roundsToZero = [&](const Picture &pic) {
        if (pic.scientific)
            return digits.isZero();
        DecimalDigits d = digits;
        d.roundToDecimals(pic.fracPlaces);
        return d.isZero();
    };
    DecimalDigits magnitude = digits;
    magnitude.negative = false;
    // A section made for negatives shows the sign in its own way, so -5 through "0;(0)" is "(5)".
    // Without one, the first section gets a minus, except when nothing is left after rounding:
    // -0.001 through "0.00" is "0.00".
    if (digits.negative) {
        const bool own = sections.size() > 1 && !sections.at(1).isEmpty();
        const Picture &pic = sectionOr0(1);
        if (roundsToZero(pic) && sections.size() > 2 && !sections.at(2).isEmpty())
            return formatSection(pictureOf(2), DecimalDigits(), settings);
        const QString body = formatSection(pic, magnitude, settings);
        return own || roundsToZero(pic) ? body : QStringLiteral("-") + body;
    }
    const Picture &pic0 = pictureOf(0);
    if ((digits.isZero() || roundsToZero(pic0)) && sections.size() > 2 && !sections.at(2).isEmpty())
        return formatSection(pictureOf(2), DecimalDigits(), settings);
    return formatSection(pic0, magnitude, settings);
}

// The sign is decided after rounding, so -0.004 at two decimals gives "0.00". Places beyond the 15
// digits held are filled with zeros.
QString formatFixed(double value, int decimals, bool thousands, const FormatSettings &settings)
{
    DecimalDigits d = DecimalDigits::of(value, 15);
    d.roundToDecimals(decimals);
    QString out;
    if (d.negative && !d.isZero())
        out += u'-';
    std::string ip = d.integerPart();
    if (ip.empty())
        ip = "0";
    const int len = static_cast<int>(ip.size());
    for (int i = 0; i < len; ++i) {
        out += QChar(ip[size_t(i)]);
        const int r = len - 1 - i;
        if (thousands && r > 0 && r % 3 == 0)
            out += settings.thousandSeparator;
    }
    if (decimals > 0) {
        out += settings.decimalSeparator;
        out += latin(d.fractionPart(decimals));
    }
    return out;
}

namespace {

// `precision` counts significant digits, including the one before the point. 1500 at precision 4,
// with zeros kept and three exponent digits, gives "1.500E+003".
QString exponentForm(double value, int precision, int minExpDigits, bool plusSign, bool trimZeros,
                     const FormatSettings &settings)
{
    DecimalDigits d = DecimalDigits::of(value, 15);
    d.roundToDigits(precision);
    QString out;
    if (d.negative && !d.isZero())
        out += u'-';
    std::string digits = d.digits;
    const int exp10 = d.isZero() ? 0 : d.exponent - 1;
    if (digits.empty())
        digits = "0";
    if (!trimZeros)
        while (static_cast<int>(digits.size()) < precision)
            digits.push_back('0');
    out += QChar(digits[0]);
    if (digits.size() > 1) {
        out += settings.decimalSeparator;
        out += latin(digits.substr(1));
    }
    out += u'E';
    if (exp10 < 0)
        out += u'-';
    else if (plusSign)
        out += u'+';
    out += QString::number(std::abs(exp10)).rightJustified(minExpDigits, u'0');
    return out;
}

// The notation is chosen after rounding, which can change the size: 99999.6 at precision 5 becomes
// 100000 with exponent 6, more than 5, and is written "1E+005". `exponentForm` rounds the value
// the same way, so both agree on the digits.
QString generalForm(double value, int precision, const FormatSettings &settings)
{
    DecimalDigits d = DecimalDigits::of(value, 15);
    d.roundToDigits(precision);
    if (d.isZero())
        return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3)
        return exponentForm(value, precision, 3, true, true, settings);
    QString out;
    if (d.negative)
        out += u'-';
    const std::string ip = d.integerPart();
    out += ip.empty() ? QStringLiteral("0") : latin(ip);
    const int frac = static_cast<int>(d.digits.size()) - d.exponent;
    if (frac > 0) {
        out += settings.decimalSeparator;
        out += latin(d.fractionPart(frac));
    }
    return out;
}

// The amount is formatted without its sign, which the layout then places. A negative that rounds
// to zero takes the positive layout. With "lei", two decimals and layout 8, -1234.5 gives
// "-1,234.50 lei". Layout numbers outside the cases take the last one.
QString currencyForm(double value, int decimals, const FormatSettings &s)
{
    const QString amount = formatFixed(std::fabs(value), decimals, true, s);
    const QString &c = s.currencyString;
    DecimalDigits d = DecimalDigits::of(value, 15);
    d.roundToDecimals(decimals);
    if (!(value < 0) || d.isZero()) {
        switch (s.currencyFormat) {
        case 0: return c + amount;
        case 1: return amount + c;
        case 2: return c + u' ' + amount;
        default: return amount + u' ' + c;
        }
    }
    switch (s.negCurrFormat) {
    case 0: return u'(' + c + amount + u')';
    case 1: return u'-' + c + amount;
    case 2: return c + u'-' + amount;
    case 3: return c + amount + u'-';
    case 4: return u'(' + amount + c + u')';
    case 5: return u'-' + amount + c;
    case 6: return amount + u'-' + c;
    case 7: return amount + c + u'-';
    case 8: return u'-' + amount + u' ' + c;
    case 9: return u'-' + c + u' ' + amount;
    case 10: return amount + u' ' + c + u'-';
    case 11: return c + u' ' + amount + u'-';
    case 12: return c + u' ' + u'-' + amount;
    case 13: return amount + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + amount + u')';
    default: return u'(' + amount + u' ' + c + u')';
    }
}

} // namespace

// Text around the specifier is copied, and a format without a specifier ignores the value. "%8.2f"
// with 3.14159 gives "3.14" after four spaces.
QString formatOneFloat(const QString &format, double value, const FormatSettings &settings)
{
    auto invalid = [&]() {
        return ConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
    };
    QString out;
    bool used = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        ++i;
        if (i < n && format.at(i) == u'%') {
            out += u'%';
            continue;
        }
        // [index:] [-] [width] [.precision] type
        qsizetype j = i;
        // Digits mean an index only if a colon follows; otherwise `i` stays put and they are read
        // again as the width. The index itself is not used, since there is just one argument.
        while (j < n && format.at(j).isDigit())
            ++j;
        if (j < n && format.at(j) == u':' && j > i)
            i = j + 1;
        bool left = false;
        if (i < n && format.at(i) == u'-') {
            left = true;
            ++i;
        }
        // -1 means not given, which leaves the piece unpadded and lets each type choose its own
        // precision. The limit of 100000 keeps long runs of digits from overflowing the int.
        int width = -1, precision = -1;
        if (i < n && format.at(i).isDigit()) {
            width = 0;
            while (i < n && format.at(i).isDigit())
                width = std::min(width * 10 + format.at(i++).digitValue(), 100000);
        }
        if (i < n && format.at(i) == u'.') {
            ++i;
            precision = 0;
            while (i < n && format.at(i).isDigit())
                precision = std::min(precision * 10 + format.at(i++).digitValue(), 100000);
        }
        if (i >= n)
            throw invalid();
        // This comes before the type is looked at, so a second specifier gives this error even
        // when its type is unknown.
        if (used)
            throw ConvertError(QStringLiteral("No argument for format '%1'").arg(format));
        used = true;
        QString piece;
        switch (format.at(i).toLower().unicode()) {
        case 'f':
            piece = formatFixed(value, precision < 0 ? 2 : std::min(precision, 18), false, settings);
            break;
        case 'n':
            piece = formatFixed(value, precision < 0 ? 2 : std::min(precision, 18), true, settings);
            break;
        case 'e':
            // For types e and g a precision of 0 counts as not given, and 15 is the most, as many
            // digits as `DecimalDigits::of` is asked for.
            piece = exponentForm(value, precision < 1 ? 15 : std::min(precision, 15), 3, true, false, settings);
            break;
        case 'g':
            piece = generalForm(value, precision < 1 ? 15 : std::min(precision, 15), settings);
            break;
        case 'm':
            piece = currencyForm(value, precision < 0 ? settings.currencyDecimals : std::min(precision, 18), settings);
            break;
        default:
            throw invalid();
        }
        // The width is a minimum: a longer piece is kept whole.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width, u' ') : piece.rightJustified(width, u' ');
        out += piece;
    }
    return out;
}

} // namespace zv::rtl
