#pragma once

// The card payments' and meal tickets' part of the running program: their menus and dialogs,
// made at start-up and offered as "fCarduri" and "fTicheteEcran" to the modules menu of button 9.

namespace zv::core {
struct ProgramParts;
}

namespace zv::bank {

class BankProgram;

void registerBank(zv::core::ProgramParts &parts, BankProgram &bank);

} // namespace zv::bank
