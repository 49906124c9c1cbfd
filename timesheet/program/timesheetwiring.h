#pragma once

// The timesheet's part of the running program: its windows made with the personnel file's
// (the actions menu opens the timesheet), offered to the later parts, and the base editors of
// the nomenclature menu.

namespace zv::core {
struct ProgramParts;
}

namespace zv::timesheet {

class TimesheetProgram;

void registerTimesheet(zv::core::ProgramParts &parts, TimesheetProgram &timesheet);

} // namespace zv::timesheet
