#pragma once

// The password an open connection logged in with, for the server's own programs.

#include <QByteArray>

namespace zv::db {

class PgConnection;

/// The password libpq used for `connection` (empty when none or not open): only for handing on
/// to a program of the server's (pg_dump) through an owner-only file, never shown or kept.
QByteArray connectionPassword(const PgConnection &connection);

} // namespace zv::db
