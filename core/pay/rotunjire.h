#pragma once

// Rounding to whole lei: the one home of the two rules the payroll uses, each named by what it
// does with a half and with a negative amount.
//
//   x                     2.5   2.4   -2.5   -2.7
//   roundHalfUpByTrunc     3     2     -2     -2     trunc(x + 0.5)
//   roundHalfAwayFromZero  3     2     -3     -3     the half goes away from zero

#include <decimal.h>

namespace zv::core {

/// The whole part of `x`, toward zero.
zv::rtl::Decimal trunc(const zv::rtl::Decimal &x);
/// Whole lei, half up by trunc(x + 0.5): the whole part, toward zero, of x + 0.5 (2.5 gives 3,
/// -2.5 gives -2, -2.7 gives -2). Exact for any scale of `x`.
zv::rtl::Decimal roundHalfUpByTrunc(const zv::rtl::Decimal &x);
/// The quotient in whole lei, half up by trunc(dividend / divisor + 0.5), from the exact quotient
/// (no intermediate rounding; the divisor must not be zero).
zv::rtl::Decimal roundHalfUpByTrunc(const zv::rtl::Decimal &dividend, const zv::rtl::Decimal &divisor);
/// Whole lei, half away from zero (2.5 gives 3, -2.5 gives -3).
zv::rtl::Decimal roundHalfAwayFromZero(const zv::rtl::Decimal &x);
/// The quotient in whole lei, half away from zero, rounded once from the exact quotient.
zv::rtl::Decimal roundHalfAwayFromZero(const zv::rtl::Decimal &dividend, const zv::rtl::Decimal &divisor);

/// The payroll's rounding of an amount to whole lei, R: roundHalfUpByTrunc, trunc(x + 0.5).
zv::rtl::Decimal R(const zv::rtl::Decimal &x);
/// A quotient in whole lei by R over the quotient taken to 12 decimals (half up) first: the
/// timesheet's way, which may differ from roundHalfUpByTrunc(numerator, denominator) when the
/// quotient lies within 10^-12 below a half.
zv::rtl::Decimal Rdiv(const zv::rtl::Decimal &numerator, const zv::rtl::Decimal &denominator);
/// `x` as a whole number (it must be one).
qint64 whole(const zv::rtl::Decimal &x);

} // namespace zv::core
