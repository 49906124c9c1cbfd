// bench_deschidere: times the opening of the next month of a company of N employees (default
// 10,000) in 40 sections, each with a pay row, two bonuses, a kept and a dropped deduction, a bank
// account and calculation bases; the backup is left out. The company is built once and copied
// (`create database ... template`) for each round (ZOVIRAV_BENCH_ROUNDS, default 3), and each copy's
// month is opened once, so that every opening starts from the same tables. Each round times the
// opening's floor on the same data: every row of the closing month of every monthly table copied
// into a table of the same columns and indexes (one transaction), plus one `calcul_stat` of the
// closing month's pay sheet, timed right before the opening and again right after it (the round's
// floor is the mean of the two). Prints every round, then the reference loop, the median opening
// with its ratio to it and the load average, and the median opening's ratio to the median floor.
// Prints the MD5 of the company's tables after the opening (the same in every round, and the same
// figures for a change that keeps what the opening writes), then the median time of the next
// month's opening right after it, while the server's statistics do not know the month's new rows
// yet. The opening computes its sheet beside it on a further connection as the program does
// (ZOVIRAV_BENCH_ALATURI=0: on its own connection), and each round says which. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and databases of its own,
// dropped at the end (the first round's copy kept with ZOVIRAV_BENCH_KEEP).
#include <programgroups.h>
#include <benchreference.h>
#include <deschidereluna.h>
#include <schemasteps.h>
#include <seedtexts.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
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

void company(zv::db::PgConnection &c, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values "
                          "(1, 'zovirav0001', 'BENCH SRL', 11, 2011)"));
    zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
    c.exec(QStringLiteral("set search_path to zovirav0001, public"));
    // the months before the company's current one are closed: the fixture writes them as an administrator
    c.exec(QStringLiteral("set zovirav.luna_inchisa_permisa = 'da'"));
    c.exec(QStringLiteral(
        "insert into sectii (id, denumire, tip) select s, 'SECTIA ' || s, 1 from generate_series(1, 40) s;"
        "insert into sporuri (id, denumire) select s, 'Spor ' || s from generate_series(1, 20) s;"
        "insert into retineri (id, denumire, sepastreaza) values (1, 'CHIRIE', true), (2, 'AVANS', false);"
        "insert into transev (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10), (10, 15, 15), (15, 99, 25);"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salminimc, salmediu, idsporvechime) values "
        "(11, 2011, 22, 670, 670, 2022, 1);"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, marca, idsectie, orepezi, vechime_aa, vechime_ll)"
                          " select i, 'NUME' || i, 'PRENUME ' || i, '1' || lpad(i::text, 12, '0'), i::text, 1 + i % 40,"
                          " 8, i % 30, i % 12 from generate_series(1, $1) i"), {n});
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) select p.id, m.luna, 2011, "
                          "1000 + p.id % 2000, 176 from personal p, generate_series(10, 11) m(luna)"));
    c.exec(QStringLiteral(
        "insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma) select id, 1, 11, 2011, 5, 0 from personal;"
        "insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma) select id, 2 + id % 18, 11, 2011, 0, 150 "
        "from personal;"
        "insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) select id, 1 + id % 2, 11, 2011, 0, "
        "200 from personal;"
        "insert into conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont) select id, 11, 2011, 1 + id % 3, 'BT', "
        "'RO49AAAA' || lpad(id::text, 16, '0') from personal;"
        "insert into bazacalcul (idpers, luna1, anul1, bazacm1, zc1, zl1, bazaco1, zco1) select id, 10, 2011, 1500, 21, "
        "21, 1500, 21 from personal;"));
    c.exec(QStringLiteral("reset zovirav.luna_inchisa_permisa"));
    c.exec(QStringLiteral("reset search_path"));
}

// The floor of the opening: the closing month's rows of every table with a month and a year
// copied into empty tables of the same columns and indexes, in one transaction, and the month's
// pay sheet computed once. Milliseconds.
double openingFloor(zv::db::PgConnection &c)
{
    const zv::db::PgResult monthly = c.exec(QStringLiteral(
        "select c.relname from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = 'zovirav0001' and c.relkind = 'r' "
        "and exists (select 1 from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'luna' and not a.attisdropped) "
        "and exists (select 1 from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'anul' and not a.attisdropped) "
        "order by 1"));
    c.exec(QStringLiteral("drop schema if exists zvfloor cascade; create schema zvfloor"));
    QStringList tables;
    for (int i = 0; i < monthly.rowCount(); ++i) {
        const QString table = c.quoteIdentifier(monthly.text(i, 0));
        c.exec(QStringLiteral("create table zvfloor.%1 (like zovirav0001.%1 including indexes)").arg(table));
        tables << table;
    }
    QElapsedTimer t;
    t.start();
    c.exec(QStringLiteral("begin"));
    for (const QString &table : tables)
        c.exec(QStringLiteral("insert into zvfloor.%1 select * from zovirav0001.%1 where luna = 11 and anul = 2011").arg(table));
    c.exec(QStringLiteral("commit"));
    c.exec(QStringLiteral("select * from zovirav0001.calcul_stat(0, 11, 2011, 0, 0, 0)"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    c.exec(QStringLiteral("drop schema zvfloor cascade"));
    return ms;
}

/// The MD5 of every row of every table of the company (the marks of its transactions left out, and
/// the table of the opening's sheet, which must be empty once the opening has ended), each row as
/// text, in the order of their texts.
QByteArray companyMd5(zv::db::PgConnection &c)
{
    if (c.scalar(QStringLiteral("select count(*) from zovirav0001.zv_deschidere_foaie")).toLongLong() != 0)
        throw std::runtime_error("the opening left rows of its sheet behind");
    const zv::db::PgResult tables = c.exec(QStringLiteral(
        "select tablename from pg_catalog.pg_tables where schemaname = 'zovirav0001' "
        "and tablename not in ('zv_luna_inchisa_marci', 'zv_deschidere_foaie') order by tablename"));
    QStringList parts;
    for (int i = 0; i < tables.rowCount(); ++i)
        parts << c.scalar(QStringLiteral("select coalesce(md5(string_agg(x::text, '|' order by x::text)), '') from zovirav0001.%1 x")
                              .arg(c.quoteIdentifier(tables.text(i, 0))))
                     .toString();
    return c.scalar(QStringLiteral("select md5($1)"), {parts.join(QLatin1Char(','))}).toString().toLatin1();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const int rounds = std::max(1, qEnvironmentVariableIsSet("ZOVIRAV_BENCH_ROUNDS")
                                       ? qEnvironmentVariableIntValue("ZOVIRAV_BENCH_ROUNDS")
                                       : 3);
    const QString name = QStringLiteral("zvbench_deschidere_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_deschidere: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const bool keep = qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP");
    QStringList databases{name};
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        {
            zv::db::PgConnection c;
            if (!c.open(settings(name)))
                throw zv::db::DbError(c.lastError());
            c.exec(schemaseed::schemeZoviravText());
            // the companies' owner owns the list, as the main-database script hands it over: the
            // opening's owner functions read it
            c.exec(QStringLiteral("alter table public.scheme_zovirav owner to norvaleproprietar"));
            c.exec(schemaseed::zileLucratoareText());
            company(c, n);
            c.exec(QStringLiteral("analyze"));
        }
        std::vector<double> openings, floors, nexts;
        QByteArray md5;
        for (int round = 1; round <= rounds; ++round) {
            const QString copy = QStringLiteral("%1_%2").arg(name).arg(round);
            admin.exec(QStringLiteral("create database %1 template %2").arg(copy, name));
            databases << copy;
            zv::test::ensureProgramGroups(admin, copy);
            zv::db::PgConnection c;
            if (!c.open(settings(copy)))
                throw zv::db::DbError(c.lastError());
            const double floorBefore = openingFloor(c);
            QTemporaryDir folder;
            QElapsedTimer t;
            t.start();
            zv::monthend::OptiuniDeschidere o;
            o.initializarePontaj = true;
            o.foaieAlaturi = qEnvironmentVariable("ZOVIRAV_BENCH_ALATURI") != QLatin1String("0");
            const zv::monthend::RezultatDeschidere opened = zv::monthend::deschideLuna(
                c, 1, QStringLiteral("zovirav0001"), {11, 2011}, o, folder.filePath(QStringLiteral("update.xml")));
            const double ms = double(t.nsecsElapsed()) / 1e6;
            const qlonglong rows = c.scalar(QStringLiteral("select count(*) from zovirav0001.salarizare where luna = 12"))
                                       .toLongLong();
            if (rows != n)
                throw std::runtime_error("the new month's pay rows are missing");
            const QByteArray roundMd5 = companyMd5(c);
            if (!md5.isEmpty() && roundMd5 != md5)
                throw std::runtime_error("the openings of the same company wrote different tables");
            md5 = roundMd5;
            // the closing month keeps as many rows (the opening stores its sheet in them and adds the next month)
            const double floorAfter = openingFloor(c);
            // the month after opened right away, before the server's statistics know the new month's rows
            QElapsedTimer t2;
            t2.start();
            zv::monthend::deschideLuna(c, 1, QStringLiteral("zovirav0001"), {12, 2011}, o,
                                       folder.filePath(QStringLiteral("update2.xml")));
            const double ms2 = double(t2.nsecsElapsed()) / 1e6;
            const double floor = (floorBefore + floorAfter) / 2;
            std::printf("round %d: month opened in %.0f ms (its sheet computed %s); floor before the opening %.0f ms, "
                        "after it %.0f ms; ratio %.2f; the next month %.0f ms; load average %.1f\n",
                        round, ms, opened.foaieAlaturi ? "beside it" : "on its own connection", floorBefore, floorAfter,
                        floor > 0 ? ms / floor : 0, ms2, zv::test::loadAverage());
            openings.push_back(ms);
            floors.push_back(floor);
            nexts.push_back(ms2);
        }
        const double ref = zv::test::printReferenceLoop();
        const double ms = median(openings);
        std::printf("company of %d employees: month opened in %.0f ms (median of %d), ratio %.1f\n", n, ms, rounds,
                    ms / ref);
        zv::test::printFloorRatio("month opening", ms,
                                  "the closing month's rows copied plus one calcul_stat, mean of before and after, "
                                  "median of the rounds",
                                  median(floors), 1.5);
        std::printf("the next month opened right after it (its pay rows not yet in the server's statistics), "
                    "median: %.0f ms\n",
                    median(nexts));
        std::printf("load average %.1f\n", zv::test::loadAverage());
        std::printf("md5 of the company's tables after the opening: %s\n", md5.constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_deschidere: %s\n", e.what());
        rc = 1;
    }
    for (const QString &database : databases) {
        if (keep && databases.size() > 1 && database == databases.at(1))
            std::printf("kept database %s\n", qPrintable(database));
        else
            admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(database));
    }
    return rc;
}
