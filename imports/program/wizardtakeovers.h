#pragma once

// What the import wizard's buttons run besides the takeovers of the older programs' folders: the
// takeovers of other sources, the scheme loaders and the checks, by the button's key.

#include <QChar>

#include <functional>
#include <map>

class QWidget;
class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::imports {

struct WizardDialogs;

/// A button's operation by its key; `wizard` owns the dialogs it shows.
using WizardActions = std::map<QChar, std::function<void(QWidget *wizard)>>;

/// What the operations need of the program (members added later take defaults).
struct WizardContext {
    Tdm &dm;
    Textra_dm &extra;
    zv::core::ProgramParts &parts;
    /// The file and month choices and the program's end; null: the program's own dialogs.
    const WizardDialogs *dialogs = nullptr;
};

/// The operations of the wizard's other buttons; a key without one is not built yet.
WizardActions wizardTakeovers(const WizardContext &context);

} // namespace zv::imports
