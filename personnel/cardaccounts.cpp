/*
 * Lists an employee's card accounts for the working month and writes amounts back to one of them.
 * The id from cardAccounts is what saveCardAmounts expects as `accountId`, and cardAmountColumns
 * is the list that limits which columns can be written.
 */
#include "cardaccounts.h"

#include <company.h>

#include <pgconnection.h>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

QList<CardAccount> cardAccounts(const Company &company, qlonglong idpers)
{
    // The left join keeps an account whose bank is not found, with no bank name.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select c.id, c.idbanca, b.denumire, c.simbol, c.nr_cont from %1 as c"
                       " left join %2 as b on b.id = c.idbanca"
                       " where c.idpers = $1 and c.luna = $2 and c.anul = $3 order by c.id, b.denumire")
            .arg(company.table(QStringLiteral("conturilabanci")), company.table(QStringLiteral("banci"))),
        {idpers, company.luna(), company.anul()});
    QList<CardAccount> accounts;
    // The values fill CardAccount by position, so the select list and the struct's fields must
    // stay in the same order.
    for (int i = 0; i < r.rowCount(); ++i)
        accounts.append({r.text(i, 0).toLongLong(), r.text(i, 1).toLongLong(), r.text(i, 2), r.text(i, 3), r.text(i, 4)});
    return accounts;
}

const QStringList &cardAmountColumns()
{
    static const QStringList columns = {
        QStringLiteral("sumalichidare"), QStringLiteral("sumaavans"),     QStringLiteral("sumaprima"),
        QStringLiteral("sumasal13"),     QStringLiteral("sumastimulent"), QStringLiteral("avansco"),
        QStringLiteral("suma_pl"),       QStringLiteral("suma_master"),   QStringLiteral("suma_cercetare"),
        QStringLiteral("suma_modul"),    QStringLiteral("suma_cursuri"),  QStringLiteral("suma_cumul"),
        QStringLiteral("suma_venituri")};
    return columns;
}

bool saveCardAmounts(const Company &company, qlonglong accountId, const QVariantMap &amounts)
{
    // With nothing to set, the update would have an empty "set" list and fail. The account is not
    // looked up in this case.
    if (amounts.isEmpty())
        return true;
    QStringList sets;
    QVariantList params = {accountId};
    for (auto it = amounts.begin(); it != amounts.end(); ++it) {
        // Column names cannot be bound as parameters and go into the SQL text, so each must be in
        // the list. The throw comes before anything is written.
        if (!cardAmountColumns().contains(it.key()))
            throw std::invalid_argument(QStringLiteral("%1 is not a card amount").arg(it.key()).toStdString());
        params.append(it.value().isNull() ? QVariant() : QVariant(it.value().toString()));
        // The account id is $1, so the first amount is $2, the next $3. A null amount is stored as
        // 0.
        sets.append(QStringLiteral("%1 = coalesce($%2::numeric, 0)").arg(it.key()).arg(params.size()));
    }
    return company.db()
               .exec(QStringLiteral("update %1 set %2 where id = $1")
                         .arg(company.table(QStringLiteral("conturilabanci")), sets.join(u", ")),
                     params)
               .affectedRows() > 0;
}

} // namespace zv::personnel
