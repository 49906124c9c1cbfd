#pragma once

// The declarations' part of the running program: button 4 "Raportari", the declarations menu,
// and the consolidation folders that the administration's options open.

namespace zv::admin {
class AdminProgram;
}
namespace zv::personnel {
struct ProgramParts;
}

namespace zv::declarations {

class DeclarationsProgram;

void registerDeclarations(zv::personnel::ProgramParts &parts, DeclarationsProgram &declarations, zv::admin::AdminProgram &admin);

} // namespace zv::declarations
