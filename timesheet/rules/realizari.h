#pragma once

#include <cifrelege.h>
#include <decimal.h>

#include <optional>

namespace zv::timesheet {

/// Realisations from a percentage: R(orelucrate x tarifar x procent / (orepezi x zilelucratoare x
/// 100)); nothing when the divisor is 0. The timesheet and the piece-work window compute it alike.
std::optional<zv::rtl::Decimal> sumaAcord(const zv::rtl::Decimal &orelucrate, const zv::rtl::Decimal &tarifar,
                                          const zv::rtl::Decimal &procent, const zv::rtl::Decimal &orepezi,
                                          int zilelucratoare);

/// Paid pause minutes, 20 a day worked in piece-work, on leaving "Ore lucrate": 20 x the days
/// R((orelucrate - orelucrate_regie) / orepezi). Nothing when `orepezi` is 0.
std::optional<zv::rtl::Decimal> minPauzaOreLucrate(const zv::rtl::Decimal &orelucrate,
                                                   const zv::rtl::Decimal &orelucrateRegie,
                                                   const zv::rtl::Decimal &orepezi);
/// The same on leaving "Ore lucrate regie", rounding the minutes: R(20 x (orelucrate -
/// orelucrate_regie) / orepezi).
std::optional<zv::rtl::Decimal> minPauzaOreRegie(const zv::rtl::Decimal &orelucrate,
                                                 const zv::rtl::Decimal &orelucrateRegie,
                                                 const zv::rtl::Decimal &orepezi);

/// What the yield bonus is computed from.
struct Randament {
    int luna = 1, anul = 2010;
    zv::rtl::Decimal min_regie, min_pauza, min_acord, randament;
    zv::rtl::Decimal salbaza, orepezi, valoare_minut_acord, prag_randament;
    int zilelucratoare = 0;
    bool bonus_dublu = false;
    /// `normaprescolar` = 1: the lower rates of the tiers.
    bool categoria1 = false;
};
/// The yield bonus, or nothing when it stays as it was (a yield below the threshold, a month
/// without working days, no hours per day): 10 % from the month's yield threshold on (doubled for
/// `bonus_dublu`), by the tiers of 80, 90 and 100 % in the months of the law's rule
/// `bonus_randament_trepte` (from September 2010).
std::optional<zv::rtl::Decimal> bonusRandament(const zv::core::CifreLege &cifre, const Randament &r);

/// The technical-unemployment allowance: R(zile_st x tarifar x 0.75 / zilelucratoare), the grade
/// salary taken whole; nothing without working days.
std::optional<zv::rtl::Decimal> sumaSomajTehnic(const zv::rtl::Decimal &zileSt, qint64 tarifar, int zilelucratoare);

} // namespace zv::timesheet
