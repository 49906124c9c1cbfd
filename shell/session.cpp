/*
 * Sets up a session over a main data module, either its own in a temporary folder or one handed
 * in, and works out file paths from its folders. `dm` and `db` are references into that module, so
 * rights and connection are shared with it, not copied.
 */
#include "session.h"

#include <QDir>
#include <QTemporaryDir>

#ifndef ZOVIRAV_VERSION_MAJOR
#define ZOVIRAV_VERSION_MAJOR 0
#define ZOVIRAV_VERSION_MINOR 0
#endif

namespace zv::shell {

Rights rightsOf(const Tdm &dm)
{
    // The values fill `Rights` by position and must follow its field order.
    return {dm.drepturiActive, dm.dreptAdministrare, dm.dreptSalarizare, dm.dreptPersonal, dm.dreptGuest};
}

void setRights(Tdm &dm, const Rights &rights)
{
    dm.drepturiActive = rights.active;
    dm.dreptAdministrare = rights.administrare;
    dm.dreptSalarizare = rights.salarizare;
    dm.dreptPersonal = rights.personal;
    dm.dreptGuest = rights.guest;
}

namespace {

std::unique_ptr<Tdm> moduleIn(const QTemporaryDir &folder)
{
    return std::make_unique<Tdm>(folder.path());
}

} // namespace

// Members are built in declaration order: folder, module, then the references. Destruction runs
// backwards, so the module goes before its folder.
Session::Session()
    : m_ownFolder(std::make_unique<QTemporaryDir>()), m_ownModule(moduleIn(*m_ownFolder)), dm(*m_ownModule),
      db(dm.db)
{
}

Session::Session(Tdm &mainModule) : dm(mainModule), db(mainModule.db) {}

Session::~Session() = default;

ProgramVersion buildVersion()
{
    return {ZOVIRAV_VERSION_MAJOR, ZOVIRAV_VERSION_MINOR, true};
}

QString Session::appIniPath() const
{
    return QDir(settingsFolder.isEmpty() ? programFolder : settingsFolder).filePath(QStringLiteral("app.ini"));
}

QString Session::updateXmlPath() const
{
    return QDir(programFolder).filePath(QStringLiteral("update.xml"));
}

QString monthName(int luna)
{
    static const char *const names[] = {"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                                        "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    // 1 gives Ianuarie; 0 or 13 gives an empty string.
    return luna >= 1 && luna <= 12 ? QString::fromLatin1(names[luna - 1]) : QString();
}

} // namespace zv::shell
