#pragma once

// What goes with an employee when he is deleted, alone (the data module's `uPersonal`) or with
// his section: one list, so that the two deletions never remove different rows.

#include <QString>
#include <QStringList>

#include <functional>

namespace zv::core {

/// The tables holding an employee's own rows by `idpers`, in the order they are emptied: his pay
/// rows of every month, deductions, bonuses, dependants, leave calculation base, education,
/// evaluations, bank accounts and signatory rows.
const QStringList &employeeOwnedTables();

/// The statements that delete what the employees `ids` own (SQL giving their `personal` ids: a
/// parameter such as `:OLD_id`, or a subquery): first the meal tickets of their pay rows, then
/// their rows of every table of employeeOwnedTables(). `table` writes a table's name into the
/// statement (`:schema.salarizare` for a data module, a quoted name for a rule).
QStringList employeeRowsDeletes(const std::function<QString(const QString &table)> &table, const QString &ids);

} // namespace zv::core
