/*
 * Copies the password out of libpq's own storage, so the result can outlive the connection.
 */
#include "connectionpassword.h"

#include "pgconnection.h"

#include <libpq-fe.h>

namespace zv::db {

QByteArray connectionPassword(const PgConnection &connection)
{
    const char *password = connection.handle() ? PQpass(connection.handle()) : nullptr;
    return password ? QByteArray(password) : QByteArray();
}

} // namespace zv::db
