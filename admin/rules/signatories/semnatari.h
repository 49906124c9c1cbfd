#pragma once

// The persons who sign the statements (kind 0) and the declarations' responsible person (kind 1),
// kept in the company table responsabili, and the free text under statements (text_stat.txt).

#include <QString>
#include <QVariant>

namespace zv::core {
class Company;
}
namespace zv::data {
class DataSet;
class Query;
}

namespace zv::admin {

/// Adds the person `idpers` (null: a row without a person) to list `tipLista` through
/// `tresponsabili`; for kind 1 the list's former person goes first, in the same transaction.
void addSignatory(zv::data::DataSet &tresponsabili, const QVariant &idpers, int tipLista);
/// Removes the person's row of list `tipLista` (the other list keeps its own); false when the
/// list has no such row.
bool removeSignatory(zv::data::DataSet &tresponsabili, const QVariant &idpers, int tipLista);
/// Deletes the rows whose person is empty or no longer an employee; their number.
int removeOrphanSignatories(const zv::core::Company &company);

/// The statement text as the month's `parametri.text` keeps it: "," becomes a blank, "'" goes.
QString parametriText(const QString &text);

/// text_stat.txt in `folder`: read whole (made empty when missing), written whole (CR LF lines).
QString readTextStat(const QString &folder);
void writeTextStat(const QString &folder, const QString &text);

namespace rules {

/// The persons of list `tipLista` (`qTextStat`, parameter d) read again.
void deschideTextStat(zv::data::Query &qTextStat, int tipLista);

} // namespace rules

} // namespace zv::admin
