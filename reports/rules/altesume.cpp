/*
 * Computes, stores and reads back the extra pay lines of `cumulsialtele` and keeps the person's
 * monthly totals in `salarizare` equal to them. The pure functions turn hours, bases and percents
 * into whole amounts or a printable rate. A save or a deletion opens a transaction, takes the
 * person's lock, changes the line and then rewrites the total of its kind, and the steps depend on
 * that order. The month and year of the writes come from the `Company` object, so they follow its
 * current work month. The last functions supply the lookups for the computations and the SQL of
 * the reports.
 */
#include "altesume.h"

#include "interogari.h"

#include <company.h>
#include <guardedupdate.h>
#include <pgconnection.h>

#include <cstdlib>

using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// Built from text so that the divisor is exactly 1.15, which a binary floating-point literal could
// not be.
const Decimal kUnuCinspe = Decimal::fromString(u"1.15");

// Drops the decimals by dividing the mantissa by ten once for each digit of scale: 2.75 is 275
// with scale 2, then 27, then 2. Integer division cuts toward zero, so -2.75 gives -2.
qint64 parteIntreaga(const Decimal &v)
{
    std::int64_t m = v.mantissa();
    for (int i = 0; i < v.scale(); ++i)
        m /= 10;
    return m;
}

// The result goes into SQL text as a column name, so it must come from these fixed literals.
// Hourly pay leaves the switch and takes the last return, which also serves a value outside the
// enum.
QString coloanaTotal(FelAlteSume fel)
{
    switch (fel) {
    case FelAlteSume::Cumul:
        return QStringLiteral("sumacumul");
    case FelAlteSume::Idd:
        return QStringLiteral("sumamasterat");
    case FelAlteSume::PlataCuOra:
        break;
    }
    return QStringLiteral("sumaplora");
}

} // namespace

// Exactly one half stays down: 2.50 gives 2 and 2.51 gives 3. A negative value just loses its
// decimals, since its remainder is below zero: -2.7 gives -2.
qint64 Rotunjeste(const Decimal &v)
{
    const qint64 intreg = parteIntreaga(v);
    return v - Decimal(intreg) > Decimal::fromString(u"0.5") ? intreg + 1 : intreg;
}

QString DenumireTreapta(int idgrila)
{
    // The order follows the position numbers 1 to 6, read at `idgrila - 1`.
    // `SalveazaLinieAlteSume` stores these texts, so a changed spelling would differ from the rows
    // already written.
    static const char *const nume[] = {"PROFESOR", "CONDERENTIAR", "SEF LUCRARI", "ASISTENT", "PREPARATOR", "LECTOR"};
    return idgrila >= 1 && idgrila <= 6 ? QString::fromLatin1(nume[idgrila - 1]) : QString();
}

int DivizorGrila(int idgrila)
{
    if (idgrila == 2)
        return 36;
    return idgrila >= 3 && idgrila <= 6 ? 44 : 28;
}

// Course hours weigh double. With base 2800, 10 course hours, 4 seminar hours and position 1: 2 x
// 10 + 4 = 24, and 2800 x 24 / 28 = 2400. With `cu115` the already rounded 2400 is divided again,
// 2086.95..., giving 2087.
qint64 SumaPeOra(const Decimal &baza, const Decimal &ore, const Decimal &oreSeminar, int idgrila, bool cu115)
{
    const Decimal ponderate = Decimal(2) * ore + oreSeminar;
    qint64 suma = Rotunjeste((baza * ponderate).divide(Decimal(DivizorGrila(idgrila)), 6));
    if (cu115)
        suma = Rotunjeste(Decimal(suma).divide(kUnuCinspe, 6));
    return suma;
}

qint64 SumaCumul(const Decimal &ore, const Decimal &salariu, const Decimal &procent, int zileLucratoare, int orePeZi)
{
    // Widened before the product so that it is not computed in `int`. A month without days or a
    // person without hours a day would otherwise make the divisor below zero.
    qint64 h = qint64(zileLucratoare) * orePeZi;
    if (h == 0)
        h = 1;
    // The percent's 100 sits in the divisor, so there is a single division and a single rounding.
    // For 20 hours, salary 3000, 50 percent and 21 days of 8 hours: 3000000 / 16800 = 178.57...,
    // giving 179.
    return Rotunjeste((ore * salariu * procent).divide(Decimal(100 * h), 6));
}

// Unlike the sums, the rate keeps two decimals and is rounded once, at the end. 3000 / 168 =
// 17.857... prints as " 17.86"; with `cu115` it becomes 15.527... and prints as " 15.53".
QString TarifOrar(const Decimal &incadrare, int orenorma, bool cu115)
{
    if (orenorma == 0)
        return QString();
    Decimal rata = incadrare.divide(Decimal(orenorma), 8);
    if (cu115)
        rata = rata.divide(kUnuCinspe, 8);
    const Decimal r = rata.round(2);
    std::int64_t bani = r.mantissa();
    // Brings a result with fewer than two decimals to hundredths: 17.5, held as 175 with scale 1,
    // becomes 1750.
    for (int i = r.scale(); i < 2; ++i)
        bani *= 10;
    // The sign is written apart because the whole part alone can lose it: -50 hundredths has whole
    // part 0 and must still read "-0.50". The remainder is padded to two digits, so 5 gives "05".
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(bani < 0 ? QStringLiteral("-") : QString())
                             .arg(std::abs(bani) / 100)
                             .arg(std::abs(bani) % 100, 2, 10, QLatin1Char('0'));
    return text.rightJustified(6, QLatin1Char(' '));
}

QString TitluStatPartial(FelAlteSume fel)
{
    return fel == FelAlteSume::Idd ? QStringLiteral("STAT I.D.D.") : QStringLiteral("STAT PLATA  CU ORA");
}

// The sum is cut to a whole number on the server, after adding, so fractions of single lines still
// count together. `coalesce` turns the null sum of no lines into 0.
qint64 TotalAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel)
{
    const QVariant v = c.db().scalar(QStringLiteral("select trunc(coalesce(sum(suma), 0))::bigint from %1 where idpers = $1 "
                                                    "and luna = $2 and anul = $3 and tip = $4")
                                         .arg(c.table(QStringLiteral("cumulsialtele"))),
                                     {idpers, c.luna(), c.anul(), int(fel)});
    return v.toLongLong();
}

// Takes no lock and opens no transaction itself. The save and the deletion call it after
// `blocheazaPersoana` and before their commit; a caller without that lock could write a total that
// misses a concurrent line.
void ScrieTotalAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel)
{
    c.db().exec(QStringLiteral("update %1 set %2 = $4 where idpers = $1 and luna = $2 and anul = $3")
                    .arg(c.table(QStringLiteral("salarizare")), coloanaTotal(fel)),
                {idpers, c.luna(), c.anul(), TotalAlteSume(c, idpers, fel)});
    // The hours paid by the hour are hours worked: the pay row holds those of the lines (course
    // and seminar), which the timesheet's check, the declarations and the month opening count,
    // as they count a school's hours typed on the timesheet.
    if (fel == FelAlteSume::PlataCuOra)
        c.db().exec(QStringLiteral("update %1 s set oreplora = (select round(coalesce(sum(coalesce(l.ore, 0) + coalesce(l.oreseminar, 0)), 0))"
                                   " from %2 l where l.idpers = s.idpers and l.luna = s.luna and l.anul = s.anul and l.tip = $4)"
                                   " where s.idpers = $1 and s.luna = $2 and s.anul = $3")
                        .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("cumulsialtele"))),
                    {idpers, c.luna(), c.anul(), int(fel)});
}

namespace {

// One person's lines and total, written by one session at a time: the total is summed after the
// lock, so it counts a line another clerk saved just before.
void blocheazaPersoana(const zv::core::Company &c, int idpers)
{
    // The lock lasts until the end of the surrounding transaction, so a transaction must already
    // be open; outside one it would end with this statement. The table name's hash is the first
    // key and the person the second, so other persons' saves do not wait, except other keys with
    // the same hash and id.
    c.db().exec(QStringLiteral("select pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext($1), $2::integer)"),
                {c.table(QStringLiteral("cumulsialtele")), idpers});
}

} // namespace

qint64 SalveazaLinieAlteSume(const zv::core::Company &c, const LinieAlteSume &l, const std::optional<LinieAlteSume> &citita)
{
    zv::db::Transaction t(c.db());
    blocheazaPersoana(c, l.idpers);
    // The order is that of the insert's columns, and its first ten entries are also indexed by the
    // three arrays of the update. The month and year at the end serve the insert alone, so an
    // update does not move a line to another month.
    const auto valoriDe = [&c](const LinieAlteSume &x) {
        return QVariantList{x.idpers, int(x.fel), x.idgrila, DenumireTreapta(x.idgrila), x.ore.toString(),
                            x.oreSeminar.toString(), x.bazaCalcul, x.cu115, x.suma,
                            x.idsectie ? QVariant(*x.idsectie) : QVariant(), c.luna(), c.anul()};
    };
    const QVariantList valori = valoriDe(l);
    qint64 id = l.id;
    if (id == 0) {
        id = c.db()
                 .scalar(QStringLiteral("insert into %1 (idpers, tip, idgrila, denumire_treapta, ore, oreseminar, bazacalcul, cu115, "
                                        "suma, idsectie, luna, anul) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
                                        "returning id")
                             .arg(c.table(QStringLiteral("cumulsialtele"))),
                         valori)
                 .toLongLong();
    } else {
        // the columns the clerk changed, each while the row holds what he read (as the lines'
        // list reads it; the position's name goes with the position)
        static const char *const coloane[10] = {"idpers", "tip", "idgrila", "denumire_treapta", "ore",
                                                "oreseminar", "bazacalcul", "cu115", "suma", "idsectie"};
        // These must mirror the select of `LiniiAlteSume`: a stored null reached the clerk as 0 or
        // false, and a bare column would not equal that. The name has no guard, as it follows
        // `idgrila`.
        static const char *const citite_ca[10] = {"idpers", "tip", "coalesce(idgrila, 0)", nullptr, "coalesce(ore, 0)",
                                                  "coalesce(oreseminar, 0)", "coalesce(bazacalcul, 0)",
                                                  "coalesce(cu115, false)", "coalesce(suma, 0)", "idsectie"};
        static const char *const tipuri[10] = {"integer", "integer", "integer", "text", "numeric",
                                               "numeric", "integer", "boolean", "numeric", "integer"};
        // Without the line as read there is nothing to compare, so all ten columns are set and
        // none is guarded.
        const QVariantList citite = citita ? valoriDe(*citita) : QVariantList();
        zv::db::GuardedUpdate u(c.table(QStringLiteral("cumulsialtele")), QStringLiteral("id = $1"), {id});
        for (int k = 0; k < 10; ++k) {
            // The name is judged by the position at index 2, so a stored name that differs from
            // `DenumireTreapta` survives an edit that leaves the position alone.
            const int deCitit = k == 3 ? 2 : k;
            // The null test keeps a line without a section apart from one with a section,
            // independently of how variants compare.
            if (citita && valori[deCitit] == citite[deCitit] && valori[deCitit].isNull() == citite[deCitit].isNull())
                continue;
            u.set(QLatin1String(coloane[k]), valori[k]);
            if (citita && citite_ca[k])
                u.guard(QLatin1String(citite_ca[k]), citite[k], QLatin1String(tipuri[k]));
        }
        // A false result throws before the total is written and before the commit.
        const bool scris = u.run(c.db());
        if (!scris)
            throw LinieModificataError();
    }
    ScrieTotalAlteSume(c, l.idpers, l.fel);
    t.commit();
    return id;
}

// `idpers` and `fel` are not read from the row, so they must be those of line `id`; otherwise the
// lock and the new total would concern another person or kind. An id that no longer exists deletes
// nothing and the total is still rewritten.
void StergeLinieAlteSume(const zv::core::Company &c, qint64 id, int idpers, FelAlteSume fel)
{
    zv::db::Transaction t(c.db());
    blocheazaPersoana(c, idpers);
    c.db().exec(QStringLiteral("delete from %1 where id = $1").arg(c.table(QStringLiteral("cumulsialtele"))), {id});
    ScrieTotalAlteSume(c, idpers, fel);
    t.commit();
}

QList<LinieAlteSume> LiniiAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select id, coalesce(idgrila, 0), coalesce(ore, 0), coalesce(oreseminar, 0), coalesce(bazacalcul, 0), "
                       "coalesce(cu115, false), coalesce(suma, 0), idsectie, denumire_treapta from %1 "
                       "where idpers = $1 and tip = $2 and luna = $3 and anul = $4 order by id")
            .arg(c.table(QStringLiteral("cumulsialtele"))),
        {idpers, int(fel), c.luna(), c.anul()});
    QList<LinieAlteSume> linii;
    for (int i = 0; i < r.rowCount(); ++i) {
        LinieAlteSume l;
        l.id = r.text(i, 0).toLongLong();
        l.idpers = idpers;
        l.fel = fel;
        l.idgrila = r.text(i, 1).toInt();
        l.ore = Decimal::fromString(r.text(i, 2));
        l.oreSeminar = Decimal::fromString(r.text(i, 3));
        l.bazaCalcul = r.text(i, 4).toLongLong();
        // PostgreSQL's text form of a true boolean is "t".
        l.cu115 = r.text(i, 5) == QLatin1String("t");
        l.suma = parteIntreaga(Decimal::fromString(r.text(i, 6)));
        // A line without a section keeps `idsectie` unset, so that a later save writes null and
        // not 0.
        if (!r.text(i, 7).isEmpty())
            l.idsectie = r.text(i, 7).toInt();
        l.denumireTreapta = r.text(i, 8);
        linii << l;
    }
    return linii;
}

std::optional<DateCumul> DateCumulPersoana(const zv::core::Company &c, int idpers)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select coalesce(orepezi, 0), coalesce(idformatie, 0), coalesce(postvacant, 0) from %1 where id = $1")
            .arg(c.table(QStringLiteral("personal"))),
        {idpers});
    if (r.rowCount() == 0)
        return std::nullopt;
    // The salary is taken from column `idformatie` and the percent from `postvacant`, whatever
    // those names suggest. Nulls arrive as 0, and 0 hours a day makes `SumaCumul` use the divisor
    // 1.
    return DateCumul{r.text(0, 0).toInt(), Decimal::fromString(r.text(0, 1)), Decimal::fromString(r.text(0, 2))};
}

// An empty result means that the person has no line of that position; a line whose base is null
// gives 0 instead.
std::optional<qint64> BazaPropusa(const zv::core::Company &c, int idpers, int idgrila)
{
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select coalesce(bazacalcul, 0) from %1 where idpers = $1 and idgrila = $2 "
                                                          "order by anul, luna, id limit 1")
                                               .arg(c.table(QStringLiteral("cumulsialtele"))),
                                           {idpers, idgrila});
    if (r.rowCount() == 0)
        return std::nullopt;
    return r.text(0, 0).toLongLong();
}

QString StatPartialSql(Tdm &dm)
{
    // The schema is put in as text because an identifier cannot be a bound parameter; the names
    // with a colon stay for the report to fill.
    return QStringLiteral("select * from %1.calcul_stat_ploracumul(:idsectie, :luna, :anul, :tip) where suma > 0")
        .arg(SchemaCitata(dm));
}

QString CentralizatorPartialSql(Tdm &dm)
{
    // Unlike the statement's query, this one does not itself drop rows with a zero sum.
    return QStringLiteral("select * from %1.calcul_centralizator_ploracumul(:luna, :anul, :tip, :punct)").arg(SchemaCitata(dm));
}

} // namespace zv::reports
