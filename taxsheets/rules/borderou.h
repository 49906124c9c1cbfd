#pragma once

// The borderou of the filed tax sheets: one line per employee who files a sheet, with the year's
// tax, and the count and tax of the sheets at the main job and outside it.

#include "salvarefise.h"

#include <decimal.h>

namespace zv::taxsheets {

struct RandBorderou {
    qint64 id = 0;
    /// `nume`, a blank, `prenume`.
    QString nume;
    bool arefunctiedebaza = false;
    QString cnp;
    /// The sum of the employee's tax over the pay rows of the year; empty without one.
    std::optional<zv::rtl::Decimal> impozit;
    /// A correction of the employee concerns the tax sheet.
    bool rectificativa = false;
};

struct Borderou {
    std::vector<RandBorderou> randuri;
    /// [1] at the main job, [2] outside it: sheets and tax, whole lei (a half to the even neighbour).
    qint64 nrAre = 0, nrAfara = 0, impozitAre = 0, impozitAfara = 0;
};

/// The borderou of the company's working year, lines in name order.
Borderou citesteBorderou(const zv::core::Company &company);

/// The employer's address on the borderou: county, a blank, locality, then each part that is not
/// empty with its prefix (" Str.", " nr.", " bl.", " sc.", " et.", " ap.", "  cod postal ", " tel.",
/// "  e-mail:").
QString adresaBorderou(const FirmaFisa &f);

} // namespace zv::taxsheets
