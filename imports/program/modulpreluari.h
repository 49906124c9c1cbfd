#pragma once

// The import wizard in the running program: its window, the takeovers of a Ledro or Ledrox
// folder ('1', '2') and of Ledro's archives ('F'), and the other keys' operations.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::imports {

class TfModulPreluari;

/// The dialogs of the takeovers, replaceable by a test.
struct DialoguriPreluare {
    /// A question with OK and Cancel under "ATENTIE!": true for OK.
    std::function<bool(const QString &question)> confirm;
    /// The source folder, starting in `start`; nothing on Cancel.
    std::function<std::optional<QString>(const QString &start)> chooseFolder;
    /// The last month of the archives (1 to 12); nothing on Cancel.
    std::function<std::optional<int>()> chooseMonth;
    std::function<void(const QString &)> message;
    /// Ends the program after a takeover (the application's normal quit).
    std::function<void()> quit;
};

/// The program's dialogs: message boxes, Qt's folder dialog, the shared number prompt in its
/// month mode, QCoreApplication::quit.
DialoguriPreluare dialoguriProgram(QWidget *owner);

class PreluariProgram {
public:
    PreluariProgram(Tdm &dm, Textra_dm &extra, zv::core::ProgramParts &parts);

    /// Makes the wizard under `owner` (once).
    TfModulPreluari *createWizard(QWidget *owner);
    TfModulPreluari *wizard() const { return m_wizard; }

    /// '1', '2' and 'F'.
    void preluareLedro();
    void preluareLedrox();
    void arhivaLedro();

    DialoguriPreluare dialogs;
    /// The installation's settings file (Configurari/CodPaginaDOS names the DOS code page).
    QString appIni;

private:
    template <typename Read> void takeover(const QString &question, Read read);

    Tdm &m_dm;
    Textra_dm &m_extra;
    zv::core::ProgramParts &m_parts;
    TfModulPreluari *m_wizard = nullptr;
};

} // namespace zv::imports
