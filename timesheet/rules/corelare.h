#pragma once

#include <decimal.h>

#include <optional>

namespace zv::timesheet {

/// The hours and days of a timesheet row that must add up to the month's norm. Hours worked may
/// carry decimals (7.5), so every figure is a decimal number; an empty field counts 0.
struct OrePontaj {
    zv::rtl::Decimal orelucrate, oreinvoire, ore_invoire_retribuite, orenemotivate, orestopproductie, orel329;
    zv::rtl::Decimal zilecfs, zlp, zileco, zilenel, zile_crestere_copil, zile_st, zilecmneplatit;
    /// The sick-leave days of the month's certificates.
    zv::rtl::Decimal zileMedicale;
};

/// True when the row's hours do not match the month's norm: the norm is `zilelucratoare` x
/// `orepezi`, or `normaLunii` for an employee with an unequal norm; the row's hours plus its days
/// x `orepezi` must equal it. The check on entering an employee (`laDeschidere`) leaves the
/// child-care and unpaid sick-leave days out.
bool necorelat(const OrePontaj &p, int zilelucratoare, const zv::rtl::Decimal &orepezi,
               const std::optional<zv::rtl::Decimal> &normaLunii, bool laDeschidere = false);

} // namespace zv::timesheet
