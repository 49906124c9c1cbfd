#pragma once

// Annex 1.2, the insured persons' sheets: the saved declaration read back into the work tables
// `asigurata` (section A), `asiguratb` (section B, with the certificates of section D in
// `asiguratd`) and `asiguratc` (section C), every value the attribute's text; and the words the
// sheets print for five coded values.

#include "xmldoc.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::db {
class PgConnection;
}

namespace zv::d112 {

/// The tables' columns in their order.
const QStringList &coloaneAsigurata();
const QStringList &coloaneAsiguratb();
const QStringList &coloaneAsiguratc();
const QStringList &coloaneAsiguratd();

/// One row: column → text (a column without its attribute is missing, or "0" for a section
/// column of `asiguratb`).
using RandAsigurat = QMap<QString, QString>;

struct TabeleAnexa12 {
    std::vector<RandAsigurat> a, b, c, d;
};

/// The `asigurat` children of the document's root, each into one table: a person with section
/// C into `asiguratc`, else with section A into `asigurata`, else into `asiguratb` with the
/// section D certificates into `asiguratd`.
TabeleAnexa12 citesteAnexa12(const Element &radacina);

/// Replaces the four tables' rows by `tabele`, in one transaction.
void scrieAnexa12(zv::db::PgConnection &db, const QString &schema, const TabeleAnexa12 &tabele);

/// The rows of one of the four tables (`tabel` one of their names), in the order the server
/// returns them.
std::vector<RandAsigurat> citesteTabelAnexa12(zv::db::PgConnection &db, const QString &schema, const QString &tabel);

/// The word a sheet prints for a coded column (`asigci`, `asigso`, `a_1`, `b1_1`, `a_2`, `b1_2`,
/// `a_3`, `b1_3`, `c_1`); the code itself (trimmed) when it is outside the column's table, and
/// the text unchanged for any other column.
QString textAnexa12(const QString &coloana, const QString &valoare);

} // namespace zv::d112

class Textra_dm;

namespace zv::d112::rules {

/// The annex's insured persons of the four kinds (`tAsigurata` to `tAsiguratd` of `extra_dm`)
/// read again; they are left open for the annex's window, which closes them.
void deschideAsiguratiiAnexei12(Textra_dm &extra_dm);

} // namespace zv::d112::rules
