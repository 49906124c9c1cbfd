#include "importswiring.h"

#include "importsprogram.h"

#include <forms/tfmodule.h>
#include <payrollprogram.h>
#include <program/personnelprogram.h>
#include <program/programparts.h>

namespace zv::imports {

void registerImports(zv::personnel::ProgramParts &parts, ImportsProgram &imports, zv::personnel::PersonnelProgram &personnel,
                     zv::timesheet::TimesheetProgram &timesheet, zv::payroll::PayrollProgram &payroll)
{
    // Button 9, "Module": the modules menu, over the personnel, timesheet and payroll forms it
    // opens.
    parts.menus[8] = [&parts, &imports, &personnel, &timesheet, &payroll](QWidget *owner) -> QDialog * {
        parts.makeEmployeeForms(owner);
        payroll.createForms(owner, personnel, timesheet, [&parts] { parts.showEmployeeActions(); });
        return imports.createMenu(owner, parts, personnel);
    };
    parts.atEnd.push_back([] { fModule = nullptr; });
    // 'A' of the menu, "Import date": the outside dBase file's import.
    parts.windows[QStringLiteral("fPreluareDateExterne")] = [&imports](QWidget *owner) -> QWidget * {
        return imports.preluareDateExterne(owner);
    };
}

} // namespace zv::imports
