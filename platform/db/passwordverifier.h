#pragma once

// The verifier of a password as the server keeps it, made by libpq on the client, so that a
// password never travels in a statement.

#include <QString>

namespace zv::db {

class PgConnection;

/// The SCRAM-SHA-256 verifier of `password` for `user`, made by libpq on `connection` (open),
/// whatever the server's `password_encryption`. Throws DbError with libpq's message.
QString scramVerifier(const PgConnection &connection, const QString &password, const QString &user);

} // namespace zv::db
