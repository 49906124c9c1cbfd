#pragma once

// The choices the import wizard's operations ask of the user besides their questions (which go
// through the message boxes), and the end of the program after a takeover: hooks that a test
// replaces.

#include <companyperiods.h>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zv::imports {

struct WizardDialogs {
    /// A file to read, from a dialog under `owner` titled `title` with `filter`; none on Cancel.
    std::function<std::optional<QString>(QWidget *owner, const QString &title, const QString &filter)> openFile;
    /// One of the company's earlier months; none on Cancel or an empty list.
    std::function<std::optional<zv::core::CompanyPeriod>(QWidget *owner, const std::vector<zv::core::CompanyPeriod> &)> earlierMonth;
    /// After "Aplicatia trebuie repornita.": ends the program.
    std::function<void()> endProgram;
};

/// The program's own: Qt's file dialog opening in the user's home folder, the earlier-month
/// picker, and the end of the event loop.
const WizardDialogs &programWizardDialogs();

} // namespace zv::imports
