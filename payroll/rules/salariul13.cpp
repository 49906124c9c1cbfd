/*
 * Connects the 13th-salary screens and statements to the server functions that do the arithmetic.
 * CheieDud13 turns the option into the base kind that CalculeazaSalariul13 takes as `ind`; that
 * run fills the year's rows, which DateDud13 then lists and BazeCentralizatorDud13 sums for the
 * working month. The last two functions open the report datasets of Textra_dm.
 */
#include "salariul13.h"

#include <inifile.h>

#include <dberror.h>
#include <pgconnection.h>
#include <uextra_dm.h>

#include <dataset.h>

namespace zv::payroll {

int CheieDud13(const QString &iniPath)
{
    const QString v = IniFile(iniPath).readString(QStringLiteral("Configurari"), QStringLiteral("Dud13"), QStringLiteral("0")).trimmed();
    // The match is on the exact text after trimming, so " 1 " gives 1, while "01", "5" or an empty
    // value gives 3.
    if (v == QLatin1String("0") || v == QLatin1String("1") || v == QLatin1String("2"))
        return v.toInt();
    return 3;
}

QString mesajSalariul13Ocupat()
{
    return QStringLiteral("Salariul 13 se calculeaza chiar acum de pe alt post de lucru; "
                          "reluati calculul dupa ce acela se termina.");
}

int CalculeazaSalariul13(const zv::core::Company &c, int an, const zv::rtl::Decimal &procent, int ind)
{
    zv::db::Transaction tx(c.db());
    // One run at a time in a company: a second one is refused at once and the first one's rows
    // stay (the two would otherwise both write the year's rows of every employee).
    if (!c.db().scalar(QStringLiteral("select pg_try_advisory_xact_lock(hashtext($1))"), {c.table(QStringLiteral("dud13"))})
             .toBool())
        throw zv::db::DbError(mesajSalariul13Ocupat());
    // The function is called for its effect as well as its result; the ids it returns are only
    // counted.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select idpers from %1($1, $2::numeric, $3, $4, $5)").arg(c.table(QStringLiteral("validare_dud13"))),
        {an, procent.toString(), c.luna(), c.anul(), ind});
    tx.commit();
    return r.rowCount();
}

BazeDud13 BazeCentralizatorDud13(const zv::core::Company &c)
{
    // An aggregate without "group by" gives exactly one row even when nothing matches, so row 0
    // can be read below without a check.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select coalesce(sum(brut_contracte), 0)::bigint, coalesce(sum(brut_functionari), 0)::bigint,"
                       " coalesce(sum(brut_grupa1), 0)::bigint, coalesce(sum(brut_grupa2), 0)::bigint,"
                       " coalesce(sum(brut_grupa3), 0)::bigint from %1($1, $2)")
            .arg(c.table(QStringLiteral("calcul_centralizator_dud13"))),
        {c.luna(), c.anul()});
    BazeDud13 b;
    b.contracte = r.text(0, 0).toLongLong();
    b.functionari = r.text(0, 1).toLongLong();
    b.grupa1 = r.text(0, 2).toLongLong();
    b.grupa2 = r.text(0, 3).toLongLong();
    b.grupa3 = r.text(0, 4).toLongLong();
    return b;
}

QList<RandDud13> DateDud13(const zv::core::Company &c, int an, int sectie)
{
    // Fractional values are fetched as text and parsed into Decimal, which keeps them exact. The
    // column order must match the indexes read in the loop.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select idpers, marca, nume, prenume, functia, denumire, luna, anul, baza::text, procent::text,"
                       " suma_bruta::text from %1($1, -1, $2)").arg(c.table(QStringLiteral("calcul_date_dud13"))),
        {an, sectie});
    QList<RandDud13> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandDud13 d;
        d.idpers = r.text(i, 0).toLongLong();
        d.marca = r.text(i, 1);
        d.nume = r.text(i, 2);
        d.prenume = r.text(i, 3);
        d.functia = r.text(i, 4);
        d.sectie = r.text(i, 5);
        d.luna = r.text(i, 6).toInt();
        d.anul = r.text(i, 7).toInt();
        d.baza = zv::rtl::Decimal::fromString(r.text(i, 8));
        d.procent = zv::rtl::Decimal::fromString(r.text(i, 9));
        d.sumaBruta = zv::rtl::Decimal::fromString(r.text(i, 10));
        rows << d;
    }
    return rows;
}

void DeschideStatDud13(Textra_dm &x, int idsectie)
{
    x.qStat_Dud13.close();
    x.qStat_Dud13.setParam(QStringLiteral("idsectie"), idsectie);
    x.qStat_Dud13.open();
}

void DeschideCentralizatorDud13(Textra_dm &x)
{
    x.qCentralizator_dud13.open();
}

} // namespace zv::payroll
