// Not a test: measures the shell's start-up to the login dialog, then the opening of a company of
// N employees (10,000 unless the second argument says otherwise) with M months of pay rows, card
// accounts, bonuses and deductions (24 unless the third says otherwise) through the program
// itself: the three data modules, the subsystems and the main window as `zovirav` puts them
// together, shown, logged in, the company chosen in the company list and opened as the clerk's
// "open" does, until the main window is the clerk's again. Prints the start-up with its ratio to
// the fixed processor loop, the opening with its ratio to its floor (the plain read of the rows
// of every dataset the opening left open, its large tables shared out among further connections
// as the opening shares them, as bench_opentables reads it), the process's peak of resident memory and the
// load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST/_PGPORT/_PGPASSWORD) and a database of
// its own, dropped at the end (kept with ZOVIRAV_BENCH_KEEP; ZOVIRAV_BENCH_DB names a kept one to
// open again without building it); ZOVIRAV_BENCH_VARIED builds pay rows whose columns vary as a
// company's do.
//
//     shellbench <folder holding update.xml and zovirav.xml> [employees [months]]

#include <programgroups.h>
#include "benchreference.h"
#include "openingbench.h"
#include "startupscript.h"

#include <companies.h>
#include <mainwindow.h>
#include <programwindow.h>
#include <startup.h>
#include <updatescript.h>

#include <dataset.h>
#include <messageboxes.h>
#include <seedtexts.h>
#include <sqltext.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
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

/// The boxes of the program's run: the warning that the server's administrator opens a company
/// answered Yes (the benchmark logs in as him), every other box answered as nobody would
/// (`defaultAnswer`) and kept, to be printed: an opening that asks something is no opening.
class BenchBoxes : public zv::ui::MessageBoxes {
public:
    QStringList others;
    zv::ui::Answer show(const zv::ui::Message &m) override
    {
        if (m.text.startsWith(QLatin1String("Sunteti conectat ca administratorul serverului")))
            return zv::ui::Answer::Yes;
        others << m.text;
        return zv::ui::defaultAnswer(m.buttons);
    }
};

/// Makes the database `name` with the program's public tables, the server's administrator as
/// the program's administrator, and a company of `employees` x `months` made and upgraded by the
/// program, then filled; its month December 2012.
void buildCompany(const QString &folder, const QString &name, int employees, int months, bool varied)
{
    Tdm mainModule(folder);
    Textra_dm extraModule(mainModule);
    zv::layoutprint::TdmFluturas payslips(&mainModule.db);
    Session session(mainModule);
    session.programFolder = folder;
    session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
    if (!session.db.open(admin(name)))
        throw zv::db::DbError(session.db.lastError());
    session.db.exec(schemaseed::schemeZoviravText());
    session.db.exec(schemaseed::utilizatoriText());
    session.db.exec(QStringLiteral("delete from public.utilizatori where nume = current_user;"
                                   "insert into public.utilizatori (nume, administrare) values (current_user, true)"));
    QString error;
    const auto doc = loadScriptFile(session.updateXmlPath(), &error);
    if (!doc)
        throw zv::db::DbError(error);
    const CompanyRow created = createCompany(session.db, session.settings);
    openCompany(session, created, *doc, {}); // the first opening makes its tables
    std::printf("populating %d employees, %d months%s...\n", employees, months,
                varied ? ", pay rows varied as a company's" : "");
    std::fflush(stdout);
    // the months before the company's are closed: the fixture writes them as an administrator
    session.db.exec(QStringLiteral("update public.scheme_zovirav set luna = 12, anul = 2012"));
    session.db.exec(QStringLiteral("set zovirav.luna_inchisa_permisa = 'da'"));
    zv::test::populateOpeningCompany(session.db, created.nume, employees, months, varied);
}

} // namespace


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shellbench <folder of update.xml and zovirav.xml> [employees [months]]\n");
        return 2;
    }
    const int employees = argc > 2 ? std::max(100, atoi(argv[2])) : 10000;
    const int months = argc > 3 ? std::clamp(atoi(argv[3]), 1, 24) : 24;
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
    const long startupPeakKb = zv::test::peakKb();

    // 2. The company opening through the program.
    zv::db::PgConnection server;
    if (!server.open(admin(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "no test cluster: %s\n", server.lastError().toLocal8Bit().constData());
        return 1;
    }
    const QString kept = qEnvironmentVariable("ZOVIRAV_BENCH_DB");
    const QString dbName = kept.isEmpty() ? QStringLiteral("zovirav_shellbench_%1").arg(getpid()) : kept;
    int rc = 0;
    try {
        if (kept.isEmpty()) {
            server.exec(QStringLiteral("create database ") + server.quoteIdentifier(dbName));
            zv::test::ensureProgramGroups(server, dbName);
            buildCompany(folder.path(), dbName, employees, months, qEnvironmentVariableIsSet("ZOVIRAV_BENCH_VARIED"));
        }
        BenchBoxes boxes;
        zv::ui::ScopedMessageBoxes scope(&boxes);
        Tdm mainModule(folder.path());
        dm = &mainModule;
        Textra_dm extraModule(mainModule);
        extra_dm = &extraModule;
        zv::layoutprint::TdmFluturas payslips(&mainModule.db);
        Session session(mainModule);
        session.programFolder = folder.path();
        session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
        const zv::db::ConnectionSettings a = admin(dbName);
        session.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), a.host);
        session.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(a.port));
        session.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), a.database);
        zv::shell::test::ScriptedLogin enter;
        enter.user = a.user;
        enter.password = a.password;
        enter.enter = {true};
        const std::unique_ptr<ProgramWindow> program = buildMainWindow(session, mainModule, extraModule, payslips);
        TfMain &main = program->window();
        main.startupUi = &enter;
        QElapsedTimer clock;
        qint64 chosenAt = -1, readyAt = -1;
        long residentBeforeKb = 0;
        // The company chosen in the list and opened as the clerk's "open" does; the opening ends
        // when the main window is the clerk's again (its start-up has returned to the event loop).
        zv::shell::test::MonitorScript script(main, {[&](TfMonitor &m) {
            residentBeforeKb = zv::test::residentKb();
            chosenAt = clock.nsecsElapsed();
            m.j2Click();
        }});
        const auto opened = main.companyOpened;
        main.companyOpened = [&](bool startUp) {
            if (opened)
                opened(startUp);
            QTimer::singleShot(0, &main, [&] {
                readyAt = clock.nsecsElapsed();
                main.liveupdatetm.stop();
                app.quit();
            });
        };
        QTimer::singleShot(600000, &app, [&app] { app.quit(); });
        clock.start();
        main.setWindowState(Qt::WindowMaximized);
        main.show();
        app.exec();
        if (chosenAt < 0 || readyAt < 0)
            throw zv::db::DbError(QStringLiteral("the company did not open: ") + boxes.others.join(QLatin1Char('|')));
        const double ms = double(readyAt - chosenAt) / 1e6;
        const long peak = zv::test::peakKb();
        QList<zv::data::DataSet *> all = mainModule.dataSets() + extraModule.dataSets();
        int open = 0;
        for (const zv::data::DataSet *d : all)
            open += d->isActive() ? 1 : 0;
        std::printf("opening a company of %d employees, %d pay rows (%d datasets open) through the program: %.0f ms "
                    "(target 3,000 ms for 50,000 employees x 24 months, 1,000 ms for 10,000)\n",
                    mainModule.tPersonal.recordCount(), mainModule.tSalarizare.recordCount(), open, ms);
        std::printf("memory: resident before the opening %.0f MB, after it %.0f MB; peak of the process %.0f MB "
                    "(of the start-up measured first %.0f MB; target 400 MB)\n",
                    residentBeforeKb / 1024.0, zv::test::residentKb() / 1024.0, peak / 1024.0, startupPeakKb / 1024.0);
        if (!boxes.others.isEmpty())
            std::printf("boxes shown: %s\n", qPrintable(boxes.others.join(QLatin1Char('|'))));
        // The floor: the plain read of the rows of every dataset the opening left open, its
        // large tables shared out among as many further connections as the opening reads ahead
        // on, as it shares them; three times, the median.
        const std::vector<zv::test::OpenStatement> statements = zv::test::openStatements(all);
        std::vector<std::unique_ptr<zv::db::PgConnection>> further = zv::test::furtherConnections(a);
        std::vector<double> floors;
        qlonglong floorRows = 0;
        for (int run = 0; run < 3; ++run)
            floors.push_back(zv::test::plainRead(mainModule.db, statements, &floorRows, further));
        std::sort(floors.begin(), floors.end());
        std::printf("floor: the plain read of the %zu statements, %lld rows: %.0f, %.0f, %.0f ms\n", statements.size(),
                    floorRows, floors[0], floors[1], floors[2]);
        zv::test::printFloorRatio("company opening through the program", ms,
                                  "plain read of the rows of every dataset it opened, median of three", floors[1], 0);
        extra_dm = nullptr;
        dm = nullptr;
        if (mainModule.tPersonal.recordCount() != employees)
            rc = 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        extra_dm = nullptr;
        dm = nullptr;
        rc = 1;
    }
    if (qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP") || !kept.isEmpty())
        std::printf("kept database %s\n", qPrintable(dbName));
    else
        server.tryExec(QStringLiteral("drop database if exists %1 with (force)").arg(server.quoteIdentifier(dbName)));
    return rc;
}
