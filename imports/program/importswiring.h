#pragma once

// The modules menu's part of the program: the main window's button 9 ("Module").

class Tdm;

namespace zv::personnel {
class PersonnelProgram;
struct ProgramParts;
}
namespace zv::timesheet {
class TimesheetProgram;
}
namespace zv::payroll {
class PayrollProgram;
}

namespace zv::imports {

class ImportsProgram;

void registerImports(zv::personnel::ProgramParts &parts, ImportsProgram &imports, zv::personnel::PersonnelProgram &personnel,
                     zv::timesheet::TimesheetProgram &timesheet, zv::payroll::PayrollProgram &payroll);

} // namespace zv::imports
