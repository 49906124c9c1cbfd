#include "editare.h"

#include "fisafiscala.h"

#include <company.h>
#include <pgconnection.h>

#include <QDate>

namespace zv::taxsheets {

using zv::rtl::Decimal;

DateEditor citesteEditor(const zv::core::Company &c, qint64 idpers)
{
    DateEditor d;
    const zv::db::PgResult p = c.db().exec(
        QStringLiteral("select coalesce(nume, '') || ' ' || coalesce(prenume, ''), coalesce(arefunctiedebaza, false),"
                       " coalesce(tipvenitff2, 0), dataangajarii, dataplecarii from %1 where id = $1")
            .arg(c.table(QStringLiteral("personal"))),
        {idpers});
    if (p.rowCount() == 0)
        return d;
    d.nume = p.text(0, 0);
    d.arefunctiedebaza = p.text(0, 1) == QStringLiteral("t");
    d.tipvenitff2 = p.text(0, 2).toInt();
    d.active = luniActive(QDate::fromString(p.text(0, 3), Qt::ISODate), QDate::fromString(p.text(0, 4), Qt::ISODate), c.anul());
    const zv::db::PgResult s = c.db().exec(
        QStringLiteral("select distinct on (luna) luna, tb, venitnet, deducere, altededuceri, venitdebaza, impozit from %1"
                       " where idpers = $1 and anul = $2 and luna between 1 and 12 order by luna, id")
            .arg(c.table(QStringLiteral("salarizare"))),
        {idpers, c.anul()});
    for (int i = 0; i < s.rowCount(); ++i) {
        const int m = s.text(i, 0).toInt();
        for (int k = 0; k < 6; ++k)
            d.luni[size_t(m - 1)][size_t(k)] =
                s.isNull(i, k + 1) ? 0 : leiIntregi(Decimal::fromString(s.text(i, k + 1)));
    }
    if (!d.arefunctiedebaza)
        for (SumeEditor &v : d.luni)
            v[1] = v[4]; // outside the main job the second column is the tax base
    const QVariant procent = c.db().scalar(QStringLiteral("select procentimpozit from %1 where luna = $1 and anul = $2")
                                               .arg(c.table(QStringLiteral("parametri"))),
                                           {c.luna(), c.anul()});
    d.procent = procent.isValid() && !procent.isNull() ? Decimal::fromString(procent.toString()) : Decimal(16);
    return d;
}

void salveazaEditor(const zv::core::Company &c, qint64 idpers, const DateEditor &d, bool ff2)
{
    zv::db::PgConnection &db = c.db();
    zv::db::Transaction t(db);
    // the year's closed months are written too: the owner's mark of the transaction, for that year
    db.exec(QStringLiteral("select %1.zv_permite_luna_inchisa('fise_fiscale', $1)").arg(db.quoteIdentifier(c.schema())), {c.anul()});
    const QString s = c.table(QStringLiteral("salarizare"));
    if (ff2)
        db.exec(QStringLiteral("update %1 set tipvenitff2 = $2 where id = $1").arg(c.table(QStringLiteral("personal"))),
                {idpers, d.tipvenitff2 == 0 ? QVariant() : QVariant(d.tipvenitff2)});
    for (int m = 1; m <= 12; ++m) {
        if (!d.active[size_t(m - 1)])
            continue;
        const SumeEditor &v = d.luni[size_t(m - 1)];
        const QVariantList common{idpers, m, c.anul()};
        qlonglong n = 0;
        if (ff2)
            n = db.exec(QStringLiteral("update %1 set tb = $4, venitnet = $5, venitdebaza = $5, impozit = $6 where id ="
                                       " (select id from %1 where idpers = $1 and luna = $2 and anul = $3 order by id limit 1)").arg(s),
                        common + QVariantList{v[0], v[1], v[5]})
                    .affectedRows();
        else
            n = db.exec(QStringLiteral("update %1 set tb = $4, venitnet = $5, deducere = $6, altededuceri = $7, venitdebaza = $8,"
                                       " impozit = $9 where id = (select id from %1 where idpers = $1 and luna = $2 and anul = $3"
                                       " order by id limit 1)").arg(s),
                        common + QVariantList{v[0], v[1], v[2], v[3], v[4], v[5]})
                    .affectedRows();
        // an active month without a pay row gets one, a month after the working month too: what
        // the clerk typed for it is kept (its opening fills the row it finds)
        if (n == 0)
            db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, impozit)"
                                   " values ($1, $2, $3, $4, $5, $6, $7, $8, $9)").arg(s),
                    common + (ff2 ? QVariantList{v[0], v[1], 0, 0, v[1], v[5]} : QVariantList{v[0], v[1], v[2], v[3], v[4], v[5]}));
    }
    t.commit();
}

} // namespace zv::taxsheets
