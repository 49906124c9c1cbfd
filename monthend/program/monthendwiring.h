#pragma once

// The month opening's part of the running program: button 8 "Deschidere luna", after the
// automatic backup; then the section's pay rows and the main window's panels follow the month.

class Tdm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::monthend {

void registerMonthEnd(zv::core::ProgramParts &parts, Tdm &dm);

} // namespace zv::monthend
