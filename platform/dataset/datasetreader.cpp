// How a dataset's rows reach its typed columns: the connection reads them (through a cursor,
// or a large table in parts at once) and hands them to the sinks below.

#include "dataset.h"

#include <pgconnection.h>

#include <QHash>

#include <algorithm>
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
/// text the store reads to the very value of their binary form (moments and bytes are read in
/// one piece, in binary form).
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

struct ParallelRead {
    int maxConnections = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    int pagesPerPart = 512;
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

/// A table's rows read on a thread of its own, by a connection opened for the read with the
/// parameters of the dataset's connection.
struct DataSet::ReadAhead {
    zv::db::PgConnection *connection = nullptr; // the dataset's, whose parameters the read took
    QString table;                              // as the dataset names it
    std::vector<Column> columns;
    std::size_t rows = 0;
    bool read = false;
    std::jthread worker; // last, so that it is joined before the rest goes
};

DataSet *DataSet::readAheadLargest(const QList<DataSet *> &tables)
{
    const ParallelRead settings = parallelRead();
    if (settings.maxConnections < 2 || tables.isEmpty() || !tables.first())
        return nullptr;
    zv::db::PgConnection *connection = tables.first()->m_connection;
    if (!connection || !connection->isOpen() || connection->inTransaction())
        return nullptr;
    // One read in the background at a time on a connection: its further connection and their
    // helpers are held by that read until it ends.
    std::shared_ptr<zv::db::PgConnection> lead = connection->backgroundConnection();
    if (lead.use_count() > 2)
        return nullptr;
    QList<DataSet *> candidates;
    QStringList names;
    for (DataSet *d : tables) {
        if (!d || d->isActive() || d->m_connection != connection || d->m_readAhead)
            continue;
        QString table;
        try {
            table = d->partitionedTable();
        } catch (const DataSetError &) {
            continue; // a name that is not valid: its open says so
        }
        if (table.isEmpty())
            continue;
        candidates << d;
        names << table;
    }
    if (candidates.isEmpty())
        return nullptr;
    // The size of each table, its name as the server spells it and its columns' types, in one
    // statement: a table is read in parts when it takes two parts' pages at least and holds no
    // type that the parts leave to the read in one piece.
    QString sql = QStringLiteral(
        "select t.k, format('%I.%I', n.nspname, c.relname),"
        " pg_relation_size(c.oid) / current_setting('block_size')::int8,"
        " (select string_agg(a.atttypid::text, ',') from pg_attribute a"
        "   where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped)"
        " from (values ");
    QVariantList params;
    for (int k = 0; k < names.size(); ++k) {
        sql += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("($%1::text, %2)").arg(k + 1).arg(k);
        params << names[k];
    }
    sql += QStringLiteral(") t(name, k) join pg_class c on c.oid = to_regclass(t.name) and c.relkind = 'r'"
                          " join pg_namespace n on n.oid = c.relnamespace");
    const zv::db::PgResult sizes = connection->exec(sql, params);
    int best = -1;
    qint64 bestPages = 2LL * settings.pagesPerPart - 1;
    QString bestName;
    for (int r = 0; r < sizes.rowCount(); ++r) {
        const qint64 pages = sizes.text(r, 2).toLongLong();
        if (pages <= bestPages)
            continue;
        const QStringList types = sizes.text(r, 3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!std::all_of(types.begin(), types.end(), [](const QString &oid) { return readInParts(fieldTypeOf(oid.toUInt())); }))
            continue;
        best = sizes.text(r, 0).toInt();
        bestPages = pages;
        bestName = sizes.text(r, 1);
    }
    if (best < 0)
        return nullptr;
    DataSet *chosen = candidates[best];
    auto ahead = std::make_shared<ReadAhead>();
    ahead->connection = connection;
    ahead->table = names[best];
    ReadAhead *state = ahead.get();
    state->worker = std::jthread([state, lead = std::move(lead), parameters = connection->parameters(), bestName, settings] {
        try {
            if (!lead->isOpen()) {
                lead->openLike(parameters);
                // A lock held elsewhere (the caller's own transaction among them) would hold
                // up the read, and whoever waits for it: the read gives way instead.
                lead->exec(QStringLiteral("set lock_timeout = '2s'"));
            }
            PartColumnSink sink(state->columns, state->rows);
            const bool read = lead->readTableInParts(bestName, settings.maxConnections, settings.pagesPerPart, sink);
            // the further connection goes with the read, opened afresh for the next one
            lead->close();
            if (read) {
                for (Column &c : state->columns)
                    c.finishFill();
                state->read = true;
                return;
            }
        } catch (...) {
            // whatever went wrong, the table's own read meets it again and reports it; the
            // connection is opened afresh for the next read
            lead->close();
        }
        state->columns.clear();
        state->rows = 0;
    });
    chosen->m_readAhead = std::move(ahead);
    return chosen;
}

bool DataSet::takeReadAhead(const QString &table, std::vector<Column> &columns, std::size_t &rows)
{
    if (!m_readAhead)
        return false;
    const std::shared_ptr<ReadAhead> ahead = std::move(m_readAhead);
    ahead->worker.join();
    // Rows committed as the read began: not what a transaction open on the connection sees.
    if (!ahead->read || ahead->table != table || ahead->connection != m_connection || m_connection->inTransaction())
        return false;
    columns = std::move(ahead->columns);
    rows = ahead->rows;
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
