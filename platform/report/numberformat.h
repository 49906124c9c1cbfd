#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace zv::report {

/// Separators used when numbers are written as text.
struct NumberSeparators {
    QChar decimal = u'.';
    QChar thousands = u',';
};

// The report's number texts are those of the program's conversions (zv::rtl::floatToStr and
// zv::rtl::formatFloat), with the report's separators.

/// A number in general format: up to 15 significant digits, no trailing zeros, scientific
/// notation ("1.5E20", "1E-7") for very large or very small values.
QString formatGeneral(double value, QChar decimal = u'.');

/// A number written through a display mask, in the manner of the masks of the report layouts:
///   - up to three sections "positive;negative;zero"; without a negative section a minus sign is
///     put before the positive section's result; the zero section serves a value that rounds to 0;
///   - `0` a digit that always prints, `#` a digit that prints when significant, the first `.`
///     the decimal point, a `,` before it groups the integer digits by thousands;
///   - text before the first and after the last placeholder is copied (quoted with ' or " or not);
///   - rounding is half away from zero at the last decimal placeholder, on the number's 15
///     significant digits;
///   - "E+0" / "E-0" write the number in scientific notation.
/// An empty mask gives `formatGeneral`.
/// Examples: "###,###,##0" of 1234567.5 is "1,234,568"; "#,##0.00" of -1234.5 is "-1,234.50";
/// "0.00" of 0.125 is "0.13"; "#.##" of 0.5 is ".5"; "##0" of 0 is "0".
QString formatFloat(QStringView mask, double value, NumberSeparators separators = {});

} // namespace zv::report
