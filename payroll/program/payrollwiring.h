#pragma once

// The payroll runs' part of the running program: button 1 "Avans", the advances menu, and
// button 2 "Lichidare", the payroll menu (F11 there: the employee actions menu).

namespace zv::personnel {
class PersonnelProgram;
struct ProgramParts;
}
namespace zv::timesheet {
class TimesheetProgram;
}

namespace zv::payroll {

class PayrollProgram;

void registerPayroll(zv::personnel::ProgramParts &parts, PayrollProgram &payroll, zv::personnel::PersonnelProgram &personnel,
                     zv::timesheet::TimesheetProgram &timesheet);

} // namespace zv::payroll
