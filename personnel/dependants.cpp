/*
 * Checks a dependant's data and inserts the row in `coasigurati`. The insert starts from the
 * shared defaults, lays the caller's values over them, then sets the owner, and compares each
 * column name with the table's columns before the statement is built.
 */
#include "dependants.h"

#include <company.h>
#include "nomenclatures.h"
#include <tablecolumns.h>

#include <pgconnection.h>

#include <QSet>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

bool dependantAcceptable(const QVariantMap &row)
{
    return !row.value(QStringLiteral("nume")).toString().trimmed().isEmpty();
}

qlonglong insertDependant(const Company &company, qlonglong idpers, const QVariantMap &values)
{
    zv::db::PgConnection &db = company.db();
    QVariantMap row = insertDefaults(QStringLiteral("tCoasigurati"));
    // QVariantMap::insert replaces an existing key, so the caller's value wins over the default.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    // Done after the merge, so an `id` or `idpers` in `values` has no effect: the database gives
    // the key and the argument names the owner.
    row.remove(QStringLiteral("id"));
    row.insert(QStringLiteral("idpers"), idpers);
    QSet<QString> known;
    for (const TableColumn &c : tableColumns(company, QStringLiteral("coasigurati")))
        known.insert(c.name);
    QStringList cols;
    QStringList marks;
    QVariantList params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (!known.contains(it.key()))
            throw std::invalid_argument(QStringLiteral("coasigurati has no column %1").arg(it.key()).toStdString());
        cols.append(db.quoteIdentifier(it.key()));
        params.append(it.value());
        // Numbered after the append, so the first value is $1 and the marks stay in step with
        // `params`.
        marks.append(QStringLiteral("$%1").arg(params.size()));
    }
    return db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id")
                       .arg(company.table(QStringLiteral("coasigurati")), cols.join(u", "), marks.join(u", ")),
                   params)
        .text(0, 0)
        .toLongLong();
}

} // namespace zv::personnel
