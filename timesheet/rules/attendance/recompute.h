#pragma once

// What follows the save of an attendance sheet row: the changed day's breakdown brought in line
// with the grid, then the row's totals, in one transaction.

#include "daytotals.h"

#include <company.h>

#include <dataset.h>

namespace zv::timesheet {

/// The state of the attendance window that the recomputation depends on.
struct AttendanceWindowState {
    bool active = false;        ///< the attendance window is the active window
    bool recomputeTotals = false; ///< its check box "recalculeaza totaluri"
    bool editingByDay = false;  ///< the per-day breakdown editor is open (`editarePeZile`)
    int column = 0;             ///< the grid's current column, the row indicator being 0
};

/// What a run did.
struct AttendanceRecomputed {
    bool ran = false;
    /// A stored breakdown was changed to match the day's hours ("S-a modificat automat
    /// defalcarea pe zi!").
    bool breakdownChanged = false;
};

/// The recomputation after a post of `prezenta` (the current row of `sheet`), writing the
/// breakdown through `breakdown` (a dataset over `justificari`, opened here when closed). It
/// runs only while `recalculeaza` is set (bulk writes clear it) and the window allows it; it
/// clears the flag while its own posts run and sets it back on every path. The breakdown and the
/// totals are written in one transaction: when it fails, neither is stored, the row's pending
/// totals are dropped, `breakdown` is read again and the error goes on to the caller.
class AttendanceRecompute {
public:
    bool recalculeaza = true;

    AttendanceRecomputed afterPost(const zv::core::Company &company, zv::data::DataSet &sheet,
                                   zv::data::DataSet &breakdown, const AttendanceWindowState &window);
};

/// The sums of a person's breakdown in a month.
DayBreakdown breakdownSums(const zv::core::Company &company, qlonglong idpers, int luna, int anul);

} // namespace zv::timesheet
