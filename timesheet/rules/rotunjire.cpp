/*
 * Rounds payroll amounts to whole units using the integer mantissa and scale of a Decimal.
 */
#include "rotunjire.h"

namespace zv::timesheet {

using zv::rtl::Decimal;

Decimal trunc(const Decimal &x)
{
    // Becomes 10 to the power of the scale: 2.75 is 275 with scale 2, and 275 / 100 leaves 2.
    std::int64_t p = 1;
    for (int i = 0; i < x.scale(); ++i)
        p *= 10;
    return Decimal(static_cast<long long>(x.mantissa() / p));
}

Decimal R(const Decimal &x)
{
    return trunc(x + Decimal::fromMantissa(5, 1));
}

Decimal Rdiv(const Decimal &numerator, const Decimal &denominator)
{
    return R(numerator.divide(denominator, 12));
}

qint64 whole(const Decimal &x)
{
    return trunc(x).mantissa();
}

} // namespace zv::timesheet
