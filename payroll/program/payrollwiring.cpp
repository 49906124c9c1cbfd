#include "payrollwiring.h"

#include "payrollprogram.h"

#include <program/programparts.h>
#include <tfavans.h>
#include <tflichidare.h>

namespace zv::payroll {

void registerPayroll(zv::personnel::ProgramParts &parts, PayrollProgram &payroll, zv::personnel::PersonnelProgram &personnel,
                     zv::timesheet::TimesheetProgram &timesheet)
{
    const auto createForms = [&parts, &payroll, &personnel, &timesheet](QWidget *owner) {
        payroll.createForms(owner, personnel, timesheet, [&parts] { parts.showEmployeeActions(); });
    };
    parts.menus[0] = [createForms, &payroll](QWidget *owner) -> QDialog * {
        createForms(owner);
        return payroll.avans();
    };
    parts.menus[1] = [createForms, &payroll](QWidget *owner) -> QDialog * {
        createForms(owner);
        return payroll.lichidare();
    };
}

} // namespace zv::payroll
