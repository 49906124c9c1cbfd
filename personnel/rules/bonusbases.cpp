/*
 * Reads how bonus types and their calculation bases refer to each other and looks for a bonus type
 * that ends up depending on itself. The three tables are loaded first into maps in memory, and the
 * search then walks those maps without further queries. The walk therefore sees the links as they
 * stood when loaded.
 */
#include "bonusbases.h"

#include <company.h>

#include <pgconnection.h>

namespace zv::personnel {

using namespace zv::core;

BonusLinks loadBonusLinks(const Company &company)
{
    zv::db::PgConnection &db = company.db();
    BonusLinks links;
    const zv::db::PgResult bonuses =
        db.exec(QStringLiteral("select id, idbazacalcul from %1 where idbazacalcul is not null")
                    .arg(company.table(QStringLiteral("sporuri"))));
    for (int i = 0; i < bonuses.rowCount(); ++i)
        links.baseOfBonus.insert(bonuses.text(i, 0).toLongLong(), bonuses.text(i, 1).toLongLong());
    const zv::db::PgResult bases = db.exec(QStringLiteral("select id from %1").arg(company.table(QStringLiteral("bazesporuri"))));
    for (int i = 0; i < bases.rowCount(); ++i)
        links.bases.insert(bases.text(i, 0).toLongLong());
    const zv::db::PgResult parts = db.exec(
        QStringLiteral("select idbaza, idspor from %1 order by idbaza, idspor").arg(company.table(QStringLiteral("bazelasporuri"))));
    for (int i = 0; i < parts.rowCount(); ++i)
        links.components[parts.text(i, 0).toLongLong()].append(parts.text(i, 1).toLongLong());
    return links;
}

bool hasCircularLink(const BonusLinks &links, qlonglong start)
{
    // With 1 on base 10, 10 made of 2, 2 on base 20 and 20 made of 1, the walk from 1 queues 2,
    // then meets 1 and returns true.
    QSet<qlonglong> examined = {start};
    QList<qlonglong> pending = {start};
    while (!pending.isEmpty()) {
        const qlonglong bonus = pending.takeLast();
        const qlonglong base = links.baseOfBonus.value(bonus, 0);
        // No base, or one missing from the table, ends this branch.
        if (base <= 0 || !links.bases.contains(base))
            continue;
        for (qlonglong component : links.components.value(base)) {
            if (component == start)
                return true;
            if (!examined.contains(component)) {
                examined.insert(component);
                pending.append(component);
            }
        }
    }
    return false;
}

QString circularLinkMessage()
{
    return QStringLiteral("Legaturile circulare nu sunt admise!");
}

} // namespace zv::personnel
