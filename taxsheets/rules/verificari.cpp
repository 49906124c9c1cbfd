/*
 * Gathers three reports on a company's employees with SQL and returns them as plain vectors:
 * doubtful pay data, personal codes that a database function refuses, and tax totals by month. The
 * functions keep no state of their own and do not call one another, so a caller may run them in
 * any order. Table names come from the company object and are put into the SQL text, while the
 * working year and month go in as bound parameters.
 */
#include "verificari.h"

#include <company.h>
#include <pgconnection.h>

namespace zv::taxsheets {

using zv::rtl::Decimal;

// Each check inserts its rows with an 'X' in its own column, and the last query turns that column
// into the number of the situation. An employee caught by several checks gives several findings.
std::vector<Constatare> verificaFise(const zv::core::Company &c)
{
    zv::db::PgConnection &db = c.db();
    const QString p = c.table(QStringLiteral("personal")), s = c.table(QStringLiteral("sectii")),
                  x = c.table(QStringLiteral("salarizare"));
    // Shared tail of the three inserts. The inner join leaves out an employee whose section does
    // not exist.
    const QString cine = QStringLiteral(" from %1 p join %2 s on s.id = p.idsectie").arg(p, s);
    // A temporary table lives as long as its session, so one left behind on this connection would
    // make the create below fail.
    db.exec(QStringLiteral("drop table if exists pg_temp.verif"));
    std::vector<Constatare> out;
    try {
        // The inserts cut their texts with left(..., 50) because a longer one would not fit these
        // columns and would raise an error. In the first check the month of hire itself is
        // allowed: for a hire in March of the working year only months 1 and 2 are summed. With no
        // such rows the sum is null, which is not above 0, so nothing is reported.
        db.exec(QStringLiteral("create temporary table verif (id int2, sectia varchar(50), nume varchar(50), suma varchar(1),"
                               " venit varchar(1), negativ varchar(1))"));
        // 1: amounts in months before the hire or after the leave, within the year
        db.exec(QStringLiteral("insert into pg_temp.verif (sectia, nume, suma) select left(s.denumire, 50),"
                               " left(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''), 50), 'X'%1"
                               " where (select sum(x.venitdebaza + x.impozit + x.deducere) from %2 x where x.idpers = p.id"
                               " and x.anul = $1 and ((extract(year from p.dataangajarii) = $1 and x.luna < extract(month from p.dataangajarii))"
                               " or (extract(year from p.dataplecarii) = $1 and x.luna > extract(month from p.dataplecarii)))) > 0"
                               " order by p.nume, p.prenume, p.id").arg(cine, x),
                {c.anul()});
        // 2: outside the main job without an income type
        db.exec(QStringLiteral("insert into pg_temp.verif (sectia, nume, venit) select left(s.denumire, 50),"
                               " left(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''), 50), 'X'%1"
                               " where p.arefunctiedebaza = false and coalesce(p.tipvenitff2, 0) = 0 order by p.nume, p.prenume, p.id")
                    .arg(cine));
        // 3: a negative deduction, base or tax in the year; the family name only
        db.exec(QStringLiteral("insert into pg_temp.verif (sectia, nume, negativ) select left(s.denumire, 50), left(p.nume, 50), 'X'%1"
                               " where exists (select 1 from %2 x where x.idpers = p.id and x.anul = $1 and (x.deducere < 0"
                               " or x.venitdebaza < 0 or x.impozit < 0)) order by p.nume, p.prenume, p.id").arg(cine, x),
                {c.anul()});
        // The table is new and only inserted into, so ctid follows the order of insertion:
        // situation 1, 2, 3, and names sorted within each.
        const zv::db::PgResult r = db.exec(QStringLiteral("select sectia, nume, suma, venit, negativ from pg_temp.verif order by ctid"));
        // Each row carries exactly one mark, so a row with neither suma nor venit marked belongs
        // to situation 3.
        for (int i = 0; i < r.rowCount(); ++i)
            out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2) == QStringLiteral("X") ? 1 : r.text(i, 3) == QStringLiteral("X") ? 2 : 3});
    } catch (...) {
        db.tryExec(QStringLiteral("drop table if exists pg_temp.verif"));
        throw;
    }
    db.exec(QStringLiteral("drop table if exists pg_temp.verif"));
    return out;
}

// The condition is "not check_cui(...)", so a row for which the function gives null is left out:
// in SQL, not null is still null. The 1 in the order by means the first output column, the joined
// name.
std::vector<CnpEronat> cnpEronate(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') as nume, p.cnp, s.denumire from %1 p"
                       " join %2 s on s.id = p.idsectie where not %3(p.cnp) order by s.denumire, 1")
            .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("sectii")), c.table(QStringLiteral("check_cui"))));
    std::vector<CnpEronat> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2)});
    return out;
}

// Joins two sources that cannot overlap: stored rows for the months before $2, and calcul_stat for
// month $2. With working month 4, months 1 to 3 are stored and 4 is calculated; with 1 the stored
// part is empty. In the calculated part, distinct on keeps one row per employee, and the left join
// keeps those without a pay row. There tb for 3000 gross, 200 stimulente, 100 venitaltaunitate and
// 500 suma_cml is 2800.
std::vector<ImpozitLuna> impozitPeLuni(const zv::core::Company &c, bool peSectii)
{
    const QString p = c.table(QStringLiteral("personal"));
    // The closed months from their pay rows; the working month, whose pay rows get their results
    // only when it closes, from the pay sheet as it stands (as the tax sheets take it).
    const QString x =
        QStringLiteral("(select y.idpers, y.luna, y.tb, y.venitnet, y.venitdebaza, y.impozit from %1 y"
                       " where y.anul = $1::integer and y.luna between 1 and $2::integer - 1"
                       " union all (select distinct on (v.idpers) v.idpers, $2::integer, coalesce(v.salbrut, 0) + coalesce(v.stimulente, 0)"
                       " + coalesce(z.venitaltaunitate, 0) - coalesce(v.suma_cml, 0), v.venitnet, v.venitdebaza, v.impozit"
                       " from %2.calcul_stat(0, $2::integer, $1::integer, 0, 0, 1) v left join lateral (select w.venitaltaunitate from %1 w"
                       " where w.idpers = v.idpers and w.luna = $2::integer and w.anul = $1::integer order by w.id limit 1) z on true"
                       " order by v.idpers))")
            .arg(c.table(QStringLiteral("salarizare")), c.db().quoteIdentifier(c.schema()));
    // Both variants return the same column names, so one loop reads either. The company variant
    // does not join the sections, so it also counts a filing employee whose section is missing.
    const QString sql =
        peSectii ? QStringLiteral("select s.id as idsectie, s.denumire, x.luna, sum(x.tb) as tb, sum(x.venitnet) as venitnet,"
                                  " sum(x.venitdebaza) as venitdebaza, sum(x.impozit) as impozit from %1 x join %2 p on p.id = x.idpers"
                                  " join %3 s on s.id = p.idsectie where p.sedepuneff"
                                  " group by s.id, s.denumire, x.luna order by s.id, x.luna")
                       .arg(x, p, c.table(QStringLiteral("sectii")))
                 : QStringLiteral("select 0 as idsectie, ' ' as denumire, x.luna, sum(x.tb) as tb, sum(x.venitnet) as venitnet,"
                                  " sum(x.venitdebaza) as venitdebaza, sum(x.impozit) as impozit from %1 x join %2 p on p.id = x.idpers"
                                  " where p.sedepuneff group by x.luna order by x.luna")
                       .arg(x, p);
    const zv::db::PgResult r = c.db().exec(sql, {c.anul(), c.luna()});
    std::vector<ImpozitLuna> out;
    // A sum is null when all its inputs are null; it then counts as zero. Other values go from
    // text to Decimal without passing through a double.
    const auto d = [&r](int i, const char *col) {
        return r.isNull(i, QString::fromLatin1(col)) ? Decimal() : Decimal::fromString(r.text(i, QString::fromLatin1(col)));
    };
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.toLongLong(i, QStringLiteral("idsectie")).value_or(0), r.text(i, QStringLiteral("denumire")),
                       int(r.toLongLong(i, QStringLiteral("luna")).value_or(0)), c.anul(), d(i, "tb"), d(i, "venitnet"),
                       d(i, "venitdebaza"), d(i, "impozit")});
    return out;
}

} // namespace zv::taxsheets
