#pragma once

// The program's group roles. Every user of the program is a login role in the group norvale, and
// the company schemas with everything in them belong to that group, so that any user can open,
// upgrade, back up and work in a company that another user created. The program's
// administrators are also in norvaleadministrare, the only role allowed to create and drop users
// (through the main database's functions of the `principal` script).

#include <pgconnection.h>

#include <QString>

namespace zv::schema {

/// The group of the program's users, owner of every company schema.
inline const QString kProgramGroup = QStringLiteral("norvale");
/// The group of the program's administrators.
inline const QString kAdministratorsGroup = QStringLiteral("norvaleadministrare");

/// Inside a transaction: when `schema` belongs to the program's group, the rest of the
/// transaction (until actAsSessionUser) acts as the group, so that what it creates belongs to the
/// group too; otherwise nothing changes. Returns whether it switched.
bool actAsSchemaGroup(zv::db::PgConnection &db, const QString &schema);
/// Inside a transaction: the rest of it acts as the program's group. Throws zv::db::DbError when
/// the connected user is not a member.
void actAsProgramGroup(zv::db::PgConnection &db);
/// Inside a transaction: back to the connected user.
void actAsSessionUser(zv::db::PgConnection &db);

} // namespace zv::schema
