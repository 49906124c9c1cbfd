#pragma once

// The timesheet's part of the running program: its windows made with the personnel file's
// (the actions menu opens the timesheet) and the base editors of the nomenclature menu.

namespace zv::personnel {
class PersonnelProgram;
struct ProgramParts;
}

namespace zv::timesheet {

class TimesheetProgram;

void registerTimesheet(zv::personnel::ProgramParts &parts, TimesheetProgram &timesheet,
                       zv::personnel::PersonnelProgram &personnel);

} // namespace zv::timesheet
