#pragma once

// The takeover of an earlier month kept in another schema of the same company: that schema's
// payroll results (its `calcul_stat`) carried into the pay rows of that month and into the
// sick-leave and holiday slots of the calculation bases.

#include <companyperiods.h>
#include <decimal.h>

#include <QString>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// The figures of one result row that the calculation base reads, as whole numbers.
struct EarlierMonthRow {
    qint64 orelucrate = 0, oreInvoire = 0;
    zv::rtl::Decimal orepezi;
    qint64 zile = 0; ///< zileco + zilecmu + zilecmbfunass + zilecmfambp + zilecmriscu + zlp + zile_crestere_copil
    qint64 zileCrestereCopil = 0;
    qint64 salbrut = 0;
};
struct EarlierMonthFigures {
    qint64 zile = 0;       ///< N: the days counted for the base
    qint64 crestere = 0;   ///< C: the child-care base
    qint64 brut = 0;       ///< G: the gross, capped by the daily ceiling
};
/// The figures with the working month's minimum wage `salminim` and working days `zile`
/// (not 0); none when the row's hours of a day are 0.
std::optional<EarlierMonthFigures> earlierMonthFigures(const EarlierMonthRow &row, const zv::rtl::Decimal &salminim,
                                                       int zilelucratoare);

/// Months from `luna`/`anul` back to `lunaSursa`/`anulSursa`, counted with their years.
int monthsBack(int luna, int anul, int lunaSursa, int anulSursa);

struct EarlierMonthOutcome {
    int rows = 0;      ///< result rows of the earlier month
    int payRows = 0;   ///< pay rows written (updated or added)
    int bases = 0;     ///< calculation bases written
    int skipped = 0;   ///< rows whose sick-leave base is left out because their hours of a day are 0
};

/// Carries the results of `source` (a schema of the same company at an earlier month) into the
/// company, in one transaction. Throws std::runtime_error with a Romanian message, before
/// writing anything, for a schema of another company or not a company schema, a working month
/// without working days and a value that is not a number.
EarlierMonthOutcome takeOverEarlierMonth(const zv::core::Company &company, const zv::core::CompanyPeriod &source);

} // namespace zv::imports
