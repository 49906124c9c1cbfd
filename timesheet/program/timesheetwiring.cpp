#include "timesheetwiring.h"

#include "timesheetprogram.h"

#include <programparts.h>

#include <tfbaze.h>
#include <tfmeniuprezenta.h>
#include <tfpontajsalarizare.h>
#include <forms/tfoperatiibancadate.h>

namespace zv::timesheet {

void registerTimesheet(zv::core::ProgramParts &parts, TimesheetProgram &timesheet)
{
    parts.employeeForms.push_back([&timesheet, &parts](QWidget *owner) { timesheet.createForms(owner, parts); });
    // The windows the later subsystems open or wire into, each made with the timesheet's.
    const auto offer = [&parts, &timesheet](const char *name, auto form) {
        parts.windows[QString::fromLatin1(name)] = [&parts, &timesheet, form](QWidget *owner) -> QWidget * {
            timesheet.createForms(owner, parts);
            return (timesheet.*form)();
        };
    };
    offer("fPontajSalarizare", &TimesheetProgram::pontaj);
    offer("fMeniuPrezenta", &TimesheetProgram::meniuPrezenta);
    parts.operatiiAcord = [&timesheet](qlonglong section) { timesheet.operatiiAcord(section); };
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
