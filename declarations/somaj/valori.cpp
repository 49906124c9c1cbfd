/*
 * Converts text values to numbers and writes rows into PostgreSQL tables with bound parameters.
 * Replacing a table is a delete followed by one insert per row, with no transaction opened here,
 * so a failure midway is undone only if the caller holds one.
 */
#include "valori.h"

#include <pgconnection.h>

namespace zv::declarations {

using zv::rtl::Decimal;

std::int64_t intreg(const QString &text)
{
    return text.isEmpty() ? 0 : Decimal::fromString(text).round(0, zv::rtl::RoundingMode::HalfEven).mantissa();
}

bool adevarat(const QString &text) { return text == QLatin1String("t"); }

Decimal procentSau(const QString &text, const Decimal &implicit) { return text.isEmpty() ? implicit : Decimal::fromString(text); }

void inlocuiesteRandurile(zv::db::PgConnection &db, const QString &table, const QStringList &columns,
                          const QList<QVariantList> &rows)
{
    db.exec(QStringLiteral("delete from %1").arg(table));
    QStringList params, quoted;
    // Placeholders and quoted names grow together, so $1 belongs to the first column and the
    // values of a row must come in the order of `columns`.
    for (int i = 0; i < columns.size(); ++i) {
        params << QStringLiteral("$%1").arg(i + 1);
        quoted << db.quoteIdentifier(columns[i]);
    }
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(table, quoted.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    for (const QVariantList &r : rows)
        db.exec(insert, r);
}

void scrieRandul(zv::db::PgConnection &db, const QString &table, const QVariantMap &values, qint64 id)
{
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        params << it.value();
        sets << QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(params.size());
    }
    if (sets.isEmpty())
        return;
    // The id follows the column values: with two columns set, it is bound as $3.
    params << id;
    db.exec(QStringLiteral("update %1 set %2 where id = $%3").arg(table, sets.join(QStringLiteral(", "))).arg(params.size()),
            params);
}

} // namespace zv::declarations
