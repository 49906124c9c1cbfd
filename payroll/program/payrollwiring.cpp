#include "payrollwiring.h"

#include "payrollprogram.h"

#include <programparts.h>
#include <tfavans.h>
#include <tflichidare.h>
#include <tfmoduldud13.h>

namespace zv::payroll {

void registerPayroll(zv::core::ProgramParts &parts, PayrollProgram &payroll)
{
    const auto createForms = [&parts, &payroll](QWidget *owner) {
        payroll.createForms(owner, parts, [&parts] { parts.showEmployeeActions(); });
    };
    parts.menus[0] = [createForms, &payroll](QWidget *owner) -> QDialog * {
        createForms(owner);
        return payroll.avans();
    };
    parts.menus[1] = [createForms, &payroll](QWidget *owner) -> QDialog * {
        createForms(owner);
        return payroll.lichidare();
    };
    // The payroll menu, made with its forms, for the modules menu; and the 13th-salary module
    // that the modules menu's '6' shows (none before the payroll forms are made).
    parts.windows[QStringLiteral("fLichidare")] = [createForms, &payroll](QWidget *owner) -> QWidget * {
        createForms(owner);
        return payroll.lichidare();
    };
    parts.windows[QStringLiteral("fModulDud13")] = [&payroll](QWidget *) -> QWidget * { return payroll.modulDud13(); };
}

} // namespace zv::payroll
