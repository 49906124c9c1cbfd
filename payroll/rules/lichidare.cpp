/*
 * Runs the payroll menu's monthly operations as set-based SQL on the tables of one company, taking
 * the working month and year from the Company object. PontajIncomplet only reads and yields the
 * first employee who blocks the pay sheet. The three operations that write each wrap their
 * statements in one transaction and count the rows returned by their main update. Percents and
 * amounts travel as decimal text and are cast on the server, so they do not pass through floating
 * point.
 */
#include "lichidare.h"

#include <pgconnection.h>

namespace zv::payroll {

using zv::rtl::Decimal;

namespace {

// The hours and days of a pay row that a filled timesheet sets.
const char *const kOreSiZile[] = {
    "orelucrate", "orelucrate_regie", "min_acord", "min_regie", "orenoapte", "oreinvoire", "ore_invoire_retribuite",
    "zlp", "zilecfs", "orenemotivate", "oresup1", "oresup2", "oresd", "zilenel", "ziledelegatie", "orestopproductie",
    "orel329", "zile_crestere_copil", "zilecmneplatit", "zilecmfarasomaj", "zile_st", "zileco", "zilecmu",
    "zilecmbfunass", "zilecmfambp", "zilecmriscu", "zile_cml", "oreplora", "orecumul", "oregarda1", "oregarda2",
    "oremasterat"};

// The result is sent as text and cast to integer on the server, and PostgreSQL refuses that cast
// for text with a fraction such as "2.5". Rounding first turns 2.5 into 3.
QString intregRotunjit(const Decimal &d)
{
    return d.round(0).toString();
}

} // namespace

QString MesajPontajIncomplet(const QString &nume)
{
    return QStringLiteral("Pontaj incomplet la ") + nume;
}

QString PontajIncomplet(const zv::core::Company &c, const QList<qlonglong> &sections)
{
    // The tests are joined with "or", so a single non-zero column is enough for the row to count
    // as filled. Null counts as 0.
    QStringList filled;
    for (const char *col : kOreSiZile)
        filled << QStringLiteral("coalesce(s.%1, 0) <> 0").arg(QLatin1String(col));
    // The section ids travel as one comma-separated text parameter, for example "3,7", which the
    // server splits into an array. An empty list gives an empty text, which switches the section
    // test off.
    QStringList ids;
    for (qlonglong id : sections)
        ids << QString::number(id);
    // For March 2024, someone who leaves on 1 March or is hired on 31 March is still checked,
    // while someone hired on 1 April is not. The first "not exists" holds both when the pay row is
    // missing and when it is there with nothing filled in. A sick-leave certificate in the month
    // clears the employee in either case.
    const QString sql = QStringLiteral(
        "select trim(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '')) from %1 p"
        " where ($3::text = '' or p.idsectie = any (string_to_array($3::text, ',')::integer[]))"
        "   and (p.dataplecarii is null or p.dataplecarii >= make_date($2, $1, 1))"
        "   and (p.dataangajarii is null or p.dataangajarii < make_date($2, $1, 1) + interval '1 month')"
        "   and not exists (select 1 from %2 s where s.idpers = p.id and s.luna = $1 and s.anul = $2 and (%3))"
        "   and not exists (select 1 from %4 m where m.idpers = p.id and m.luna = $1 and m.anul = $2)"
        " order by p.nume, p.prenume, p.id limit 1")
                            .arg(c.table(QStringLiteral("personal")), c.table(QStringLiteral("salarizare")),
                                 filled.join(QStringLiteral(" or ")), c.table(QStringLiteral("concediimedicale")));
    const zv::db::PgResult r = c.db().exec(sql, {c.luna(), c.anul(), ids.join(QLatin1Char(','))});
    return r.rowCount() > 0 ? r.text(0, 0) : QString();
}

std::optional<int> ZilePenalizare(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Empty text, fractions and numbers too large for an int fail here. A leading plus sign is
    // accepted by toInt, so it is refused separately below.
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return n;
}

int InitializeazaPenalizari(const zv::core::Company &c, const Penalizari &p)
{
    zv::db::Transaction tx(c.db());
    // With 3 days and 7.5 hours a day, 22.5 is cut to 22 penalized hours; an employee without
    // orepezi gets 0. The join to the employees leaves out pay rows that have none, which is why a
    // second statement follows.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("update %1 s set penalizari_procent = $3::integer, ore_penalizate = floor($4::numeric * coalesce(p.orepezi, 0)),"
                       " penalizarilabaza = $5, majorare_15 = $6::integer"
                       " from %2 p where p.id = s.idpers and s.luna = $1 and s.anul = $2 returning s.id")
            .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("personal"))),
        {c.luna(), c.anul(), intregRotunjit(p.procentDiminuare), p.zile, p.laBrut, intregRotunjit(p.procentMajorare)});
    // A pay row without its employee keeps its hours.
    c.db().exec(QStringLiteral("update %1 s set penalizari_procent = $3::integer, ore_penalizate = 0, penalizarilabaza = $4,"
                               " majorare_15 = $5::integer where s.luna = $1 and s.anul = $2"
                               " and not exists (select 1 from %2 p where p.id = s.idpers)")
                    .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("personal"))),
                {c.luna(), c.anul(), intregRotunjit(p.procentDiminuare), p.laBrut, intregRotunjit(p.procentMajorare)});
    tx.commit();
    return r.rowCount();
}

int CalculeazaPrime(const zv::core::Company &c, int luna1, int luna2, const Decimal &procent, bool primeAvans)
{
    zv::db::Transaction tx(c.db());
    const QString salarizare = c.table(QStringLiteral("salarizare"));
    // The current month's own bonus is taken out of its gross before summing. With March as the
    // working month, a range of 1 to 3, gross of 1000, 1000 and 1200 (200 of it bonus) and 10
    // percent, the base is 3000 and the bonus 300, on a second run too. The left join keeps
    // employees with no gross in the range, who get 0. The table is joined again as s0 because
    // PostgreSQL does not let a join condition in "from" refer to the updated table.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("update %1 s set primabruta = %2($5::numeric * coalesce(b.brut, 0) / 100)"
                       " from %1 s0 left join (select v.idpers, sum(v.salbrut - case when v.luna = $1 then v.primabruta else 0 end)"
                       "                         as brut from %3 v"
                       "                  where v.anul = $2 and v.luna between $3 and $4 group by v.idpers) b on b.idpers = s0.idpers"
                       " where s0.id = s.id and s.luna = $1 and s.anul = $2 returning s.id")
            .arg(salarizare, c.table(QStringLiteral("zv_r")), c.table(QStringLiteral("stat_salarii"))),
        {c.luna(), c.anul(), luna1, luna2, procent.toString()});
    // This must follow the first update, since it reads the primabruta just written. The lateral
    // part works out the three contributions, then the tax is taken on what is left. A bonus of
    // 1000 with rates of 1, 10 and 5 percent gives 10, 100 and 50; a 10 percent tax on the
    // remaining 840 is 84, and the net is 756. A null payer flag counts as paying, and a payer
    // with a missing or zero rate is still charged the minimum of 1 on a positive bonus.
    if (primeAvans) {
        c.db().exec(QStringLiteral(
                        "update %1 s set prima_somaj = x.so, prima_cas = x.ca, prima_sanatate = x.sa, prima_impozit = x.im,"
                        " primaneta = s.primabruta - x.so - x.ca - x.sa - x.im"
                        " from (select s1.id, k.so, k.ca, k.sa,"
                        "              case when coalesce(p.platesteimpozit, true)"
                        "                   then greatest(%3((s1.primabruta - k.so - k.ca - k.sa) * coalesce(pr.procentimpozit, 0) / 100),"
                        "                                 case when s1.primabruta > 0 then 1 else 0 end)"
                        "                   else 0 end as im"
                        "       from %1 s1 left join %2 p on p.id = s1.idpers"
                        "       left join %4 pr on pr.luna = s1.luna and pr.anul = s1.anul"
                        "       cross join lateral (select"
                        "           case when coalesce(p.platestesomaj, true) then greatest(%3(s1.primabruta * coalesce(pr.procentsomajangajat, 0) / 100),"
                        "                case when s1.primabruta > 0 then 1 else 0 end) else 0 end as so,"
                        "           case when coalesce(p.platestecas, true) then greatest(%3(s1.primabruta * coalesce(pr.procentcasangajat, 0) / 100),"
                        "                case when s1.primabruta > 0 then 1 else 0 end) else 0 end as ca,"
                        "           case when coalesce(p.platestecass, true) then greatest(%3(s1.primabruta * coalesce(pr.procentcassangajat, 0) / 100),"
                        "                case when s1.primabruta > 0 then 1 else 0 end) else 0 end as sa) k"
                        "       where s1.luna = $1 and s1.anul = $2) x"
                        " where x.id = s.id")
                        .arg(salarizare, c.table(QStringLiteral("personal")), c.table(QStringLiteral("zv_r")),
                             c.table(QStringLiteral("parametri"))),
                    {c.luna(), c.anul()});
    } else {
        // Clears what an earlier run with the bonus paid apart may have stored; otherwise those
        // amounts would stay beside the new bonus.
        c.db().exec(QStringLiteral("update %1 set prima_somaj = 0, prima_cas = 0, prima_sanatate = 0, prima_impozit = 0,"
                                   " primaneta = 0 where luna = $1 and anul = $2")
                        .arg(salarizare),
                    {c.luna(), c.anul()});
    }
    tx.commit();
    return r.rowCount();
}

int RecalculeazaSalariiBaza(const zv::core::Company &c, int luna1, int luna2)
{
    zv::db::Transaction tx(c.db());
    // the months chosen may be closed ones: their base salaries are rewritten on purpose (the
    // owner's function marks the transaction for changing base salaries alone)
    c.db().exec(QStringLiteral("select %1('salarii_baza')").arg(c.table(QStringLiteral("zv_permite_luna_inchisa"))));
    // Runs after the call above, in the same transaction, because the permission it gives is tied
    // to that transaction. A tarifar of 2000 with permanent bonuses of 150 and 50 gives 2200; with
    // no permanent bonus the sum is null and counts as 0. Missing hours a day are taken as 8. Pay
    // rows without an employee are not touched.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("update %1 s set salbaza = coalesce(s.tarifar, 0) + coalesce(("
                       "    select sum(z.sumai) from %2(s.idpers, s.luna, s.anul, coalesce(s.orelucrate, 0),"
                       "        coalesce(p.orepezi, 8)::numeric, coalesce(s.tarifar, 0), coalesce(s.baza2009, 0)) z"
                       "    where z.permanent), 0)"
                       " from %3 p where p.id = s.idpers and s.anul = $1 and s.luna between $2 and $3 returning s.id")
            .arg(c.table(QStringLiteral("salarizare")), c.table(QStringLiteral("calcul_sporuri")), c.table(QStringLiteral("personal"))),
        {c.anul(), luna1, luna2});
    tx.commit();
    return r.rowCount();
}

} // namespace zv::payroll
