#pragma once

#include <decimal.h>

namespace zv::timesheet {

/// The whole part of `x`, toward zero.
zv::rtl::Decimal trunc(const zv::rtl::Decimal &x);
/// The payroll's rounding of an amount to whole lei: the whole part, toward zero, of x + 0.5
/// (2.5 gives 3, -2.7 gives -2).
zv::rtl::Decimal R(const zv::rtl::Decimal &x);
/// A quotient in whole lei by R, computed exactly enough for the rounding (12 decimals).
zv::rtl::Decimal Rdiv(const zv::rtl::Decimal &numerator, const zv::rtl::Decimal &denominator);
/// `x` as a whole number (it must be one).
qint64 whole(const zv::rtl::Decimal &x);

} // namespace zv::timesheet
