// The pay sheet's view laid out anew against the view as it was before, on a company filled at
// random over months of 2008 to 2018 (every option of the month's parameters, the pay rows' every
// column, bonuses on calculation bases, deductions withheld from the pay and from the advance with
// union dues and net rights, card accounts, sick-leave certificates of every code, dependants, leave
// bases): every column of every pay row of stat_salarii, the sheet of calcul_stat in both orderings
// for all sections, for one section and for one employee, and the summary, byte for byte.
#include "statfixture.h"

#include <schemasteps.h>
#include <testdatabase.h>

#include <pgresult.h>

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString schema = QStringLiteral("zovirav0001");

// The step that lays the view out anew, by its label.
const QString pasul = QStringLiteral("stat-calcul-o-data");

class StatAcelasi : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna int2, anul int2, "
                                 "versiune_major int2, versiune_minor int2, versiune_text varchar(25))"));
    }

    /// Every row the sheet's readers get, into public.`tabel`: what read it, its place, its text and
    /// its columns by name.
    static void citeste(const QString &tabel)
    {
        db().exec(QStringLiteral("create table public.%1 (ce text, n bigint, rand text, coloane jsonb)").arg(tabel));
        db().exec(QStringLiteral("insert into public.%1 select 'stat_salarii', t.idsal, t::text, to_jsonb(t) "
                                 "from stat_salarii t").arg(tabel));
        // all sections in both orderings, a section in each, one employee, two sections in one call
        db().exec(QStringLiteral(
                      "insert into public.%1 select format('calcul_stat(%s, %s, %s, %s, %s)', v.sectie, l.luna, l.anul, "
                      "v.unul, v.ordonare), r.n, r.rand, r.coloane from zvt_luni l "
                      "cross join (values (0, false, 1), (0, false, 0), (2, false, 1), (3, false, 0), (-1, true, 1)) "
                      "v(sectie, unul, ordonare) "
                      "cross join lateral (select row_number() over () as n, c::text as rand, to_jsonb(c) as coloane "
                      "from calcul_stat(v.sectie, l.luna, l.anul, case when v.unul then (select min(s.idpers) "
                      "from salarizare s where s.luna = l.luna and s.anul = l.anul) else 0 end, v.ordonare, 1) c) r")
                      .arg(tabel));
        db().exec(QStringLiteral(
                      "insert into public.%1 select format('calcul_stat_sectii(%s, %s)', l.luna, l.anul), r.n, r.rand, "
                      "r.coloane from zvt_luni l cross join lateral (select row_number() over () as n, c::text as rand, "
                      "to_jsonb(c) as coloane from calcul_stat_sectii(array[1, 4, 5], l.luna, l.anul, 0) c) r")
                      .arg(tabel));
        db().exec(QStringLiteral(
                      "insert into public.%1 select format('calcul_centralizator(%s, %s, %s)', l.luna, l.anul, f.functie), "
                      "r.n, r.rand, r.coloane from zvt_luni l cross join (values (false), (true)) f(functie) "
                      "cross join lateral (select row_number() over () as n, c::text as rand, to_jsonb(c) as coloane "
                      "from calcul_centralizator(l.luna, l.anul, f.functie, 0) c) r")
                      .arg(tabel));
        // an employee's contribution on the edges of its rule: not due, no rate, no base, a base
        // below 0, amounts that round to 0 or 1 leu and amounts above
        db().exec(QStringLiteral(
                      "insert into public.%1 select 'zv_contributie', row_number() over (order by d.n, b.n, p.n), "
                      "format('%s %s %s: %s', d.v, b.v, p.v, c.suma), jsonb_build_object('suma', c.suma) "
                      "from unnest(array[true, false, null]) with ordinality d(v, n) "
                      "cross join unnest(array[null, -150.5, -1, 0, 0.5, 3, 4.99, 10, 90, 99.9, 3125.37, 100000]::numeric[]) "
                      "with ordinality b(v, n) "
                      "cross join unnest(array[null, 0, 0.5, 1, 10.5, 16]::numeric[]) with ordinality p(v, n) "
                      "cross join lateral (select zv_contributie(d.v, b.v, p.v)::text as suma) c")
                      .arg(tabel));
    }
};

} // namespace

TEST_F(StatAcelasi, EveryColumnOfEveryMonthAsBeforeTheNewLayout)
{
    const QList<zv::schema::Step> &toti = zv::schema::steps();
    qsizetype k = 0;
    while (k < toti.size() && toti[k].text != pasul)
        ++k;
    ASSERT_TRUE(k > 0 && k < toti.size()) << "no step " << pasul.toStdString();
    db().exec(QStringLiteral("create schema %1").arg(schema));
    zv::schema::applySteps(db(), schema, toti.mid(0, k));
    db().exec(QStringLiteral("set search_path to %1, public").arg(schema));
    db().exec(zv::test::companieAleatoare(240));
    citeste(QStringLiteral("zvt_inainte"));
    ASSERT_EQ(zv::schema::applySteps(db(), schema, toti.mid(k, 1), toti[k - 1].version), toti[k].version);
    citeste(QStringLiteral("zvt_dupa"));

    // the fixture meets what it is meant to: pay rows in every month, each kind of row the view
    // joins, union dues searched, amounts above the net
    const auto numar = [](const char *sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); };
    EXPECT_GT(numar("select count(*) from zvt_inainte where ce = 'stat_salarii'"), 3000);
    EXPECT_EQ(numar("select count(distinct (luna, anul)) from salarizare"), 16);
    EXPECT_GT(numar("select count(*) from stat_salarii where sindicat_deductibil > 0"), 100);
    EXPECT_GT(numar("select count(*) from stat_salarii where restplata = 0 and debit_urmator > 0"), 10);
    EXPECT_GT(numar("select count(*) from stat_salarii where sporuri2 > 0"), 100);
    EXPECT_GT(numar("select count(*) from zv_sporuri_luna z join salarizare s using (idpers, luna, anul) where z.baza <> "
                    "case when z.labaza2009 then coalesce(s.baza2009, 0) else coalesce(s.tarifar, 0) end"), 100);
    EXPECT_GT(numar("select count(*) from zvt_inainte where ce like 'calcul_stat(-1%'"), 10);
    EXPECT_GT(numar("select count(*) from zvt_inainte where ce = 'zv_contributie' and rand like 't %: 1'"), 5);

    const auto d = db().exec(QStringLiteral(
        "select coalesce(a.ce, b.ce), coalesce(a.n, b.n), "
        "coalesce((select string_agg(x.key || ': ' || coalesce(x.value, 'null') || ' -> ' || coalesce(y.value, 'null'), ', ') "
        "from jsonb_each_text(a.coloane) x full join jsonb_each_text(b.coloane) y using (key) "
        "where x.value is distinct from y.value), a.rand || ' -> ' || b.rand) "
        "from public.zvt_inainte a full join public.zvt_dupa b on b.ce = a.ce and b.n = a.n "
        "where a.rand is distinct from b.rand order by 1, 2 limit 10"));
    QStringList diferente;
    for (int i = 0; i < d.rowCount(); ++i)
        diferente << d.text(i, 0) + QLatin1Char(' ') + d.text(i, 1) + QStringLiteral(": ") + d.text(i, 2);
    EXPECT_TRUE(diferente.isEmpty()) << diferente.join(QLatin1Char('\n')).toStdString();
}
