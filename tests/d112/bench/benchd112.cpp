// bench_d112: times the generation run of the single declaration over a company of N employees
// (default 10,000: 5 % with a sick-leave certificate, 2 % with a second contract, 200 persons
// paid under conventions), and over a quarter of them, to show that the time grows with the
// persons, not with their square. Prints the reference loop, each time (median of three) with its
// ratio to the reference, the time of the company's pay sheet alone and the load average, and the
// run's ratio to its floor: the company's pay sheet (`calcul_stat`) plus writing the same XML file,
// both timed in the same rounds as the run, and the MD5 of the larger run's file (the same for a
// change that keeps what the run declares). Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own,
// dropped at the end (kept with ZOVIRAV_BENCH_KEEP).
#include <programgroups.h>
#include <benchreference.h>
#include <declaratie.h>
#include <obligatiidb.h>
#include <schemasteps.h>
#include <seedtexts.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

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

void firma(zv::db::PgConnection &c, const QString &schema, int id, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, "
                          "judet) values ($1, $2, 'BENCH', '123453', 1, 1, 'Iasi', 'Iasi')"),
           {id, schema});
    zv::schema::createCompanySchema(c, schema);
    // a valid personal code from its first twelve digits
    c.exec(QStringLiteral("create or replace function pg_temp.cnp(p text) returns text language sql as $$ select p || "
                          "(select case when s % 11 = 10 then 1 else s % 11 end from (select sum(substr(p, k, 1)::int * "
                          "substr('279146358279', k, 1)::int) as s from generate_series(1, 12) k) x)::text $$"));
    // the first twelve digits of person i's code: a real date of birth (month 01-12, day 01-28),
    // a county 01-40 and a serial number, distinct for every i below 40,000
    c.exec(QStringLiteral("create or replace function pg_temp.cnp12(sex text, i integer) returns text language sql as $$ "
                          "select sex || lpad((70 + i % 30)::text, 2, '0') || lpad((1 + i % 12)::text, 2, '0') || "
                          "lpad((1 + i % 28)::text, 2, '0') || lpad((1 + (i / 1000) % 40)::text, 2, '0') || "
                          "lpad((i % 1000)::text, 3, '0') $$"));
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    c.exec(QStringLiteral(
        "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'IASI', 'IS', true);"
        "insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123453'), (2, 'PUNCT', '654323');"
        "insert into sectii (id, denumire, tip, id_punctlucru) select s, 'S' || s, 1, 1 + s % 2 "
        "from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, procentgarantare, procentfambp, caen) "
        "values (3, 2011, 21, 670, 2022, 0.25, 0.15, '6201');"));
    c.exec(QStringLiteral(
               "insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari, dataangajarii) "
               "select i, 'NUME' || i, 'PRENUME', pg_temp.cnp(pg_temp.cnp12('1', i)), 1 + i % 40, 1, '2009-03-05' "
               "from generate_series(1, $1) i;"),
           {n});
    // 2 %: a second contract under the same personal code
    c.exec(QStringLiteral(
               "insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari) "
               "select $1 + i, 'NUME' || i, 'PRENUME', pg_temp.cnp(pg_temp.cnp12('1', i)), 1 + i % 40, 1 "
               "from generate_series(1, $1 / 50) i"),
           {n});
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                          "select id, 3, 2011, 1000 + id % 2000, 168 from personal"));
    // 5 %: a sick-leave certificate
    c.exec(QStringLiteral(
               "insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, dela, panala, nrzile, "
               "zilecmu, sumacmu, baza_calc, zi_bz_calc, medie, loc_pres) "
               "select i * 20, 3, 2011, '01', 'AB', i::text, '2011-03-01', '2011-03-01', '2011-03-05', 5, 5, 250, "
               "9000, 180, 50, 1 from generate_series(1, $1 / 20) i"),
           {n});
    c.exec(QStringLiteral("insert into responsabili (idpers, functia, declaratie) values (1, 'DIRECTOR', 1)"));
    c.exec(QStringLiteral(
        "insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, idcasaasigurari) "
        "select i, 'CONV' || i, 'X', pg_temp.cnp(pg_temp.cnp12('2', i)), 1 + i % 2, true, true, 1 "
        "from generate_series(1, 200) i;"
        "insert into sdda (idpers, luna, anul, venit) select id, 3, 2011, 1500 from dda;"));
    c.exec(QStringLiteral("analyze; set search_path to public"));
    zv::d112::initializeazaObligatii(c, schema, {3, 2011});
}

struct Timings {
    double run = 0;   // the declaration's run and its file written
    double write = 0; // of which the XML file written
    double stat = 0;  // the company's pay sheet alone
    QByteArray md5;   // of the file written
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Three rounds, each the pay sheet alone and then the whole run; the medians.
Timings medianaRun(zv::db::PgConnection &c, const QString &schema, int id, int *persoane)
{
    zv::d112::CerereRun cerere;
    cerere.schema = schema;
    cerere.idFirma = id;
    cerere.luna = 3;
    cerere.anul = 2011;
    cerere.sablon = QStringLiteral(D112_SABLON);
    std::vector<double> run, write, stat;
    QByteArray md5;
    QTemporaryDir dir;
    const QString statSql = QStringLiteral("select * from %1.calcul_stat(0, 3, 2011, 0, 0, 0)").arg(schema);
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        c.exec(statSql);
        stat.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const zv::d112::RezultatRun r = zv::d112::genereazaDeclaratia(c, cerere);
        QElapsedTimer w;
        w.start();
        const QString fisier = zv::d112::salveazaDeclaratia(r, dir.path(), 3, 2011);
        write.push_back(double(w.nsecsElapsed()) / 1e6);
        run.push_back(double(t.nsecsElapsed()) / 1e6);
        *persoane = int(r.document.root().children().size()) - 1;
        QFile f(QDir(dir.path()).filePath(fisier));
        if (f.open(QIODevice::ReadOnly))
            md5 = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
    return {median(run), median(write), median(stat), md5};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(400, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbench_d112_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_d112: %s\n", qPrintable(admin.lastError()));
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
        firma(c, QStringLiteral("zovirav0001"), 1, n);
        firma(c, QStringLiteral("zovirav0002"), 2, n / 4);
        const double ref = zv::test::printReferenceLoop();
        int p1 = 0, p4 = 0;
        const Timings mic = medianaRun(c, QStringLiteral("zovirav0002"), 2, &p4);
        const Timings mare = medianaRun(c, QStringLiteral("zovirav0001"), 1, &p1);
        std::printf("pay sheet alone (%d employees): %.0f ms, ratio %.2f\n", n, mare.stat, mare.stat / ref);
        std::printf("declaration of %d persons: %.0f ms (its XML written %.0f ms), ratio %.2f, %.3f ms a person\n", p4,
                    mic.run, mic.write, mic.run / ref, mic.run / p4);
        std::printf("declaration of %d persons: %.0f ms (its XML written %.0f ms), ratio %.2f, %.3f ms a person\n", p1,
                    mare.run, mare.write, mare.run / ref, mare.run / p1);
        const QByteArray work = QByteArray("D112 run of ") + QByteArray::number(p1) + " persons, median of 3";
        zv::test::printFloorRatio(work.constData(), mare.run, "its pay sheet calcul_stat plus writing its XML, medians",
                                  mare.stat + mare.write, 1.5);
        std::printf("load average %.1f\n", zv::test::loadAverage());
        std::printf("md5 of the file of %d persons: %s\n", p1, mare.md5.constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_d112: %s\n", e.what());
        rc = 1;
    }
    if (qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP"))
        std::printf("kept database %s\n", qPrintable(name));
    else
        admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
