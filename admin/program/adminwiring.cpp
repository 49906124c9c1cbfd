#include "adminwiring.h"

#include "adminprogram.h"

#include <tfoperatiispeciale.h>

#include <programparts.h>

#include <QDialog>
#include <QPointer>

namespace zv::admin {

void registerAdmin(zv::core::ProgramParts &parts, AdminProgram &admin)
{
    // Button 7, "Operatii speciale": the administration menu; after a restore the payroll join
    // and the main window's panels follow the restored month.
    parts.menus[6] = [&parts, &admin](QWidget *owner) -> QDialog * {
        AdminHooks hooks;
        hooks.employeeActions = [&parts] { parts.showEmployeeActions(); };
        hooks.salaryOrder = [&parts] {
            if (parts.salaryOrder)
                parts.salaryOrder();
        };
        hooks.companyRestored = [&parts](const RestoredCompany &) {
            if (parts.followMonth)
                parts.followMonth();
        };
        hooks.refreshPanels = [&parts] {
            if (parts.refreshPanels)
                parts.refreshPanels();
        };
        // the later subsystems' windows that the menu and its options open: "Tipuri note
        // contabile" (the budget's note types, made with the menu) and the options'
        // "Directoare Cumul" (the declarations' consolidation folders)
        if (auto *noteTypes = parts.form<QDialog>(QStringLiteral("fNotePravik"), owner))
            hooks.tipuriNote = [noteTypes = QPointer<QDialog>(noteTypes)] {
                if (noteTypes)
                    noteTypes->exec();
            };
        hooks.directoareCumul = [&parts, owner] {
            if (auto *folders = parts.form<QDialog>(QStringLiteral("fDirectoareCumul"), owner))
                folders->exec();
        };
        for (const auto &add : admin.addHooks)
            add(owner, hooks);
        admin.createForms(owner, std::move(hooks));
        return admin.menu();
    };
    parts.automaticBackup = [&admin] { admin.SalvareDate(true); };
    parts.defaultParameters = [&admin] { admin.parametriImpliciti(); };
    // The data-repair tool, which the import wizard opens.
    parts.windows[QStringLiteral("fIntegritate")] = [&admin](QWidget *owner) -> QWidget * { return admin.integritate(owner); };
}

} // namespace zv::admin
