#pragma once

// The day totals of an attendance sheet row: the breakdown of a worked day into kinds of hours
// and the row's totals by day code, as plain functions over plain values.

#include <QString>

#include <array>
#include <optional>

namespace zv::timesheet {

/// One day of a person's breakdown (a row of `justificari`).
struct DayBreakdown {
    int lucr = 0;    ///< hours within the norm
    int suplim1 = 0; ///< first overtime band
    int suplim2 = 0; ///< second overtime band
    int noapte = 0;  ///< night hours
    int stp = 0;     ///< production stoppage
    int nem = 0;     ///< unpaid leave of absence
    int ivr = 0;     ///< paid leave of absence

    /// The hours the day's quantity stands for: `lucr` + `suplim1` + `suplim2` + `noapte` + `stp`.
    int worked() const { return lucr + suplim1 + suplim2 + noapte + stp; }
    bool operator==(const DayBreakdown &) const = default;
};

/// The breakdown of a day coded "LUC" with quantity `hours` for a person of `hoursPerDay`:
/// none stored gives `lucr` = `hours`; a stored one whose worked hours equal `hours` is kept
/// (nullopt); otherwise the norm hours and the first overtime band are split anew from `hours`,
/// `suplim2`, `noapte` and `stp` cleared, `nem` and `ivr` kept.
std::optional<DayBreakdown> breakdownOfWorkedDay(const std::optional<DayBreakdown> &stored, int hours, int hoursPerDay);

/// The day codes and quantities of a row, days 1 to 31 at indexes 0 to 30.
struct AttendanceDays {
    std::array<QString, 31> codes;
    std::array<int, 31> hours{};
};

/// The values of the row that the totals read as they are.
struct AttendanceRowValues {
    int suplim1 = 0;
    int oresd = 0;
    int noapte = 0;
    int invoireNeretribuita = 0;
    int invoireRetribuita = 0;
    int orenemotivate = 0;
    int stopproductie = 0;
    int suplim2 = 0;
};

/// The totals written into the row.
struct AttendanceTotals {
    int orenel = 0;
    int co = 0;
    int st = 0;
    int cc = 0;
    int bo = 0;
    int lehuzie = 0;
    int cfs = 0;
    int totalNelucrate = 0;
    int totalLucrateNorma = 0;
    int totalLucrate = 0;
    bool operator==(const AttendanceTotals &) const = default;
};

/// The row's totals: each day's quantity counts in the total of its code ("LUC", "CO", "ST",
/// "BO", "LEH" and "MT", "CC", "CFS", "NL"; other codes in none). `total_lucrate_norma` is the
/// hours of the "LUC" days, or, while the per-day breakdown is edited (`editingByDay`), the sum
/// of the breakdown's `lucr` (`breakdownLucr`).
AttendanceTotals attendanceTotals(const AttendanceDays &days, const AttendanceRowValues &row, int breakdownLucr,
                                  bool editingByDay);

/// The grid column of the attendance window, counted with the row indicator as 0: the day of a
/// quantity column (odd, 3 to 63) or of a code column (even, 4 to 64), else 0.
int dayOfQuantityColumn(int column);
int dayOfCodeColumn(int column);

} // namespace zv::timesheet
