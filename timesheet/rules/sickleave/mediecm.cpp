/*
 * Gets the sick-leave daily average from the database function `calcul_mediecocm` and can have it
 * computed over slots other than the stored ones. `dailyAverageOver` runs `dailyAverage` as the
 * body of `withSickLeaveSlots`, which first writes the given slots to `bazacalcul`. Update and
 * query must go through the same `company.db()` connection, because other connections do not see
 * an uncommitted update.
 */
#include "mediecm.h"

#include <pgconnection.h>

namespace zv::timesheet {

namespace {

// An empty field gives a default `Decimal` instead of being passed to the parser.
Decimal decimalOf(const zv::db::PgResult &r, int column)
{
    const QString text = r.text(0, column);
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

} // namespace

std::optional<SickLeaveSlots> readSickLeaveSlots(const zv::core::Company &company, qlonglong idpers)
{
    QStringList columns;
    // The five columns of a slot are selected in the order the loop below reads them: slot `k`
    // starts at column 5 * k, so `luna3` is column 10.
    for (int k = 1; k <= 12; ++k)
        columns << QStringLiteral("luna%1, anul%1, bazacm%1, zc%1, zl%1").arg(k);
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select %1 from %2 where idpers = $1 order by id limit 1")
            .arg(columns.join(QStringLiteral(", ")), company.table(QStringLiteral("bazacalcul"))),
        {idpers});
    if (r.rowCount() == 0)
        return std::nullopt;
    SickLeaveSlots s{};
    for (int k = 0; k < 12; ++k) {
        s[k].luna = r.value(0, 5 * k).toInt();
        s[k].anul = r.value(0, 5 * k + 1).toInt();
        s[k].bazacm = r.value(0, 5 * k + 2).toLongLong();
        s[k].zc = r.value(0, 5 * k + 3).toInt();
        s[k].zl = r.value(0, 5 * k + 4).toInt();
    }
    return s;
}

DailyAverage dailyAverage(const zv::core::Company &company, qlonglong idpers)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select mediecm, bazacm, zilecm from %1.calcul_mediecocm($1, $2, $3)")
            .arg(company.db().quoteIdentifier(company.schema())),
        {idpers, company.luna(), company.anul()});
    DailyAverage a;
    if (r.rowCount() > 0) {
        a.mediecm = decimalOf(r, 0);
        a.bazacm = decimalOf(r, 1);
        a.zilecm = decimalOf(r, 2);
    }
    return a;
}

void withSickLeaveSlots(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &kept,
                        const std::function<void()> &body)
{
    QStringList sets;
    QVariantList values{idpers};
    for (int k = 0; k < 12; ++k) {
        const int n = k + 1;
        // Parameter numbers follow from the size of `values`, which already holds `idpers` as $1:
        // the first slot takes $2 to $6, the twelfth $57 to $61. The values must therefore be
        // appended after this text is built, in the same order.
        sets << QStringLiteral("luna%1 = $%2, anul%1 = $%3, bazacm%1 = $%4, zc%1 = $%5, zl%1 = $%6")
                    .arg(n).arg(values.size() + 1).arg(values.size() + 2).arg(values.size() + 3).arg(values.size() + 4)
                    .arg(values.size() + 5);
        values << kept[k].luna << kept[k].anul << kept[k].bazacm << kept[k].zc << kept[k].zl;
    }
    // Never committed: the destructor rolls the slots back once the body has read what it needs.
    zv::db::Transaction tx(company.db());
    company.db().exec(QStringLiteral("update %1 set %2 where idpers = $1")
                          .arg(company.table(QStringLiteral("bazacalcul")), sets.join(QStringLiteral(", "))),
                      values);
    body();
}

DailyAverage dailyAverageOver(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &kept)
{
    DailyAverage a;
    // The result is copied out inside the body, since the slots are gone after it.
    withSickLeaveSlots(company, idpers, kept, [&] { a = dailyAverage(company, idpers); });
    return a;
}

} // namespace zv::timesheet
