/*
 * Carries out exact decimal arithmetic on 64-bit mantissas, with 128-bit intermediates that are
 * checked before they are narrowed. Texts and doubles are both reduced to a digit string with a
 * power of ten, which fromDigits fits to a scale. Addition, subtraction and comparison first bring
 * both operands to the larger scale, while division and rounding share roundsUp for the half
 * cases. Values that do not fit raise errors with Romanian messages.
 */
#include "decimal.h"

#include "floatconv.h"
#include "rtlerror.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zv::rtl {

namespace {

using Wide = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The callers here pass at most 18, so a 64-bit mantissa times this power stays near 9.2 x 10^36,
// within 128 bits. A negative n gives 1.
constexpr Wide pow10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The range is symmetric: the lowest 64-bit value is left out because its negation would not fit.
// Unary minus, abs and toText rely on this and do not check.
bool fits(Wide v) { return v <= kMax && v >= -Wide(kMax); }

[[noreturn]] void badScale(int scale)
{
    throw MathError(QStringLiteral("Numarul de zecimale %1 este in afara limitelor 0..%2")
                        .arg(scale)
                        .arg(Decimal::MaxScale));
}

// The message names 18 digits, the count that fits whatever the digits are; values of 19 digits
// fit only up to 9223372036854775807.
[[noreturn]] void overflow(const QString &what)
{
    throw MathError(QStringLiteral("%1 depaseste capacitatea numerelor zecimale (%2 cifre)")
                        .arg(what)
                        .arg(std::numeric_limits<std::int64_t>::digits10));
}

[[noreturn]] void operationOverflow(const Decimal &a, const char *op, const Decimal &b)
{
    overflow(QStringLiteral("Rezultatul %1 %2 %3").arg(a.toString(), QLatin1String(op), b.toString()));
}

/// Whether a quotient q with remainder r of divisor d (all >= 0) rounds up.
bool roundsUp(Wide q, Wide r, Wide d, RoundingMode mode)
{
    // Comparing 2r with d finds the half without fractions. For 25 / 10, q is 2 and r is 5, an
    // exact half: HalfUp gives 3, HalfEven keeps 2.
    const Wide twice = 2 * r;
    if (twice != d)
        return twice > d;
    return mode == RoundingMode::HalfUp || (q % 2) != 0;
}

/// `value` (any sign) divided by 10^`drop`, rounded.
Wide dropDigits(Wide value, int drop, RoundingMode mode)
{
    if (drop <= 0)
        return value;
    // Rounding works on the size alone and the sign is put back afterwards, so -25 less one digit
    // gives -3 with HalfUp, the mirror of 25.
    const bool negative = value < 0;
    const Wide a = negative ? -value : value;
    const Wide p = pow10(drop);
    Wide q = a / p;
    if (roundsUp(q, a % p, p, mode))
        ++q;
    return negative ? -q : q;
}

/// The value digits x 10^exp10 (digits without sign, possibly empty for zero) with `scale`
/// decimals, or with the decimals it needs when `scale` is -1. `source` names it in errors.
std::int64_t fromDigits(bool negative, std::string digits, long exp10, int &scale, RoundingMode mode,
                        QStringView source)
{
    if (scale < 0) {
        // Only a negative power needs decimals: "2500.50" arrives as 250050 x 10^-2 and needs 2,
        // "1.5E3" as 15 x 10^2 and needs none.
        long need = exp10 < 0 ? -exp10 : 0;
        // Trailing zeros of the decimals go where the scale as written would not fit: more
        // decimals than the type holds, or more digits than the mantissa holds.
        auto tooLong = [&] {
            if (need > Decimal::MaxScale)
                return true;
            const long total = long(digits.size()) + exp10 + need; // digits of the mantissa
            if (total < 19)
                return false;
            if (total > 19)
                return true;
            // With exactly 19 digits on both sides, comparing as text orders them as numbers.
            return std::string(digits).append(std::size_t(exp10 + need), '0') > "9223372036854775807";
        };
        // Only zeros are given up, so the value does not change: 1 followed by 19 zero decimals
        // loses one and fits with 18.
        while (need > 0 && tooLong() && !digits.empty() && digits.back() == '0') {
            digits.pop_back();
            ++exp10;
            --need;
        }
        // Zero has no digits to drop, so its scale is simply capped at 18.
        if (digits.empty())
            need = std::min<long>(need, Decimal::MaxScale);
        if (need > Decimal::MaxScale)
            throw MathError(QStringLiteral("'%1' are mai mult de %2 zecimale").arg(source).arg(Decimal::MaxScale));
        scale = int(need);
    }
    // A negative shift means decimals must be rounded away: "2.345" at scale 2 is 2345 x 10^-3,
    // shift -1.
    const long shift = exp10 + scale; // mantissa = digits x 10^shift
    if (digits.empty())
        return 0;
    Wide m = 0;
    if (shift >= 0) {
        // The length is checked before multiplying, so the 128-bit product cannot overflow; a
        // 19-digit value that is too large is caught by fits at the end.
        if (long(digits.size()) + shift > 19)
            overflow(QStringLiteral("Valoarea '%1'").arg(source));
        for (char c : digits)
            m = m * 10 + (c - '0');
        m *= pow10(int(shift));
    } else {
        // May be zero or negative when the value lies below the last kept decimal: 0.05 at scale 1
        // keeps 0 digits, its first dropped digit is 5, and HalfUp gives 0.1.
        const long keep = long(digits.size()) + shift; // digits before the rounding place
        if (keep > 19)
            overflow(QStringLiteral("Valoarea '%1'").arg(source));
        for (long i = 0; i < keep; ++i)
            m = m * 10 + (digits[std::size_t(i)] - '0');
        // the dropped part, as first dropped digit and whether anything follows it
        const int first = keep >= 0 ? digits[std::size_t(keep)] - '0' : 0;
        bool rest = false;
        for (std::size_t i = std::size_t(std::max(keep + 1, 0L)); i < digits.size() && !rest; ++i)
            rest = digits[i] != '0';
        if (keep < 0)
            rest = true; // digits is not empty and starts with a non-zero digit
        // For 2.345 at scale 2, m is 234, first is 5 and nothing follows: HalfUp gives 235,
        // HalfEven keeps the even 234. Any later non-zero digit makes it more than a half, and
        // both round up.
        const bool up = first > 5 || (first == 5 && (rest || mode == RoundingMode::HalfUp || m % 2 != 0));
        if (up)
            ++m;
    }
    // Checked after rounding, which can itself push the mantissa past the limit.
    if (!fits(m))
        overflow(QStringLiteral("Valoarea '%1'").arg(source));
    return std::int64_t(negative ? -m : m);
}

/// QVariant::toString() of a Decimal gives its text.
[[maybe_unused]] const bool kRegistered = QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);

} // namespace

Decimal Decimal::fromMantissa(std::int64_t mantissa, int scale)
{
    if (scale < 0 || scale > MaxScale)
        badScale(scale);
    if (mantissa == std::numeric_limits<std::int64_t>::min())
        overflow(QStringLiteral("Mantisa %1").arg(mantissa));
    // The extra 0 selects the private constructor, which takes mantissa and scale unchecked;
    // callers check them first.
    return Decimal(mantissa, scale, 0);
}

// Reads blanks, sign, digits and exponent by hand and hands the digits to fromDigits. A scale of
// -1 keeps the decimals of the text.
Decimal Decimal::parse(QStringView text, QChar separator, int scale, RoundingMode mode)
{
    if (scale > MaxScale)
        badScale(scale);
    auto bad = [&]() { return ConvertError(QStringLiteral("'%1' nu este un numar valid").arg(text)); };
    qsizetype i = 0, n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    long fraction = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            any = true;
            if (point)
                ++fraction;
            // Leading zeros are dropped, since fromDigits counts digits to judge the size. Zero
            // thus ends up with no digits, and `any` is what tells "0" from a lone separator.
            if (!digits.empty() || c != u'0')
                digits.push_back(char(c.unicode()));
        } else if (c == separator && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        throw bad();
    long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        int expDigits = 0;
        // The cap keeps a very long exponent from overflowing while leaving it far too large to
        // fit.
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++expDigits)
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 100000L); // far beyond any fit
        if (expDigits == 0)
            throw bad();
        if (expNegative)
            exponent = -exponent;
    }
    // Catches whatever stopped the loops early, such as a letter or a second separator.
    if (i != n)
        throw bad();
    // For "1.5E3" the digits are 15 and the power is 3 - 1 = 2.
    const long exp10 = exponent - fraction;
    int s = scale;
    const std::int64_t m = fromDigits(negative, std::move(digits), exp10, s, mode, text);
    return Decimal(m, s, 0);
}

// With a scale of -1 only zeros can be dropped, so the rounding mode has no effect.
Decimal Decimal::fromString(QStringView text) { return parse(text, u'.', -1, RoundingMode::HalfUp); }

Decimal Decimal::fromString(QStringView text, int scale, RoundingMode mode)
{
    // A negative scale must be stopped here, because parse would take it as a request to keep the
    // text's own decimals.
    if (scale < 0)
        badScale(scale);
    return parse(text, u'.', scale, mode);
}

Decimal Decimal::fromText(QStringView text, const FormatSettings &settings)
{
    return parse(text, settings.decimalSeparator, -1, RoundingMode::HalfUp);
}

Decimal Decimal::fromDouble(double value, int scale, RoundingMode mode)
{
    if (scale < 0 || scale > MaxScale)
        badScale(scale);
    if (!std::isfinite(value))
        throw MathError(QStringLiteral("Valoarea %1 nu este un numar finit").arg(value));
    const DecimalDigits d = DecimalDigits::of(value, 15);
    // The exponent counts the digits before the decimal point: digits 25005 with exponent 4 are
    // 25005 x 10^-1, or 2500.5.
    int s = scale;
    const std::int64_t m = fromDigits(d.negative, d.digits, long(d.exponent) - long(d.digits.size()), s, mode,
                                      QString::number(value, 'g', 15));
    return Decimal(m, s, 0);
}

QString Decimal::toText(const FormatSettings &settings) const
{
    const bool negative = m_mantissa < 0;
    const std::uint64_t a = negative ? std::uint64_t(-m_mantissa) : std::uint64_t(m_mantissa);
    QString digits = QString::number(a);
    if (m_scale > 0) {
        // Padding leaves at least one digit before the separator: mantissa 5 with scale 3 becomes
        // "0005", then "0.005".
        digits = digits.rightJustified(m_scale + 1, u'0');
        digits.insert(digits.size() - m_scale, settings.decimalSeparator);
    }
    return negative ? u'-' + digits : digits;
}

QString Decimal::toString() const
{
    FormatSettings plain;
    plain.decimalSeparator = u'.';
    return toText(plain);
}

double Decimal::toDouble() const
{
    // Reading the text back rounds once, to the nearest double, and from_chars does not depend on
    // the locale.
    const std::string s = toString().toStdString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

Decimal Decimal::round(int scale, RoundingMode mode) const
{
    if (scale < 0 || scale > MaxScale)
        badScale(scale);
    // Adding zeros is exact but can overflow: 9.3 does not fit with 18 decimals.
    if (scale >= m_scale) {
        const Wide m = Wide(m_mantissa) * pow10(scale - m_scale);
        if (!fits(m))
            overflow(QStringLiteral("Valoarea %1 cu %2 zecimale").arg(toString()).arg(scale));
        return Decimal(std::int64_t(m), scale, 0);
    }
    // No check is needed, as losing at least one digit always leaves room for rounding up.
    return Decimal(std::int64_t(dropDigits(m_mantissa, m_scale - scale, mode)), scale, 0);
}

Decimal Decimal::divide(const Decimal &divisor, int scale, RoundingMode mode) const
{
    if (scale < 0 || scale > MaxScale)
        badScale(scale);
    if (divisor.m_mantissa == 0)
        throw MathError(QStringLiteral("Impartire la zero: %1 / 0").arg(toString()));
    // |this| / |divisor| = (N / D) x 10^-scale with N = |m| x 10^k
    const int k = scale + divisor.m_scale - m_scale;
    const Wide n = m_mantissa < 0 ? -Wide(m_mantissa) : Wide(m_mantissa);
    Wide d = divisor.m_mantissa < 0 ? -Wide(divisor.m_mantissa) : Wide(divisor.m_mantissa);
    // The divisor is scaled up instead: 2.50 / 1 at scale 0 becomes 250 / 100, quotient 2 with
    // remainder 50, which HalfUp makes 3.
    if (k < 0)
        d *= pow10(-k);
    Wide q = n / d;
    Wide r = n % d;
    // Long division, one digit a round, because k can reach 36 and n x 10^k would overflow 128
    // bits. For 1 / 3 at scale 2 the quotient goes 0, 3, 33. Stopping once q passes the limit
    // keeps it small.
    for (int i = 0; i < k; ++i) {
        r *= 10;
        q = q * 10 + r / d;
        r %= d;
        if (q > kMax)
            operationOverflow(*this, "/", divisor);
    }
    if (roundsUp(q, r, d, mode))
        ++q;
    // Rounding up can pass the limit even when the loop did not.
    if (q > kMax)
        operationOverflow(*this, "/", divisor);
    const bool negative = (m_mantissa < 0) != (divisor.m_mantissa < 0);
    return Decimal(std::int64_t(negative ? -q : q), scale, 0);
}

Decimal Decimal::abs() const { return Decimal(m_mantissa < 0 ? -m_mantissa : m_mantissa, m_scale, 0); }

Decimal Decimal::operator-() const { return Decimal(-m_mantissa, m_scale, 0); }

namespace {

// The mantissa as it would be at `scale`, which must not be below the value's own.
Wide aligned(const Decimal &d, int scale) { return Wide(d.mantissa()) * pow10(scale - d.scale()); }

} // namespace

Decimal operator+(const Decimal &a, const Decimal &b)
{
    // For 2.5 + 0.25 the scale is 2 and the sum 250 + 25 = 275, that is 2.75.
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide m = aligned(a, s) + aligned(b, s);
    if (!fits(m))
        operationOverflow(a, "+", b);
    return Decimal(std::int64_t(m), s, 0);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide m = aligned(a, s) - aligned(b, s);
    if (!fits(m))
        operationOverflow(a, "-", b);
    return Decimal(std::int64_t(m), s, 0);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    // The product of two 64-bit mantissas fits in 128 bits.
    Wide m = Wide(a.m_mantissa) * Wide(b.m_mantissa);
    int s = a.m_scale + b.m_scale;
    // more decimals than the type holds: exact only when the extra ones are zeros
    while ((s > Decimal::MaxScale || !fits(m)) && s > 0 && m % 10 == 0) {
        // 0.5 held with 10 decimals, squared, has scale 20; two zeros go and 0.25 remains with 18.
        // A product with other digits there is refused below, not rounded.
        m /= 10;
        --s;
    }
    if (s > Decimal::MaxScale || !fits(m))
        operationOverflow(a, "*", b);
    return Decimal(std::int64_t(m), s, 0);
}

// Goes through the ordering, so equality ignores the scale as well.
bool operator==(const Decimal &a, const Decimal &b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // Aligned in 128 bits, the values compare without overflow, so no error is raised.
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide x = aligned(a, s), y = aligned(b, s);
    return x < y ? std::strong_ordering::less : x > y ? std::strong_ordering::greater : std::strong_ordering::equal;
}

} // namespace zv::rtl
