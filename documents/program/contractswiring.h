#pragma once

// The contracts, the convention sections, the staffing tables and the salary grid in the running
// program: the personnel menu's "Stat functii", the nomenclature menu's "Grila salarizare", the
// employee record's grid picker, and the windows the modules menu opens by name.

class Tdm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::documents {

/// Fills `parts.windows` with "fdda", "fSectiiConventii", "fGrila" and "fTrepteIerarhice" (each
/// made once, under the owner of its first call) and wires the personnel and nomenclature menus.
void registerContracts(zv::core::ProgramParts &parts, Tdm &dm);

} // namespace zv::documents
