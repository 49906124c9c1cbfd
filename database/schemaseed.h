#pragma once

#include <pgconnection.h>

#include <QString>
#include <QStringList>

namespace schemaseed {

/// Where schemaseed connects and the two secrets of the installation.
struct SeedOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString adminPassword;     ///< of the server's administrator role "postgres"
    QString gestiunePassword;  ///< initial password of the working role "gestiune"; empty: none set
};

/// Host and port from the command line (program name excluded): both are taken only when
/// both are present and non-empty and the port is a whole number; otherwise the defaults
/// 127.0.0.1 and 5432 stand for both.
void applyHostAndPort(const QStringList &arguments, SeedOptions &options);

/// The data module of the program: one connection and the query that runs every statement.
class Tdm {
public:
    zv::db::PgConnection db;

    /// Connects to `database`; a failure shows the connection's error text in a message box.
    bool connect(const SeedOptions &options, const QString &database);
    /// Runs one command text; its error, if any, is swallowed.
    void run(const QString &text);
};

/// The text that creates the working role with its initial password (stored hashed), without
/// the right to create roles or databases, then puts it into the group norvale.
QString loginRoleText(zv::db::PgConnection &db, const QString &password);

/// The whole run: databases, roles, languages, public tables and seed rows.
/// Never fails: every statement's error is ignored; returns the exit code, always 0.
int runSchemaSeed(const SeedOptions &options);

} // namespace schemaseed
