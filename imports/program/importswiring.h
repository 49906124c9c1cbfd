#pragma once

// The modules menu's part of the program: the main window's button 9 ("Module").

class Tdm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::imports {

class ImportsProgram;

void registerImports(zv::core::ProgramParts &parts, ImportsProgram &imports);

} // namespace zv::imports
