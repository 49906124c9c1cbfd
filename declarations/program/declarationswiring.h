#pragma once

// The declarations' part of the running program: button 4 "Raportari", the declarations menu,
// and the consolidation folders that the administration's options open.

namespace zv::core {
struct ProgramParts;
}

namespace zv::declarations {

class DeclarationsProgram;

void registerDeclarations(zv::core::ProgramParts &parts, DeclarationsProgram &declarations);

} // namespace zv::declarations
