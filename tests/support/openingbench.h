#pragma once

// What the benchmarks of the company opening share (bench_opentables over the two data modules,
// shellbench through the program): the company they open, with months of pay rows, card accounts,
// bonuses and deductions, and the floor of an opening, the plain read of the rows of every dataset
// it left open.

#include <dataset.h>
#include <dberror.h>
#include <pgconnection.h>
#include <readaheadplan.h>
#include <sqltext.h>

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QList>
#include <QString>
#include <QVariantList>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zv::test {

/// Fills the company schema `schema` (made and upgraded, empty) with `employees` employees in 40
/// sections and `months` months from January 2011 of pay rows, card accounts, bonuses and
/// deductions, the parameters of December 2012; then vacuums, analyses and writes out the pages,
/// as a company settled by the server's own maintenance is (so that no timing measures the
/// writing of what was just loaded). The default pay rows hold one value in 168 of their 178
/// columns; `varied` makes 38 of them vary from employee to employee and month to month as a
/// company's do (hours, night and overtime hours, leave and sick-leave days and sums, bonuses,
/// the gross, the contributions, the tax, the net, the deductions, the advance and the cards).
inline void populateOpeningCompany(zv::db::PgConnection &c, const QString &schema, int employees, int months, bool varied)
{
    auto run = [&](const QString &sql) { c.exec(QString(sql).replace(QLatin1String("zovirav0001."), schema + QLatin1Char('.'))); };
    run(QStringLiteral(
        "insert into zovirav0001.sectii (id, denumire, tip) select g, 'Sectia ' || g, 1 from generate_series(1, 40) g;"
        "insert into zovirav0001.sporuri (id, denumire) select g, 'Spor ' || g from generate_series(1, 10) g;"
        "insert into zovirav0001.retineri (id, denumire) select g, 'Retinere ' || g from generate_series(1, 5) g;"
        "insert into zovirav0001.banci (id, denumire) values (1, 'Banca');"));
    run(QStringLiteral(
        "insert into zovirav0001.personal (id, nume, prenume, cnp, marca, idsectie, functia, dataangajarii, orepezi, orenormale)"
        " select g, 'Nume' || g, 'Prenume' || (g % 97), lpad((1800101000000 + g)::text, 13, '0'), g::text, 1 + g % 40,"
        " 'Functia ' || (g % 30), date '2000-01-01' + (g % 5000), 8, 168 from generate_series(1, %1) g").arg(employees));
    for (int m = 0; m < months; ++m) {
        const int year = 2011 + m / 12, month = 1 + m % 12;
        if (varied)
            run(QStringLiteral(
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
            run(QStringLiteral(
                "insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate, orenoapte, zileco, salbaza,"
                " salbazalucrat, spor1, spor2, sporuri, sumaco, salbrut, somaj, cas, cass, venitnet, deducere, venitdebaza,"
                " impozit, salnet, retineri, restplata, avans, cardlichidare, cardavans, numartichete, drepturibrute)"
                " select g, %2, %3, 2000 + g % 3000, 160, g % 8, g % 3, 2000 + g % 3000, 1900 + g % 3000, 100, 50, 150,"
                " 90, 2500 + g % 3000, 12, 262, 137, 1800, 250, 1550, 248, 1560, 30, 1530, 500, 1030, 500, 20, 2500"
                " from generate_series(1, %1) g").arg(employees).arg(month).arg(year));
        run(QStringLiteral(
            "insert into zovirav0001.conturilabanci (idpers, luna, anul, idbanca, simbol, sumalichidare, sumaavans)"
            " select g, %2, %3, 1, 'RO49AAAA1B31007593840000', 1030, 500 from generate_series(1, %1) g;"
            "insert into zovirav0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma)"
            " select g, 1 + g % 10, %2, %3, 10, 0 from generate_series(1, %1) g;"
            "insert into zovirav0001.persoaneretineri (idpers, idretinere, luna, anul, procent, suma)"
            " select g, 1 + g % 5, %2, %3, 1, 30 from generate_series(1, %1) g")
                .arg(employees).arg(month).arg(year));
    }
    run(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (12, 2012)"));
    c.exec(QStringLiteral("vacuum analyze"));
    c.exec(QStringLiteral("checkpoint"));
}

/// A dataset's statement as the dataset sends it, with its parameters.
struct OpenStatement {
    QString text;
    QVariantList params;
    /// The table read, for a table's dataset (its statement reads every row of it).
    QString table;
};

/// The statements of the open datasets among `all`, as a plain read sends them.
inline std::vector<OpenStatement> openStatements(const QList<zv::data::DataSet *> &all)
{
    std::vector<OpenStatement> out;
    for (const zv::data::DataSet *d : all) {
        if (!d->isActive())
            continue;
        if (const auto *table = qobject_cast<const zv::data::Table *>(d)) {
            out.push_back({QStringLiteral("select * from ") + zv::data::quotedTableName(table->tableName()), {},
                           table->tableName()});
        } else if (const auto *query = qobject_cast<const zv::data::Query *>(d)) {
            if (!query->paramCheck) {
                out.push_back({query->sql(), {}});
                continue;
            }
            const zv::data::ParsedStatement parsed = zv::data::parseParameters(query->sql());
            OpenStatement st{parsed.text, {}};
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
inline qlonglong copyOut(zv::db::PgConnection &c, const QString &statement)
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
/// milliseconds; `rows` the rows read. The tables of a quarter of a part's pages or more are
/// read as the opening reads them ahead (DataSet::readAheadTables): shared out by
/// planReadsAhead among the connections of `further` (opened beforehand, as many as the opening
/// takes): the others one after another on a connection, a table in parts by page ranges in
/// slices that each connection takes as it is free, while `c` reads the rest.
inline double plainRead(zv::db::PgConnection &c, const std::vector<OpenStatement> &statements, qlonglong *rows,
                        std::vector<std::unique_ptr<zv::db::PgConnection>> &further)
{
    QElapsedTimer t;
    t.start();
    const zv::data::DataSet::ReadAheadLimits limits = zv::data::DataSet::readAheadLimits();
    const qint64 least = std::max(1, limits.pagesPerPart / 4);
    std::vector<std::size_t> ahead;
    std::vector<qint64> pages, costs;
    bool counted = true; // the rows of every table counted by the server: shared out by their cost
    for (std::size_t i = 0; i < statements.size() && !further.empty(); ++i) {
        if (statements[i].table.isEmpty())
            continue;
        const zv::db::PgResult size = c.exec(
            QStringLiteral("select pg_relation_size(c.oid) / current_setting('block_size')::int8, c.reltuples::int8,"
                           " (select count(*) from pg_attribute a where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped)"
                           " from pg_class c where c.oid = to_regclass($1)"),
            {statements[i].table});
        if (size.rowCount() != 1)
            continue;
        const qint64 p = size.text(0, 0).toLongLong();
        if (p >= least) {
            ahead.push_back(i);
            pages.push_back(p);
            const qint64 rows = size.text(0, 1).toLongLong();
            counted = counted && rows >= 0;
            costs.push_back(zv::data::readCost(rows, size.text(0, 2).toInt()));
        }
    }
    if (!counted)
        costs.clear();
    const zv::data::ReadAheadPlan plan = zv::data::planReadsAhead(pages, int(further.size()), limits.pagesPerPart, costs);
    // The tables read whole first, each list of them a job, then the slices of the tables in
    // parts (several to a part, as the opening copies them), the largest table's first: each
    // connection takes the next job left once it is done with one.
    std::vector<std::function<qlonglong(zv::db::PgConnection &)>> jobs;
    for (const std::vector<std::size_t> &tables : plan.whole) {
        QStringList sqls;
        for (std::size_t i : tables)
            sqls << statements[ahead[i]].text;
        jobs.push_back([sqls](zv::db::PgConnection &h) {
            qlonglong n = 0;
            for (const QString &sql : sqls)
                n += copyOut(h, sql);
            return n;
        });
    }
    std::vector<std::size_t> inParts;
    for (std::size_t j = 0; j < ahead.size(); ++j)
        if (plan.parts[j] > 1)
            inParts.push_back(j);
    const std::vector<qint64> &largest = costs.empty() ? pages : costs;
    std::stable_sort(inParts.begin(), inParts.end(), [&](std::size_t a, std::size_t b) { return largest[a] > largest[b]; });
    for (const std::size_t j : inParts) {
        const qint64 n = std::min<qint64>(pages[j], qint64(plan.parts[j]) * zv::db::PgConnection::slicesPerPart);
        for (qint64 k = 0; k < n; ++k) {
            const qint64 from = pages[j] * k / n;
            const qint64 to = k + 1 == n ? qint64(1) << 31 : pages[j] * (k + 1) / n;
            const QString sql = QStringLiteral("%1 where ctid >= '(%2,0)'::tid and ctid < '(%3,0)'::tid")
                                    .arg(statements[ahead[j]].text)
                                    .arg(from)
                                    .arg(to);
            jobs.push_back([sql](zv::db::PgConnection &h) { return copyOut(h, sql); });
        }
    }
    std::atomic<std::size_t> next = 0;
    std::vector<qlonglong> jobRows(further.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < further.size() && k < jobs.size(); ++k)
        threads.emplace_back([&, k] {
            for (std::size_t j = next++; j < jobs.size(); j = next++)
                jobRows[k] += jobs[j](*further[k]);
        });
    *rows = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (std::find(ahead.begin(), ahead.end(), i) != ahead.end())
            continue;
        const OpenStatement &st = statements[i];
        *rows += st.params.isEmpty() ? copyOut(c, st.text) : c.exec(st.text, st.params).rowCount();
    }
    for (std::thread &th : threads)
        th.join();
    for (const qlonglong n : jobRows)
        *rows += n;
    return double(t.nsecsElapsed()) / 1e6;
}

/// Opens the further connections a plain read of the opening's tables takes (as many as the
/// opening reads ahead on), with `settings`.
inline std::vector<std::unique_ptr<zv::db::PgConnection>> furtherConnections(const zv::db::ConnectionSettings &settings)
{
    std::vector<std::unique_ptr<zv::db::PgConnection>> out;
    for (int k = 0; k < zv::data::DataSet::readAheadLimits().connections; ++k) {
        out.push_back(std::make_unique<zv::db::PgConnection>());
        if (!out.back()->open(settings))
            throw zv::db::DbError(out.back()->lastError());
    }
    return out;
}

/// The process's resident memory now, in kilobytes.
inline long residentKb()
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

/// The process's peak of resident memory so far, in kilobytes.
inline long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace zv::test
