/*
 * Runs scripts that change company schemas in one of two ways, chosen by whether the current role
 * is a superuser. A superuser's session takes on the owner role where that applies, executes the
 * script itself, drops the role and has the grants set again. Another session calls functions in
 * the public schema instead, except for a creation script that holds more than the creation. The
 * role changes are SET LOCAL, so they need an open transaction and end with it.
 */
#include "programgroup.h"

#include <dberror.h>

namespace zv::schema {

namespace {

bool haveFunction(zv::db::PgConnection &db, const char *signature)
{
    // to_regprocedure yields null for an unknown function, where a direct call would raise an
    // error and abort the caller's transaction.
    return db.scalar(QStringLiteral("select to_regprocedure($1) is not null"), {QString::fromLatin1(signature)}).toBool();
}

bool haveOwnerRole(zv::db::PgConnection &db)
{
    return db.scalar(QStringLiteral("select exists (select from pg_catalog.pg_roles where rolname = $1)"), {kOwnerRole})
        .toBool();
}

QString substituted(const QString &script, const QString &schema)
{
    QString out = script;
    // The name goes in as it stands, without quoting, so it must be checked beforehand.
    out.replace(QLatin1String(":schema"), schema);
    return out;
}

/// The rest of the transaction as the owner; false when there is none.
bool actAsOwner(zv::db::PgConnection &db)
{
    if (!haveOwnerRole(db))
        return false;
    db.exec(QStringLiteral("SET LOCAL ROLE ") + db.quoteIdentifier(kOwnerRole));
    return true;
}

/// The rest of the transaction as the owner when the schema is the owner's or the group's (which
/// the owner takes over); a schema of another role is changed as the session's administrator.
bool actAsOwnerOf(zv::db::PgConnection &db, const QString &schema)
{
    const bool ours = db.scalar(QStringLiteral("select pg_catalog.pg_get_userbyid(n.nspowner) in ($2, $3)"
                                               " from pg_catalog.pg_namespace n where n.nspname = $1"),
                                {schema, kOwnerRole, kProgramGroup})
                          .toBool();
    if (!ours || !haveOwnerRole(db))
        return false;
    db.exec(QStringLiteral("SET LOCAL ROLE ") + db.quoteIdentifier(kOwnerRole));
    return true;
}

void resetGrants(zv::db::PgConnection &db, const QString &schema)
{
    if (haveFunction(db, "public.drepturi_firma(text)"))
        db.exec(QStringLiteral("select public.drepturi_firma($1)"), {schema});
}

} // namespace

bool isSuperuser(zv::db::PgConnection &db)
{
    return db.scalar(QStringLiteral("select rolsuper from pg_catalog.pg_roles where rolname = current_user")).toBool();
}

void registerCompanyStep(zv::db::PgConnection &db, int major, int minor, const QString &script)
{
    if (db.scalar(QStringLiteral("select to_regclass('public.pasi_firma') is null")).toBool())
        return;
    // The hash covers the text with :schema still in it, so one step gives the same hash for every
    // company, and registering it again changes nothing.
    db.exec(QStringLiteral("insert into public.pasi_firma (major, minor, rezumat) values "
                           "($1, $2, encode(sha256(convert_to($3, 'UTF8')), 'hex')) on conflict do nothing"),
            {major, minor, script});
}

bool runCompanyStep(zv::db::PgConnection &db, const QString &schema, int major, int minor, const QString &text,
                    const QString &script)
{
    if (isSuperuser(db)) {
        // Registered before the role switch, so the insert runs with the superuser's rights, not
        // the owner's.
        registerCompanyStep(db, major, minor, script);
        const bool asOwner = actAsOwnerOf(db, schema);
        db.exec(substituted(script, schema));
        // If the script throws, this is not reached; rolling back the transaction restores the
        // role.
        if (asOwner)
            db.exec(QStringLiteral("SET LOCAL ROLE NONE"));
        resetGrants(db, schema);
        return false;
    }
    db.exec(QStringLiteral("select public.aplica_pas_firma($1, $2, $3, $4, $5)"), {schema, major, minor, text, script});
    return true;
}

void createSchemaAsOwner(zv::db::PgConnection &db, const QString &schema, const QString &script)
{
    if (isSuperuser(db)) {
        const bool asOwner = actAsOwner(db);
        db.exec(substituted(script, schema));
        if (asOwner)
            db.exec(QStringLiteral("SET LOCAL ROLE NONE"));
        resetGrants(db, schema);
        return;
    }
    // A normalised copy for the comparison only: "CREATE  SCHEMA :schema ;" becomes "create schema
    // :schema " once the semicolon is cut, and trimming removes the last space.
    QString only = script.simplified().toLower();
    while (only.endsWith(QLatin1Char(';')))
        only.chop(1);
    if (only.trimmed() == QLatin1String("create schema :schema")) {
        db.exec(QStringLiteral("select public.creeaza_schema_firma($1)"), {schema});
        return;
    }
    // Any other script runs with the user's own rights (which create nothing).
    db.exec(substituted(script, schema));
}

} // namespace zv::schema
