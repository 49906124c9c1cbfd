#pragma once

// A connection whose server went away (stopped, restarted, the session ended): its statements
// fail with ConnectionLostError, which says so in the program's words; the program is told once
// per break and offers to connect again; a reset connects with the same parameters and sets the
// session up again (the open company's search path).

#include "dberror.h"

#include <QString>

#include <functional>

namespace zv::db {

class PgConnection;

/// The connection to the server broke: the statement did not run. `message()` is
/// `lostText()` followed by libpq's reason; `connection()` is the connection to reset (valid
/// while it lives).
class ConnectionLostError : public DbError {
public:
    ConnectionLostError(const QString &reason, PgConnection *connection)
        : DbError(lostText() + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason), QStringLiteral("08006")),
          m_connection(connection) {}

    PgConnection *connection() const { return m_connection; }
    /// "Conexiunea cu serverul de baze de date s-a pierdut."
    static QString lostText() { return QStringLiteral("Conexiunea cu serverul de baze de date s-a pierdut."); }

private:
    PgConnection *m_connection;
};

/// Whether `connection` was open and broke (libpq's status is no longer OK).
bool isBroken(const PgConnection &connection);

/// Connects again with the same parameters (libpq's PQreset) and runs the session command
/// again; its helper connections open afresh on their next use. False, with libpq's reason in
/// `error`, when the server cannot be reached or the session command fails.
bool resetConnection(PgConnection &connection, QString *error = nullptr);

/// The command that sets up `connection`'s session (the open company's search path), run again
/// after each reset; empty for none.
void setSessionCommand(PgConnection &connection, const QString &sql);
QString sessionCommand(const PgConnection &connection);

/// Called once per break of a connection of the program (not of a helper), before the
/// ConnectionLostError is thrown. It must not block (the program queues its question). One for
/// the process; unset: nothing is called.
void setLostConnectionNotifier(std::function<void(PgConnection &)> notifier);

} // namespace zv::db
