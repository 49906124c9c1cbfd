// bench_calcul: times the pay sheet and the summary of a company of 10,000 employees in 40
// sections (bonuses, deductions, dependants, sick leave, card accounts, 12 months of pay rows)
// against a plain read of the same month's employees and pay rows. Uses the test cluster
// (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
// Prints the MD5 of every row of the month's pay sheet (each value as text, tab between values,
// a line feed after each row), so that a change meant to keep the results can be checked.
// The plain read and the pay sheet are timed in turn, one after the other in each of 7 rounds,
// so that both meet the same load; the ratio is the median of the rounds' ratios.
// ZOVIRAV_BENCH_VARIED=1: a second company unlike the first, filled at random (statfixture.h: 16
// months of 2008 to 2018, every column of the pay rows random, bonuses on calculation bases, union
// dues from the pay and from the advance, sick leave of every code); its June 2011 is timed.
#include <programgroups.h>
#include "benchreference.h"
#include "statfixture.h"

#include <schemasteps.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QCryptographicHash>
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

// One timing of `sql` in milliseconds, reading every row and column as the client does.
double timeOnce(zv::db::PgConnection &c, const QString &sql, int *rows)
{
    QElapsedTimer t;
    t.start();
    auto r = c.exec(sql);
    qint64 chars = 0;
    for (int row = 0; row < r.rowCount(); ++row)
        for (int col = 0; col < r.columnCount(); ++col)
            chars += r.bytes(row, col).size();
    const double ms = t.nsecsElapsed() / 1e6;
    *rows = r.rowCount();
    (void)chars;
    return ms;
}

// Best and median of a list of values.
std::pair<double, double> bestAndMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

// Best and median of `runs` timings of `sql`.
std::pair<double, double> timeQuery(zv::db::PgConnection &c, const QString &sql, int runs, int *rows)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timeOnce(c, sql, rows));
    return bestAndMedian(ms);
}

// MD5 of every row of `sql`, in the order the query returns them.
QByteArray rowsMd5(zv::db::PgConnection &c, const QString &sql)
{
    auto r = c.exec(sql);
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (int row = 0; row < r.rowCount(); ++row) {
        for (int col = 0; col < r.columnCount(); ++col) {
            if (col > 0)
                md5.addData("\t");
            md5.addData(r.bytes(row, col));
        }
        md5.addData("\n");
    }
    return md5.result().toHex();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbench_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_calcul: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int status = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        QElapsedTimer build;
        build.start();
        c.exec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna int2, anul int2, "
                              "versiune_major int2, versiune_minor int2, versiune_text varchar(25))"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        c.exec(QStringLiteral("set search_path to zovirav0001, public"));
        const QString fill = QStringLiteral(R"(
insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, tichetbrut)
select m, 2011, 21, 670, 2022, 9 from generate_series(1, 12) m;
insert into sectii (denumire, tip, id_punctlucru) select 'SECTIA ' || i, 1, 1 + i % 4 from generate_series(1, 40) i;
insert into sporuri (denumire, permanent, modcalcul, intralaco) values
  ('VECHIME', true, 0, true), ('CONDITII', false, 0, false), ('FIX', false, 2, false), ('NOAPTE', false, 1, false);
insert into bazesporuri (denumire) values ('TARIFAR+VECHIME');
insert into bazelasporuri (idbaza, idspor, denumire) values (1, 1, 'VECHIME');
update sporuri set idbazacalcul = 1 where denumire = 'CONDITII';
insert into retineri (denumire, einprocent, prioritate, seaplicala, edesindicat, dreptnet) values
  ('SINDICAT', true, 1, 0, true, false), ('CHIRIE', false, 2, 0, false, false),
  ('POPRIRE', true, 3, 3, false, false), ('DREPT NET', false, 4, 0, false, true);
insert into banci (denumire) values ('BCR'), ('BRD');
insert into personal (nume, prenume, idsectie, cnp, marca, platestesomaj, pensionar, arefunctiedebaza)
select 'NUME' || i, 'PRENUME' || i, 1 + i % 40, lpad(i::text, 13, '1'), i::text,
       i % 50 <> 0, i % 50 = 0, i % 20 <> 0
from generate_series(1, %1) i;
insert into coasigurati (idpers, nume, esteinintretinere) select id, 'COPIL', true from personal where id % 3 = 0;
insert into coasigurati (idpers, nume, esteinintretinere) select id, 'SOT', true from personal where id % 7 = 0;
insert into salarizare (idpers, luna, anul, tarifar, orelucrate, oresup1, sumaoresuplimentare, numartichete, avans)
select p.id, m, 2011, 700 + (p.id * 37) % 4000, 168 - (p.id % 5) * 8, p.id % 3, (p.id % 3) * 20, 20, 300
from personal p cross join generate_series(1, 12) m;
insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore)
select p.id, s.id, m, 2011, case when s.modcalcul = 2 then 0 else 5 + p.id % 20 end,
       case when s.modcalcul = 2 then 100 else 0 end, case when s.modcalcul = 1 then 16 else 0 end
from personal p cross join sporuri s cross join generate_series(1, 12) m where (p.id + s.id) % 2 = 0;
insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma)
select p.id, r.id, m, 2011, case when r.einprocent then 1 + p.id % 10 else 0 end, 150
from personal p cross join retineri r cross join generate_series(1, 12) m where (p.id + r.id) % 3 = 0;
insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare)
select p.id, m, 2011, 1 + p.id % 2, 500 from personal p cross join generate_series(1, 12) m where p.id % 5 < 3;
insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu, zilecma, sumacma)
select p.id, m, 2011, '01', 3, 150, 2, 100 from personal p cross join generate_series(1, 12) m
where (p.id + m) % 20 = 0;
insert into bazacalcul (idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3)
select id, 2000, 21, 2000, 20, 2000, 22 from personal;
analyze;
)").arg(employees);
        const bool varied = qEnvironmentVariableIsSet("ZOVIRAV_BENCH_VARIED");
        c.exec(varied ? zv::test::companieAleatoare(employees) : fill);
        std::printf(varied ? "company of %d employees filled at random, 6 sections, 16 months built in %.1f s\n"
                           : "company of %d employees, 40 sections, 12 months built in %.1f s\n",
                    employees, build.nsecsElapsed() / 1e9);
        int rows = 0;
        const QString plainSql = QStringLiteral("select p.*, s.* from zovirav0001.personal p join "
                                                "zovirav0001.salarizare s on s.idpers = p.id "
                                                "where s.luna = 6 and s.anul = 2011 order by p.nume, p.prenume");
        const QString statSql = QStringLiteral("select * from zovirav0001.calcul_stat(0, 6, 2011, 0, 0, 1)");
        int statRows = 0;
        timeOnce(c, plainSql, &rows); // the first reads of the session set up its caches
        timeOnce(c, statSql, &statRows);
        std::vector<double> plainMs, statMs, ratios;
        const double loadBefore = zv::test::loadAverage();
        for (int round = 0; round < 7; ++round) {
            plainMs.push_back(timeOnce(c, plainSql, &rows));
            statMs.push_back(timeOnce(c, statSql, &statRows));
            ratios.push_back(statMs.back() / plainMs.back());
        }
        const double loadAfter = zv::test::loadAverage();
        const auto plain = bestAndMedian(plainMs);
        const auto stat = bestAndMedian(statMs);
        std::printf("plain select personal + salarizare  : best %7.1f ms, median %7.1f ms (%d rows)\n", plain.first,
                    plain.second, rows);
        std::printf("calcul_stat(0, 6, 2011, 0, 0, 1)    : best %7.1f ms, median %7.1f ms (%d rows)\n", stat.first,
                    stat.second, statRows);
        const auto cent = timeQuery(c, QStringLiteral("select * from zovirav0001.calcul_centralizator(6, 2011, false, 0)"),
                                    5, &rows);
        std::printf("calcul_centralizator(6, 2011, f, 0) : best %7.1f ms, median %7.1f ms (%d rows)\n", cent.first,
                    cent.second, rows);
        const auto one = timeQuery(c, QStringLiteral("select * from zovirav0001.calcul_stat(-1, 6, 2011, 5000, 0, 1)"),
                                   5, &rows);
        std::printf("calcul_stat(-1, 6, 2011, 5000, 0, 1): best %7.1f ms, median %7.1f ms (%d rows)\n", one.first,
                    one.second, rows);
        std::printf("ratio calcul_stat / plain select, median of 7 rounds: %.2f (lowest %.2f; target 2), "
                    "load average %.1f to %.1f\n",
                    bestAndMedian(ratios).second, bestAndMedian(ratios).first, loadBefore, loadAfter);
        zv::test::printFloorRatio("pay sheet calcul_stat, median", stat.second,
                                  "plain read of the month's employees and pay rows, median", plain.second, 2);
        std::printf("one employee (median): %.1f ms (target 10 ms)\n", one.second);
        std::printf("md5 calcul_stat(0, 6, 2011, 0, 0, 1): %s\n",
                    rowsMd5(c, QStringLiteral("select * from zovirav0001.calcul_stat(0, 6, 2011, 0, 0, 1)")).constData());
        std::printf("md5 calcul_centralizator(6, 2011, f, 0): %s\n",
                    rowsMd5(c, QStringLiteral("select * from zovirav0001.calcul_centralizator(6, 2011, false, 0)"))
                        .constData());
    } catch (const zv::db::DbError &e) {
        std::fprintf(stderr, "bench_calcul: %s\n", qPrintable(e.message()));
        status = 1;
    }
    if (qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP"))
        std::printf("kept database %s\n", qPrintable(name));
    else
        admin.tryExec(QStringLiteral("drop database if exists %1 with (force)").arg(admin.quoteIdentifier(name)));
    return status;
}
