/*
 * Has libpq hash the password through an open connection, copies the returned C string and frees
 * it, and turns a null result into a DbError.
 */
#include "passwordverifier.h"

#include "dberror.h"
#include "pgconnection.h"

#include <libpq-fe.h>

namespace zv::db {

QString scramVerifier(const PgConnection &connection, const QString &password, const QString &user)
{
    if (!connection.handle())
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa"));
    const QByteArray pw = password.toUtf8();
    const QByteArray us = user.toUtf8();
    // Naming the algorithm spares libpq from asking the server for its `password_encryption`.
    char *hashed = PQencryptPasswordConn(connection.handle(), pw.constData(), us.constData(), "scram-sha-256");
    if (!hashed)
        throw DbError(QString::fromUtf8(PQerrorMessage(connection.handle())).trimmed());
    const QString out = QString::fromLatin1(hashed);
    PQfreemem(hashed);
    return out;
}

} // namespace zv::db
