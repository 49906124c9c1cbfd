// bench_opentables: times the company opening of the two data modules (the placeholders replaced,
// every table and every query opened by its tag, the largest table read in the background) for a company of 10,000 employees with 24 months of pay rows, card
// accounts, bonuses and deductions, ten times in the process (or as often as the third argument
// says; a fourth sets how many parts a large table is read in at most), and reports the memory the
// open datasets take. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a
// database of its own, dropped at the end (kept with ZOVIRAV_BENCH_KEEP; ZOVIRAV_BENCH_DB names a
// kept one to open again without building it). ZOVIRAV_BENCH_VARIED builds pay rows whose columns
// vary as a company's do, where the default company's hold one value in 168 of their 178 columns.
// The floor of an opening is the plain read (libpq, `COPY ... TO STDOUT` in text form, a
// statement with parameters by a query) of the statement of every dataset the opening left open,
// with the same parameters, the pay rows in four parts by page ranges on
// four connections of their own beside the dataset's connection reading the rest (as the opening
// reads them), timed right after each opening; the ratio printed is the median opening to the
// median floor.
#include <programgroups.h>
#include <schemaseed.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <datasetsubst.h>
#include <dataset.h>
#include <sqltext.h>
#include <substitution.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dberror.h>

#include <libpq-fe.h>

#include "benchreference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <thread>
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

long residentKb()
{
    FILE *f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

/// The processor time of the process (every thread, user and system), in milliseconds.
double processorMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void populate(zv::db::PgConnection &c, int employees, int months, bool varied)
{
    c.exec(QStringLiteral(
        "insert into zovirav0001.sectii (id, denumire, tip) select g, 'Sectia ' || g, 1 from generate_series(1, 40) g;"
        "insert into zovirav0001.sporuri (id, denumire) select g, 'Spor ' || g from generate_series(1, 10) g;"
        "insert into zovirav0001.retineri (id, denumire) select g, 'Retinere ' || g from generate_series(1, 5) g;"
        "insert into zovirav0001.banci (id, denumire) values (1, 'Banca');"));
    c.exec(QStringLiteral(
        "insert into zovirav0001.personal (id, nume, prenume, cnp, marca, idsectie, functia, dataangajarii, orepezi, orenormale)"
        " select g, 'Nume' || g, 'Prenume' || (g % 97), lpad((1800101000000 + g)::text, 13, '0'), g::text, 1 + g % 40,"
        " 'Functia ' || (g % 30), date '2000-01-01' + (g % 5000), 8, 168 from generate_series(1, %1) g").arg(employees));
    for (int m = 0; m < months; ++m) {
        const int year = 2011 + m / 12, month = 1 + m % 12;
        if (varied)
            // The columns a company's month varies from employee to employee and from month to
            // month: hours, leave and sick leave for some, bonuses, taxes, net, advance and
            // cards; the other columns keep their defaults, as in a company's pay rows.
            c.exec(QStringLiteral(
                "insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate, orenoapte, oresup1, zileco,"
                " zilecmu, zi_avans, oreavans, numartichete, sumanoapte, sumaoresuplimentare, sumaco, bazaco, suma_cmu,"
                " salbaza, salbazalucrat, spor1, spor2, sporuri, primabruta, drepturibrute, salbrut, somaj, cas, cass,"
                " venitnet, deducere, venitdebaza, impozit, salnet, retineri, restplata, avans, cardlichidare, cardavans)"
                " select g, %2, %3, t, h, n, x, co, cm, 15, 80, 20 - co - cm, n * 3.25, x * 22.5, co * 120.4, co * 118.75,"
                " cm * 95.2, t, t * h / 168, t * 0.1, (g % 7) * 12.5, t * 0.1 + (g % 7) * 12.5, (g + %4) % 11 * 30,"
                " b, b, round(b * 0.01), round(b * 0.25), round(b * 0.1), round(b * 0.64), (g % 5) * 50,"
                " round(b * 0.64) - (g % 5) * 50, round((b * 0.64 - (g % 5) * 50) * 0.1), round(b * 0.64 * 0.9) + (g % 5) * 5,"
                " (g + %4) % 4 * 15, round(b * 0.64 * 0.9) - 500, 500, round(b * 0.64 * 0.9) - 500, 500"
                " from (select g, t, h, n, x, co, cm, round(t * h / 168 + n * 3.25 + x * 22.5 + co * 120.4 + cm * 95.2) as b"
                "  from (select g, 2000 + (g * 7 + %4 * 13) % 3000 as t, 140 + (g + %4) % 29 as h,"
                "   case when g % 5 = 0 then (g + %4) % 24 else 0 end as n,"
                "   case when (g + %4) % 6 = 0 then (g + %4) % 10 else 0 end as x,"
                "   case when (g + %4) % 8 = 0 then 1 + (g + %4) % 10 else 0 end as co,"
                "   case when (g + 3 * %4) % 25 = 0 then 1 + g % 9 else 0 end as cm"
                "   from generate_series(1, %1) g) v) w")
                       .arg(employees).arg(month).arg(year).arg(m));
        else
        c.exec(QStringLiteral(
            "insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate, orenoapte, zileco, salbaza,"
            " salbazalucrat, spor1, spor2, sporuri, sumaco, salbrut, somaj, cas, cass, venitnet, deducere, venitdebaza,"
            " impozit, salnet, retineri, restplata, avans, cardlichidare, cardavans, numartichete, drepturibrute)"
            " select g, %2, %3, 2000 + g % 3000, 160, g % 8, g % 3, 2000 + g % 3000, 1900 + g % 3000, 100, 50, 150,"
            " 90, 2500 + g % 3000, 12, 262, 137, 1800, 250, 1550, 248, 1560, 30, 1530, 500, 1030, 500, 20, 2500"
            " from generate_series(1, %1) g").arg(employees).arg(month).arg(year));
        c.exec(QStringLiteral(
            "insert into zovirav0001.conturilabanci (idpers, luna, anul, idbanca, simbol, sumalichidare, sumaavans)"
            " select g, %2, %3, 1, 'RO49AAAA1B31007593840000', 1030, 500 from generate_series(1, %1) g;"
            "insert into zovirav0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma)"
            " select g, 1 + g % 10, %2, %3, 10, 0 from generate_series(1, %1) g;"
            "insert into zovirav0001.persoaneretineri (idpers, idretinere, luna, anul, procent, suma)"
            " select g, 1 + g % 5, %2, %3, 1, 30 from generate_series(1, %1) g")
                   .arg(employees).arg(month).arg(year));
    }
    c.exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (12, 2012)"));
    // as a company settled by the server's own maintenance: statistics and visibility up to date,
    // the pages written out, so that the timings do not measure the writing of what was just loaded
    c.exec(QStringLiteral("vacuum analyze"));
    c.exec(QStringLiteral("checkpoint"));
}

/// A dataset's statement as the dataset sends it, with its parameters.
struct Statement {
    QString text;
    QVariantList params;
};

/// The statements of the open datasets among `all`, as a plain read sends them.
std::vector<Statement> openStatements(const QList<zv::data::DataSet *> &all)
{
    std::vector<Statement> out;
    for (const zv::data::DataSet *d : all) {
        if (!d->isActive())
            continue;
        if (const auto *table = qobject_cast<const zv::data::Table *>(d)) {
            out.push_back({QStringLiteral("select * from ") + zv::data::quotedTableName(table->tableName()), {}});
        } else if (const auto *query = qobject_cast<const zv::data::Query *>(d)) {
            if (!query->paramCheck) {
                out.push_back({query->sql(), {}});
                continue;
            }
            const zv::data::ParsedStatement parsed = zv::data::parseParameters(query->sql());
            Statement st{parsed.text, {}};
            for (const QString &n : parsed.names) {
                QVariant value;
                for (const zv::data::Param &p : query->params())
                    if (p.name().compare(n, Qt::CaseInsensitive) == 0) {
                        value = p.value();
                        break;
                    }
                st.params << value;
            }
            out.push_back(st);
        }
    }
    return out;
}

/// The rows of a statement without parameters copied out in text form by `c` (`COPY (...) TO
/// STDOUT`, the least a client can ask of the server for them), counted and dropped.
qlonglong copyOut(zv::db::PgConnection &c, const QString &statement)
{
    PGconn *conn = c.handle();
    PGresult *r = PQexec(conn, QStringLiteral("copy (%1) to stdout").arg(statement).toUtf8().constData());
    const bool copying = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    if (!copying)
        throw zv::db::DbError(QString::fromUtf8(PQerrorMessage(conn)));
    qlonglong rows = 0;
    char *line = nullptr;
    int size = 0;
    while ((size = PQgetCopyData(conn, &line, 0)) > 0) {
        ++rows;
        PQfreemem(line);
    }
    while (PGresult *end = PQgetResult(conn))
        PQclear(end);
    if (size == -2)
        throw zv::db::DbError(QString::fromUtf8(PQerrorMessage(conn)));
    return rows;
}

/// The plain read of every statement by `c` (copied out when it has no parameters), in
/// milliseconds; `rows` the rows read. With
/// `parts` (connections of their own, opened beforehand), the statement `largest` reads every row
/// of the table of `pages` pages is read instead by them at once, a range of its pages each,
/// while `c` reads the others: the opening reads its largest table in parts beside the rest too.
double plainRead(zv::db::PgConnection &c, const std::vector<Statement> &statements, qlonglong *rows,
                 std::vector<std::unique_ptr<zv::db::PgConnection>> &parts, const QString &largest, qint64 pages)
{
    QElapsedTimer t;
    t.start();
    std::vector<qlonglong> partRows(parts.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const qint64 from = pages * qint64(k) / qint64(parts.size());
        const qint64 to = k + 1 == parts.size() ? qint64(1) << 31 : pages * qint64(k + 1) / qint64(parts.size());
        threads.emplace_back([&, k, from, to] {
            partRows[k] = copyOut(*parts[k], QStringLiteral("%1 where ctid >= '(%2,0)'::tid and ctid < '(%3,0)'::tid")
                                                  .arg(largest).arg(from).arg(to));
        });
    }
    *rows = 0;
    for (const Statement &st : statements) {
        if (!parts.empty() && st.text == largest)
            continue;
        *rows += st.params.isEmpty() ? copyOut(c, st.text) : c.exec(st.text, st.params).rowCount();
    }
    for (std::thread &th : threads)
        th.join();
    for (const qlonglong n : partRows)
        *rows += n;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const int months = argc > 2 ? std::max(1, atoi(argv[2])) : 24;
    const QString kept = qEnvironmentVariable("ZOVIRAV_BENCH_DB");
    // pay rows whose columns vary as a company's do (38 of 178), not only the few of the default
    const bool varied = qEnvironmentVariableIsSet("ZOVIRAV_BENCH_VARIED");
    const QString name = kept.isEmpty() ? QStringLiteral("zvbench_open_%1").arg(QCoreApplication::applicationPid()) : kept;
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "no test cluster: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    if (kept.isEmpty())
        admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
        zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        if (kept.isEmpty()) {
            zv::db::PgConnection c;
            if (!c.open(settings(name)))
                throw zv::db::DbError(c.lastError());
            for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::caenText(), schemaseed::corText(),
                                     schemaseed::zileLucratoareText(), schemaseed::coduriBoliText(),
                                     schemaseed::utilizatoriText(), schemaseed::trezoreriiText()})
                c.tryExec(t);
            zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
            std::printf("populating %d employees, %d months%s...\n", employees, months,
                        varied ? ", pay rows varied as a company's" : "");
            populate(c, employees, months, varied);
        }
        QTemporaryDir dir;
        Tdm dm(dir.path());
        Textra_dm extra(dm);
        if (!dm.db.open(settings(name)))
            throw zv::db::DbError(dm.db.lastError());
        dm.db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        QList<zv::data::DataSet *> all = dm.dataSets() + extra.dataSets();
        // the program's own opening: the placeholders replaced, then every dataset opened by its tag
        const QList<zv::core::DataModule> modules = {zv::core::dataModuleOf(&dm), zv::core::dataModuleOf(&extra)};
        const zv::core::Period period = zv::core::companyPeriod(QStringLiteral("zovirav0001"), 2012, 12);
        zv::core::SubstitutionRecord record;
        double referenceMs = 0;
        {
            // reference: the plain read of the pay rows by libpq alone (text form, no conversion)
            for (int run = 0; run < 2; ++run) {
                QElapsedTimer t;
                t.start();
                const zv::db::PgResult r = dm.db.exec(QStringLiteral("select * from zovirav0001.salarizare"));
                const double ms = t.nsecsElapsed() / 1e6;
                referenceMs = run == 0 ? ms : std::min(referenceMs, ms);
                std::printf("reference: libpq reads the %d pay rows in %.0f ms\n", r.rowCount(), ms);
            }
        }
        {
            // reference for what a new server process pays on this machine: the first and the
            // second scan of a quarter of the pay rows' pages by one new connection (the first
            // opening's further connections are new, the later openings' are not)
            zv::db::PgConnection fresh;
            if (!fresh.open(settings(name)))
                throw zv::db::DbError(fresh.lastError());
            const qint64 quarter = dm.db.scalar(QStringLiteral(
                "select pg_relation_size('zovirav0001.salarizare') / current_setting('block_size')::int8 / 4")).toLongLong();
            const QString scan = QStringLiteral("select count(*) from zovirav0001.salarizare where ctid < '(%1,0)'::tid").arg(quarter);
            double firstMs = 0, secondMs = 0;
            for (double *ms : {&firstMs, &secondMs}) {
                QElapsedTimer t;
                t.start();
                fresh.exec(scan);
                *ms = t.nsecsElapsed() / 1e6;
            }
            std::printf("reference: a new connection scans %lld pages of the pay rows in %.0f ms, the same pages again in %.0f ms\n",
                        quarter, firstMs, secondMs);
        }
        const long before = residentKb();
        const int openings = argc > 3 ? std::max(1, atoi(argv[3])) : 10;
        if (argc > 4)
            zv::data::DataSet::setParallelRead(atoi(argv[4]), 0); // parts at most (0: the layer's own choice)
        std::vector<double> times, cpuTimes, floors;
        std::vector<Statement> statements;
        // the floor reads the pay rows in four parts, as many as the opening reads them in at most
        std::vector<std::unique_ptr<zv::db::PgConnection>> parts;
        const QString largest = QStringLiteral("select * from ") + zv::data::quotedTableName(QStringLiteral("zovirav0001.salarizare"));
        const qint64 largestPages = dm.db.scalar(QStringLiteral(
            "select pg_relation_size('zovirav0001.salarizare') / current_setting('block_size')::int8")).toLongLong();
        std::size_t valueBytes = 0;
        for (int run = 0; run < openings; ++run) {
            for (zv::data::DataSet *d : all)
                d->close();
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = processorMs();
            // a table named by its user stays closed, as at the company opening
            for (const zv::core::DataModule &m : modules)
                record.substitute(m, period, {}, [](const QString &, const QString &) {});
            const double ms = timer.nsecsElapsed() / 1e6;
            const double cpu = processorMs() - cpuBefore;
            times.push_back(ms);
            cpuTimes.push_back(cpu);
            if (run == 0) {
                statements = openStatements(all);
                for (int k = 0; k < 4; ++k) {
                    parts.push_back(std::make_unique<zv::db::PgConnection>());
                    if (!parts.back()->open(settings(name)))
                        throw zv::db::DbError(parts.back()->lastError());
                }
            }
            qlonglong floorRows = 0;
            floors.push_back(plainRead(dm.db, statements, &floorRows, parts, largest, largestPages));
            int opened = 0;
            qlonglong rows = 0;
            for (const zv::data::DataSet *d : all)
                if (d->isActive()) {
                    ++opened;
                    rows += d->recordCount();
                }
            valueBytes = 0;
            for (const zv::data::DataSet *d : all)
                if (d->isActive())
                    valueBytes += d->valueBytes();
            std::printf("run %d: opened %d datasets, %lld rows (tSalarizare %d x %d fields) in %.0f ms; "
                        "values %.0f MB (tSalarizare %.0f MB), resident memory of the open datasets %.0f MB, "
                        "peak of the process %.0f MB\n",
                        run + 1, opened, rows, dm.tSalarizare.recordCount(), dm.tSalarizare.fieldCount(), ms,
                        valueBytes / 1048576.0, dm.tSalarizare.valueBytes() / 1048576.0,
                        (residentKb() - before) / 1024.0, peakKb() / 1024.0);
            std::printf("run %d: ratio to the libpq reference %.2f; the client's processor time %.0f ms; floor (the plain "
                        "read of the %zu statements, %lld rows) %.0f ms, ratio %.2f; load average %.1f\n",
                        run + 1, ms / referenceMs, cpu, statements.size(), floorRows, floors.back(), ms / floors.back(),
                        zv::test::loadAverage());
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::sort(cpuTimes.begin(), cpuTimes.end());
        const auto under = std::count_if(times.begin(), times.end(), [](double t) { return t <= 1500; });
        std::printf("openings: median %.0f ms (ratio %.2f), slowest %.0f ms (ratio %.2f), %lld of %d within 1500 ms; "
                    "the client's processor time, median %.0f ms; values %.1f KB per employee (target 30); "
                    "load average %.1f\n",
                    sorted[sorted.size() / 2], sorted[sorted.size() / 2] / referenceMs, sorted.back(),
                    sorted.back() / referenceMs, static_cast<long long>(under), openings,
                    cpuTimes[cpuTimes.size() / 2], valueBytes / 1024.0 / employees, zv::test::loadAverage());
        std::vector<double> sortedFloors = floors;
        std::sort(sortedFloors.begin(), sortedFloors.end());
        zv::test::printFloorRatio("company opening, median", sorted[sorted.size() / 2],
                                  "plain read of the rows of every dataset it opened, median",
                                  sortedFloors[sortedFloors.size() / 2], 0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        rc = 1;
    }
    if (qEnvironmentVariableIsSet("ZOVIRAV_BENCH_KEEP") || !kept.isEmpty())
        std::printf("kept database %s\n", qPrintable(name));
    else
        admin.tryExec(QStringLiteral("drop database if exists %1 with (force)").arg(admin.quoteIdentifier(name)));
    return rc;
}
