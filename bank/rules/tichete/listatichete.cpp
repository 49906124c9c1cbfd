/*
 * Reads the month's meal tickets for four statements: one section's nominal list, the tickets
 * ordered, the tickets paid in money and the totals by section. The functions take the month and
 * year from the Company, run their queries on its connection and copy the rows into plain structs
 * in query order, so the sorting is done in SQL. They write nothing and share no state between
 * calls. The series text and the money value of retained tickets come from SeriiCompacte and
 * EchivalentLei.
 */
#include "listatichete.h"
#include "serietichete.h"

#include <pgarray.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::bank {

// Runs one query for the persons and then one more per person for the series, so the number of
// queries grows with the section. A person with two pay rows in the month gets two entries, each
// with the series of its own pay row.
ListaTichete CitesteListaTichete(const zv::core::Company &c, qlonglong idsectie, bool avans, bool ordine)
{
    // The kind's count chooses the persons and is their total; the advance list shows 0 received
    // in advance. The days worked are computed only where the hours per day are known.
    const QString total = avans ? QStringLiteral("s.nrtichete_avans") : QStringLiteral("s.numartichete");
    const QString primite = avans ? QStringLiteral("0") : QStringLiteral("coalesce(s.nrtichete_avans, 0)");
    // The count expression goes in twice through %4, as the column shown and as the filter, so the
    // two cannot differ. A null count fails the test > 0 and drops the person. The optional %6
    // puts p.ordine ahead of the names, and s.id at the end keeps the order fixed for persons of
    // the same name.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select p.nume, p.prenume, p.functia,"
                       " (select zilelucratoare from %1 where luna = $2 and anul = $3 limit 1) as lucr,"
                       " case when coalesce(p.orepezi, 0) > 0 then cast(s.orelucrate / p.orepezi as integer) end as luc,"
                       " %4 as numartichete, %5 as nrtichete_avans, s.id as idsal"
                       " from %2 p join %3 s on s.idpers = p.id"
                       " where p.idsectie = $1 and s.luna = $2 and s.anul = $3 and %4 > 0"
                       " order by %6p.nume, p.prenume, s.id")
            .arg(c.table(QStringLiteral("parametri")), c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")),
                 total, primite, ordine ? QStringLiteral("p.ordine, ") : QString()),
        {idsectie, c.luna(), c.anul()});
    ListaTichete out;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandTichete t;
        t.nume = r.text(i, 0);
        t.prenume = r.text(i, 1);
        t.functia = r.text(i, 2);
        t.lucratoare = r.text(i, 3).toInt();
        // A null here leaves lucrate unset, which keeps unknown days apart from a real 0, and puts
        // the person in faraOrePeZi.
        if (r.isNull(i, 4))
            out.faraOrePeZi << (t.nume + QLatin1Char(' ') + t.prenume).trimmed();
        else
            t.lucrate = r.text(i, 4).toInt();
        t.acordate = r.text(i, 5).toInt();
        t.avans = r.text(i, 6).toInt();
        // The avans flag that chose the count also picks the series, so advance series never
        // appear on the liquidation list. The order by id matters because SeriiCompacte joins only
        // neighbouring entries.
        const zv::db::PgResult s = c.db().exec(
            QStringLiteral("select serie from %1 where idsalarizare = $1 and de_avans = $2 order by id").arg(c.table(QStringLiteral("tichete"))),
            {r.value(i, 7), avans});
        QStringList serii;
        for (int k = 0; k < s.rowCount(); ++k)
            serii << s.text(k, 0);
        t.serii = SeriiCompacte(serii);
        out.randuri << t;
    }
    return out;
}

namespace {

// A null column gives a default Decimal, so fromString is never handed the text of a null.
zv::rtl::Decimal zecimal(const zv::db::PgResult &r, int row, int column)
{
    return r.isNull(row, column) ? zv::rtl::Decimal() : zv::rtl::Decimal::fromString(r.text(row, column));
}

} // namespace

// Here $1 is the year and $2 the month, the reverse of the order in CitesteListaTichete, so the
// parameter list must follow this query's own numbering.
QList<RandNumarTichete> CitesteNumarTichete(const zv::core::Company &c, const QList<qlonglong> &sectii)
{
    QList<RandNumarTichete> out;
    if (sectii.isEmpty())
        return out;
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select sc.id, sc.denumire, p.nume, p.prenume, p.cnp, s.numartichete"
                       " from %1 p join %2 s on s.idpers = p.id join %3 sc on sc.id = p.idsectie"
                       " where s.anul = $1 and s.luna = $2 and s.numartichete > 0 and sc.id = any($3::int[])"
                       " order by sc.id, p.nume, p.prenume, s.id")
            .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("sectii"))),
        {c.anul(), c.luna(), zv::db::integerArray(sectii)});
    // The braces fill the struct by position, so the select list and the fields of
    // RandNumarTichete must keep the same order.
    for (int i = 0; i < r.rowCount(); ++i)
        out << RandNumarTichete{r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4),
                                r.text(i, 5).toInt()};
    return out;
}

QList<RandTicheteCompensate> CitesteTicheteCompensate(const zv::core::Company &c, const QList<qlonglong> &sectii)
{
    QList<RandTicheteCompensate> out;
    if (sectii.isEmpty())
        return out;
    // The face value is read once for the month and used for every person. A missing parametri row
    // or a null value gives a default Decimal.
    const QVariant tichetbrut = c.db().scalar(
        QStringLiteral("select tichetbrut from %1 where luna = $1 and anul = $2 limit 1").arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    const zv::rtl::Decimal brut =
        tichetbrut.isNull() ? zv::rtl::Decimal() : zv::rtl::Decimal::fromString(tichetbrut.toString());
    // Either condition is enough, so a person may appear with an amount to compensate and no
    // retained tickets. The count is then made 0 by coalesce, while null amounts are handled by
    // zecimal.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select sc.id, sc.denumire, p.nume, p.prenume, s.suma_compensare_n, coalesce(s.tichete_retinute, 0),"
                       " s.suma_tichete_compensate"
                       " from %1 p join %2 s on s.idpers = p.id join %3 sc on sc.id = p.idsectie"
                       " where s.anul = $1 and s.luna = $2 and (s.tichete_retinute > 0 or s.suma_compensare_n > 0)"
                       " and sc.id = any($3::int[])"
                       " order by sc.id, p.nume, p.prenume, s.id")
            .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("sectii"))),
        {c.anul(), c.luna(), zv::db::integerArray(sectii)});
    for (int i = 0; i < r.rowCount(); ++i) {
        RandTicheteCompensate t;
        t.idsectie = r.text(i, 0).toLongLong();
        t.sectie = r.text(i, 1);
        t.nume = r.text(i, 2);
        t.prenume = r.text(i, 3);
        t.necesar = zecimal(r, i, 4);
        t.retinute = r.text(i, 5).toInt();
        // The value is worked out from the count just read and the month's face value; it is not a
        // stored column.
        t.valoare = EchivalentLei(t.retinute, brut);
        t.compensare = zecimal(r, i, 6);
        out << t;
    }
    return out;
}

// Grouping is by name, so sections with the same name share one row. The inner joins leave out a
// section without pay rows in the month, while one whose counts are all null or 0 still appears
// with 0. Advance tickets are not added in.
QList<RandCentralizatorTichete> CitesteCentralizatorTichete(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select se.denumire, sum(coalesce(dud.numartichete, 0)) as nrtichete"
                       " from %1 se join %3 pe on pe.idsectie = se.id join %2 dud on dud.idpers = pe.id"
                       " where dud.luna = $1 and dud.anul = $2 and se.tip > 0"
                       " group by se.denumire order by se.denumire")
            .arg(c.table(QStringLiteral("sectii")), c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("personal"))),
        {c.luna(), c.anul()});
    QList<RandCentralizatorTichete> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << RandCentralizatorTichete{r.text(i, 0), r.text(i, 1).toLongLong()};
    return out;
}

} // namespace zv::bank
