#pragma once

#include <decimal.h>

namespace zv::core {

/// The personal deduction of a month at the main job, as the server's `zv_deducere` computes it:
/// `venitBrut` is the month's gross income (salary plus the meal tickets where taxable),
/// `dependenti` the supported persons, `baza` the basic amount (`parametri.deducerepersonala`).
/// Up to 2015: the basic amount plus 100 lei per dependant (at most 4), whole up to 1000 lei of
/// income, degressive between 1000 and 3000 lei and raised to a multiple of 10 lei, none from
/// 3000. From 2016: the amounts 300/400/500/600/800 with the basic amount 300, whole up to 1500
/// lei, degressive to 0 at 3000 lei over the income rounded to whole lei.
zv::rtl::Decimal deducerePersonala(int anul, const zv::rtl::Decimal &venitBrut, int dependenti,
                                   const zv::rtl::Decimal &baza);

} // namespace zv::core
