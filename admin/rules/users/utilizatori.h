#pragma once

// The program's users: login roles of the same name, members of the program's group (and, for
// an administrator, of the administrators' group), with their four rights in the row of
// public.utilizatori. The roles are made, changed and dropped only through the main database's
// functions (creeaza_utilizator, drept_administrare, sterge_utilizator of the `principal`
// script), which the administrators' group alone may call; the row is written by the users'
// dataset (`dm.tUtilizatori`), in the same transaction as the role's change; then the role joins
// the groups of the row's rights and leaves the others (drepturi_utilizator), so that the server
// keeps the rights the menus show.

#include <QString>

class Tdm;

namespace zv::data {
class DataSet;
}
namespace zv::db {
class PgConnection;
}

namespace zv::admin {

/// The role the connection logged in as (`session_user`).
QString utilizatorCurent(zv::db::PgConnection &db);

/// Adds the user of the new row of `utilizatori` (in insert state, its `nume` the role's name):
/// the login role with `parola` sent only as its SCRAM-SHA-256 verifier, in the program's group
/// and, when the row has `administrare`, in the administrators' group; then the row is posted;
/// all in one transaction. On a failure (a role of that name, a name too long, no right to make
/// users) nothing is made, the row stays in insert state and zv::db::DbError is thrown.
void adaugaUtilizator(zv::data::DataSet &utilizatori, const QString &parola);

/// Saves the rights of the row in edit: when `administrare` changed, the role joins or leaves
/// the administrators' group, and the row is posted, in one transaction. The password stays.
void salveazaDrepturi(zv::data::DataSet &utilizatori);

/// Deletes the user of the current row: its role is dropped (when it exists; a role that is no
/// user of the program, a superuser among them, is refused) and the row deleted, in one
/// transaction; on a failure both stay.
void stergeUtilizator(zv::data::DataSet &utilizatori);

namespace rules {

/// The program's users (`tUtilizatori`), opened when closed.
void deschideUtilizatori(Tdm &dm);

} // namespace rules

} // namespace zv::admin
