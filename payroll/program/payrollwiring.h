#pragma once

// The payroll runs' part of the running program: button 1 "Avans", the advances menu, and
// button 2 "Lichidare", the payroll menu (F11 there: the employee actions menu), over the
// personnel and timesheet windows of the registry; the menus and the 13th-salary module offered
// to the modules menu.

namespace zv::core {
struct ProgramParts;
}

namespace zv::payroll {

class PayrollProgram;

void registerPayroll(zv::core::ProgramParts &parts, PayrollProgram &payroll);

} // namespace zv::payroll
