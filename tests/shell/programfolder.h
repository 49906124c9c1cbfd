#pragma once

// The program's modules as `zovirav` puts them together, in a folder of their own holding the
// installation's files, with the session pointed at the test server and logged in by its
// administrator.

#include "startupscript.h"

#include <session.h>
#include <testdatabase.h>

#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <memory>

namespace zv::shell::test {

/// Copies the installation's update list and settings file into `folder`, the settings file
/// writable by its owner.
inline void installProgramFiles(const QDir &folder, const QString &updateXml, const QString &settingsXml)
{
    QFile::copy(updateXml, folder.filePath(QStringLiteral("update.xml")));
    QFile::copy(settingsXml, folder.filePath(QStringLiteral("zovirav.xml")));
    QFile::setPermissions(folder.filePath(QStringLiteral("zovirav.xml")), QFile::ReadOwner | QFile::WriteOwner);
}

/// A database suite that puts the program's modules together.
class ProgramModulesTest : public zv::test::DbTest {
protected:
    /// Makes the modules over `folder`; `asGlobals` also sets `dm` and `extra_dm` as the program
    /// does. `login` enters once as the test server's administrator.
    void makeModules(const QString &folder, ScriptedLogin &login, bool asGlobals)
    {
        mainModule = std::make_unique<Tdm>(folder);
        extraModule = std::make_unique<Textra_dm>(*mainModule);
        if (asGlobals) {
            dm = mainModule.get();
            extra_dm = extraModule.get();
        }
        payslips = std::make_unique<zv::layoutprint::TdmFluturas>(&mainModule->db);
        session = std::make_unique<Session>(*mainModule);
        session->programFolder = folder;
        session->settings.share(mainModule->xmlSetari, mainModule->settingsPath());
        const auto admin = database().settings();
        session->settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
        session->settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
        session->settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
        login.user = admin.user;
        login.password = admin.password;
        login.enter = {true};
    }
    /// Drops the modules, the session first.
    void dropModules()
    {
        session.reset();
        payslips.reset();
        if (extra_dm == extraModule.get())
            extra_dm = nullptr;
        extraModule.reset();
        if (dm == mainModule.get())
            dm = nullptr;
        mainModule.reset();
    }

    std::unique_ptr<Tdm> mainModule;
    std::unique_ptr<Textra_dm> extraModule;
    std::unique_ptr<zv::layoutprint::TdmFluturas> payslips;
    std::unique_ptr<Session> session;
};

} // namespace zv::shell::test
