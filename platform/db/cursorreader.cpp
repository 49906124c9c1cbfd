// PgConnection::readRows: the rows of a statement through a cursor, in batches asked for ahead
// (libpq's pipeline mode), or one by one where a cursor cannot be used.

#include "libpqcalls.h"
#include "pgconnection.h"
#include "rowreader.h"

#include <functional>

namespace zv::db {

using namespace detail;

int RowBatch::rowCount() const { return PQntuples(m_result); }
bool RowBatch::isNull(int row, int column) const { return PQgetisnull(m_result, row, column); }
const char *RowBatch::data(int row, int column) const { return PQgetvalue(m_result, row, column); }
int RowBatch::length(int row, int column) const { return PQgetlength(m_result, row, column); }

namespace detail {

/// The columns of a description.
std::vector<ResultColumn> describeResult(const PGresult *desc)
{
    const int nf = PQnfields(desc);
    std::vector<ResultColumn> columns(static_cast<std::size_t>(nf));
    for (int i = 0; i < nf; ++i) {
        ResultColumn &c = columns[std::size_t(i)];
        c.name = QString::fromUtf8(PQfname(desc, i));
        c.type = PQftype(desc, i);
        c.modifier = PQfmod(desc, i);
        c.table = PQftable(desc, i);
        c.tableColumn = PQftablecol(desc, i);
    }
    return columns;
}

} // namespace detail

namespace {

/// Reads the cursor `zv_fetch` in batches, keeping two batches asked for ahead of the one being
/// converted, so that the server produces and sends the next rows meanwhile. `take` converts a
/// batch and returns its number of rows. Leaves the connection out of pipeline mode, also when
/// it throws.
void fetchPipelined(PGconn *conn, bool binary, const std::function<int(const PGresult *)> &take)
{
    // Batches small enough for libpq's memory of one batch to be reused by the next.
    static const char *const fetchSql = "FETCH FORWARD 2000 FROM zv_fetch";
    if (!PQenterPipelineMode(conn))
        throwResult(conn, nullptr);
    struct Pipeline {
        PGconn *conn;
        ~Pipeline()
        {
            // Whatever is still on its way is read and dropped up to the synchronisation point.
            if (PQpipelineSync(conn)) {
                int empty = 0;
                while (PQstatus(conn) == CONNECTION_OK) {
                    PGresult *r = PQgetResult(conn);
                    if (!r) {
                        if (++empty > 1000)
                            break;
                        continue;
                    }
                    empty = 0;
                    const ExecStatusType st = PQresultStatus(r);
                    PQclear(r);
                    if (st == PGRES_PIPELINE_SYNC)
                        break;
                }
            }
            PQexitPipelineMode(conn);
        }
    } pipeline{conn};
    auto ask = [&] {
        if (!PQsendQueryParams(conn, fetchSql, 0, nullptr, nullptr, nullptr, nullptr, binary ? 1 : 0)
            || !PQsendFlushRequest(conn) || PQflush(conn) < 0)
            throw DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    };
    ask();
    ask();
    for (;;) {
        PGresult *res = PQgetResult(conn);
        if (!res || PQresultStatus(res) != PGRES_TUPLES_OK)
            throw takeError(conn, res);
        // the end of this fetch's results
        if (PGresult *rest = PQgetResult(conn))
            PQclear(rest);
        const bool full = PQntuples(res) > 0;
        if (full)
            ask();
        int got = 0;
        try {
            got = take(res);
        } catch (...) {
            PQclear(res);
            throw;
        }
        PQclear(res);
        if (!full || got == 0)
            break;
    }
}

/// Reads every row of `sql` through the cursor `zv_fetch`, inside the transaction open on
/// `conn`. Returns false, the transaction then being aborted, when the cursor cannot be declared
/// (not a statement a cursor runs, or a faulty one).
bool readCursor(PGconn *conn, const QByteArray &sql, int n, const char *const *values, RowSink &sink)
{
    const QByteArray declare = QByteArrayLiteral("DECLARE zv_fetch NO SCROLL CURSOR FOR ") + sql;
    PGresult *d = PQexecParams(conn, declare.constData(), n, nullptr, values, nullptr, nullptr, 0);
    const bool declared = d && PQresultStatus(d) == PGRES_COMMAND_OK;
    PQclear(d);
    if (!declared)
        return false;
    PGresult *desc = PQdescribePortal(conn, "zv_fetch");
    if (!desc || PQresultStatus(desc) != PGRES_COMMAND_OK)
        throwResult(conn, desc);
    const std::vector<ResultColumn> columns = describeResult(desc);
    PQclear(desc);
    const bool binary = sink.describe(columns);
    fetchPipelined(conn, binary, [&](const PGresult *res) {
        const RowBatch batch(res);
        sink.rows(batch);
        return batch.rowCount();
    });
    sink.finished();
    simpleCommand(conn, "CLOSE zv_fetch");
    return true;
}

} // namespace

bool PgConnection::inTransaction() const
{
    return m_conn && PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE;
}

bool PgConnection::inFailedTransaction() const
{
    return m_conn && PQtransactionStatus(m_conn.get()) == PQTRANS_INERROR;
}

void PgConnection::readRows(const QString &statement, const QVariantList &params, RowSink &sink)
{
    requireOpen();
    if (isBroken(*this))
        throw lostConnection(*this, QString());
    // A failure on a connection that broke meanwhile is the break, said in our words.
    auto read = [&] {
        PGconn *conn = m_conn.get();
        const QByteArray sql = statement.toUtf8();
        std::vector<QByteArray> storage(params.size());
        std::vector<const char *> values(params.size());
        for (qsizetype i = 0; i < params.size(); ++i) {
            bool null = false;
            storage[i] = parameterText(params[i], &null);
            values[i] = null ? nullptr : storage[i].constData();
        }
        const int n = int(values.size());

        if (PQtransactionStatus(conn) == PQTRANS_IDLE) {
            // Outside a transaction the rows come through a cursor, in large batches in binary form
            // when the types allow it, so that the whole result is never held twice.
            simpleCommand(conn, "BEGIN");
            bool done = false;
            try {
                done = readCursor(conn, sql, n, values.data(), sink);
                simpleCommand(conn, done ? "COMMIT" : "ROLLBACK");
            } catch (...) {
                PQclear(PQexec(conn, "ROLLBACK"));
                throw;
            }
            if (done)
                return;
            // Not a statement a cursor can run (or a faulty one): the plain way reports it.
        }

        // Prepare and describe first, so that the rows can come in binary form when every
        // column type is one the sink reads; then stream them one by one.
        if (!PQsendPrepare(conn, "", sql.constData(), n, nullptr))
            throwResult(conn, nullptr);
        PQclear(takeResult(conn, PGRES_COMMAND_OK));
        if (!PQsendDescribePrepared(conn, ""))
            throwResult(conn, nullptr);
        bool binary = true;
        {
            ResultGuard desc{takeResult(conn, PGRES_COMMAND_OK)};
            binary = sink.describe(describeResult(desc.r));
        }
        if (!PQsendQueryPrepared(conn, "", n, values.data(), nullptr, nullptr, binary ? 1 : 0))
            throwResult(conn, nullptr);
        PQsetSingleRowMode(conn);
        while (PGresult *res = PQgetResult(conn)) {
            const ExecStatusType st = PQresultStatus(res);
            if (st == PGRES_SINGLE_TUPLE) {
                try {
                    sink.rows(RowBatch(res));
                } catch (...) {
                    PQclear(res);
                    while (PGresult *rest = PQgetResult(conn))
                        PQclear(rest);
                    throw;
                }
                PQclear(res);
            } else if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
                PQclear(res);
            } else {
                throwResult(conn, res);
            }
        }
    };
    try {
        read();
    } catch (const ConnectionLostError &) {
        throw;
    } catch (const DbError &e) {
        if (isBroken(*this))
            throw lostConnection(*this, e.message());
        throw;
    }
}

} // namespace zv::db
