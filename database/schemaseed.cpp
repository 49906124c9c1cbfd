/*
 * Sets up the payroll server by sending a fixed sequence of SQL texts over one shared connection.
 * runSchemaSeed drives it: Tdm::connect moves the connection from database to database, and
 * Tdm::run sends each text, whether built here or by the seed-text functions. A failed statement
 * does not stop the sequence, so the order carries the dependencies: a database before the
 * connection to it, groups before the role and grants that name them, tables before their rows.
 */
#include "schemaseed.h"
#include "seedtexts.h"

#include <dberror.h>
#include <messageboxes.h>

namespace schemaseed {

void applyHostAndPort(const QStringList &arguments, SeedOptions &options)
{
    options.host = QStringLiteral("127.0.0.1");
    options.port = 5432;
    if (arguments.size() < 2 || arguments.at(0).isEmpty() || arguments.at(1).isEmpty())
        return;
    bool ok = false;
    const int port = arguments.at(1).toInt(&ok);
    if (!ok)
        return;
    options.host = arguments.at(0);
    options.port = port;
}

bool Tdm::connect(const SeedOptions &options, const QString &database)
{
    // One connection object serves all the databases in turn. Closing it first means that after a
    // failed open the later run calls are skipped instead of reaching the previous database.
    db.close();
    zv::db::ConnectionSettings settings;
    settings.host = options.host;
    settings.port = options.port;
    settings.user = QStringLiteral("postgres");
    settings.password = options.adminPassword;
    settings.database = database;
    if (db.open(settings))
        return true;
    zv::ui::showError(db.lastError());
    return false;
}

void Tdm::run(const QString &text)
{
    if (db.isOpen())
        db.tryExec(text);
}

QString loginRoleText(zv::db::PgConnection &db, const QString &password)
{
    QString passwordClause;
    if (!password.isEmpty() && db.isOpen()) {
        try {
            passwordClause = QStringLiteral(" PASSWORD ") +
                             db.quoteLiteral(db.encryptPassword(password, QStringLiteral("gestiune")));
        } catch (const zv::db::DbError &) {
            // A failed hash costs only the password: the role is still created and put into its
            // group.
            passwordClause.clear();
        }
    }
    // No right to create roles or databases: users are made through the main database's
    // functions, which only the administrators' group may call. The working role has the rights
    // of its row in utilizatori (the seeded row marks no kind of user: it reads and writes the
    // companies' rows, and is no administrator until the server's administrator marks it so).
    return QStringLiteral("CREATE USER gestiune WITH LOGIN%1;\n"
                          "ALTER GROUP norvale ADD USER gestiune;")
        .arg(passwordClause);
}

int runSchemaSeed(const SeedOptions &options)
{
    Tdm dm;

    dm.connect(options, QStringLiteral("postgres"));
    dm.run(QStringLiteral("CREATE DATABASE norvale WITH ENCODING='UTF8';"));

    dm.connect(options, QStringLiteral("norvale"));
    // Roles belong to the whole server, so the groups made here also serve the grants sent later
    // to norvale_mfix and norvale_car.
    dm.run(QStringLiteral("CREATE GROUP norvale;"));
    dm.run(QStringLiteral("CREATE GROUP norvalevizualizare;"));
    dm.run(QStringLiteral("CREATE GROUP norvaleinserare;"));
    dm.run(QStringLiteral("CREATE GROUP norvalemodificare;"));
    dm.run(QStringLiteral("CREATE GROUP norvalestergere;"));
    dm.run(QStringLiteral("CREATE GROUP norvaleadministrare;"));
    dm.run(QStringLiteral("CREATE ROLE norvaleproprietar NOLOGIN;"));
    dm.run(loginRoleText(dm.db, options.gestiunePassword));

    dm.run(QStringLiteral("CREATE DATABASE norvale_car WITH ENCODING='UTF8';"));
    dm.run(QStringLiteral("CREATE DATABASE norvale_mfix WITH ENCODING='UTF8';"));
    dm.run(QStringLiteral("CREATE DATABASE quastel WITH ENCODING='UTF8';"));
    dm.run(QStringLiteral("CREATE DATABASE telvu WITH ENCODING='UTF8';"));

    const QStringList languages = languageTexts();
    for (const QString &text : languages)
        dm.run(text);

    // Seed rows carry explicit ids, which do not advance a serial column's sequence; without the
    // second statement the next ordinary insert would draw id 1 and hit the primary key. Empty
    // rows skip both statements.
    auto seed = [&](const QString &table, const QString &rows) {
        if (rows.isEmpty())
            return;
        dm.run(rows);
        dm.run(sequencePastSeedText(table));
    };
    dm.run(schemeContabilitateText());
    dm.run(schemeText());
    dm.run(caenText());
    seed(QStringLiteral("caen"), nomenclatureSeedText(QStringLiteral("caen")));
    dm.run(trezoreriiText());
    seed(QStringLiteral("trezorerii"), nomenclatureSeedText(QStringLiteral("trezorerii")));
    dm.run(corText());
    seed(QStringLiteral("cor"), nomenclatureSeedText(QStringLiteral("cor")));
    dm.run(zileLucratoareText());
    seed(QStringLiteral("zilelucratoare"), zileLucratoareSeedText());
    dm.run(coduriBoliText());
    seed(QStringLiteral("coduriboli"), nomenclatureSeedText(QStringLiteral("coduriboli")));
    dm.run(schemeZoviravText());
    dm.run(sarbatoriText());
    // The holiday rows name no ids, so the serial column numbers them and no sequence call is
    // needed.
    dm.run(sarbatoriSeedText());
    dm.run(utilizatoriText());
    seed(QStringLiteral("utilizatori"), utilizatoriSeedText());
    for (const QString &text : groupRightsTexts())
        dm.run(text);
    // The functions that create and drop the program's users.
    dm.run(principalScript());

    dm.connect(options, QStringLiteral("telvu"));
    dm.run(QStringLiteral("CREATE SCHEMA telvu AUTHORIZATION postgres;"));
    // Extensions belong to a single database, so the language texts are run again here and in the
    // two databases below.
    for (const QString &text : languages)
        dm.run(text);

    dm.connect(options, QStringLiteral("norvale_mfix"));
    for (const QString &text : languages)
        dm.run(text);
    dm.run(schemeContabilitateText());

    dm.connect(options, QStringLiteral("norvale_car"));
    for (const QString &text : languages)
        dm.run(text);
    dm.run(schemeCarText());

    dm.db.close();
    return 0;
}

} // namespace schemaseed
