#pragma once

// The budget obligations' part of the running program: the pay entitlements' split over the
// accounting-note types, the attendance sheet's split over the cost centres and the note types
// of the administration menu.

class Tdm;

namespace zv::admin {
class AdminProgram;
}
namespace zv::personnel {
class PersonnelProgram;
struct ProgramParts;
}
namespace zv::timesheet {
class TimesheetProgram;
}

namespace zv::budget {

void registerBudget(zv::personnel::ProgramParts &parts, zv::personnel::PersonnelProgram &personnel,
                    zv::timesheet::TimesheetProgram &timesheet, zv::admin::AdminProgram &admin, Tdm &dm);

} // namespace zv::budget
