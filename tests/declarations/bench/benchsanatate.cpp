// bench_sanatate: times the health-fund declaration's build (the pay sheet of every section, the
// houses, the co-insured, the certificates and the social-aid persons read, the five work tables,
// the houses' sums and the two list tables written) over a company of N employees in 40 sections
// and three houses (default 10,000; one in four with two co-insured, one in ten with a sick-leave
// certificate, 100 social-aid persons with a dependant each). Prints the reference loop, the time
// of the first build of a showing and of a later build (median of three) with their ratios to the
// reference, and the load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT,
// _PGPASSWORD) and a database of its own, dropped at the end.
#include <programgroups.h>
#include <benchreference.h>
#include <company.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <sanatate/sanatatedb.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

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

void firma(zv::db::PgConnection &c, const QString &schema, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, registrucomertului, localitate)"
                          " values (1, $1, 'BENCH', '123456', 'J22/1234/2001', 'Iasi')"),
           {schema});
    zv::schema::createCompanySchema(c, schema);
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    c.exec(QStringLiteral(
        "insert into casesanatate (id, denumire, abreviere, sediu, casigvirat) values (1, 'IASI', 'IS', true, 'true'),"
        " (2, 'VASLUI', 'VS', false, 'false'), (3, 'BACAU', 'BC', false, 'true');"
        "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, procentcci, procentcassangajat,"
        " procentcassangajator) values (3, 2011, 21, 670, 2022, 0.85, 5.5, 5.2);"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari, dataangajarii) "
                          "select i, 'NUME' || i, 'PRENUME', '1' || lpad(i::text, 12, '0'), 1 + i % 40, 1 + i % 3, '2009-03-05' "
                          "from generate_series(1, $1) i"),
           {n});
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                          "select id, 3, 2011, 1000 + id % 2000, 168 from personal"));
    c.exec(QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) "
                          "select p.id, 'CO' || p.id, 'X', '2' || lpad((p.id * 2 + k)::text, 12, '0'), k, true "
                          "from personal p cross join generate_series(1, 2) k where p.id % 4 = 0"));
    c.exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, serie, numar, cod, nrzile, zilecmu, sumacmu, zilecma,"
                          " sumacma, medie) select id, 3, 2011, 'CCMAA', id::text, lpad((1 + id % 16)::text, 2, '0'), 5, 3, 150,"
                          " 2, 100, 50.1234 from personal where id % 10 = 0"));
    c.exec(QStringLiteral("insert into ajutor_social (id, nume, prenume, cnp, suma, plateste_sanatate, idcasaasigurari,"
                          " date_angajarii) select i, 'SOC' || i, 'Y', '6' || lpad(i::text, 12, '0'), 400, true, 1 + i % 3,"
                          " '2010-01-01' from generate_series(1, 100) i;"
                          "insert into stat_social (idpers, luna, anul, suma) select id, 3, 2011, 400 from ajutor_social;"
                          "insert into coasigurati_sociali (idpers, nume, prenume, cnp, tip) select id, 'DEP' || id, 'Z',"
                          " '5' || lpad(id::text, 12, '0'), 2 from ajutor_social;"));
    c.exec(QStringLiteral("analyze; set search_path to public"));
}

double medianBuild(zv::db::PgConnection &c, const QString &schema, bool first, int *rows)
{
    const zv::core::Company company(c, schema, 3, 2011);
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        zv::declarations::OptiuniSanatate o;
        o.recalculeazaCase = first;
        *rows = int(zv::declarations::construiesteDeclaratiaSanatate(company, o, 0, false).a3a.size());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(400, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbench_sanatate_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_sanatate: %s\n", qPrintable(admin.lastError()));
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
        firma(c, QStringLiteral("zovirav0001"), n);
        const double ref = zv::test::printReferenceLoop();
        int rows = 0;
        const double first = medianBuild(c, QStringLiteral("zovirav0001"), true, &rows);
        const double later = medianBuild(c, QStringLiteral("zovirav0001"), false, &rows);
        std::printf("health declaration of %d employees (%d insured rows), first build of a showing: %.0f ms, ratio %.2f\n", n, rows,
                    first, first / ref);
        std::printf("health declaration, later build: %.0f ms, ratio %.2f\n", later, later / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_sanatate: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
