#pragma once

// The personnel file's part of the running program: its windows made first among the employee
// forms, the menus of buttons 3 "Personal" and 5 "Operatii banca date" and the employee actions
// menu of F11.

class Tdm;

namespace zv::core {
struct ProgramParts;
}
namespace zv::personnel {

class PersonnelProgram;

void registerPersonnel(zv::core::ProgramParts &parts, PersonnelProgram &personnel, Tdm &dm);

}
