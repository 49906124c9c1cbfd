/*
 * Starts a COPY statement, streams the rows to the server in chunks, then reads results until
 * libpq has none left, which frees the connection for its next command.
 */
#include "copyin.h"

#include "connectionloss.h"
#include "libpqcalls.h"
#include "pgconnection.h"

#include <libpq-fe.h>

#include <algorithm>

namespace zv::db {

void copyIn(PgConnection &connection, const QString &statement, const QByteArray &data)
{
    PGconn *c = connection.handle();
    if (!c)
        throw DbError(QStringLiteral("the connection is not open"));
    if (isBroken(connection))
        throw detail::lostConnection(connection, QString());
    const auto fail = [&](PGresult *res) {
        // The error is taken before the remaining results are drained, since further libpq calls
        // can replace the connection's message.
        DbError error = detail::takeError(c, res);
        while (PGresult *rest = PQgetResult(c))
            PQclear(rest);
        if (isBroken(connection))
            throw detail::lostConnection(connection, error.message());
        throw error;
    };
    PGresult *started = PQexec(c, statement.toUtf8().constData());
    if (!started || PQresultStatus(started) != PGRES_COPY_IN)
        fail(started);
    PQclear(started);
    // Sent in parts of 1 MB, so that libpq's own buffer stays small.
    constexpr qsizetype part = 1 << 20;
    bool sent = true;
    // 2.5 MB goes out as 1 MB, 1 MB and 0.5 MB; empty data skips the loop and the copy still ends
    // normally.
    for (qsizetype at = 0; sent && at < data.size(); at += part)
        sent = PQputCopyData(c, data.constData() + at, int(std::min(part, data.size() - at))) == 1;
    // A non-null message makes the server fail the COPY, so a partly sent set of rows is not kept.
    if (PQputCopyEnd(c, sent ? nullptr : "the rows could not be sent") != 1)
        fail(nullptr);
    PGresult *done = PQgetResult(c);
    if (!done || PQresultStatus(done) != PGRES_COMMAND_OK)
        fail(done);
    PQclear(done);
    while (PGresult *rest = PQgetResult(c))
        PQclear(rest);
}

} // namespace zv::db
