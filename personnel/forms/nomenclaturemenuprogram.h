#pragma once

#include "tfoperatiibancadate.h"

class Tdm;

namespace zv::personnel {

/// The nomenclature menu's services over the program's main data module and shared pickers
/// (`fSelSectie`, `fCereSectii`, `fCereSalariat`); the employee actions menu is left to the program.
NomenclatureMenuServices programNomenclatureMenuServices(Tdm &dm);

/// The nomenclature menu of the program: its section editor also serves the section picker;
/// without an employee record in `services`, "Salariati" opens one of its own (`TfPersonal`).
TfOperatiiBancaDate *createNomenclatureMenu(Tdm &dm, NomenclatureMenuServices services, QWidget *parent);

} // namespace zv::personnel
