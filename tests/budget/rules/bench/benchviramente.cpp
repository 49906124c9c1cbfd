// bench_viramente: times the list of transfers of a company of 10,000 employees in 40 sections, all
// checked (one read of each section's pay rows with their employer bases, the sums and amounts, the
// card payments, contracts and deductions), against one calcul_stat(0, ...) call over the whole
// company read in full, measured in the same run. Uses the test cluster (ZOVIRAV_TEST_PGHOST,
// _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
#include <programgroups.h>
#include <schemasteps.h>
#include <viramentedb.h>

#include <company.h>
#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Connection settings for both connections of the run, which differ only in the database name:
// "postgres" for the administrative one, the bench's own database for the measured one. Without
// ZOVIRAV_TEST_PGPASSWORD the password is left empty.
zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // The integer lookup gives 0 for a variable that is unset and for one that is not a number, so
    // both cases fall back to port 54339.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// Sorts its own copy, so the caller's samples keep their order. With five samples it returns index
// 2, the true middle; with an even count it would be the upper of the two middle ones. The vector
// must not be empty, since index 0 would then be out of range.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which the lower bound turns into 100; "5000"
    // stays 5000.
    const int employees = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // The process id keeps benches running at the same time on one cluster from sharing a
    // database.
    const QString name = QStringLiteral("zvbenchvir_%1").arg(QCoreApplication::applicationPid());
    // Stays connected to "postgres" throughout, because PostgreSQL refuses to drop the database a
    // session is connected to.
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_viramente: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int status = 0;
    try {
        // Scoped to the try block, so this connection object is destroyed before the drop at the
        // end, also when an exception is thrown.
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna int2, anul int2, "
                              "versiune_major int2, versiune_minor int2, versiune_text varchar(25))"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        c.exec(QStringLiteral("set search_path to zovirav0001, public"));
        // The seed is pure arithmetic on the ids, so runs of one size load the same rows. Employee
        // 1 goes to section 2 with a tariff of 737 and 160 hours; 10,000 employees make 250 per
        // section. With deduction ids 1 and 2, two employees in three get one deduction and nobody
        // gets both. Only %1 is replaced by arg(): the modulo signs are followed by a space. The
        // closing analyze gives the planner statistics for the freshly loaded tables.
        c.exec(QStringLiteral(R"(
insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values (6, 2011, 21, 670, 2022);
insert into sectii (denumire, tip, id_punctlucru) select 'SECTIA ' || lpad(i::text, 2, '0'), case when i % 10 = 0 then 2 else 1 end, 1 + i % 4
from generate_series(1, 40) i;
insert into retineri (denumire, einprocent, prioritate, seaplicala, apare) values ('CHIRIE', false, 1, 0, true), ('POPRIRE', true, 2, 3, true);
insert into personal (nume, prenume, idsectie, marca, platestesomaj, pensionar, grupamunca, id_centru_cost)
select 'NUME' || i, 'PRENUME' || i, 1 + i % 40, i::text, i % 50 <> 0, i % 50 = 0, 1 + i % 3, 1 + i % 5 from generate_series(1, %1) i;
insert into salarizare (idpers, luna, anul, tarifar, orelucrate, avans)
select p.id, 6, 2011, 700 + (p.id * 37) % 4000, 168 - (p.id % 5) * 8, 300 from personal p;
insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma)
select p.id, r.id, 6, 2011, case when r.einprocent then 1 + p.id % 10 else 0 end, 150
from personal p cross join retineri r where (p.id + r.id) % 3 = 0;
insert into conturilabanci (idpers, luna, anul, sumalichidare) select id, 6, 2011, 500 from personal where id % 5 < 3;
insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu, zilecma, sumacma)
select id, 6, 2011, '01', 3, 150, 2, 100 from personal where id % 20 = 0;
analyze;
)").arg(employees));
        const zv::core::Company company(c, QStringLiteral("zovirav0001"), 6, 2011);
        // One flag per section, so the length must follow the 40 sections generated in the seed.
        const QList<bool> toate(40, true);
        std::vector<double> lista, calcul, stat;
        qint64 total = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            auto r = c.exec(QStringLiteral("select * from zovirav0001.calcul_stat(0, 6, 2011, 0, 0, 1)"));
            qint64 chars = 0;
            // Touches every cell, so that the time covers reading the result and not just running
            // the query.
            for (int row = 0; row < r.rowCount(); ++row)
                for (int col = 0; col < r.columnCount(); ++col)
                    chars += r.bytes(row, col).size();
            stat.push_back(t.nsecsElapsed() / 1e6);
            (void)chars;

            // Restarted once for both figures below: the whole-list time is taken from this same
            // start and therefore includes the computation.
            t.restart();
            const auto rez = zv::budget::CalculeazaViramente(company, {toate});
            calcul.push_back(t.nsecsElapsed() / 1e6);
            const zv::budget::SumeCard card = zv::budget::CitesteSumeCard(company, rez->stare.selectie.incluse);
            const auto figuri = zv::budget::FigurileListei(rez->stare, rez->parametri, zv::budget::CitesteConventii(company),
                                                           card, QStringLiteral("Iunie"));
            const auto retineri = zv::budget::RetineriDeVirat(company, std::nullopt);
            lista.push_back(t.nsecsElapsed() / 1e6);
            total = figuri.totalViramente + retineri.size();
        }
        // The ratios printed below divide these medians; they are not medians of per-run ratios.
        const double l = median(lista), s = median(stat), k = median(calcul);
        std::printf("company of %d employees in 40 sections, June 2011 (TGENERAL %lld)\n", employees, total);
        std::printf("calcul_stat(0, 6, 2011, 0, 0, 1) read in full: median %7.1f ms\n", s);
        std::printf("the computation, 40 sections checked     : median %7.1f ms\n", k);
        std::printf("the whole list (cards, contracts, deductions): median %7.1f ms (target 3000 ms)\n", l);
        std::printf("ratio computation / calcul_stat(0): %.2f, whole list / calcul_stat(0): %.2f (target 2)\n", k / s, l / s);
        double load[3] = {0, 0, 0};
        // Where /proc/loadavg does not exist the load is printed as 0.00, as it is when fewer than
        // three numbers can be read.
        if (FILE *f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
                load[0] = 0;
            std::fclose(f);
        }
        std::printf("load average %.2f\n", load[0]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_viramente: %s\n", e.what());
        // A failure only sets the exit code, so the cleanup below still runs.
        status = 1;
    }
    // Being set is enough, even to an empty value. Otherwise "with (force)" ends sessions still
    // connected to the database, which would make a plain drop fail.
    if (qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP"))
        std::printf("kept database %s\n", qPrintable(name));
    else
        admin.tryExec(QStringLiteral("drop database if exists %1 with (force)").arg(admin.quoteIdentifier(name)));
    return status;
}
