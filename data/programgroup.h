#pragma once

// The program's roles. Every user of the program is a login role in the group norvale and, as the
// rights of his row in utilizatori give, in the groups of those rights; the company schemas with
// everything in them, and the shared tables, belong to norvaleproprietar, a role nobody logs in as.
// A user changes the definitions of a company only through the owner's functions of the main
// database (the `principal` script); the server's administrator runs the steps as the owner.

#include <pgconnection.h>

#include <QString>

namespace zv::schema {

/// The group of the program's users.
inline const QString kProgramGroup = QStringLiteral("norvale");
/// The group of the program's administrators.
inline const QString kAdministratorsGroup = QStringLiteral("norvaleadministrare");
/// The owner of every company schema and of the shared tables; no login.
inline const QString kOwnerRole = QStringLiteral("norvaleproprietar");

/// True when the connected role is a superuser.
bool isSuperuser(zv::db::PgConnection &db);

/// Records, in a superuser's session, that the step `major.minor` with this text (the script with
/// its `:schema` placeholder) may be run for any user; without the register (a database without
/// the main-database script) nothing happens.
void registerCompanyStep(zv::db::PgConnection &db, int major, int minor, const QString &script);

/// Inside a transaction, runs one step on `schema` (already checked) as the owner. In a
/// superuser's session the step is registered and run with the owner's role (when it exists),
/// then the company's grants are set again; returns false: the caller records the version. In
/// another session the owner's function runs the registered step and records the version itself;
/// returns true. Throws zv::db::DbError.
bool runCompanyStep(zv::db::PgConnection &db, const QString &schema, int major, int minor, const QString &text,
                    const QString &script);

/// Inside a transaction: creates the schema of a new company through `script` (the placeholder
/// replaced), owned by the owner. A superuser runs it as the owner; another session calls the
/// owner's function, which creates the schema when the script is only its creation.
void createSchemaAsOwner(zv::db::PgConnection &db, const QString &schema, const QString &script);

} // namespace zv::schema
