#pragma once

// The automatic fills of an employee's calculation bases from his stored pay rows of the months
// before the company's month and those months' parameters.

#include "bazacalcul.h"

#include <company.h>

class Tdm;

namespace zv::timesheet {

/// The employee's pay row of month `luna`/`anul`, as the fills read it; nullopt when none.
std::optional<PayRowOfMonth> payRowOfMonth(const zv::core::Company &company, qlonglong idpers, int luna, int anul);
/// The month's parameters (0 working days and minimum wage when the month has no row).
MonthParameters monthParameters(const zv::core::Company &company, int luna, int anul);

/// "Preluare automata din lunile anterioare" of the sick-leave base: `current` with the months
/// before the company's month filled (fillSickLeaveSlots) from the employee's pay rows.
SickLeaveSlots fillSickLeaveBase(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &current);
/// The same for the three holiday-pay slots.
HolidaySlots fillHolidayBase(const zv::core::Company &company, qlonglong idpers, const HolidaySlots &current);

namespace rules {

/// The calculation bases of the sick-leave averages (`tBazaCm`), opened when closed.
void deschideBazeCm(Tdm &dm);

} // namespace rules

} // namespace zv::timesheet
