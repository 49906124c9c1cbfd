#pragma once

// The single declaration's part of the running program: its window and error list, made at
// start-up (ArataDeclaratiaUnica and the declarations menu open them).

class Tdm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::d112 {

void registerD112(zv::core::ProgramParts &parts, Tdm &dm);

} // namespace zv::d112
