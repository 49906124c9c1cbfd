/*
 * Checks a timesheet row against the month's norm by turning its days into hours.
 */
#include "corelare.h"

namespace zv::timesheet {

using zv::rtl::Decimal;

bool necorelat(const OrePontaj &p, int zilelucratoare, const Decimal &orepezi, const std::optional<Decimal> &normaLunii,
               bool laDeschidere)
{
    const Decimal norma = normaLunii ? *normaLunii : Decimal(zilelucratoare) * orepezi;
    const Decimal ore = p.orelucrate + p.oreinvoire + p.ore_invoire_retribuite + p.orenemotivate + p.orestopproductie
                        + p.orel329;
    Decimal zile = p.zilecfs + p.zlp + p.zileco + p.zilenel + p.zile_st + p.zileMedicale;
    if (!laDeschidere)
        zile += p.zile_crestere_copil + p.zilecmneplatit;
    // Compared exactly, with no tolerance: 21 days of 8 hours make 168, matched by 152 hours plus
    // 2 days.
    return norma != ore + zile * orepezi;
}

} // namespace zv::timesheet
