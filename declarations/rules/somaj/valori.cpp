/*
 * Converts parameter and pay-sheet text to numbers and writes a build's results into PostgreSQL
 * tables, as a shared layer under the declaration builds. Empty text counts as a missing value,
 * giving zero or the caller's default. The writers open no transaction of their own, so the caller
 * must supply one. A busy lock and a stop asked by the clerk both surface as BuildRefused.
 */
#include "valori.h"

#include "somaj.h"

#include <pgconnection.h>

#include <algorithm>

namespace zv::declarations {

using zv::rtl::Decimal;

// Rounding to zero places leaves the whole value in the mantissa: "2.5" gives 2 and "3.5" gives 4.
std::int64_t intreg(const QString &text)
{
    return text.isEmpty() ? 0 : Decimal::fromString(text).round(0, zv::rtl::RoundingMode::HalfEven).mantissa();
}

bool adevarat(const QString &text) { return text == QLatin1String("t"); }

// A stored "0" is kept as a real rate; the default replaces empty text alone.
Decimal procentSau(const QString &text, const Decimal &implicit) { return text.isEmpty() ? implicit : Decimal::fromString(text); }

BlocareTabele::BlocareTabele(const zv::core::Company &company, const QString &lucrare, const QStringList &tables)
{
    try {
        m_lock.emplace(company, lucrare, tables);
    } catch (const zv::core::BuildBusy &e) {
        throw BuildRefused(e.message());
    }
}

void inlocuiesteRandurile(zv::db::PgConnection &db, const QString &table, const QStringList &columns,
                          const QList<QVariantList> &rows)
{
    db.exec(QStringLiteral("delete from %1").arg(table));
    QStringList quoted;
    for (const QString &c : columns)
        quoted << db.quoteIdentifier(c);
    const QString head = QStringLiteral("insert into %1 (%2) values ").arg(table, quoted.join(QStringLiteral(", ")));
    // many rows a statement, the values bound (well under the protocol's 65535 parameters)
    const int perStatement = std::max<int>(1, 20000 / std::max<int>(1, int(columns.size())));
    for (int first = 0; first < rows.size(); first += perStatement) {
        const int n = std::min<int>(perStatement, int(rows.size()) - first);
        QStringList tuples;
        QVariantList values;
        for (int r = 0; r < n; ++r) {
            QStringList params;
            const QVariantList &row = rows[first + r];
            for (int k = 0; k < columns.size(); ++k) {
                values << row.value(k);
                // The placeholder number is the running count of bound values: with two columns
                // the second row gets $3 and $4.
                params << QStringLiteral("$%1").arg(values.size());
            }
            tuples << QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        db.exec(head + tuples.join(QStringLiteral(", ")), values);
    }
}

void scrieRandul(zv::db::PgConnection &db, const QString &table, const QVariantMap &values, qint64 id)
{
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        params << it.value();
        sets << QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(params.size());
    }
    // Without columns the statement would have an empty set list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    params << id;
    db.exec(QStringLiteral("update %1 set %2 where id = $%3").arg(table, sets.join(QStringLiteral(", "))).arg(params.size()),
            params);
}

void pasConstructie(const ProgresConstructie &progres, int facut)
{
    static const char *const pasi[] = {"citirea lunii", "calculul declaratiei", "scrierea tabelelor"};
    if (!progres)
        return;
    // After the third step there is no next step to name, and a stop is ignored because the tables
    // are already written.
    const bool continua = progres(facut, 3, facut < 3 ? QString::fromLatin1(pasi[facut]) : QString());
    if (!continua && facut < 3)
        throw BuildRefused(QStringLiteral("Construirea declaratiei a fost oprita; nu s-a scris nimic din ea."));
}

} // namespace zv::declarations
