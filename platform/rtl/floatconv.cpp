/*
 * Numbers become text and back through a string of decimal digits instead of binary arithmetic.
 * `DecimalDigits::of` lets the library round the double once, and the other methods then cut,
 * round or pad that string. So 1.005, which binary holds slightly low, still rounds to 1.01 at two
 * decimals. Callers round first and take the integer and fraction parts afterwards, since those
 * two only copy digits. The other way, `tryStrToFloat` checks the form and rewrites it as plain
 * ASCII, and `decimalTextToDouble` converts that and judges the range.
 */
#include "floatconv.h"

#include "rtlerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv::rtl {

// Zero, infinities and NaN all come back without digits, so `isZero` is true for each of them.
// Traced: 1234.5 at precision 15 is written 1.23450000000000e+03, the digits shrink to "12345" and
// the exponent becomes 4, that is 0.12345 x 10^4.
DecimalDigits DecimalDigits::of(double value, int precision)
{
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0 || !std::isfinite(value))
        return d;
    char buf[64];
    // d.dddde[+-]xx, as printf's "%.*e" writes it (correctly rounded), without its locale and
    // format parsing, which took most of the time of a number picture
    const std::to_chars_result written = precision >= 1
        ? std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, precision - 1)
        : std::to_chars_result{buf, std::errc::value_too_large};
    // `to_chars` writes no terminator. The range given to it stops one byte short of the buffer to
    // leave room for this one, which ends the scan and the `atoi` below.
    if (written.ec == std::errc())
        *written.ptr = 0;
    else
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    const int e = *p == 'e' ? std::atoi(p + 1) : 0;
    d.exponent = e + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
    return d;
}

// Only the first dropped digit decides, and the sign stands apart, so a 5 moves away from zero for
// both signs. 996 cut to 2 digits: the 6 rounds up, "99" turns into "00", a 1 goes in front and
// the trimmed result is "1" with exponent 4, that is 1000.
void DecimalDigits::roundToDigits(int count)
{
    if (count < 0)
        count = 0;
    if (static_cast<size_t>(count) >= digits.size())
        return;
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        exponent = 0;
}

// The exponent counts the digits before the point, so exponent plus decimals is how many digits
// stay. 1.25 to one decimal keeps 1 + 1 = 2 digits and gives 1.3. The `negative` flag survives
// rounding to zero, so callers test `isZero` before writing a minus.
void DecimalDigits::roundToDecimals(int decimals)
{
    const long keep = static_cast<long>(exponent) + decimals;
    if (keep < 0 || isZero()) {
        digits.clear();
        exponent = 0;
        return;
    }
    // The first digit lies just past the last place kept: 0.006 to two decimals is "6" with
    // exponent -2, which rounds up to "1" with exponent -1, or 0.01.
    if (keep == 0) {
        const bool up = digits[0] >= '5';
        digits.clear();
        if (up) {
            digits = "1";
            exponent += 1;
        } else {
            exponent = 0;
        }
        return;
    }
    roundToDigits(static_cast<int>(keep));
}

std::string DecimalDigits::integerPart() const
{
    if (exponent <= 0 || isZero())
        return {};
    std::string s;
    // Trailing zeros are not stored, so they are put back here: "12" with exponent 4 gives "1200".
    for (int i = 0; i < exponent; ++i)
        s.push_back(static_cast<size_t>(i) < digits.size() ? digits[i] : '0');
    return s;
}

std::string DecimalDigits::fractionPart(int decimals) const
{
    std::string s;
    for (int j = 0; j < decimals; ++j) {
        // A negative index is a zero between the point and the first digit: 0.05 is "5" with
        // exponent -1, so two decimals give "05". Digits past `decimals` are cut, not rounded.
        const long idx = static_cast<long>(exponent) + j;
        s.push_back(idx >= 0 && static_cast<size_t>(idx) < digits.size() ? digits[idx] : '0');
    }
    return s;
}

QString floatToStr(double value, const FormatSettings &settings)
{
    // Whole numbers of up to 15 digits are written as they are.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value == 0 ? QStringLiteral("0") : QString::number(static_cast<long long>(value));
    const DecimalDigits d = DecimalDigits::of(value, 15);
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    const int e = d.exponent;
    if (e >= -3 && e <= 15) {
        const std::string ip = d.integerPart();
        out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.data(), qsizetype(ip.size()));
        // A negative exponent adds the leading zeros to the count: 0.00015 is "15" with exponent
        // -3, so 2 + 3 = 5 decimals are written.
        const int fracDigits = static_cast<int>(d.digits.size()) - e;
        if (fracDigits > 0) {
            out += settings.decimalSeparator;
            const std::string fp = d.fractionPart(fracDigits);
            out += QString::fromLatin1(fp.data(), qsizetype(fp.size()));
        }
    } else {
        out += QChar(d.digits[0]);
        if (d.digits.size() > 1) {
            out += settings.decimalSeparator;
            out += QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        }
        out += u'E';
        out += QString::number(e - 1);
    }
    return out;
}

bool decimalTextToDouble(const std::string &text, double &value)
{
    const char *first = text.data();
    const char *last = first + text.size();
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc() && res.ptr == last)
        return std::isfinite(value);
    // Any other error, or text left over after the number, means a wrong form. Out of range covers
    // both ends, and `value` has not been set by then.
    if (res.ec != std::errc::result_out_of_range)
        return false;
    // Out of range: too large, or too small (taken as zero). Estimate the decimal exponent.
    long intDigits = 0;
    long leadingFracZeros = 0;
    bool seenNonZero = false, inFraction = false;
    long exp10 = 0;
    const char *p = first;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        if (!inFraction) {
            if (seenNonZero || *p != '0') {
                seenNonZero = true;
                ++intDigits;
            }
        } else if (!seenNonZero) {
            if (*p == '0')
                ++leadingFracZeros;
            else
                seenNonZero = true;
        }
    }
    if (p < last) {
        // an exponent of any length: beyond any double's range it only needs to stay so
        // (strtol saturates, and the sum below must not overflow)
        exp10 = std::clamp(std::strtol(p + 1, nullptr, 10), -100000L, 100000L);
    }
    // A rough size is enough, because only values far from 1 get here. "1e400" gives 1 + 400 and
    // is refused; "0.001e-400" gives -2 - 400 and becomes 0.
    const long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exp10;
    if (magnitude > 0)
        return false;
    value = 0;
    return true;
}

// `value` is written only on success. Thousand separators are not accepted, nor is a space between
// sign and digits.
bool tryStrToFloat(const QString &text, double &value, const FormatSettings &settings)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    while (n > i && text.at(n - 1) == u' ')
        --n;
    if (i >= n)
        return false;
    std::string ascii;
    ascii.reserve(size_t(n - i));
    bool negative = false;
    // The sign is kept out of `ascii`, because the size estimate in `decimalTextToDouble` would
    // count it as a digit.
    if (text.at(i) == u'+' || text.at(i) == u'-') {
        negative = text.at(i) == u'-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ascii.push_back(char(c.unicode()));
            ++digits;
        } else if (c == settings.decimalSeparator && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    // Digits on either side of the point count, so ".5" and "5." pass while a lone separator or
    // sign fails.
    if (digits == 0)
        return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
            ascii.push_back(char(text.at(i).unicode()));
            ++i;
        }
        int expDigits = 0;
        for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i, ++expDigits)
            ascii.push_back(char(text.at(i).unicode()));
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    if (!decimalTextToDouble(ascii, v))
        return false;
    value = negative ? -v : v;
    return true;
}

double strToFloat(const QString &text, const FormatSettings &settings)
{
    double v = 0;
    if (!tryStrToFloat(text, v, settings))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

} // namespace zv::rtl
