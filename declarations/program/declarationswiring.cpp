/*
 * Registers lazy openers for the menu and the folders window, where each one creates the forms on
 * demand and then returns its window.
 */
#include "declarationswiring.h"

#include "declarationsprogram.h"

#include <forms/tfdirectoarecumul.h>
#include <menu/tfraportari.h>
#include <programparts.h>

namespace zv::declarations {

void registerDeclarations(zv::core::ProgramParts &parts, DeclarationsProgram &declarations)
{
    // Either opener may run first, because createForms returns at once when the menu exists. Both
    // references are kept in the lambdas and must outlive them.
    const auto createForms = [&parts, &declarations](QWidget *owner) {
        declarations.createForms(owner, [&parts] { parts.showEmployeeActions(); });
    };
    parts.menus[3] = [createForms, &declarations](QWidget *owner) -> QDialog * {
        createForms(owner);
        return declarations.menu();
    };
    // The options' "Directoare Cumul": the declarations' consolidation folders.
    parts.windows[QStringLiteral("fDirectoareCumul")] = [createForms, &declarations](QWidget *owner) -> QWidget * {
        createForms(owner);
        return declarations.directoareCumul();
    };
}

} // namespace zv::declarations
