// Not a test: measures the shell's start-up to the login dialog and the opening of a company of
// 10,000 employees on the test cluster (ZOVIRAV_TEST_PGHOST/_PGPORT/_PGPASSWORD), and prints both
// with their ratio to the fixed processor loop timed first in the same run, and the load average.
//
//     shellbench <folder holding update.xml and zovirav.xml>

#include <programgroups.h>
#include "benchreference.h"

#include <companies.h>
#include <datasetsubst.h>
#include <mainwindow.h>
#include <programmodules.h>
#include <startup.h>
#include <updatescript.h>

#include <dataset.h>
#include <seedtexts.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace zv::shell;

namespace {

/// Seconds since this process started, from /proc.
double sinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream rest(s.substr(s.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        rest >> field; // field 22: start time in clock ticks after boot
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

class StopAtLogin : public StartupUi {
public:
    double at = -1;
    bool login(SettingsDocument &, QString &) override
    {
        at = sinceProcessStart();
        return false;
    }
    void serverSettings(SettingsDocument &) override {}
};

zv::db::ConnectionSettings admin(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shellbench <folder of update.xml and zovirav.xml>\n");
        return 2;
    }
    const QString runtime = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    QFile::copy(QDir(runtime).filePath(QStringLiteral("update.xml")), folder.filePath(QStringLiteral("update.xml")));

    QFile::copy(QDir(runtime).filePath(QStringLiteral("zovirav.xml")), folder.filePath(QStringLiteral("zovirav.xml")));
    QFile::setPermissions(folder.filePath(QStringLiteral("zovirav.xml")), QFile::ReadOwner | QFile::WriteOwner);

    // 1. Start-up to the login dialog: the data modules, the main window, the splash and the
    //    forms, the look settings.
    double login = -1;
    {
        Tdm mainModule(folder.path());
        Textra_dm extraModule(mainModule);
        zv::layoutprint::TdmFluturas payslips(&mainModule.db);
        Session session(mainModule);
        session.programFolder = folder.path();
        session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
        TfMain main(session);
        StopAtLogin stop;
        main.startupUi = &stop;
        main.show();
        main.FormShow();
        login = stop.at;
    }
    // The reference is timed after the start-up, which is measured from the process's start.
    const double reference = zv::test::printReferenceLoop();
    std::printf("start to login dialog: %.3f s, ratio %.2f\n", login, login * 1000 / reference);

    // 2. Opening a company of 10,000 employees, after its first opening has created its tables:
    //    the upgrade check, the substitution over the three data modules, every dataset opened.
    zv::db::PgConnection server;
    if (!server.open(admin(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "no test cluster: %s\n", server.lastError().toLocal8Bit().constData());
        return 1;
    }
    const QString dbName = QStringLiteral("zovirav_shellbench_%1").arg(getpid());
    server.exec(QStringLiteral("create database ") + server.quoteIdentifier(dbName));
    zv::test::ensureProgramGroups(server, dbName);
    int rc = 0;
    {
        Tdm mainModule(folder.path());
        Textra_dm extraModule(mainModule);
        zv::layoutprint::TdmFluturas payslips(&mainModule.db);
        Session session(mainModule);
        session.programFolder = folder.path();
        session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
        session.db.open(admin(dbName));
        session.db.exec(schemaseed::schemeZoviravText());
        QString error;
        const auto doc = loadScriptFile(session.updateXmlPath(), &error);
        const CompanyRow created = createCompany(session.db, session.settings);
        openCompany(session, created, *doc, {});
        const QString s = created.nume;
        session.db.exec(QStringLiteral("insert into %1.personal (nume, prenume, marca, cnp) select 'Nume' || g, 'Prenume' || g, "
                                       "g::text, (1800101000000 + g)::text from generate_series(1, 10000) g;"
                                       "insert into %1.salarizare (idpers, luna, anul) select id, m, 2012 from %1.personal, "
                                       "generate_series(1, 12) m;"
                                       "insert into %1.parametri (luna, anul, zilelucratoare) values (12, 2012, 21);"
                                       "update public.scheme_zovirav set luna = 12, anul = 2012;").arg(s));
        const CompanyRow row = listCompanies(session.db).value(0);
        const QList<DataModule> modules = programDataModules(mainModule, extraModule, payslips);
        QElapsedTimer t;
        t.start();
        openCompany(session, row, *doc, modules);
        afterCompanySelection(mainModule, extraModule);
        const double seconds = t.elapsed() / 1000.0;
        int open = 0;
        for (zv::data::DataSet *d : mainModule.dataSets())
            open += d->isActive() ? 1 : 0;
        std::printf("opening a company of %d employees (%d pay rows, %d datasets of dm open): %.3f s, ratio %.2f\n",
                    mainModule.tPersonal.recordCount(), mainModule.tSalarizare.recordCount(), open, seconds,
                    seconds * 1000 / reference);
        std::printf("load average %.1f\n", zv::test::loadAverage());
        if (mainModule.tPersonal.recordCount() != 10000)
            rc = 1;
    }
    server.exec(QStringLiteral("drop database ") + server.quoteIdentifier(dbName));
    return rc;
}
