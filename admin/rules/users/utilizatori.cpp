/*
 * Keeps the server's user accounts and the rows of the user table in step. Each change runs a
 * server function and the data set's own post or remove in one transaction on the data set's
 * connection, so both are committed together. When a user is added or changed, the rights are
 * granted after the post, because they are worked out from the stored row.
 */
#include "utilizatori.h"

#include <dataset.h>
#include <dberror.h>
#include <passwordverifier.h>
#include <pgconnection.h>
#include <udm.h>

namespace zv::admin {

namespace {

zv::db::PgConnection &connectionOf(zv::data::DataSet &utilizatori)
{
    zv::db::PgConnection *db = utilizatori.connection();
    if (!db)
        throw zv::db::DbError(QStringLiteral("Tabela utilizatorilor nu are conexiune."));
    return *db;
}

// A null flag counts as not an administrator.
bool administrator(const zv::data::Field &f)
{
    return !f.isNull() && f.asBoolean();
}

/// The groups of the user's rights, as his row now says (on a server whose main-database script
/// predates the function, the administrators' group alone, as before).
void grantRights(zv::db::PgConnection &db, const QString &nume)
{
    // to_regprocedure gives null for an unknown function instead of raising an error, which would
    // abort the caller's open transaction.
    if (db.scalar(QStringLiteral("select to_regprocedure('public.drepturi_utilizator(text)') is not null")).toBool())
        db.exec(QStringLiteral("select public.drepturi_utilizator($1)"), {nume});
}

} // namespace

QString utilizatorCurent(zv::db::PgConnection &db)
{
    // session_user is the login name and, unlike current_user, isn't changed by SET ROLE.
    return db.scalar(QStringLiteral("select session_user as utilizator")).toString();
}

void adaugaUtilizator(zv::data::DataSet &utilizatori, const QString &parola)
{
    zv::db::PgConnection &db = connectionOf(utilizatori);
    const QString nume = utilizatori[QStringLiteral("nume")].asString();
    // The password leaves the program only as the verifier the server keeps.
    const QString verificator = zv::db::scramVerifier(db, parola, nume);
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("select public.creeaza_utilizator($1, $2, $3)"),
            {nume, verificator, administrator(utilizatori[QStringLiteral("administrare")])});
    utilizatori.post();
    grantRights(db, nume);
    tx.commit();
}

void salveazaDrepturi(zv::data::DataSet &utilizatori)
{
    zv::db::PgConnection &db = connectionOf(utilizatori);
    const zv::data::Field &admin = utilizatori[QStringLiteral("administrare")];
    // Read before post(), while the stored flag can still be told from the edited one. A missing
    // or null old value counts as false.
    const QVariant before = admin.oldValue();
    const bool was = before.isValid() && !before.isNull() && before.toBool();
    zv::db::Transaction tx(db);
    // The account's administrator right is touched just when the flag changed; grantRights below
    // runs either way, since other rights in the row may differ.
    if (administrator(admin) != was)
        db.exec(QStringLiteral("select public.drept_administrare($1, $2)"),
                {utilizatori[QStringLiteral("nume")].asString(), administrator(admin)});
    utilizatori.post();
    grantRights(db, utilizatori[QStringLiteral("nume")].asString());
    tx.commit();
}

void stergeUtilizator(zv::data::DataSet &utilizatori)
{
    zv::db::PgConnection &db = connectionOf(utilizatori);
    zv::db::Transaction tx(db);
    // The name is taken from the current row, so this call has to come before remove().
    db.exec(QStringLiteral("select public.sterge_utilizator($1)"), {utilizatori[QStringLiteral("nume")].asString()});
    utilizatori.remove();
    tx.commit();
}

namespace rules {

// Opens the user table when it is closed; an open one isn't read again.
void deschideUtilizatori(Tdm &dm)
{
    if (!dm.tUtilizatori.isActive())
        dm.tUtilizatori.open();
}

} // namespace rules

} // namespace zv::admin
