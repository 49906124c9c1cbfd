#include "editare.h"

#include "fisafiscala.h"

#include <company.h>
#include <guardedupdate.h>
#include <payrows.h>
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
        QStringLiteral("select distinct on (luna) luna, tb, venitnet, deducere, altededuceri, venitdebaza, impozit, id from %1"
                       " where idpers = $1 and anul = $2 and luna between 1 and 12 order by luna, id")
            .arg(c.table(QStringLiteral("salarizare"))),
        {idpers, c.anul()});
    for (int i = 0; i < s.rowCount(); ++i) {
        const size_t m = size_t(s.text(i, 0).toInt() - 1);
        d.randuri[m] = s.text(i, 7).toLongLong();
        for (int k = 0; k < 6; ++k) {
            d.luni[m][size_t(k)] = s.isNull(i, k + 1) ? 0 : leiIntregi(Decimal::fromString(s.text(i, k + 1)));
            if (!s.isNull(i, k + 1))
                d.exacte[m][size_t(k)] = s.text(i, k + 1);
        }
    }
    if (!d.arefunctiedebaza)
        for (SumeEditor &v : d.luni)
            v[1] = v[4]; // outside the main job the second column is the tax base
    d.citite = d.luni;
    d.tipvenitff2Citit = d.tipvenitff2;
    const QVariant procent = c.db().scalar(QStringLiteral("select procentimpozit from %1 where luna = $1 and anul = $2")
                                               .arg(c.table(QStringLiteral("parametri"))),
                                           {c.luna(), c.anul()});
    d.procent = procent.isValid() && !procent.isNull() ? Decimal::fromString(procent.toString()) : Decimal(16);
    return d;
}

namespace {

// The pay row's column of each of the six amounts.
const char *const kColoane[6] = {"tb", "venitnet", "deducere", "altededuceri", "venitdebaza", "impozit"};

QString lunaAnul(int luna, int anul) { return QStringLiteral("%1.%2").arg(luna, 2, 10, QLatin1Char('0')).arg(anul); }

FisaModificataError modificata(const DateEditor &d, int luna, int anul)
{
    return FisaModificataError(QStringLiteral("Fisa fiscala a salariatului %1 a fost modificata de alt utilizator in luna %2 "
                                              "dupa ce ati deschis-o: nu s-a salvat nimic. Inchideti fereastra si deschideti-o din nou.")
                                   .arg(d.nume.trimmed(), lunaAnul(luna, anul)));
}

} // namespace

void salveazaEditor(const zv::core::Company &c, qint64 idpers, const DateEditor &d, bool ff2)
{
    zv::db::PgConnection &db = c.db();
    zv::db::Transaction t(db);
    // the year's closed months are written too: the owner's mark of the transaction, for that year
    db.exec(QStringLiteral("select %1.zv_permite_luna_inchisa('fise_fiscale', $1)").arg(db.quoteIdentifier(c.schema())), {c.anul()});
    const QString s = c.table(QStringLiteral("salarizare"));
    // the saves of one employee's pay rows that may add one go one after the other (this sheet's
    // two saves, the pay row made for the timesheet), so that a month's missing row is added once
    zv::core::lockPayRows(c, idpers);
    if (ff2 && d.tipvenitff2 != d.tipvenitff2Citit) {
        const qlonglong n =
            db.exec(QStringLiteral("update %1 set tipvenitff2 = $2 where id = $1 and coalesce(tipvenitff2, 0) = $3")
                        .arg(c.table(QStringLiteral("personal"))),
                    {idpers, d.tipvenitff2 == 0 ? QVariant() : QVariant(d.tipvenitff2), d.tipvenitff2Citit})
                .affectedRows();
        if (n == 0)
            throw FisaModificataError(QStringLiteral("Tipul venitului salariatului %1 a fost modificat de alt utilizator dupa ce "
                                                     "ati deschis fisa: nu s-a salvat nimic. Inchideti fereastra si deschideti-o din nou.")
                                          .arg(d.nume.trimmed()));
    }
    for (int m = 1; m <= 12; ++m) {
        const size_t i = size_t(m - 1);
        if (!d.active[i])
            continue;
        const SumeEditor &v = d.luni[i];
        // the columns each amount the clerk changed goes to (outside the main job the base goes
        // to both the net and the base)
        QList<int> scrise;
        for (int k = 0; k < 6; ++k) {
            if (ff2 && (k == 2 || k == 3 || k == 4))
                continue;
            if (v[size_t(k)] == d.citite[i][size_t(k)])
                continue;
            scrise << (ff2 && k == 1 ? 4 : k);
            if (ff2 && k == 1)
                scrise << 1;
        }
        const auto valoare = [&](int coloana) { return ff2 && coloana == 4 ? v[1] : v[size_t(coloana)]; };
        if (d.randuri[i] != 0) {
            if (scrise.isEmpty())
                continue;
            zv::db::GuardedUpdate u(s, QStringLiteral("id = $1"), {d.randuri[i]});
            for (const int k : scrise) {
                u.set(QLatin1String(kColoane[k]), valoare(k));
                u.guard(QLatin1String(kColoane[k]), d.exacte[i][size_t(k)] ? QVariant(*d.exacte[i][size_t(k)]) : QVariant(),
                        QStringLiteral("numeric"));
            }
            if (!u.run(db))
                throw modificata(d, m, c.anul());
            continue;
        }
        // an active month without a pay row gets one, a month after the working month too: what
        // the clerk typed for it is kept (its opening fills the row it finds); a row another
        // session added meanwhile is not doubled
        const QVariantList common{idpers, m, c.anul()};
        const bool exista = db.scalar(QStringLiteral("select exists (select 1 from %1 where idpers = $1 and luna = $2 and anul = $3)")
                                          .arg(s),
                                      common)
                                .toBool();
        if (exista) {
            if (!scrise.isEmpty())
                throw modificata(d, m, c.anul());
            continue;
        }
        db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, impozit)"
                               " values ($1, $2, $3, $4, $5, $6, $7, $8, $9)").arg(s),
                common + (ff2 ? QVariantList{v[0], v[1], 0, 0, v[1], v[5]} : QVariantList{v[0], v[1], v[2], v[3], v[4], v[5]}));
    }
    t.commit();
}

} // namespace zv::taxsheets
