#include "importswiring.h"

#include "importsprogram.h"
#include "modulpreluari.h"

#include <forms/tfmodule.h>
#include <forms/tfmodulpreluari.h>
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
    // '5' of the menu: the import wizard
    parts.windows[QStringLiteral("fModulPreluari")] = [&parts, &imports](QWidget *owner) -> QWidget * {
        return imports.preluari(parts).createWizard(owner);
    };
    // 'A' of the menu, "Import date": the outside dBase file's import.
    parts.windows[QStringLiteral("fPreluareDateExterne")] = [&imports](QWidget *owner) -> QWidget * {
        return imports.preluareDateExterne(owner);
    };
}

} // namespace zv::imports
