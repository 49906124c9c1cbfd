/*
 * Corrects payroll rows in place for the import wizard, in three independent jobs. The sick-leave
 * job reads twelve slots per row, passes each through correctedSlot and writes back only the slots
 * that changed; the other two carry December 2009 figures forward with SQL that runs wholly on the
 * server.
 */
#include "wizardchecks.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QStringList>
#include <QVariant>

#include <utility>

namespace zv::imports {

SickLeaveSlot correctedSlot(SickLeaveSlot slot)
{
    // After an exchange `zc` is the smaller, so a second run finds nothing to do. The cap belongs
    // to the exchange: 22/20 with 9000 becomes 20/22 with 7200, while 20/22 with 9000 stays.
    if (slot.zc <= slot.zl)
        return slot;
    std::swap(slot.zc, slot.zl);
    if (slot.bazacm > 7200)
        slot.bazacm = 7200;
    return slot;
}

int correctSickLeaveBases(const zv::core::Company &company)
{
    zv::db::PgConnection &db = company.db();
    const QString table = company.table(QStringLiteral("bazacalcul"));
    QStringList columns;
    for (int k = 1; k <= 12; ++k)
        columns << QStringLiteral("coalesce(zc%1, 0), coalesce(zl%1, 0), round(coalesce(bazacm%1, 0))::bigint").arg(k);
    zv::db::Transaction tx(db);
    // The row locks keep other sessions from changing these rows between this read and the updates
    // below.
    const zv::db::PgResult r = db.exec(QStringLiteral("select id, %1 from %2 order by id for update").arg(columns.join(QStringLiteral(", ")), table));
    int changed = 0;
    for (int row = 0; row < r.rowCount(); ++row) {
        QStringList sets;
        QVariantList values;
        for (int k = 1; k <= 12; ++k) {
            // Column 0 is the id and each slot takes three columns, so slot 1 starts at 1, slot 2
            // at 4 and slot 12 at 34.
            const int c = 1 + (k - 1) * 3;
            const SickLeaveSlot before{r.text(row, c).toLongLong(), r.text(row, c + 1).toLongLong(), r.text(row, c + 2).toLongLong()};
            const SickLeaveSlot after = correctedSlot(before);
            // Nulls were read as 0 and bases rounded, but an unchanged slot is not written, so its
            // nulls and decimals survive.
            if (after == before)
                continue;
            // Numbers follow the values gathered so far: the first changed slot takes $1 to $3,
            // the second $4 to $6, and the id comes last.
            sets << QStringLiteral("zc%1 = $%2, zl%1 = $%3, bazacm%1 = $%4").arg(k).arg(values.size() + 1).arg(values.size() + 2).arg(values.size() + 3);
            values << after.zc << after.zl << after.bazacm;
        }
        if (sets.isEmpty())
            continue;
        values << r.text(row, 0).toLongLong();
        db.exec(QStringLiteral("update %1 set %2 where id = $%3").arg(table, sets.join(QStringLiteral(", "))).arg(values.size()), values);
        ++changed;
    }
    tx.commit();
    return changed;
}

bool bonusValidationApplies(int anul)
{
    return anul == 2010;
}

void validateBonuses2010(const zv::core::Company &company)
{
    zv::db::PgConnection &db = company.db();
    const QString ps = company.table(QStringLiteral("persoanesporuri"));
    const QString sp = company.table(QStringLiteral("sporuri"));
    zv::db::Transaction tx(db);
    // At most one bonus type may have 'diri' in its name, since PostgreSQL raises an error when
    // the subquery after `=` yields two rows. A person without a December row gets a null
    // percentage.
    db.exec(QStringLiteral("update %1 as ps set procent = (select procent from %1 as sp where sp.luna = 12 and sp.anul = 2009"
                           " and idspor in (select id from %2 where strpos(lower(denumire), 'diri') > 0) and sp.idpers = ps.idpers)"
                           " where ps.luna = 1 and ps.anul = 2010 and ps.idspor = (select id from %2 where strpos(lower(denumire), 'diri') > 0)")
                .arg(ps, sp));
    db.exec(QStringLiteral("insert into %1 (denumire, permanent, modcalcul, intralaco, intralaplora, intralacumul, innouabaza)"
                           " select 'Compensatie', false, 0, false, false, false, false"
                           " where not exists (select 1 from %1 where denumire = 'Compensatie')")
                .arg(sp));
    // Rewrites the flag of every bonus type, overwriting values set by hand; a null name gives
    // false.
    db.exec(QStringLiteral("update %1 set innouabaza = coalesce(strpos(lower(denumire), 'conduc') > 0"
                           " or strpos(lower(denumire), 'vech') > 0 or strpos(lower(denumire), 'stab') > 0, false)")
                .arg(sp));
    db.exec(QStringLiteral("select * from %1.validare_sporuri($1, $2)").arg(db.quoteIdentifier(company.schema())),
            {company.luna(), company.anul()});
    tx.commit();
}

qint64 copyBaseSalary2009(const zv::core::Company &company)
{
    const QString s = company.table(QStringLiteral("salarizare"));
    return company.db()
        .exec(QStringLiteral("update %1 as s set baza2009 = (select salbaza from %1 as ss where ss.luna = 12 and ss.anul = 2009"
                             " and ss.idpers = s.idpers) where luna = $1 and anul = $2")
                  .arg(s),
              {company.luna(), company.anul()})
        .affectedRows();
}

} // namespace zv::imports
