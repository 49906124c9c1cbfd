#pragma once

#include "formatsettings.h"
#include "rtlerror.h"

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

namespace zv::rtl {

/// How a value is rounded to fewer decimals: a half goes away from zero (2.5 -> 3, -2.5 -> -3),
/// or to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
enum class RoundingMode { HalfUp, HalfEven };

/// An exact decimal number: a 64-bit mantissa scaled by 10^-scale (0 <= scale <= 18), the form in
/// which amounts of money are kept and computed in the client.
///
///     Decimal gross = Decimal::fromString("2500.50");
///     Decimal tax = (gross * Decimal::fromString("0.10")).round(2);   // 250.05
///     Decimal share = gross.divide(Decimal(3), 2);                     // 833.50
///     field.setValue(tax);                                             // the server gets "250.05"
///
/// Addition, subtraction and multiplication are exact (the result has the larger scale, or the sum
/// of the scales); division and rounding go to a scale given. A result that does not fit raises
/// MathError, a text that is not a number ConvertError; nothing is ever cut silently. Values compare
/// by their amount: 2.5 == 2.50.
class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int value) : m_mantissa(value) {}
    constexpr Decimal(long value) : m_mantissa(value) {}
    constexpr Decimal(long long value) : m_mantissa(value) {}
    /// A double is never taken silently: see fromDouble.
    Decimal(double) = delete;
    Decimal(float) = delete;

    /// mantissa x 10^-scale; raises MathError for a scale outside 0..18.
    static Decimal fromMantissa(std::int64_t mantissa, int scale);
    /// The server's numeric text and the program's plain number texts with "." as decimal
    /// separator: optional blanks, sign, digits with at most one ".", optional exponent
    /// ("-1234.50", "+7", "1.5E3"). The scale is that of the text ("2500.50" keeps 2 decimals).
    /// Raises ConvertError for another text (NaN included), MathError when the value needs more
    /// than 18 decimals or more digits than the mantissa holds.
    static Decimal fromString(QStringView text);
    /// The same, rounded to `scale` decimals.
    static Decimal fromString(QStringView text, int scale, RoundingMode mode = RoundingMode::HalfUp);
    /// A number text of the program: as fromString with the settings' decimal separator.
    static Decimal fromText(QStringView text, const FormatSettings &settings = formatSettings());
    /// A double as it is written with 15 significant digits, rounded to `scale` decimals: for
    /// values that come from outside as doubles. Raises MathError for infinity, NaN and overflow.
    static Decimal fromDouble(double value, int scale, RoundingMode mode = RoundingMode::HalfUp);

    std::int64_t mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }

    /// The server's text: "-", digits, "." and exactly `scale()` decimals ("2500.50", "-0.500", "7").
    QString toString() const;
    /// The same with the settings' decimal separator.
    QString toText(const FormatSettings &settings = formatSettings()) const;
    /// The nearest double, for display and for code that still works in doubles; never for sums.
    double toDouble() const;

    /// Rounded to `scale` decimals (a larger scale only adds zeros).
    Decimal round(int scale, RoundingMode mode = RoundingMode::HalfUp) const;
    /// this / divisor rounded to `scale` decimals; MathError "Division by zero" for a zero divisor.
    Decimal divide(const Decimal &divisor, int scale, RoundingMode mode = RoundingMode::HalfUp) const;
    Decimal abs() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }

    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    constexpr Decimal(std::int64_t mantissa, int scale, int) : m_mantissa(mantissa), m_scale(scale) {}
    static Decimal parse(QStringView text, QChar separator, int scale, RoundingMode mode);

    std::int64_t m_mantissa = 0;
    int m_scale = 0;
};

} // namespace zv::rtl

Q_DECLARE_METATYPE(zv::rtl::Decimal)
