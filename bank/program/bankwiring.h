#pragma once

// The card payments' and meal tickets' part of the running program: their menus and dialogs,
// made at start-up. No menu opens them yet (the modules menu of button 9 is not built):
// ArataCarduri() and ArataTichete() show them.

namespace zv::personnel {
struct ProgramParts;
}

namespace zv::bank {

class BankProgram;

void registerBank(zv::personnel::ProgramParts &parts, BankProgram &bank);

} // namespace zv::bank
