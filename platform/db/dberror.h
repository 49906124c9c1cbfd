#pragma once

#include <QString>
#include <stdexcept>

namespace zv::db {

/// A failure reported by the database server or by libpq.
/// `message()` is the server's own text (what the user is shown); `sqlState()` its
/// five-character SQLSTATE, empty when the failure happened before reaching the server.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sqlState = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState) {}

    const QString &message() const { return m_message; }
    const QString &sqlState() const { return m_sqlState; }

private:
    QString m_message;
    QString m_sqlState;
};

} // namespace zv::db
