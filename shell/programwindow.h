#pragma once

// The program put together: the subsystems' parts in the running program, registered in the
// order of the folders, and the main window built from them as `zovirav` shows it. The program's
// entry and the tests build it the same way.

#include "mainwindow.h"

#include <memory>

class Tdm;
class Textra_dm;

namespace zv::layoutprint { class TdmFluturas; }
namespace zv::core { struct ProgramParts; }

namespace zv::shell {

class ProgramWindow {
public:
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow &) = delete;
    ProgramWindow &operator=(const ProgramWindow &) = delete;

    /// The main window, with every menu factory, the start-up forms and the hooks set; its
    /// start-up runs on its first showing.
    TfMain &window() { return *m_window; }
    /// What the subsystems registered.
    const zv::core::ProgramParts &parts() const;

private:
    friend std::unique_ptr<ProgramWindow> buildMainWindow(Session &, Tdm &, Textra_dm &, zv::layoutprint::TdmFluturas &);
    ProgramWindow();
    struct Programs;
    std::unique_ptr<zv::core::ProgramParts> m_parts;
    std::unique_ptr<Programs> m_programs;
    std::unique_ptr<TfMain> m_window;
};

/// Ends the program to start it again: marks the session and leaves every event loop; the program's
/// entry starts the new instance after the data modules have written the settings.
void requestRestart(Session &session);

/// The subsystems' programs over the three data modules (the personnel file's and the
/// timesheet's dataset events attached at once) and the main window built from what they
/// register. The modules and the session outlive the result.
std::unique_ptr<ProgramWindow> buildMainWindow(Session &session, Tdm &dm, Textra_dm &extra,
                                               zv::layoutprint::TdmFluturas &payslips);

} // namespace zv::shell
