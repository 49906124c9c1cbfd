#pragma once

// The daily average of sick leave as the server computes it (calcul_mediecocm) over an
// employee's stored base, or over other slots in its place without the stored row ever changing.

#include "bazacalcul.h"

#include <company.h>

#include <functional>
#include <optional>

namespace zv::timesheet {

/// One row of calcul_mediecocm: the average (lei a day), the base total and its days.
struct DailyAverage {
    Decimal mediecm;
    Decimal bazacm;
    Decimal zilecm;
};

/// The employee's stored sick-leave slots; nullopt when he has no base row.
std::optional<SickLeaveSlots> readSickLeaveSlots(const zv::core::Company &company, qlonglong idpers);

/// The server's average for the employee in the company's month over his stored base.
DailyAverage dailyAverage(const zv::core::Company &company, qlonglong idpers);

/// Runs `body` while this connection sees `slots` in place of the employee's stored slots: they
/// are written in a transaction (a savepoint inside one) that is rolled back when `body` ends,
/// however it ends, so that no other session ever sees them and the stored row never changes.
/// Read inside `body` what is computed from them.
void withSickLeaveSlots(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &kept,
                        const std::function<void()> &body);

/// The server's average over `slots` in place of the stored ones (withSickLeaveSlots).
DailyAverage dailyAverageOver(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &kept);

} // namespace zv::timesheet
