// bench_pontaj: in a company of 10,000 employees, times the timesheet's move to the next employee
// of a 500-employee section (the data module's after-scroll work and the sick-leave totals
// included) and one gross-from-net search (its server query and rounds). Uses the test cluster
// (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
#include <programgroups.h>
#include "benchreference.h"
#include "../../../core/data/companyschema.h"

#include <program/personnelprogram.h>
#include <program/personnelwiring.h>
#include <programparts.h>
#include <timesheetprogram.h>
#include <tfpontajsalarizare.h>

#include <udm.h>
#include <uextra_dm.h>

#include <dberror.h>
#include <lookdialog.h>
#include <messageboxes.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Connects as postgres to the named database, with host, port and password taken from the
// environment. The port reads as 0 when the variable is unset or not a number, and 54339 is used
// instead.
zv::db::ConnectionSettings settings(const QString &database)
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

// Fills a fresh company with generated rows, using the running number g for ids and for spreading
// values, so that each run measures the same data. Sections and parameters come first, then
// employees, their pay rows and certificates.
void populate(zv::db::PgConnection &c, int employees)
{
    c.exec(QStringLiteral(
        "insert into zovirav0001.sectii (id, denumire, tip) select g, 'Sectia ' || g, 1 from generate_series(1, 20) g;"
        "insert into zovirav0001.parametri (luna, anul, zilelucratoare, salminim, salmediu, procentsomajangajat,"
        " procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala)"
        " values (3, 2011, 23, 670, 1902, 0.5, 10.5, 5.5, 16, 250)"));
    // 1 + g % 20 spreads the employees evenly over sections 1 to 20, so 10,000 employees give 500
    // in each. The personal number is a 13-digit base plus g, which keeps it unique.
    c.exec(QStringLiteral(
        "insert into zovirav0001.personal (id, nume, prenume, cnp, marca, idsectie, orepezi, orenormale, arefunctiedebaza,"
        " platestesomaj, platestecas, platestecass, platesteimpozit)"
        " select g, 'Nume' || lpad(g::text, 5, '0'), 'Prenume' || (g % 97), lpad((1800101000000 + g)::text, 13, '0'),"
        " g::text, 1 + g % 20, 8, 184, true, true, true, true, true from generate_series(1, %1) g").arg(employees));
    // One pay row per employee for March 2011, with a rate between 1500 and 4499 depending on g %
    // 3000.
    c.exec(QStringLiteral(
        "insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate)"
        " select g, 3, 2011, 1500 + g % 3000, 184 from generate_series(1, %1) g").arg(employees));
    // one certificate for every tenth employee
    c.exec(QStringLiteral(
        "insert into zovirav0001.concediimedicale (idpers, luna, anul, serie, numar, dela, panala, zilecmu, sumacmu)"
        " select g, 3, 2011, 'AB', g::text, date '2011-03-07', date '2011-03-09', 3, 150"
        " from generate_series(1, %1, 10) g").arg(employees));
    // PostgreSQL does not allow vacuum inside a transaction block, and several statements sent
    // together count as one, so it goes in a call of its own. It also gives the planner statistics
    // on the freshly loaded tables.
    c.exec(QStringLiteral("vacuum analyze"));
}

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values,
// for 200 samples the one at index 100, and for no samples 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// Creates a database, fills it, builds the program's forms on it without a display, takes the two
// measurements and drops the database. Once the database exists, errors are caught and turned into
// exit code 1, so that the drop at the end is still reached.
int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registered by address, so the object has to live as long as anything may show a message. As
    // a local of main it outlives the forms created below.
    zv::ui::ConsoleMessageBoxes quiet;
    zv::ui::setMessageBoxes(&quiet);
    zv::widgets::dialogLook().valoareAlpha = 255;
    // An argument below 1000 is raised to 1000; text that is not a number counts as 0 and so also
    // gives 1000.
    const int employees = argc > 1 ? std::max(1000, atoi(argv[1])) : 10000;
    // The process id in the name keeps two runs at the same time from using the same database.
    const QString name = QStringLiteral("zvbench_pontaj_%1").arg(QCoreApplication::applicationPid());
    // This connection stays on the postgres database, because PostgreSQL cannot drop a database
    // from a session connected to it.
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "no test cluster: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        {
            // The filling connection has a scope of its own and is gone before the data modules
            // open theirs.
            zv::db::PgConnection c;
            if (!c.open(settings(name)))
                throw zv::db::DbError(c.lastError());
            zv::test::createCompany(c, QStringLiteral("zovirav0001"));
            std::printf("populating %d employees in 20 sections...\n", employees);
            populate(c, employees);
        }
        // The reference time is measured on the same machine just before the real work, so the
        // printed ratios can be compared between machines better than plain milliseconds can.
        const double reference = zv::test::printReferenceLoop();
        QTemporaryDir dir;
        Tdm dm(dir.path());
        Textra_dm extra(dm);
        if (!dm.db.open(settings(name)))
            throw zv::db::DbError(dm.db.lastError());
        dm.db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        dm.schema = QStringLiteral("zovirav0001.");
        dm.anul = 2011;
        dm.luna = 3;
        zv::test::substituteAndOpen(dm.substitution, {&dm, &extra}, QStringLiteral("zovirav0001"), 2011, 3);
        // Some of these may have been opened by the call above, so only the inactive ones are
        // opened. Parameters and sections come before the employees and pay rows.
        for (zv::data::DataSet *ds : {static_cast<zv::data::DataSet *>(&dm.tParametrii), static_cast<zv::data::DataSet *>(&dm.tSectii),
                                      static_cast<zv::data::DataSet *>(&dm.tConcediiMedicale),
                                      static_cast<zv::data::DataSet *>(&dm.tPersonal), static_cast<zv::data::DataSet *>(&dm.tSalarizare)})
            if (!ds->isActive())
                ds->open();
        zv::personnel::PersonnelProgram personnel(dm, extra);
        zv::timesheet::TimesheetProgram timesheet(dm, extra);
        QWidget owner;
        zv::core::ProgramParts parts;
        // The personnel side is registered in parts before createForms receives them, since the
        // timesheet's forms are built with those parts.
        zv::personnel::registerPersonnel(parts, personnel, dm);
        timesheet.createForms(&owner, parts);
        zv::timesheet::TfPontajSalarizare &form = *timesheet.pontaj();
        dm.tSectii.locate(QStringLiteral("id"), 1);
        // The timesheet query is reopened for section 1 so that scrolling runs over one section's
        // employees and not over the whole company.
        dm.qSalarizare.close();
        dm.qSalarizare.setParam(QStringLiteral("idsectie"), 1);
        dm.qSalarizare.open();
        form.show();
        QApplication::processEvents();
        dm.setActiveForm(QStringLiteral("TfPontajSalarizare"));
        std::printf("section of %d employees, %lld certificates in the month\n", dm.qSalarizare.recordCount(),
                    dm.db.scalar(QStringLiteral("select count(*) from zovirav0001.concediimedicale")).toLongLong());

        std::vector<double> moves;
        dm.qSalarizare.first();
        // Takes up to 200 moves and stops earlier at the end of the section: with 1000 employees a
        // section has only 50.
        for (int i = 0; i < 200 && !dm.qSalarizare.eof(); ++i) {
            QElapsedTimer t;
            t.start();
            dm.qSalarizare.next();
            // Handling the pending events inside the timed part counts the repainting and other
            // queued work that a move sets off, not just the dataset's own step.
            QApplication::processEvents();
            moves.push_back(t.nsecsElapsed() / 1e6);
        }
        const double move = median(moves);
        std::printf("next employee: median %.2f ms, max %.2f ms over %zu moves; ratio to the reference %.4f\n", move,
                    *std::max_element(moves.begin(), moves.end()), moves.size(), move / reference);

        std::vector<double> searches;
        int found = 0;
        dm.qSalarizare.first();
        // Each round moves on to another employee and asks for another net, 2500 + 37 * i, so from
        // 2500 up to 3203.
        for (int i = 0; i < 20; ++i, dm.qSalarizare.next()) {
            dm.qSalarizare.edit();
            form.SchimbaMod(true);
            form.Edit1->setText(QString::number(2500 + 37 * i));
            // The timer starts only after the row is in edit mode and the wanted net is entered,
            // so just the search itself is measured.
            QElapsedTimer t;
            t.start();
            form.cautaRealizari(zv::core::ModNetBrut::RealizariNete);
            searches.push_back(t.nsecsElapsed() / 1e6);
            if (dm.qSalarizare["sumaacord"].asInteger() > 0)
                ++found;
            // The found amounts are discarded and the form is switched back before moving on;
            // otherwise the next step would start from a row still being edited.
            dm.qSalarizare.cancel();
            form.SchimbaMod(false);
        }
        const double search = median(searches);
        std::printf("gross from a wanted net: median %.2f ms, max %.2f ms over %zu searches (%d found); ratio to the "
                    "reference %.4f\n",
                    search, *std::max_element(searches.begin(), searches.end()), searches.size(), found, search / reference);
        std::printf("load average %.1f\n", zv::test::loadAverage());
        form.hide();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        rc = 1;
    }
    // Runs after success and after a caught error alike. "with (force)" makes PostgreSQL end
    // sessions still connected to the database, which would otherwise block the drop.
    admin.tryExec(QStringLiteral("drop database if exists %1 with (force)").arg(admin.quoteIdentifier(name)));
    return rc;
}
