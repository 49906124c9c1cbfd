#pragma once

// Small helpers over libpq shared by the readers of this library (not installed for others).

#include "connectionloss.h"
#include "dberror.h"

#include <libpq-fe.h>

#include <QString>

namespace zv::db::detail {

/// The error for a failure seen on a broken connection; tells the program of the break once.
ConnectionLostError lostConnection(PgConnection &connection, const QString &reason);

struct ResultGuard {
    PGresult *r = nullptr;
    ~ResultGuard() { if (r) PQclear(r); }
};

/// The error text of `result`, or of the connection when the result holds none.
inline QString resultError(const PGresult *result, const PGconn *conn)
{
    const char *msg = result ? PQresultErrorMessage(result) : nullptr;
    return QString::fromUtf8(msg && *msg ? msg : PQerrorMessage(conn)).trimmed();
}

/// The SQLSTATE of `result`, empty when it has none.
inline QString resultState(const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

/// The error of `res` (or of the connection) as a DbError; clears `res`.
inline DbError takeError(PGconn *conn, PGresult *res)
{
    DbError error(resultError(res, conn), resultState(res));
    if (res)
        PQclear(res);
    return error;
}

/// Throws the error of `res` (or of the connection), dropping whatever results remain.
[[noreturn]] inline void throwResult(PGconn *conn, PGresult *res)
{
    DbError error = takeError(conn, res);
    while (PGresult *rest = PQgetResult(conn))
        PQclear(rest);
    throw error;
}

/// A result taken as it is; throws unless it holds rows or a completed command.
inline PGresult *takeCheck(PGconn *conn, PGresult *res)
{
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        throwResult(conn, res);
    return res;
}

/// The result of a command sent asynchronously; throws on failure.
inline PGresult *takeResult(PGconn *conn, ExecStatusType expected)
{
    PGresult *res = PQgetResult(conn);
    if (!res || PQresultStatus(res) != expected)
        throwResult(conn, res);
    while (PGresult *rest = PQgetResult(conn))
        PQclear(rest);
    return res;
}

inline void simpleCommand(PGconn *conn, const char *command)
{
    PGresult *r = PQexec(conn, command);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK)
        throwResult(conn, r);
    PQclear(r);
}

} // namespace zv::db::detail
