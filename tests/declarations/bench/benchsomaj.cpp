// bench_somaj: times the unemployment-fund declaration's build (the pay sheet of every section,
// the contracts, both chapters written) and the pension-fund declaration's (the cumulated pay
// sheet, a11 and the month's a12 written) over a company of N employees in 40 sections (default
// 10,000; 2 % with a second contract under the same personal code, 200 civil contracts), and over
// a quarter of them. Prints the reference loop, each time (median of three) with its ratio to the
// reference, the time of the company's pay sheet alone and the load average. Uses the test
// cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
#include <programgroups.h>
#include <benchreference.h>
#include <company.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <pensii/pensiidb.h>
#include <somaj/somajdb.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Gives the connection settings for one database of the test cluster; main calls it with
// `postgres` for the administrative connection and with the benchmark's own database for the work.
zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // A missing or non-numeric port variable reads as 0, so 0 stands for "not set" and the default
    // port is taken.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// Fills one company with bulk inserts computed from generate_series, so a given `n` yields the
// same data on every run. The companies' table must already have its `codtara` column, which main
// adds first. The steps depend on each other: the schema has to exist before the search path
// points at it, and persons before their pay rows.
void firma(zv::db::PgConnection &c, const QString &schema, int id, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, "
                          "judet, codtara) values ($1, $2, 'BENCH', '123456', 1, 1, 'Iasi', 'Iasi', 'RO')"),
           {id, schema});
    zv::schema::createCompanySchema(c, schema);
    // The inserts below use bare table names, which resolve to this company's schema through the
    // search path. The path belongs to the session, so it is put back at the end.
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    c.exec(QStringLiteral(
        "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'IASI', 'IS', true);"
        "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, procentgarantare, procentfambp, caen) "
        "values (3, 2011, 21, 670, 2022, 0.25, 0.15, '6201');"));
    // Person 37 gets the personal code 1000000000037 and section 1 + 37 % 40 = 38; the remainder
    // keeps sections within 1 to 40.
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari, dataangajarii) "
                          "select i, 'NUME' || i, 'PRENUME', '1' || lpad(i::text, 12, '0'), 1 + i % 40, 1, '2009-03-05' "
                          "from generate_series(1, $1) i"),
           {n});
    // The second contracts take ids after the first `n` and repeat the codes of the first n / 50
    // persons. With n = 10000 these are ids 10001 to 10200, and 10001 shares its code with person
    // 1.
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari) "
                          "select $1 + i, 'NUME' || i, 'PRENUME', '1' || lpad(i::text, 12, '0'), 1 + i % 40, 1 "
                          "from generate_series(1, $1 / 50) i"),
           {n});
    // Selecting from `personal` gives second contracts a pay row too, so this must follow both
    // inserts. The rate cycles between 1000 and 2999: id 2500 gets 1500.
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                          "select id, 3, 2011, 1000 + id % 2000, 168 from personal"));
    // These codes begin with 2, so they cannot coincide with the employees' codes, which begin
    // with 1. The type alternates between 2 for odd ids and 1 for even ones.
    c.exec(QStringLiteral(
        "insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, platestesomaj, idcasaasigurari) "
        "select i, 'CONV' || i, 'X', '2' || lpad(i::text, 12, '0'), 1 + i % 2, true, true, true, 1 "
        "from generate_series(1, 200) i;"
        "insert into sdda (idpers, luna, anul, venit) select id, 3, 2011, 1500 from dda;"));
    // Fresh statistics after the bulk load let the planner choose by the real table sizes, so the
    // timings do not depend on when automatic analysis happens to run.
    c.exec(QStringLiteral("analyze; set search_path to public"));
}

// Builds one declaration three times for March 2011, the month the fixture fills, and returns the
// middle time in milliseconds. `pensii` selects the pension declaration instead of the
// unemployment one; `rows` receives the row count of the last build.
double medianBuild(zv::db::PgConnection &c, const QString &schema, int *rows, bool pensii = false)
{
    const zv::core::Company company(c, schema, 3, 2011);
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        // The timer starts after the company object exists, so its construction is not measured.
        // Freeing the build's temporary result is, since it ends with the statement that takes the
        // size.
        t.start();
        if (pensii)
            *rows = int(zv::declarations::construiesteDeclaratiaPensii(company, zv::declarations::TipDeclaratiePensii::Normala,
                                                                        false, false)
                            .randuri.size());
        else
            *rows = int(zv::declarations::construiesteDeclaratiaSomaj(company, {}, 0).randuri.size());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // Times of 90, 70 and 75 ms sort to 70, 75, 90 and give 75, so a single slow run does not
    // shift the result.
    return ms[1];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zv::test::writeClosedMonths(); // the fixture's months before the company's current one are closed
    // Text that is not a number reads as 0 and is raised to 400. At that minimum the quarter
    // company has 100 employees and 100 / 50 = 2 second contracts.
    const int n = argc > 1 ? std::max(400, atoi(argv[1])) : 10000;
    // The process id keeps simultaneous runs on one machine from sharing a database. The name has
    // only lower-case letters, digits and underscores, so it needs no quoting in the SQL.
    const QString name = QStringLiteral("zvbench_somaj_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_somaj: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        zv::db::PgConnection c;
        // Throwing sends a failed connection through the same handler as later errors, so the new
        // database is still dropped.
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(schemaseed::schemeZoviravText());
        c.exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
        firma(c, QStringLiteral("zovirav0001"), 1, n);
        // The quarter-size company shows how the cost grows: with time proportional to size,
        // 10,000 employees take about four times as long as 2,500.
        firma(c, QStringLiteral("zovirav0002"), 2, n / 4);
        const double ref = zv::test::printReferenceLoop();
        QElapsedTimer t;
        t.start();
        // The function is called with its schema because `firma` left the search path at `public`.
        // This is a single run, not a median.
        c.exec(QStringLiteral("select * from zovirav0001.calcul_stat(0, 3, 2011, 0, 0, 0)"));
        const double stat = double(t.nsecsElapsed()) / 1e6;
        int r1 = 0, r4 = 0;
        const double small = medianBuild(c, QStringLiteral("zovirav0002"), &r4);
        const double large = medianBuild(c, QStringLiteral("zovirav0001"), &r1);
        std::printf("pay sheet alone (%d employees): %.0f ms, ratio %.2f\n", n, stat, stat / ref);
        std::printf("unemployment declaration of %d rows: %.0f ms, ratio %.2f\n", r4, small, small / ref);
        std::printf("unemployment declaration of %d rows: %.0f ms, ratio %.2f\n", r1, large, large / ref);
        // The pension builds reuse the two companies, after the unemployment builds have run on
        // them.
        int p1 = 0, p4 = 0;
        const double smallP = medianBuild(c, QStringLiteral("zovirav0002"), &p4, true);
        const double largeP = medianBuild(c, QStringLiteral("zovirav0001"), &p1, true);
        std::printf("pension declaration of %d rows: %.0f ms, ratio %.2f\n", p4, smallP, smallP / ref);
        std::printf("pension declaration of %d rows: %.0f ms, ratio %.2f\n", p1, largeP, largeP / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_somaj: %s\n", e.what());
        rc = 1;
    }
    // Placed after the handler so that it runs on success and on a caught error alike; `force`
    // ends sessions still connected, which would otherwise block the drop.
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
