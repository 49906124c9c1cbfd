// bench_concedii: times the leave-taken list of every employee of a company of N employees in 40
// sections (default 10,000), each with twelve pay rows of the year holding leave days of every kind,
// from the button's choice (every section ticked) to the prepared report. Prints the reference
// loop, the time with its ratio to the reference, the pages made and the load average. Uses the
// test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at
// the end.
#include <programgroups.h>
#include "../../core/data/companyschema.h"

#include <benchreference.h>
#include <qrlistaconcedii.h>

#include <udm.h>
#include <uextra_dm.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

zv::db::ConnectionSettings conexiune(const QString &baza)
{
    zv::db::ConnectionSettings s;
    const int port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    s.port = port ? port : 54339;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.user = QStringLiteral("postgres");
    s.database = baza;
    return s;
}

// A year of pay rows (January to December 2011) with rest, sick, unpaid and not-taken leave days,
// the work month's certificates and three seniority bands.
void firmaCuConcedii(zv::db::PgConnection &c, int n)
{
    zv::test::createCompany(c, QStringLiteral("zovirav0001"));
    c.tryExec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
    c.exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix) values "
                          "('zovirav0001', 'BENCH', '123456', 1, 1)"));
    c.exec(QStringLiteral("delete from public.zilelucratoare where anul = 2011"));
    c.exec(QStringLiteral("insert into public.zilelucratoare (luna, anul, zilelucratoare) "
                          "select m, 2011, 21 from generate_series(1, 12) m"));
    c.exec(QStringLiteral("set search_path to zovirav0001, public"));
    c.exec(QStringLiteral(
        "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare) values (12, 2011, 21);"
        "insert into transev (dela, panala, zileco) values (0, 4, 21), (5, 14, 23), (15, 50, 25);"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, marca, idsectie, orepezi, vechime_aa, vechime_ll) "
                          "select i, 'NUME' || i, 'PRENUME', i::text, 1 + i % 40, 8, i % 30, i % 12 "
                          "from generate_series(1, $1) i"),
           {n});
    c.exec(QStringLiteral(
        "insert into salarizare (idpers, luna, anul, orelucrate, zileco, zilecmu, zilecfs, zileconeefectuat) "
        "select p.id, m, 2011, 160, (p.id + m) % 3, (p.id * m) % 2, m % 2, ((p.id + m) % 4 = 0)::int "
        "from personal p cross join generate_series(1, 12) m;"
        "insert into concediimedicale (idpers, luna, anul, zilecmu, zilecma, zilecmr) "
        "select id, 12, 2011, 3, 2, 0 from personal where id % 10 = 0;"
        "analyze; set search_path to public"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::max(40, atoi(argv[1])) : 10000;
    const QString baza = QStringLiteral("zvbench_concedii_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(conexiune(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_concedii: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(baza));
    zv::test::ensureProgramGroups(admin, baza);
    int rc = 0;
    try {
        {
            zv::db::PgConnection c;
            if (!c.open(conexiune(baza)))
                throw zv::db::DbError(c.lastError());
            firmaCuConcedii(c, n);
        }
        QTemporaryDir folder;
        Tdm dm(folder.path());
        if (!dm.db.open(conexiune(baza)))
            throw zv::db::DbError(dm.db.lastError());
        dm.schema = QStringLiteral("zovirav0001.");
        dm.anul = 2011;
        dm.luna = 12;
        dm.idFirma = QStringLiteral("1");
        Textra_dm extra(dm);
        zv::test::substituteAndOpen(dm.substitution, {&dm, &extra}, QStringLiteral("zovirav0001"), 2011, 12);
        dm.tParametrii.locate(QStringLiteral("luna;anul"), {12, 2011});
        dm.tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001"));
        QList<int> sectii;
        for (int s = 1; s <= 40; ++s)
            sectii << s;

        const double ref = zv::test::printReferenceLoop();
        zv::reports::TqListaConcedii lista(dm, extra);
        int pagini = 0;
        QElapsedTimer t;
        t.start();
        const QList<int> angajati = zv::reports::AngajatiListaConcedii(dm, sectii, {});
        zv::reports::TiparesteListaConcedii(dm, extra, lista, angajati, true, [&](zv::report::Report &r) {
            r.prepare();
            pagini = r.pageCount();
        });
        const double ms = double(t.nsecsElapsed()) / 1e6;
        std::printf("leave-taken list of %lld employees (every section), %d pages: %.0f ms, ratio %.2f\n",
                    static_cast<long long>(angajati.size()), pagini, ms, ms / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_concedii: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(baza));
    return rc;
}
