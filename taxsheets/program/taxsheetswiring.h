#pragma once

// The annual tax sheets' part of the running program: the declarations menu's button '6'.

namespace zv::core {
struct ProgramParts;
}

namespace zv::taxsheets {

class TaxSheetsProgram;

/// Wraps the declarations menu's factory (button 4, registered before): once the declarations'
/// forms exist, the tax sheets' window is made too and the menu's '6' opens it.
void registerTaxSheets(zv::core::ProgramParts &parts, TaxSheetsProgram &taxsheets);

} // namespace zv::taxsheets
