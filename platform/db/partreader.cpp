// PgConnection::readTableInParts: every row of a large table read in parts at once, over
// further connections that share one snapshot, each part copied in text form.

#include "libpqcalls.h"
#include "pgconnection.h"
#include "rowreader.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <mutex>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>

namespace zv::db {

using namespace detail;

namespace detail {
std::vector<ResultColumn> describeResult(const PGresult *desc);
}

namespace {

/// Cuts a text copy stream into rows of fields, whatever the size of the chunks it comes in:
/// rows end with a line feed, fields are separated by tabs, "\N" is NULL and the other
/// backslash sequences stand for the characters they escape.
class CopyTextReader {
public:
    explicit CopyTextReader(int fields)
        : m_fields(fields), m_values(std::size_t(fields)), m_lengths(std::size_t(fields)), m_unescaped(std::size_t(fields))
    {
    }

    template <class Row>
    void feed(const char *data, int length, Row &&row)
    {
        const char *p = data;
        const char *end = data + length;
        if (!m_pending.isEmpty()) {
            m_pending.append(data, length);
            p = m_pending.constData();
            end = p + m_pending.size();
        }
        while (p < end) {
            const char *eol = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!eol)
                break;
            split(p, eol);
            row(m_values.data(), m_lengths.data());
            p = eol + 1;
        }
        QByteArray rest(p, end - p); // copied before the buffer it may point into changes
        m_pending = std::move(rest);
    }

    /// Whether the stream ended on a row's end.
    bool complete() const { return m_pending.isEmpty(); }

private:
    /// One pass over the row's bytes: most fields are a few characters long, which a byte loop
    /// reads faster than a search call per field.
    void split(const char *p, const char *eol)
    {
        int i = 0;
        for (;;) {
            const char *q = p;
            bool escaped = false;
            while (q < eol && *q != '\t') {
                escaped = escaped || *q == '\\';
                ++q;
            }
            if (i >= m_fields)
                throw DbError(QStringLiteral("unexpected copy stream"));
            if (escaped)
                field(i, p, int(q - p));
            else {
                m_values[std::size_t(i)] = p;
                m_lengths[std::size_t(i)] = int(q - p);
            }
            ++i;
            if (q == eol)
                break;
            p = q + 1;
        }
        if (i != m_fields)
            throw DbError(QStringLiteral("unexpected copy stream"));
    }

    /// A field holding a backslash: NULL, or its escapes undone.
    void field(int i, const char *p, int length)
    {
        const std::size_t k = std::size_t(i);
        if (length == 2 && p[0] == '\\' && p[1] == 'N') {
            m_lengths[k] = -1;
            return;
        }
        std::string &out = m_unescaped[k];
        out.clear();
        for (int j = 0; j < length; ++j) {
            char c = p[j];
            if (c != '\\' || j + 1 == length) {
                out.push_back(c);
                continue;
            }
            c = p[++j];
            auto digit = [](char d, int base) {
                const int v = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : 99;
                return v < base ? v : -1;
            };
            switch (c) {
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'v': out.push_back('\v'); break;
            case 'x':
                if (j + 1 < length && digit(p[j + 1], 16) >= 0) {
                    int v = digit(p[++j], 16);
                    if (j + 1 < length && digit(p[j + 1], 16) >= 0)
                        v = v * 16 + digit(p[++j], 16);
                    out.push_back(char(v));
                } else {
                    out.push_back('x');
                }
                break;
            default:
                if (digit(c, 8) >= 0) {
                    int v = digit(c, 8);
                    for (int n = 0; n < 2 && j + 1 < length && digit(p[j + 1], 8) >= 0; ++n)
                        v = v * 8 + digit(p[++j], 8);
                    out.push_back(char(v));
                } else {
                    out.push_back(c);
                }
            }
        }
        m_values[k] = out.data();
        m_lengths[k] = int(out.size());
    }

    int m_fields;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<std::string> m_unescaped;
    QByteArray m_pending;
};

} // namespace

bool PartReadShare::help(PgConnection &connection)
{
    std::function<void(PgConnection &)> join;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_join)
            return false;
        join = m_join;
        ++m_joined;
    }
    try {
        join(connection);
    } catch (...) {
        // the read gives up, and its table's own read reports whatever went wrong
    }
    {
        const std::lock_guard lock(m_mutex);
        --m_joined;
    }
    m_left.notify_all();
    return true;
}

void PartReadShare::open(std::function<void(PgConnection &)> join)
{
    const std::lock_guard lock(m_mutex);
    m_join = std::move(join);
}

void PartReadShare::close()
{
    std::unique_lock lock(m_mutex);
    m_join = nullptr;
    m_left.wait(lock, [this] { return m_joined == 0; });
}

bool PgConnection::readTableInParts(const QString &table, int maxParts, int pagesPerPart, PartSink &sink, PartReadShare *share)
{
    if (maxParts < 2 || pagesPerPart < 1)
        return false;
    return copyTable(table, maxParts, pagesPerPart, sink, share);
}

bool PgConnection::readTableCopied(const QString &table, PartSink &sink)
{
    return copyTable(table, 1, 0, sink, nullptr);
}

bool PgConnection::copyTable(const QString &table, int maxParts, int pagesPerPart, PartSink &sink, PartReadShare *share)
{
    requireOpen();
    PGconn *conn = m_conn.get();
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;
    // One snapshot for every part: this connection exports it, the others take it on.
    simpleCommand(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ");
    try {
        const QByteArray name = table.toUtf8();
        const char *const infoValues[] = {name.constData()};
        ResultGuard info{PQexecParams(conn,
            "select pg_export_snapshot(), pg_relation_size(c.oid) / current_setting('block_size')::int8,"
            " current_setting('search_path')"
            " from pg_class c where c.oid = to_regclass($1) and c.relkind = 'r'",
            1, nullptr, infoValues, nullptr, nullptr, 0)};
        if (!info.r || PQresultStatus(info.r) != PGRES_TUPLES_OK || PQntuples(info.r) != 1) {
            simpleCommand(conn, "ROLLBACK");
            return false;
        }
        const QByteArray snapshot = PQgetvalue(info.r, 0, 0);
        const qint64 pages = QByteArray(PQgetvalue(info.r, 0, 1)).toLongLong();
        const QByteArray searchPath = PQgetvalue(info.r, 0, 2);
        // whole (pagesPerPart 0), or in parts of pagesPerPart pages at least
        const int parts = pagesPerPart == 0 ? 1 : int(std::min<qint64>(maxParts, pages / pagesPerPart));
        if (parts < (pagesPerPart == 0 ? 1 : 2)) {
            simpleCommand(conn, "ROLLBACK");
            return false;
        }
        // The pages in slices by their ranges, several to a part, the last taking whatever lies
        // beyond: each connection copies the next slice still unread once it is done with one,
        // so that the connections end at about the same time whatever a slice's rows cost.
        const int slices = parts == 1 ? 1 : int(std::min<qint64>(pages, qint64(parts) * slicesPerPart));
        auto sliceStart = [&](int j) { return pages * j / slices; };
        // the rows of the slices from `j` to before `to`
        auto range = [&](int j, int to) {
            if (j == 0 && to == slices)
                return QByteArray("true");
            QByteArray out;
            if (j > 0)
                out += "ctid >= '(" + QByteArray::number(sliceStart(j)) + ",0)'::tid";
            if (to < slices)
                out += (j > 0 ? " and" : "") + QByteArray(" ctid < '(") + QByteArray::number(sliceStart(to)) + ",0)'::tid";
            return out;
        };
        const QByteArray select = QByteArrayLiteral("select * from ") + name;

        // The columns, described once for all parts.
        std::size_t columnCount = 0;
        {
            if (!PQsendPrepare(conn, "", select.constData(), 0, nullptr))
                throwResult(conn, nullptr);
            PQclear(takeResult(conn, PGRES_COMMAND_OK));
            if (!PQsendDescribePrepared(conn, ""))
                throwResult(conn, nullptr);
            ResultGuard desc{takeResult(conn, PGRES_COMMAND_OK)};
            const std::vector<ResultColumn> columns = describeResult(desc.r);
            columnCount = columns.size();
            if (!sink.accept(columns)) {
                simpleCommand(conn, "ROLLBACK");
                return false;
            }
        }
        // Each slice reads its own pages by their range (the server's parallel workers would scan
        // them all), dates in ISO form and floating-point numbers exact. A range of pages has no
        // ring of buffers: the pages of a table larger than the server's shared buffers pass
        // through them, which costs the work after the read nothing measurable (the pages are
        // read back from the system's cache), where a sequential scan of the whole table for
        // every part, keeping only the part's rows, would read every page once per part.
        const QByteArray partSettings = "SET LOCAL max_parallel_workers_per_gather = 0; SET LOCAL datestyle = 'ISO';"
                                        " SET LOCAL extra_float_digits = 1";
        simpleCommand(conn, partSettings.constData());

        // The slices' rows are counted first, so that every slice then writes its rows straight
        // to their place in storage sized once for all of them.
        const std::size_t count = std::size_t(slices);
        std::vector<std::size_t> sliceRows(count, 0);
        std::atomic<bool> abandon = false;
        std::latch counted(parts);
        std::latch placed(1);
        // Each part counts the rows of the slices of its own pages on its own connection, all at
        // once: a count of each slice's range, all sent together (one count of the part's pages
        // with a filter for each slice costs the server a quarter more).
        auto countPart = [&](PGconn *c, int k) {
            const int from = slices * k / parts, to = slices * (k + 1) / parts;
            QByteArray sql;
            for (int j = from; j < to; ++j)
                sql += "select count(*) from " + name + " where " + range(j, j + 1) + ";";
            if (!PQsendQuery(c, sql.constData()))
                throwResult(c, nullptr);
            for (int j = from; j < to; ++j) {
                ResultGuard r{PQgetResult(c)};
                if (!r.r || PQresultStatus(r.r) != PGRES_TUPLES_OK || PQntuples(r.r) != 1)
                    throwResult(c, std::exchange(r.r, nullptr));
                sliceRows[std::size_t(j)] = std::size_t(QByteArray(PQgetvalue(r.r, 0, 0)).toLongLong());
            }
            while (PGresult *rest = PQgetResult(c))
                PQclear(rest);
        };
        // A slice's rows come as one copy stream in text form, which the server writes faster
        // than the binary form of decimals; each row is handed on with its place.
        auto fill = [&](PGconn *c, int j) {
            const std::size_t offset = std::accumulate(sliceRows.begin(), sliceRows.begin() + j, std::size_t(0));
            const std::size_t end = offset + sliceRows[std::size_t(j)];
            const QByteArray copy = "COPY (" + select + " where " + range(j, j + 1) + ") TO STDOUT";
            PGresult *started = PQexec(c, copy.constData());
            if (!started || PQresultStatus(started) != PGRES_COPY_OUT)
                throwResult(c, started);
            PQclear(started);
            CopyTextReader reader(static_cast<int>(columnCount));
            std::size_t at = offset;
            for (;;) {
                char *buffer = nullptr;
                const int length = PQgetCopyData(c, &buffer, 0);
                if (length == -1)
                    break;
                if (length < 0)
                    throwResult(c, nullptr);
                const std::unique_ptr<char, void (*)(void *)> owned(buffer, PQfreemem);
                reader.feed(buffer, length, [&](const char *const *values, const int *lengths) {
                    if (at >= end)
                        throw DbError(QStringLiteral("the rows of a part changed while read"));
                    if (!abandon)
                        sink.store(at, values, lengths);
                    ++at;
                });
            }
            PQclear(takeResult(c, PGRES_COMMAND_OK));
            if (!abandon && (at != end || !reader.complete()))
                throw DbError(QStringLiteral("the rows of a part changed while read"));
        };
        // The slices still unread, one after another, until none is left or the read gives up.
        std::atomic<int> nextSlice = 0;
        auto fillSlices = [&](PGconn *c) {
            while (!abandon) {
                const int j = nextSlice++;
                if (j >= slices)
                    break;
                fill(c, j);
            }
        };
        // A further connection takes on the snapshot and the settings of the read; a part waiting
        // behind another session's lock would hold up the whole read: it gives way, and the table
        // is read whole.
        auto enter = [&](PgConnection &helperConnection) {
            helperConnection.beginOnSnapshot(snapshot, searchPath, true);
            PGconn *h = helperConnection.handle();
            try {
                simpleCommand(h, partSettings.constData());
            } catch (...) {
                PQclear(PQexec(h, "ROLLBACK"));
                throw;
            }
        };
        // A connection done with its own reads joins this one: one that cannot take on its
        // snapshot only leaves the slices to the others; a slice it cannot read gives the read up.
        auto join = [&](PgConnection &other) {
            PGconn *h = other.handle();
            if (!h || PQtransactionStatus(h) != PQTRANS_IDLE)
                return;
            try {
                enter(other);
            } catch (...) {
                return;
            }
            try {
                fillSlices(h);
                simpleCommand(h, "COMMIT");
            } catch (...) {
                abandon = true;
                PQclear(PQexec(h, "ROLLBACK"));
            }
        };
        // Those that joined are waited for before the read ends, however it ends.
        struct Closing {
            PartReadShare *share;
            ~Closing()
            {
                if (share)
                    share->close();
            }
        } closing{nullptr};

        reserveHelpers(parts - 1);
        {
            std::vector<std::jthread> workers;
            for (int k = 1; k < parts; ++k) {
                workers.emplace_back([&, k] {
                    bool counting = true;
                    try {
                        PgConnection &helperConnection = helper(k - 1);
                        PGconn *h = helperConnection.handle();
                        enter(helperConnection);
                        try {
                            countPart(h, k);
                            counting = false;
                            counted.count_down();
                            placed.wait();
                            if (!abandon)
                                fillSlices(h);
                            simpleCommand(h, "COMMIT");
                        } catch (...) {
                            PQclear(PQexec(h, "ROLLBACK"));
                            throw;
                        }
                    } catch (...) {
                        abandon = true; // whatever went wrong, the single read reports it again
                        if (counting) {
                            counted.count_down();
                            placed.wait();
                        }
                    }
                });
            }
            try {
                countPart(conn, 0);
            } catch (...) {
                abandon = true;
            }
            counted.count_down();
            counted.wait();
            if (!abandon) {
                try {
                    if (!sink.prepare(std::accumulate(sliceRows.begin(), sliceRows.end(), std::size_t(0))))
                        abandon = true;
                } catch (...) {
                    abandon = true;
                }
            }
            placed.count_down();
            if (!abandon && share && parts > 1) {
                share->open(join);
                closing.share = share;
            }
            if (!abandon) {
                try {
                    fillSlices(conn);
                } catch (...) {
                    abandon = true;
                }
            }
        } // the workers are joined here
        if (closing.share) {
            closing.share->close();
            closing.share = nullptr;
        }
        // The helpers go with the read: a clerk keeps one connection to the server while working.
        m_helpers.clear();
        if (abandon) {
            PQclear(PQexec(conn, "ROLLBACK"));
            return false;
        }
        simpleCommand(conn, "COMMIT");
        return true;
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

} // namespace zv::db
