#include "declarationswiring.h"

#include "declarationsprogram.h"

#include <adminprogram.h>
#include <tfoperatiispeciale.h>
#include <forms/tfdirectoarecumul.h>
#include <menu/tfraportari.h>
#include <program/programparts.h>

namespace zv::declarations {

void registerDeclarations(zv::personnel::ProgramParts &parts, DeclarationsProgram &declarations, zv::admin::AdminProgram &admin)
{
    const auto createForms = [&parts, &declarations](QWidget *owner) {
        declarations.createForms(owner, [&parts] { parts.showEmployeeActions(); });
    };
    parts.menus[3] = [createForms, &declarations](QWidget *owner) -> QDialog * {
        createForms(owner);
        return declarations.menu();
    };
    // The options' "Directoare Cumul": the declarations' consolidation folders.
    admin.addHooks.push_back([createForms, &declarations](QWidget *owner, zv::admin::AdminHooks &hooks) {
        hooks.directoareCumul = [createForms, &declarations, owner] {
            createForms(owner);
            if (QDialog *folders = declarations.directoareCumul())
                folders->exec();
        };
    });
}

} // namespace zv::declarations
