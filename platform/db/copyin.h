#pragma once

// Rows sent to the server by COPY, in its text form: far less work for the server than one
// INSERT statement a row.

#include <QByteArray>
#include <QString>

namespace zv::db {

class PgConnection;

/// Runs one `COPY ... FROM STDIN` statement on `connection` and sends it `data`, rows in COPY's
/// text form (columns split by tabs, each row ended by a line feed). Throws DbError with the
/// server's message when the statement or any row is refused; the transaction it ran in has
/// failed then.
void copyIn(PgConnection &connection, const QString &statement, const QByteArray &data);

} // namespace zv::db
