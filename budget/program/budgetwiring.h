#pragma once

// The budget obligations' part of the running program: the pay entitlements' split over the
// accounting-note types, the attendance sheet's split over the cost centres and the note types
// of the administration menu.

class Tdm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::budget {

void registerBudget(zv::core::ProgramParts &parts, Tdm &dm);

} // namespace zv::budget
