// bench_statspitale: times the hospital staffing table of a company of N employees (default
// 10,000) in 40 sections with 25 allowance types, from the button's first step to the prepared
// report: the reset of the marks, the rows with every employee's allowances, the totals written
// back and the report laid out. Prints the reference loop, the time with its ratio to it and the
// load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database
// of its own, dropped at the end.
#include <benchreference.h>
#include <programgroups.h>
#include <qrstatefunctii.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <statefunctii.h>

#include <company.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

// The port falls back to 54339 when the variable is missing or not a number, since
// qEnvironmentVariableIntValue returns 0 for both.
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

// The data depends on n alone, so runs of the same size measure the same work. The unqualified
// inserts rely on search_path, which can point to the company only once its schema exists; it is
// reset at the end, and later statements name the schema themselves.
void company(zv::db::PgConnection &c, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values "
                          "(1, 'zovirav0001', 'SPITAL', 11, 2011)"));
    zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
    c.exec(QStringLiteral("set search_path to zovirav0001, public"));
    c.exec(QStringLiteral(
        "insert into sectii (id, denumire, tip) select s, 'SECTIA ' || s, 1 from generate_series(1, 40) s;"
        "insert into sporuri (id, denumire, modcalcul) select s, 'Spor ' || lpad(s::text, 2, '0'), s % 3"
        " from generate_series(1, 25) s;"
        "insert into functii (id, denumire, gradatia) select s, 'FUNCTIA ' || s, s % 5 from generate_series(1, 30) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values (11, 2011, 22, 670, 2022);"));
    // The remainders keep both references within the ids made above: employee 40 gets section 1
    // and post 11.
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, marca, idsectie, id_functie, orepezi)"
                          " select i, 'NUME' || i, 'PRENUME ' || i, i::text, 1 + i % 40, 1 + i % 30, 8"
                          " from generate_series(1, $1) i"), {n});
    c.exec(QStringLiteral("insert into studii (idpers, nume, specializare) select id, 'SUPERIOARE', 'MEDICINA' from personal"));
    // 176 hours are 22 days of 8 hours; the pay stays within 1000 to 2999.
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) select id, 11, 2011,"
                          " 1000 + id % 2000, 176 from personal"));
    // An employee gets the allowances whose id has the same parity as their own: 12 of the 25 for
    // an even id, 13 for an odd one, so 125,000 rows for 10,000 employees.
    c.exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore)"
                          " select p.id, s.id, 11, 2011, case when s.id % 3 = 2 then 0 else 5 end, 100, 8"
                          " from personal p join sporuri s on (p.id + s.id) % 2 = 0"));
    c.exec(QStringLiteral("reset search_path"));
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication is created, which loads the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text, so such an argument ends at the minimum of 100.
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // The process id keeps parallel runs out of each other's database.
    const QString name = QStringLiteral("zvbench_statspitale_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    // Stays connected to postgres, because a session can't drop the database it is connected to.
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_statspitale: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(schemaseed::schemeZoviravText());
        c.exec(schemaseed::zileLucratoareText());
        company(c, n);
        // Gives the planner statistics for the freshly loaded tables, outside the measured time.
        c.exec(QStringLiteral("analyze"));
        const double ref = zv::test::printReferenceLoop();
        const zv::core::Company firma(c, QStringLiteral("zovirav0001"), 11, 2011);
        QElapsedTimer t;
        t.start();
        zv::documents::ReseteazaSporuri(firma);
        // Comes after the reset, which would clear these marks; it selects six allowances, ids 4
        // to 24.
        c.exec(QStringLiteral("update zovirav0001.sporuri set selectat = true where id % 4 = 0"));
        zv::documents::TqrStatFunctiiSpitale report;
        report.umple(zv::documents::CitesteStatSpitale(firma), QStringLiteral("SPITAL"));
        zv::documents::ScrieTotaluriSporuri(firma, report.totaluriSporuri());
        report.prepare();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Keeps a nearly empty report from passing as a fast one.
        if (report.pageCount() < 2)
            throw std::runtime_error("the report has no pages");
        std::printf("hospital staffing table of %d employees, 25 allowance types: %d pages prepared in %.0f ms, ratio %.1f\n",
                    n, report.pageCount(), ms, ms / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_statspitale: %s\n", e.what());
        rc = 1;
    }
    // Reached after a caught failure too, with rc set to 1. c is already closed, as its scope is
    // the try block; force ends sessions still connected.
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
