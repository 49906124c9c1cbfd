#include "taxsheetswiring.h"

#include "taxsheetsprogram.h"

#include <menu/tfraportari.h>
#include <program/declarationsprogram.h>
#include <program/programparts.h>

#include <QDialog>

namespace zv::taxsheets {

void registerTaxSheets(zv::personnel::ProgramParts &parts, zv::declarations::DeclarationsProgram &declarations,
                       TaxSheetsProgram &taxsheets)
{
    auto declarationsMenu = parts.menus[3];
    parts.menus[3] = [declarationsMenu, &declarations, &taxsheets](QWidget *owner) -> QDialog * {
        QDialog *menu = declarationsMenu ? declarationsMenu(owner) : nullptr;
        taxsheets.createForms(owner);
        if (zv::declarations::TfRaportari *raportari = declarations.menu())
            raportari->open[5] = [&taxsheets] {
                if (QDialog *form = taxsheets.fiseFiscale())
                    form->exec();
            };
        return menu;
    };
}

} // namespace zv::taxsheets
