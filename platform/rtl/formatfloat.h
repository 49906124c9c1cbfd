#pragma once

#include "formatsettings.h"

#include <QString>

namespace zv::rtl {

/// Writes `value` by a number picture: "0" and "#" digit places, the first "." as the decimal
/// point, "," anywhere for thousands groups, "E+0"/"E-0" (or "e") for scientific notation, quoted
/// text copied, up to three ";"-separated sections (positive, negative without its sign, zero).
/// An empty picture gives `floatToStr`. Raises ConvertError "Format string too long" past 224
/// characters.
QString formatFloat(const QString &picture, double value, const FormatSettings &settings = formatSettings());

/// Formats `value` as the one argument of a format string with one specifier
/// "%[-][width][.precision]type", type f, n, e, g or m ("%%" writes "%"). Raises ConvertError
/// "Format '<format>' invalid or incompatible with argument" for another type and
/// "No argument for format '<format>'" for a second specifier.
QString formatOneFloat(const QString &format, double value, const FormatSettings &settings = formatSettings());

/// The fixed notation with `decimals` decimals, grouped by thousands when `thousands`.
QString formatFixed(double value, int decimals, bool thousands, const FormatSettings &settings = formatSettings());

} // namespace zv::rtl
