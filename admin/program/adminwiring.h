#pragma once

// The administration's part of the running program: the menu of button 7 "Operatii speciale"
// with the hooks it needs from the shell and from the later subsystems, and the automatic backup
// that the month opening takes first.

namespace zv::core {
struct ProgramParts;
}

namespace zv::admin {

class AdminProgram;

void registerAdmin(zv::core::ProgramParts &parts, AdminProgram &admin);

} // namespace zv::admin
