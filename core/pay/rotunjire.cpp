/*
 * Implements the roundings on the decimal's integer mantissa and scale, without floating point.
 * The short forms `R`, `Rdiv` and `whole` build on the others.
 */
#include "rotunjire.h"

namespace zv::core {

using zv::rtl::Decimal;

Decimal trunc(const Decimal &x)
{
    // Scale 1 gives `p` = 10, so -2.7 is -27 / 10 = -2, as integer division drops the remainder.
    std::int64_t p = 1;
    for (int i = 0; i < x.scale(); ++i)
        p *= 10;
    return Decimal(static_cast<long long>(x.mantissa() / p));
}

Decimal roundHalfUpByTrunc(const Decimal &x)
{
    return trunc(x + Decimal::fromMantissa(5, 1));
}

Decimal roundHalfUpByTrunc(const Decimal &dividend, const Decimal &divisor)
{
    using Wide = __int128;
    const auto power = [](int n) {
        Wide p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    };
    // dividend / divisor = (md x 10^sv) / (mv x 10^sd); trunc(p / q + 1/2) = (2p + q) / 2q, the
    // division truncating toward zero.
    Wide p = Wide(dividend.mantissa()) * power(divisor.scale());
    Wide q = Wide(divisor.mantissa()) * power(dividend.scale());
    if (q < 0) {
        p = -p;
        q = -q;
    }
    return Decimal(static_cast<long long>((2 * p + q) / (2 * q)));
}

Decimal roundHalfAwayFromZero(const Decimal &x)
{
    return x.round(0, zv::rtl::RoundingMode::HalfUp);
}

Decimal roundHalfAwayFromZero(const Decimal &dividend, const Decimal &divisor)
{
    return dividend.divide(divisor, 0, zv::rtl::RoundingMode::HalfUp);
}

Decimal R(const Decimal &x)
{
    return roundHalfUpByTrunc(x);
}

Decimal Rdiv(const Decimal &numerator, const Decimal &denominator)
{
    return R(numerator.divide(denominator, 12));
}

qint64 whole(const Decimal &x)
{
    return trunc(x).mantissa();
}

} // namespace zv::core
