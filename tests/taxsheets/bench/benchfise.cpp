// bench_fise: times the save of the tax sheets (every sheet built, stored in ff, the form-210 file
// written) over a company of N employees (default 10,000) with a full year of pay rows and one
// dependant each. Prints the reference loop, the time with its ratio to the reference and the
// load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database
// of its own, dropped at the end.
#include <programgroups.h>
#include <benchreference.h>
#include <company.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <rules/salvarefise.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zv::test::writeClosedMonths(); // the fixture's months before the company's current one are closed
    // An argument below 100, or one that is not a number (atoi gives 0), becomes 100; without an
    // argument the company has 10,000 employees.
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // The name is all lower case because it is used unquoted in the create and drop statements,
    // where PostgreSQL folds it, and as it stands when connecting.
    const QString name = QStringLiteral("zvbench_fise_%1").arg(QCoreApplication::applicationPid());
    // This connection stays on the postgres database for the whole run, so that it can drop the
    // benchmark's database at the end.
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_fise: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    // The working connection lives inside this block, so it is closed before the drop below on
    // success and on failure alike.
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(schemaseed::schemeZoviravText());
        c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, judet, localitate, luna, anul)"
                              " values (1, 'zovirav0001', 'BENCH', '123456', 'Iasi', 'Iasi', 12, 2009)"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        c.exec(QStringLiteral("set search_path to zovirav0001, public"));
        c.exec(QStringLiteral("insert into judete (id, nume) values (1, 'Iasi') on conflict (id) do nothing; insert into localitati (id, nume, idjudet) values (1, 'Iasi', 1);"
                              "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"));
        // Section 1 + i % 40 spreads the employees evenly over the 40 sections, and the padded
        // number gives 13 digits that differ per employee: 42 becomes 1000000000042. One employee
        // in ten (i % 10 = 0) is outside the main job, so both kinds of sheet are built.
        c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, idsectie, idlocalitate, strada, nr, dataangajarii,"
                              " arefunctiedebaza) select i, 'NUME' || i, 'PRENUME', '1' || lpad(i::text, 12, '0'), 1 + i % 40, 1,"
                              " 'Strada', '1', '2009-03-05', i % 10 <> 0 from generate_series(1, $1) i"),
               {n});
        c.exec(QStringLiteral("insert into coasigurati (idpers, cnp) select i, '5' || lpad(i::text, 12, '0') from generate_series(1, $1) i"),
               {n});
        // Twelve months per employee: 10,000 employees make 120,000 pay rows.
        c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit)"
                              " select i, m, 2009, 2000 + i % 500, 250, 10, 1500, 240 from generate_series(1, $1) i,"
                              " generate_series(1, 12) m"),
               {n});
        // The tables were just filled in bulk; without fresh statistics the planner would guess
        // their sizes and the timing would vary with its plans.
        c.exec(QStringLiteral("analyze"));
        const zv::core::Company company(c, QStringLiteral("zovirav0001"), 12, 2009);
        // The reference loop runs before the timed save, so the ratio printed later relates the
        // save to the speed of this machine.
        const double ref = zv::test::printReferenceLoop();
        QTemporaryDir dir;
        zv::taxsheets::OptiuniSalvare o;
        // Stands in for the folder dialog, so the save waits for nobody. The lambda holds dir by
        // reference, which is why dir is declared before the options.
        o.alegeDosar = [&dir]() -> std::optional<QString> { return dir.path(); };
        QElapsedTimer t;
        t.start();
        const zv::taxsheets::RezultatSalvare r = zv::taxsheets::salveazaFiseFiscale(company, o);
        // The time is read before the result is checked or printed: 2,500,000,000 ns give 2500 ms.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A save that did not complete prints no timing; it goes through the handler below and the
        // program ends with 1.
        if (r.stare != zv::taxsheets::StareSalvare::Salvat)
            throw std::runtime_error(r.mesaj.toStdString());
        std::printf("tax sheets of %d employees built, stored in ff and written: %.0f ms, ratio %.2f\n", r.fise, ms, ms / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_fise: %s\n", e.what());
        rc = 1;
    }
    // Reached after success and after a caught exception, so a failed run drops its database too.
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
