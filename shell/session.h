#pragma once

// What the shell knows of the running session: settings, the one connection, the user's rights,
// the opened company and its period, the versions and the record of the datasets' design texts.

#include "settingsdocument.h"
#include "substitution.h"

#include <pgconnection.h>

#include <QString>

namespace zv::shell {

/// The user's four rights; `active` once the login dialog has been accepted.
struct Rights {
    bool active = false;
    bool administrare = false;
    bool salarizare = false;
    bool personal = false;
    bool guest = false;
};

/// One row of public.scheme_zovirav, as the company list shows it.
struct CompanyRow {
    qint64 id = 0;
    QString nume;
    QString numefirma;
    QString cui;
    int luna = 1;
    int anul = 2009;
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    QString versiuneText;
};

/// The program's own version: the build's version numbers.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    bool known = true;
};

ProgramVersion buildVersion();

struct Session {
    /// A session with a connection of its own (tests, tools).
    Session() : db(m_ownConnection) {}
    /// A session on the program's one connection, the main data module's.
    explicit Session(zv::db::PgConnection &shared) : db(shared) {}
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

private:
    zv::db::PgConnection m_ownConnection;

public:
    SettingsDocument settings;
    zv::db::PgConnection &db;
    Rights rights;
    /// The running program's version (the build's; tests set another).
    ProgramVersion program = buildVersion();
    /// Folder of app.ini, update.xml, Teme/ (the program's own folder).
    QString programFolder;

    // The opened company and its period.
    CompanyRow company;
    bool companyOpen = false;
    int anul = 2009;
    int luna = 1;
    QString schema;   ///< schema name followed by a dot
    QString idFirma;
    int zileFebruarie = 28;
    bool tolvina = false, gablen = false, vistrel = false;
    /// The month's theme picture, when the theme is on and the picture exists.
    QString caleFundal;
    bool strech = false;

    // Versions: of the company's data during an upgrade, of the program afterwards.
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    QString versiuneText;
    bool actualizareObligatorie = false;

    /// The datasets of the data modules that the company opening points at the company.
    SubstitutionRecord substitution;

    QString appIniPath() const;
    QString updateXmlPath() const;
    Period period() const { return {schema, anul, luna}; }
};

/// The twelve month names, January first.
QString monthName(int luna);

} // namespace zv::shell
