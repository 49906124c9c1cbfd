#pragma once

// What the shell keeps of its own: the settings document, the program's folder and version, the
// versions an upgrade reaches and the update flag. The connection, the open company, its period,
// the user's rights and the record of the datasets' design texts are the main data module's.

#include "settingsdocument.h"

#include <company.h>
#include <substitution.h>
#include <udm.h>

#include <pgconnection.h>

#include <QString>

#include <memory>

class QTemporaryDir;

namespace zv::shell {

using zv::core::CompanyRow;
using zv::core::DataModule;
using zv::core::Period;
using zv::core::SubstitutionError;

/// The user's four rights as the server gives them; `active` once the login dialog has been
/// accepted. Kept in the main data module (`drepturiActive`, `dreptAdministrare`, ...).
struct Rights {
    bool active = false;
    bool administrare = false;
    bool salarizare = false;
    bool personal = false;
    bool guest = false;
};

/// The rights kept in `dm`.
Rights rightsOf(const Tdm &dm);
void setRights(Tdm &dm, const Rights &rights);

/// The program's own version: the build's version numbers.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    bool known = true;
};

ProgramVersion buildVersion();

struct Session {
    /// A session with a main data module of its own, over an empty folder of its own (tests,
    /// tools).
    Session();
    /// A session of the program: its main data module, whose connection it uses.
    explicit Session(Tdm &mainModule);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    std::unique_ptr<Tdm> m_ownModule;

public:
    /// The main data module: the open company, its period and rights, the substitution record.
    Tdm &dm;
    zv::db::PgConnection &db;
    SettingsDocument settings;
    /// The running program's version (the build's; tests set another).
    ProgramVersion program = buildVersion();
    /// Folder of update.xml, Teme/ (the program's read-only defaults), and of app.ini unless
    /// `settingsFolder` is set.
    QString programFolder;
    /// Folder of the user's app.ini (the program sets it; empty: `programFolder`).
    QString settingsFolder;

    /// A new working month was saved: the program ends and its entry starts it again once the
    /// settings are written (`requestRestart`).
    bool restartRequested = false;

    // Versions: of the company's data during an upgrade, of the program afterwards.
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    QString versiuneText;
    bool actualizareObligatorie = false;

    QString appIniPath() const;
    QString updateXmlPath() const;
};

/// The twelve month names, January first.
QString monthName(int luna);

} // namespace zv::shell
