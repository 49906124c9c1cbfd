/*
 * Replaces one menu factory with a wrapper that also creates the tax-sheet window and connects it
 * to a menu button.
 */
#include "taxsheetswiring.h"

#include "taxsheetsprogram.h"

#include <menu/tfraportari.h>
#include <programparts.h>

#include <QDialog>

namespace zv::taxsheets {

void registerTaxSheets(zv::core::ProgramParts &parts, TaxSheetsProgram &taxsheets)
{
    // The earlier factory is copied before its slot is overwritten; looked up later, the wrapper
    // would find and call itself.
    auto declarationsMenu = parts.menus[3];
    parts.menus[3] = [declarationsMenu, &taxsheets](QWidget *owner) -> QDialog * {
        QDialog *menu = declarationsMenu ? declarationsMenu(owner) : nullptr;
        taxsheets.createForms(owner);
        if (auto *raportari = qobject_cast<zv::declarations::TfRaportari *>(menu))
            raportari->open[5] = [&taxsheets] {
                if (QDialog *form = taxsheets.fiseFiscale())
                    form->exec();
            };
        return menu;
    };
}

} // namespace zv::taxsheets
