#pragma once

#include "formatsettings.h"

#include <QString>

#include <string>

namespace zv::rtl {

/// A double as decimal digits: value = 0.d1d2d3... x 10^exponent, no trailing zeros in `digits`;
/// zero has no digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    /// The value rounded to `precision` significant digits (1 to 17).
    static DecimalDigits of(double value, int precision = 15);
    bool isZero() const { return digits.empty(); }
    /// Rounds half away from zero to `decimals` places after the point.
    void roundToDecimals(int decimals);
    /// Rounds half away from zero to `count` significant digits.
    void roundToDigits(int count);
    /// The digits before the point ("" for none) and `decimals` digits after it.
    std::string integerPart() const;
    std::string fractionPart(int decimals) const;
};

/// The number as text: general format, 15 significant digits, fixed notation when the value
/// written as 0.d x 10^e has -3 <= e <= 15, else "d.dddE[-]x" (1E20, 1.5E-6).
QString floatToStr(double value, const FormatSettings &settings = formatSettings());

/// Reads a whole text as a number: optional spaces, sign, digits with at most one decimal
/// separator, optional exponent, optional spaces. False when the text has another form or its
/// value is beyond the range of a double.
bool tryStrToFloat(const QString &text, double &value, const FormatSettings &settings = formatSettings());

/// As `tryStrToFloat`; raises ConvertError "'<text>' is not a valid floating point value".
double strToFloat(const QString &text, const FormatSettings &settings = formatSettings());

/// Converts a number written in ASCII (digits, optional ".", optional exponent, no sign).
/// False when the value is beyond the range of a double; values too small become 0.
bool decimalTextToDouble(const std::string &text, double &value);

} // namespace zv::rtl
