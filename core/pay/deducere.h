#pragma once

#include <decimal.h>

#include <array>

namespace zv::core {

class Company;

/// The personal deduction's table of a year, as the company's table of the law's figures holds
/// it (`cifre_lege`, the codes `deducere_*`, read as the server's `zv_deducere` reads them).
struct TabelDeducere {
    /// The whole deduction up to this gross, none from `pragZero`, degressive between.
    zv::rtl::Decimal pragIntreg, pragZero;
    /// The amounts added to the basic one for 1, 2, 3 and 4 or more dependants.
    std::array<zv::rtl::Decimal, 4> dependenti;
    /// The gross is rounded to the leu before it is compared and used.
    bool vblLaLeu = false;
};

/// The deduction's table of the year `anul` (its figures of January) from the company's table of
/// the law's figures. Throws the server's error when the company has no such table.
TabelDeducere tabelDeducere(const Company &company, int anul);

/// The personal deduction of a month at the main job, as the server's `zv_deducere` computes it:
/// `venitBrut` is the month's gross income (salary plus the meal tickets where taxable),
/// `dependenti` the supported persons, `baza` the basic amount (`parametri.deducerepersonala`).
/// The basic amount plus the table's amount for the dependants (at most 4) is whole up to
/// `pragIntreg`, degressive to 0 at `pragZero` (over the gross rounded to the leu when the table
/// says so) and raised to a multiple of 10 lei, none from `pragZero`.
zv::rtl::Decimal deducerePersonala(const TabelDeducere &tabel, const zv::rtl::Decimal &venitBrut, int dependenti,
                                   const zv::rtl::Decimal &baza);

} // namespace zv::core
