#include "deducere.h"

#include <algorithm>

namespace zv::core {

using zv::rtl::Decimal;

namespace {

// The least multiple of 10 not below `value`.
Decimal upToTen(const Decimal &value)
{
    const Decimal tens = value.divide(Decimal(10), 0, zv::rtl::RoundingMode::HalfUp);
    Decimal up = tens * Decimal(10);
    if (up < value)
        up += Decimal(10);
    // HalfUp may have gone one ten too far (x.5 tens and above round up already)
    if (up - Decimal(10) >= value)
        up -= Decimal(10);
    return up;
}

} // namespace

Decimal deducerePersonala(int anul, const Decimal &venitBrut, int dependenti, const Decimal &baza)
{
    const int n = std::clamp(dependenti, 0, 4);
    if (anul >= 2016) {
        static const int extra[] = {0, 100, 200, 300, 500};
        const Decimal d = baza + Decimal(extra[n]);
        const Decimal v = venitBrut.round(0, zv::rtl::RoundingMode::HalfUp);
        if (v <= Decimal(1500))
            return d;
        if (v > Decimal(3000))
            return Decimal(0);
        return upToTen((d * (Decimal(3000) - v)).divide(Decimal(1500), 12));
    }
    const Decimal d = baza + Decimal(100 * n);
    if (venitBrut <= Decimal(1000))
        return d;
    if (venitBrut >= Decimal(3000))
        return Decimal(0);
    return upToTen((d * (Decimal(3000) - venitBrut)).divide(Decimal(2000), 12));
}

} // namespace zv::core
