#pragma once

// The payroll sheets' part of the running program: the printed attendance sheet of the
// attendance menu, the income card of the personnel menu's "Fisa personal" and the lists menu of
// the main window's button 6.

class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::reports {

void registerReports(zv::core::ProgramParts &parts, Tdm &dm, Textra_dm &extra);

} // namespace zv::reports
