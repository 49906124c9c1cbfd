#include "importswiring.h"

#include "importsprogram.h"
#include "modulpreluari.h"

#include <forms/tfmodule.h>
#include <forms/tfmodulpreluari.h>
#include <programparts.h>

namespace zv::imports {

void registerImports(zv::core::ProgramParts &parts, ImportsProgram &imports)
{
    // Button 9, "Module": the modules menu, over the personnel, timesheet and payroll forms it
    // opens.
    parts.menus[8] = [&parts, &imports](QWidget *owner) -> QDialog * {
        parts.makeEmployeeForms(owner);
        parts.window(QStringLiteral("fLichidare"), owner);  // the payroll forms
        return imports.createMenu(owner, parts);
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
