#pragma once

// What the labour-inspectorate declaration reads of the open company: the commission rate, the
// employees and wage fund of the month's pay sheet, the employer and the authorised person.

#include "decitm.h"

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::declarations {

struct ItmImplicite {
    /// `procentcomisionitm` of the month's parameters; 0.75 without a row for the month.
    zv::rtl::Decimal procent;
    /// The pay rows and the sum of their gross pay, sick-leave, profit-share and other amounts
    /// (each read as a whole number, a half to the even neighbour) over the sections of type 1.
    std::int64_t nrsalariati = 0;
    std::int64_t fondlunsal = 0;
    /// The commission on that fund at that rate.
    std::int64_t comision = 0;
};

/// `procentcomisionitm` of the company's month; 0.75 when the month has no parameters.
zv::rtl::Decimal procentItm(const zv::core::Company &company);

/// The form's starting values for the company's month; `ordonare` is the lists' ordering option.
ItmImplicite valoriImpliciteItm(const zv::core::Company &company, int ordonare);

/// The employer from the list of companies (the row of the company's schema) with its county's
/// code (first two characters of `judete.cod` of the county named alike, letter case ignored;
/// empty when there is none). Throws std::runtime_error when the company is not in the list.
ItmFirma firmaItm(const zv::core::Company &company);

/// The signatory of the fund declarations (surname, first name, function), when there is one.
struct ReprezentantItm {
    QString nume, prenume, functia;
};
std::optional<ReprezentantItm> reprezentantItm(const zv::core::Company &company);

} // namespace zv::declarations
