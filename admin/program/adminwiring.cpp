#include "adminwiring.h"

#include "adminprogram.h"

#include <tfoperatiispeciale.h>

#include <program/programparts.h>

namespace zv::admin {

void registerAdmin(zv::personnel::ProgramParts &parts, AdminProgram &admin)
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
