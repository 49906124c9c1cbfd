#pragma once

// The shell and the program's data modules: one connection and one settings document for both,
// and the company opening substituting the three modules. The open company lives in the main
// data module, where the shell writes it and the forms read it.

#include "session.h"

class Tdm;
class Textra_dm;

namespace zv::layoutprint { class TdmFluturas; }

namespace zv::shell {

/// The payroll join of `dm.qSalarizare` for the opened period: the section's employees with their
/// pay rows of the month, by `ordine` when `sortareSelectie` is not 0, else by name.
QString salaryJoinText(const Period &period, int sortareSelectie);

/// The three modules in the order the company opening substitutes them: `dm` (the payroll join of
/// `qSalarizare` set and opened after it), `extra_dm`, `dmFluturas`.
QList<DataModule> programDataModules(Tdm &dm, Textra_dm &extra, zv::layoutprint::TdmFluturas &fluturas);

/// The start-up steps after company selection: the employees' order, the month's `tolvina` flag
/// in `tParametrii`, the sections by code for salary type 3, and the pay sheet's ordering.
void afterCompanySelection(Tdm &dm, Textra_dm &extra);

} // namespace zv::shell
