// bench_export: times the payroll export (every option, five chosen columns) of a company of
// 10,000 employees in 40 sections, and the cumulated export of the same company over twelve
// months, against the fixed reference loop measured in the same run. Uses the test cluster
// (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
#include <benchreference.h>
#include <programgroups.h>
#include <schemasteps.h>

#include <exportsalarizare.h>

#include <company.h>
#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Called twice, first for the server's postgres database, from which the bench's own one is
// created and dropped, then for that new database.
zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // The integer reader gives 0 both for an unset variable and for text that is not a number, so
    // either falls back to the default port.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

} // namespace

// The admin connection stays open for the whole run, while all work on the new database is done on
// a second one inside the try block. An error there sets status to 1 and control still reaches the
// drop at the end.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least 100 employees: an argument of 250 is used as it is, while 20, or a word that atoi
    // reads as 0, gives 100.
    const int employees = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // The process number in the name keeps two benches running at once from using the same
    // database.
    const QString name = QStringLiteral("zvbenchexp_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int status = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna int2, anul int2, "
                              "versiune_major int2, versiune_minor int2, versiune_text varchar(25))"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        // The statements below name their tables without a schema, so the company's schema has to
        // come first in the path.
        c.exec(QStringLiteral("set search_path to zovirav0001, public"));
        // Sections are dealt out by 1 + i % 40, so employee 39 is in section 40 and employee 40 in
        // section 1. With 10,000 employees there are 120,000 pay rows, 3,333 deductions and 2,500
        // coinsured. The modulo signs are followed by a space, so arg() replaces only %1. The
        // closing analyze gives the planner statistics on the rows just loaded, before anything is
        // timed.
        c.exec(QStringLiteral(R"(
insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) select m, 2011, 21, 670, 2022 from generate_series(1, 12) m;
insert into sectii (denumire, tip) select 'SECTIA ' || lpad(i::text, 2, '0'), case when i = 40 then 0 else 1 end from generate_series(1, 40) i;
insert into judete (nume) values ('IASI');
insert into localitati (nume, idjudet) values ('Iasi', 1);
insert into sporuri (denumire) values ('Vechime'), ('Noapte'), ('Conditii');
insert into retineri (denumire) values ('CAR'), ('Chirie');
insert into banci (denumire) values ('ING');
insert into personal (nume, prenume, idsectie, marca, strada, nr, sector, idlocalitate)
select 'NUME' || i, 'PRENUME' || i, 1 + i % 40, i::text, 'Lunga', i::text, '3', 1 from generate_series(1, %1) i;
insert into salarizare (idpers, luna, anul, tarifar, orelucrate)
select p.id, m, 2011, 700 + (p.id * 37) % 4000, 168 from personal p cross join generate_series(1, 12) m;
insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) select id, 1, 12, 2011, 0, 50 from personal where id % 3 = 0;
insert into conturilabanci (idpers, luna, anul, idbanca, simbol) select id, 12, 2011, 1, 'RO' || id from personal;
insert into coasigurati (idpers, nume) select id, 'C' from personal where id % 4 = 0;
analyze;
)").arg(employees));
        // December, because the deductions and bank accounts above are entered for that month
        // only.
        const zv::core::Company december(c, QStringLiteral("zovirav0001"), 12, 2011);
        zv::imports::CatalogExport catalog;
        catalog.alese = {{"marca", "Marca"}, {"nume", "Nume"}, {"salbrut", "Brut"}, {"salnet", "Net"}, {"orelucrate", "Ore"}};
        catalog.plecati = catalog.sporuri = catalog.retineri = catalog.cont = true;
        QTemporaryDir dir;
        // Measured once and used as the divisor of both ratios, so that the figures from a fast
        // and a slow machine can be compared.
        const double reference = zv::test::printReferenceLoop();
        QElapsedTimer t;
        t.start();
        const auto payroll = zv::imports::ExportSalarizare(december, catalog, 0, dir.path());
        const double payrollMs = double(t.nsecsElapsed()) / 1e6;
        // The target is only printed: a ratio above it does not change the exit status. An export
        // of 500 ms against a reference of 10 ms shows as 50.
        std::printf("payroll export: %d employees, %d lines, %.0f ms, ratio %.1f (target at most 100)\n", employees,
                    payroll.linii, payrollMs, payrollMs / reference);
        // Started anew, so the cumulated figure holds neither the first export nor its printing.
        t.restart();
        const auto cumulated = zv::imports::ExportCumulat(december, dir.path());
        const double cumulatedMs = double(t.nsecsElapsed()) / 1e6;
        std::printf("cumulated export: %d lines over 12 months, %.0f ms, ratio %.1f (target at most 200)\n", cumulated.linii,
                    cumulatedMs, cumulatedMs / reference);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        status = 1;
    }
    // The connection c is already closed, as it belongs to the try block; force also ends other
    // sessions that would make the server refuse the drop.
    admin.exec(QStringLiteral("drop database %1 with (force)").arg(admin.quoteIdentifier(name)));
    return status;
}
