/*
 * Corrects pay rows in bulk directly on the server. One method fills empty numbers with 0 and
 * recomputes `tb`; the other clears amounts in months outside an employee's activity and the other
 * deductions of those whose job is not the main one. Both open a transaction, mark it for closed
 * months, run their updates and commit at the end, so the mark has to precede the first update.
 */
#include "corectii.h"

#include "fisafiscala.h"

#include <company.h>
#include <pgarray.h>
#include <pgconnection.h>

#include <QDate>
#include <QSet>
#include <QStringList>

namespace zv::taxsheets {

namespace {

/// The corrections reach every year's pay rows, closed months included; those are written only in a
/// transaction the owner's function has marked.
void marcheazaLunileInchise(const zv::core::Company &company)
{
    company.db().exec(QStringLiteral("select %1.zv_permite_luna_inchisa('fise_fiscale')")
                          .arg(company.db().quoteIdentifier(company.schema())));
}

} // namespace

void completeazaVenitBrut(const zv::core::Company &company)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction t(db);
    marcheazaLunileInchise(company);
    // Column names come from the catalogue, so a numeric column added to either table later is
    // filled too.
    const auto coloane = [&](const char *tabel) {
        const zv::db::PgResult r = db.exec(
            QStringLiteral("select column_name from information_schema.columns where table_schema = $1 and table_name = $2"
                           " and data_type in ('smallint', 'integer', 'real', 'double precision', 'numeric')"
                           " and column_name <> 'id' order by ordinal_position"),
            {company.schema(), QString::fromLatin1(tabel)});
        QStringList n;
        for (int i = 0; i < r.rowCount(); ++i)
            n << r.text(i, 0);
        return n;
    };
    const QStringList personal = coloane("personal");
    const QStringList salarizare = coloane("salarizare");
    const QSet<QString> inSalarizare(salarizare.begin(), salarizare.end());
    const QString tp = company.table(QStringLiteral("personal")), ts = company.table(QStringLiteral("salarizare"));
    for (const QString &c : personal + salarizare) {
        const QString q = db.quoteIdentifier(c);
        // A name found in both tables goes to `salarizare` on each of its two passes, and the
        // second pass finds no NULL left.
        db.exec(QStringLiteral("update %1 set %2 = 0 where %2 is null").arg(inSalarizare.contains(c) ? ts : tp, q));
    }
    // This must follow the zero filling, because in SQL one NULL term makes the whole sum NULL.
    // For example 3000 + 200 + 0 - 150 gives 3050.
    db.exec(QStringLiteral("update %1 set tb = salbrut + stimulente + venitaltaunitate - suma_cml").arg(ts));
    t.commit();
}

long long eliminaSumeInAfaraActivitatii(const zv::core::Company &company, const std::function<void(int, int)> &progres)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction t(db);
    marcheazaLunileInchise(company);
    const QString ts = company.table(QStringLiteral("salarizare"));
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select id, dataangajarii, dataplecarii from %1 order by nume, prenume, id").arg(company.table(QStringLiteral("personal"))));
    long long schimbate = 0;
    for (int i = 0; i < p.rowCount(); ++i) {
        const auto afara = luniInAfaraActivitatii(QDate::fromString(p.text(i, 1), Qt::ISODate),
                                                  QDate::fromString(p.text(i, 2), Qt::ISODate), company.anul());
        QList<int> luni;
        // The flags count from 0 and months from 1: flags set at 0 and 1 give months 1 and 2. All
        // months of an employee then go into one update as an array.
        for (int m = 1; m <= 12; ++m)
            if (afara[size_t(m - 1)])
                luni << m;
        if (!luni.isEmpty())
            schimbate += db.exec(QStringLiteral("update %1 set tb = 0, venitnet = 0, deducere = 0, altededuceri = 0,"
                                                " venitdebaza = 0, impozit = 0 where idpers = $1 and anul = $2"
                                                " and luna = any($3::int[])").arg(ts),
                                 {p.toLongLong(i, QStringLiteral("id")).value_or(0), company.anul(),
                                  zv::db::integerArray(luni)})
                              .affectedRows();
        // Called while the transaction is still open, so a full count does not yet mean that the
        // changes are committed.
        if (progres)
            progres(i + 1, p.rowCount());
    }
    // There is no condition on the year, so pay rows of every year are reached. An employee whose
    // `arefunctiedebaza` is NULL is not matched.
    schimbate += db.exec(QStringLiteral("update %1 set altededuceri = 0 where idpers in (select id from %2 where arefunctiedebaza = false)")
                             .arg(ts, company.table(QStringLiteral("personal"))))
                     .affectedRows();
    t.commit();
    return schimbate;
}

} // namespace zv::taxsheets
