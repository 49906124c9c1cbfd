// bench_opentables: times the company opening of the two data modules (the placeholders replaced,
// every table and every query opened by its tag, the largest table read in the background) for a company of 10,000 employees with 24 months of pay rows, card
// accounts, bonuses and deductions, ten times in the process (or as often as the third argument
// says; a fourth sets how many parts a large table is read in at most), and reports the memory the
// open datasets take and the process's peak (the reference read of the pay rows is copied out row
// by row, so that the peak is the opening's). The opening through the whole program is shellbench's. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a
// database of its own, dropped at the end (kept with ZOVIRAV_BENCH_KEEP; ZOVIRAV_BENCH_DB names a
// kept one to open again without building it). ZOVIRAV_BENCH_VARIED builds pay rows whose columns
// vary as a company's do, where the default company's hold one value in 168 of their 178 columns.
// The floor of an opening is the plain read (libpq, `COPY ... TO STDOUT` in text form, a
// statement with parameters by a query) of the statement of every dataset the opening left open,
// with the same parameters, the large tables shared out among as many further connections as the
// opening reads ahead on, in parts by page ranges and one after another as it shares them, beside
// the dataset's connection reading the rest, timed right after each opening; the ratio printed is the median opening to the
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

#include "benchreference.h"
#include "openingbench.h"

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

/// The processor time of the process (every thread, user and system), in milliseconds.
double processorMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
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
            zv::test::populateOpeningCompany(c, QStringLiteral("zovirav0001"), employees, months, varied);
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
            // reference: the plain read of the pay rows by libpq alone (text form, no conversion),
            // copied out and dropped row by row, so that the process's peak is the opening's
            for (int run = 0; run < 2; ++run) {
                QElapsedTimer t;
                t.start();
                const qlonglong rows = zv::test::copyOut(dm.db, QStringLiteral("select * from zovirav0001.salarizare"));
                const double ms = t.nsecsElapsed() / 1e6;
                referenceMs = run == 0 ? ms : std::min(referenceMs, ms);
                std::printf("reference: libpq copies out the %lld pay rows in %.0f ms\n", rows, ms);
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
        const long before = zv::test::residentKb();
        const int openings = argc > 3 ? std::max(1, atoi(argv[3])) : 10;
        if (argc > 4)
            zv::data::DataSet::setParallelRead(atoi(argv[4]), 0); // parts at most (0: the layer's own choice)
        std::vector<double> times, cpuTimes, floors;
        std::vector<zv::test::OpenStatement> statements;
        // the floor reads the large tables shared out among as many further connections as the
        // opening reads ahead on, as it shares them
        std::vector<std::unique_ptr<zv::db::PgConnection>> further;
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
                statements = zv::test::openStatements(all);
                further = zv::test::furtherConnections(settings(name));
            }
            qlonglong floorRows = 0;
            floors.push_back(zv::test::plainRead(dm.db, statements, &floorRows, further));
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
                        (zv::test::residentKb() - before) / 1024.0, zv::test::peakKb() / 1024.0);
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
