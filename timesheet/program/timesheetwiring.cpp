#include "timesheetwiring.h"

#include "timesheetprogram.h"

#include <program/personnelprogram.h>
#include <program/programparts.h>

#include <tfbaze.h>
#include <forms/tfoperatiibancadate.h>

namespace zv::timesheet {

void registerTimesheet(zv::personnel::ProgramParts &parts, TimesheetProgram &timesheet,
                       zv::personnel::PersonnelProgram &personnel)
{
    parts.employeeForms.push_back([&timesheet, &personnel](QWidget *owner) { timesheet.createForms(owner, personnel); });
    // "Baza concedii medicale" and "Baza concedii odihna" of the nomenclature menu: the base
    // editors over the section's employees.
    parts.menus[4] = [made = parts.menus[4], &timesheet](QWidget *parent) -> QDialog * {
        QDialog *dialog = made ? made(parent) : nullptr;
        if (auto *menu = qobject_cast<zv::personnel::TfOperatiiBancaDate *>(dialog)) {
            menu->forms[zv::personnel::MenuTarget::SickLeaveBase] = timesheet.bazaCm();
            menu->forms[zv::personnel::MenuTarget::AnnualLeaveBase] = timesheet.bazaCo();
        }
        return dialog;
    };
}

} // namespace zv::timesheet
