#pragma once

#include <QList>
#include <QString>

namespace zv::core {

class Company;

/// How the rules treat a column: a number, a true/false flag, or anything else.
enum class ColumnKind { Number, Flag, Other };

struct TableColumn {
    QString name;
    ColumnKind kind = ColumnKind::Other;
};

/// The columns of a company table in their order, read from the server's catalogue.
/// Empty when the table does not exist.
QList<TableColumn> tableColumns(const Company &company, const QString &table);

/// True when the company schema has the table.
bool tableExists(const Company &company, const QString &table);

/// Sets, in one statement, every number column of row `id` of `table` that is NULL to 0 and,
/// when `flagsToo`, every NULL flag to false. Columns whose name contains "id" keep their value.
/// Should the statement fail (a constraint refuses a 0), each column is tried on its own and a
/// failing one is skipped: the save this follows has already succeeded. Returns the columns
/// that could not be filled.
QStringList fillEmptyColumns(const Company &company, const QString &table, qlonglong id, bool flagsToo);

} // namespace zv::core
