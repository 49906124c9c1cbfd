// How a dataset's rows reach its typed columns: the connection reads them (through a cursor,
// or a large table in parts at once) and hands them to the sinks below.

#include "dataset.h"
#include "readaheadplan.h"

#include <pgconnection.h>

#include <QHash>

#include <algorithm>
#include <latch>
#include <limits>
#include <memory>
#include <thread>

namespace zv::data {

namespace {

/// The columns of a description; `binary` tells whether every type is one the store reads in
/// binary form.
void describeColumns(const std::vector<zv::db::ResultColumn> &description, std::vector<Column> &columns, bool &binary)
{
    const int nf = int(description.size());
    columns.assign(nf, Column());
    binary = true;
    QHash<QString, int> seen;
    for (int i = 0; i < nf; ++i) {
        const zv::db::ResultColumn &d = description[std::size_t(i)];
        Column &c = columns[i];
        const QString &base = d.name;
        const int dup = seen.value(base.toLower(), 0);
        seen[base.toLower()] = dup + 1;
        c.name = dup == 0 ? base : base + QLatin1Char('_') + QString::number(dup);
        c.oid = d.type;
        c.type = fieldTypeOf(c.oid);
        const int mod = d.modifier;
        if (c.type == FieldType::Numeric && mod >= 4) {
            const int precision = ((mod - 4) >> 16) & 0xffff;
            c.scale = (mod - 4) & 0xffff;
            if (precision > 18)
                c.scale = -1;
        }
        if ((c.oid == 1043 || c.oid == 1042) && mod >= 4)
            c.size = mod - 4;
        c.tableOid = d.table;
        c.tableColumn = d.tableColumn;
        binary = binary && binaryTypeSupported(c.oid);
    }
}

/// Appends the rows of a batch, column by column; returns their number.
int appendRows(const zv::db::RowBatch &res, std::vector<Column> &columns, bool binary)
{
    const int rows = res.rowCount();
    for (int i = 0; i < int(columns.size()); ++i) {
        Column &c = columns[i];
        // grow by half at least, so that batch after batch the values are not copied anew
        const std::size_t need = c.count() + std::size_t(rows);
        if (c.nulls.capacity() < need)
            c.reserve(std::max(need, c.nulls.capacity() + c.nulls.capacity() / 2));
        for (int r = 0; r < rows; ++r) {
            if (res.isNull(r, i))
                c.appendNull();
            else if (binary)
                c.appendBinary(res.data(r, i), res.length(r, i));
            else
                c.appendText(res.data(r, i), res.length(r, i));
        }
    }
    return rows;
}

/// The rows of one statement, appended batch after batch.
class ColumnSink : public zv::db::RowSink {
public:
    ColumnSink(std::vector<Column> &columns, std::size_t &rows) : m_columns(columns), m_rows(rows) {}
    bool describe(const std::vector<zv::db::ResultColumn> &description) override
    {
        describeColumns(description, m_columns, m_binary);
        return m_binary;
    }
    void rows(const zv::db::RowBatch &batch) override { m_rows += std::size_t(appendRows(batch, m_columns, m_binary)); }
    void finished() override
    {
        for (Column &c : m_columns)
            c.shrinkToFit();
    }

private:
    std::vector<Column> &m_columns;
    std::size_t &m_rows;
    bool m_binary = true;
};

/// Whether the parts, which come in text form, can carry a value of the type: only types whose
/// text the store reads to the very value of their binary form (moments and bytes are read
/// whole, in binary form).
bool readInParts(FieldType type)
{
    return type != FieldType::DateTime && type != FieldType::Time && type != FieldType::Bytes;
}

/// The rows of a table read in parts, each written straight to its place in columns sized once,
/// carved from one region of huge pages.
class PartColumnSink : public zv::db::PartSink {
public:
    PartColumnSink(std::vector<Column> &columns, std::size_t &rows) : m_columns(columns), m_rows(rows) {}
    bool accept(const std::vector<zv::db::ResultColumn> &description) override
    {
        bool binary = true;
        describeColumns(description, m_columns, binary);
        return std::all_of(m_columns.begin(), m_columns.end(), [](const Column &c) { return readInParts(c.type); });
    }
    bool prepare(std::size_t rows) override
    {
        m_rows = rows;
        std::size_t bytes = 0;
        for (const Column &c : m_columns)
            bytes += c.reservedBytes(rows);
        // The flags are cleared here, on pages of their own; a column's values are kept as
        // one value until the parts meet one that differs, and its array is then carved from
        // the same region, by the part that met it, for the parts to write.
        m_arena = std::make_unique<ColumnArena>(bytes);
        for (Column &c : m_columns)
            c.prepareFillFlags(rows);
        for (Column &c : m_columns)
            c.prepareFillValues(rows, m_arena.get());
        return true;
    }
    void store(std::size_t row, const char *const *values, const int *lengths) override
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (lengths[i] < 0)
                m_columns[i].storeNull(row);
            else
                m_columns[i].setFromServerText(row, values[i], lengths[i], false);
        }
    }

private:
    std::vector<Column> &m_columns;
    std::size_t &m_rows;
    /// The region the columns are carved from, open until the parts are read (the sink goes
    /// on the thread that prepared it).
    std::unique_ptr<ColumnArena> m_arena;
};

/// The reads in parts: a table read alone in up to maxConnections parts; the tables read ahead
/// at once on up to aheadConnections further connections, one a processor up to twelve.
struct ParallelRead {
    int maxConnections = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    int pagesPerPart = 512;
    int aheadConnections = int(std::clamp(std::thread::hardware_concurrency(), 1u, 12u));
};

ParallelRead &parallelRead()
{
    static ParallelRead settings;
    return settings;
}

} // namespace

void DataSet::setParallelRead(int maxConnections, int pagesPerPart)
{
    const ParallelRead defaults;
    parallelRead().maxConnections = maxConnections > 0 ? maxConnections : defaults.maxConnections;
    parallelRead().pagesPerPart = pagesPerPart > 0 ? pagesPerPart : defaults.pagesPerPart;
    parallelRead().aheadConnections = maxConnections > 0 ? 2 * maxConnections - 1 : defaults.aheadConnections;
}

DataSet::ReadAheadLimits DataSet::readAheadLimits()
{
    return {parallelRead().aheadConnections, std::max(parallelRead().pagesPerPart, 1)};
}

bool DataSet::readTableInParallel(const QString &table, std::vector<Column> &columns, std::size_t &rows)
{
    const ParallelRead settings = parallelRead();
    PartColumnSink sink(columns, rows);
    if (m_connection->readTableInParts(table, settings.maxConnections, settings.pagesPerPart, sink)) {
        for (Column &c : columns)
            c.finishFill();
        return true;
    }
    columns.clear();
    rows = 0;
    return false;
}

namespace {

/// The rows of one table read in the background, stored by the thread of the further
/// connection that reads it.
struct AheadRows {
    QString serverName; // as the server spells it
    int parts = 1;      // 1: whole
    bool shared = false; // in parts that the other readers join once their own tables are read
    std::vector<Column> columns;
    std::size_t rows = 0;
    bool read = false;
    std::latch done{1}; // counted down once the read has ended, however
};

/// A further connection reading its tables one after the other on a thread of its own; its
/// destruction stops it before its next table and waits for the one being read.
struct AheadReader {
    std::jthread worker;
};

/// A table about to open that may be read ahead: its place among the tables, its name as the
/// server spells it, its pages, what its rows take to read (readCost; -1 for a table whose rows
/// the server has not yet counted).
struct AheadCandidate {
    int index = -1;
    QString serverName;
    qint64 pages = 0;
    qint64 cost = -1;
};

/// The size of each of `names` (tables as the datasets name them), its name as the server spells
/// it, its rows as the server last counted them and its columns' types, in one statement; only
/// the tables whose every type the parts read.
std::vector<AheadCandidate> aheadCandidates(zv::db::PgConnection *connection, const QStringList &names)
{
    QString sql = QStringLiteral(
        "select t.k, format('%I.%I', n.nspname, c.relname),"
        " pg_relation_size(c.oid) / current_setting('block_size')::int8,"
        " (select string_agg(a.atttypid::text, ',') from pg_attribute a"
        "   where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped), c.reltuples::int8"
        " from (values ");
    QVariantList params;
    for (int k = 0; k < names.size(); ++k) {
        sql += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("($%1::text, %2)").arg(k + 1).arg(k);
        params << names[k];
    }
    sql += QStringLiteral(") t(name, k) join pg_class c on c.oid = to_regclass(t.name) and c.relkind = 'r'"
                          " join pg_namespace n on n.oid = c.relnamespace");
    const zv::db::PgResult sizes = connection->exec(sql, params);
    std::vector<AheadCandidate> out;
    for (int r = 0; r < sizes.rowCount(); ++r) {
        const QStringList types = sizes.text(r, 3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!std::all_of(types.begin(), types.end(), [](const QString &oid) { return readInParts(fieldTypeOf(oid.toUInt())); }))
            continue;
        const qint64 rows = sizes.text(r, 4).toLongLong();
        out.push_back({sizes.text(r, 0).toInt(), sizes.text(r, 1), sizes.text(r, 2).toLongLong(),
                       rows >= 0 ? readCost(rows, int(types.size())) : -1});
    }
    return out;
}

/// Starts a further connection reading `jobs` one after the other: `connection` when given
/// (the one the tables' connection keeps for its reads in the background), else one of its
/// own; either is opened with `parameters` on the reader's thread and closed once its tables
/// are read. `held` is kept by the reader until it ends, so that the tables' connection knows
/// that a read ahead of it is under way. Once its own tables are read, the reader joins the read
/// opened to others through `share`, if one is still under way.
std::shared_ptr<AheadReader> startReader(std::vector<std::shared_ptr<AheadRows>> jobs, std::shared_ptr<zv::db::PgConnection> connection,
                                         std::shared_ptr<zv::db::PgConnection> held, zv::db::ConnectionParameters parameters,
                                         int pagesPerPart, std::shared_ptr<zv::db::PartReadShare> share)
{
    if (!connection)
        connection = std::make_shared<zv::db::PgConnection>();
    auto reader = std::make_shared<AheadReader>();
    reader->worker = std::jthread([jobs = std::move(jobs), lead = std::move(connection), held = std::move(held),
                                   parameters = std::move(parameters), pagesPerPart, share = std::move(share)](std::stop_token stop) {
        bool refused = false;
        for (const std::shared_ptr<AheadRows> &job : jobs) {
            if (!refused && !stop.stop_requested()) {
                bool opened = lead->isOpen();
                try {
                    if (!opened) {
                        lead->openLike(parameters);
                        opened = true;
                        // A lock held elsewhere (the caller's own transaction among them) would
                        // hold up the read, and whoever waits for it: the read gives way instead.
                        lead->exec(QStringLiteral("set lock_timeout = '2s'"));
                    }
                    PartColumnSink sink(job->columns, job->rows);
                    const bool read = job->parts > 1
                        ? lead->readTableInParts(job->serverName, job->parts, pagesPerPart, sink, job->shared ? share.get() : nullptr)
                        : lead->readTableCopied(job->serverName, sink);
                    if (read) {
                        for (Column &c : job->columns)
                            c.finishFill();
                        job->read = true;
                    }
                } catch (...) {
                    // whatever went wrong, the table's own read meets it again and reports it; a
                    // connection refused is not asked for again for the tables after it
                    refused = !opened;
                    lead->close();
                }
            }
            if (!job->read) {
                job->columns.clear();
                job->rows = 0;
            }
            job->done.count_down();
        }
        // its tables given, the connection reads slices of the largest table with its own parts
        if (share && !refused && lead->isOpen())
            share->help(*lead);
        // the further connection goes with the read, opened afresh for the next one
        lead->close();
    });
    return reader;
}

} // namespace

/// A table's rows read on a thread of a further connection, opened for the read with the
/// parameters of the dataset's connection.
struct DataSet::ReadAhead {
    zv::db::PgConnection *connection = nullptr; // the dataset's, whose parameters the read took
    QString table;                              // as the dataset names it
    std::shared_ptr<AheadRows> rows;
    std::shared_ptr<AheadReader> reader; // last, so that it is stopped and joined before the rest goes
};

QList<DataSet *> DataSet::startReadsAhead(const QList<DataSet *> &tables, bool several)
{
    const ParallelRead settings = parallelRead();
    if (settings.maxConnections < 2 || tables.isEmpty() || !tables.first())
        return {};
    zv::db::PgConnection *connection = tables.first()->m_connection;
    if (!connection || !connection->isOpen() || connection->inTransaction())
        return {};
    // One read in the background at a time on a connection: its further connections and their
    // helpers are held by that read until it ends.
    std::shared_ptr<zv::db::PgConnection> lead = connection->backgroundConnection();
    if (lead.use_count() > 2)
        return {};
    QList<int> places; // in tables
    QStringList names; // as the datasets name them
    for (int i = 0; i < tables.size(); ++i) {
        DataSet *d = tables[i];
        if (!d || d->isActive() || d->m_connection != connection || d->m_readAhead)
            continue;
        QString table;
        try {
            table = d->partitionedTable();
        } catch (const DataSetError &) {
            continue; // a name that is not valid: its open says so
        }
        if (table.isEmpty() || names.contains(table))
            continue;
        places << i;
        names << table;
    }
    if (places.isEmpty())
        return {};
    std::vector<AheadCandidate> candidates = aheadCandidates(connection, names);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AheadCandidate &a, const AheadCandidate &b) { return a.pages > b.pages; });
    // A table is read in parts when it takes two parts' pages at least.
    const qint64 partPages = std::max(settings.pagesPerPart, 1);
    if (!several) {
        if (candidates.empty() || candidates.front().pages < 2 * partPages)
            return {};
        candidates.resize(1);
    } else {
        const qint64 least = std::max<qint64>(1, partPages / 4);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [least](const AheadCandidate &c) { return c.pages < least; }),
                         candidates.end());
        if (candidates.empty())
            return {};
    }

    // The further connections: the largest table alone in as many parts as there are, or each
    // table as planReadsAhead shares them out.
    std::vector<int> partsOf(candidates.size(), 1);
    std::vector<std::vector<std::size_t>> bins;
    if (several) {
        // shared out by what each table's rows take to read when the server has counted the
        // rows of every one (a table's pages say less: the pay rows' pages are kept half full),
        // else by their pages; the largest first
        const bool counted = std::all_of(candidates.begin(), candidates.end(), [](const AheadCandidate &c) { return c.cost >= 0; });
        if (counted)
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const AheadCandidate &a, const AheadCandidate &b) { return a.cost > b.cost; });
        std::vector<qint64> pages, costs;
        for (const AheadCandidate &c : candidates) {
            pages.push_back(c.pages);
            if (counted)
                costs.push_back(c.cost);
        }
        ReadAheadPlan plan = planReadsAhead(pages, settings.aheadConnections, partPages, costs);
        partsOf = std::move(plan.parts);
        bins = std::move(plan.whole);
    } else {
        partsOf[0] = settings.maxConnections;
    }

    const zv::db::ConnectionParameters parameters = connection->parameters();
    // The largest table read in parts is joined by every further connection once its own
    // tables are read, so that all of them end at about the same time.
    const auto share = several && partsOf[0] > 1 ? std::make_shared<zv::db::PartReadShare>() : nullptr;
    QList<DataSet *> started;
    // Each reader is started before its tables are told of it, so that a table only waits for
    // a read that runs.
    auto start = [&](const std::vector<std::size_t> &of, int partsOf, std::shared_ptr<zv::db::PgConnection> own) {
        std::vector<std::shared_ptr<AheadRows>> jobs;
        for (std::size_t i : of) {
            auto rows = std::make_shared<AheadRows>();
            rows->serverName = candidates[i].serverName;
            rows->parts = partsOf;
            rows->shared = share && i == 0;
            jobs.push_back(rows);
        }
        const std::shared_ptr<AheadReader> reader = startReader(jobs, std::move(own), lead, parameters, settings.pagesPerPart, share);
        for (std::size_t j = 0; j < of.size(); ++j) {
            auto state = std::make_shared<ReadAhead>();
            state->connection = connection;
            state->table = names[candidates[of[j]].index];
            state->rows = jobs[j];
            state->reader = reader;
            DataSet *d = tables[places[candidates[of[j]].index]];
            d->m_readAhead = std::move(state);
            started << d;
        }
    };
    // the largest on the connection kept for reads in the background (with its helpers, or
    // with the tables that share its connection), every other table read in parts on a further
    // connection of its own with helpers of its own
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (partsOf[i] > 1 || (i == 0 && !several))
            start({i}, partsOf[i], i == 0 ? lead : nullptr);
    // the tables of a connection in the order they open, so that the first to open is there first
    for (std::vector<std::size_t> &bin : bins) {
        const bool largest = std::find(bin.begin(), bin.end(), std::size_t(0)) != bin.end();
        std::stable_sort(bin.begin(), bin.end(), [&](std::size_t a, std::size_t b) { return candidates[a].index < candidates[b].index; });
        start(bin, 1, largest ? lead : nullptr);
    }
    QList<DataSet *> chosen;
    for (DataSet *d : tables)
        if (started.contains(d) && !chosen.contains(d))
            chosen << d;
    return chosen;
}

DataSet *DataSet::readAheadLargest(const QList<DataSet *> &tables)
{
    const QList<DataSet *> chosen = startReadsAhead(tables, false);
    return chosen.isEmpty() ? nullptr : chosen.first();
}

QList<DataSet *> DataSet::readAheadTables(const QList<DataSet *> &tables)
{
    return startReadsAhead(tables, true);
}

bool DataSet::takeReadAhead(const QString &table, std::vector<Column> &columns, std::size_t &rows)
{
    if (!m_readAhead)
        return false;
    std::shared_ptr<ReadAhead> ahead = std::move(m_readAhead);
    ahead->rows->done.wait();
    const std::shared_ptr<AheadRows> read = ahead->rows;
    const bool same = ahead->table == table && ahead->connection == m_connection;
    // the reader is joined once the last of its tables is taken
    ahead.reset();
    // Rows committed as the read began: not what a transaction open on the connection sees.
    if (!read->read || !same || m_connection->inTransaction())
        return false;
    columns = std::move(read->columns);
    rows = read->rows;
    return true;
}

void DataSet::loadRows(std::vector<Column> &columns, std::size_t &rows)
{
    if (!m_connection || !m_connection->handle())
        throw DataSetError(QStringLiteral("%1: conexiunea la baza de date nu este deschisa").arg(name()));
    QVariantList params;
    const QString sql = selectStatement(&params);
    columns.clear();
    rows = 0;
    if (!m_connection->inTransaction()) {
        // A large table is read in parts over several connections at once (or was, ahead).
        const QString table = partitionedTable();
        if (!table.isEmpty() && takeReadAhead(table, columns, rows))
            return;
        if (!table.isEmpty() && parallelRead().maxConnections > 1 && readTableInParallel(table, columns, rows))
            return;
    }
    m_readAhead.reset();
    ColumnSink sink(columns, rows);
    m_connection->readRows(sql, params, sink);
}

} // namespace zv::data
