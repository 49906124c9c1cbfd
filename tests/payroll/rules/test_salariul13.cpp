// The 13th salary on the server: the rows computed from a year of pay rows on each of the four
// bases, the grid's rows per section, the contributions and tax of the amount paid apart, the
// card part, and the summary by section with the employer's bases.
#include "../payrollfixture.h"

namespace {

class Salariul13 : public zv::test::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        for (int luna = 1; luna <= 12; ++luna)
            parametri(luna, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birouri = sectie(QStringLiteral("BIROURI"));
        db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0)"));
        // ANA: the whole year at 2000 with a permanent 10 % bonus, a bonus of 1200 in March.
        ana = angajat(productie, QStringLiteral("ANA"), 2000);
        for (int luna = 2; luna <= 12; ++luna)
            platit(ana, luna, 2000);
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent) "
                                 "select $1, 81, g, 2011, 10 from generate_series(1, 12) g"), {ana});
        db().exec(QStringLiteral("update salarizare set primabruta = 1200 where idpers = $1 and luna = 3"), {ana});
        // DAN: hired in July at 3000, half the hours in August.
        dan = angajat(productie, QStringLiteral("DAN"), 3000, 7);
        for (int luna = 8; luna <= 12; ++luna)
            platit(dan, luna, 3000);
        db().exec(QStringLiteral("update salarizare set orelucrate = 84 where idpers = $1 and luna = 8"), {dan});
        // ELENA: a pensioned civil servant of work group 2, paid January to June, no tax, no pay row in December.
        elena = angajat(birouri, QStringLiteral("ELENA"), 1200);
        for (int luna = 2; luna <= 6; ++luna)
            platit(elena, luna, 1200);
        db().exec(QStringLiteral("update personal set pensionar = true, platesteimpozit = false, efunctionarpublic = true,"
                                 " grupamunca = 2 where id = $1"), {elena});
        // CRISAN: gone at the end of June.
        crisan = angajat(birouri, QStringLiteral("CRISAN"), 5000);
        db().exec(QStringLiteral("update personal set dataplecarii = '2011-06-30' where id = $1"), {crisan});
    }

    void platit(int idpers, int luna, int tarifar)
    {
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, 2011, $3, 168)"),
                  {idpers, luna, tarifar});
    }

    /// validare_dud13 for December 2011; gross amounts by name.
    QMap<QString, QString> valideaza(const QString &procent, int ind)
    {
        const zv::db::PgResult r = db().exec(
            QStringLiteral("select nume, suma_bruta::text from validare_dud13(2011, $1::numeric, 12, 2011, $2)"), {procent, ind});
        QMap<QString, QString> m;
        for (int i = 0; i < r.rowCount(); ++i)
            m.insert(r.text(i, 0), r.text(i, 1));
        return m;
    }

    QString camp(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toString();
    }

    int productie = 0, birouri = 0, ana = 0, dan = 0, elena = 0, crisan = 0;
};

TEST_F(Salariul13, EachBaseAndPercentFromTheYearsPayRows)
{
    const struct { int ind; const char *procent, *ana, *dan, *elena; } cases[] = {
        {0, "100", "2200", "1500", "600"},   // base salary: 12 x 2200; DAN 6 x 3000
        {1, "100", "2000", "1500", "600"},   // grade salary
        {2, "100", "2300", "1375", "600"},   // gross: ANA's bonus of March; DAN's half month of August
        {3, "100", "2200", "1375", "600"},   // base salary for the time worked
        {1, "50", "1000", "750", "300"},
        {3, "50", "1100", "688", "300"},     // DAN 16500 x 50 % / 12 = 687.5, rounded half up
    };
    for (const auto &c : cases) {
        const QMap<QString, QString> m = valideaza(QString::fromLatin1(c.procent), c.ind);
        EXPECT_EQ(m.keys(), (QStringList{QStringLiteral("ANA"), QStringLiteral("DAN"), QStringLiteral("ELENA")})) << c.ind;
        EXPECT_EQ(m.value(QStringLiteral("ANA")), QLatin1String(c.ana)) << c.ind << " " << c.procent;
        EXPECT_EQ(m.value(QStringLiteral("DAN")), QLatin1String(c.dan)) << c.ind << " " << c.procent;
        EXPECT_EQ(m.value(QStringLiteral("ELENA")), QLatin1String(c.elena)) << c.ind << " " << c.procent;
    }
    // Computing again replaces the month's rows.
    EXPECT_EQ(camp(QStringLiteral("select count(*)::text from dud13 where luna = 12 and anul = 2011")), "3");
    EXPECT_EQ(camp(QStringLiteral("select luni::text || '/' || baza::text || '/' || procent::text from dud13 where idpers = $1"), {dan}),
              "6/16500.00/50.00");
    // Without a year nothing is computed and the month's rows stay; a month that does not exist is refused.
    EXPECT_EQ(camp(QStringLiteral("select count(*)::text from validare_dud13(null, 100, 12, 2011, 1)")), "0");
    EXPECT_EQ(camp(QStringLiteral("select count(*)::text from dud13 where luna = 12 and anul = 2011")), "3");
    EXPECT_THROW(db().exec(QStringLiteral("select * from validare_dud13(2011, 100, 13, 2011, 1)")), zv::db::DbError);
}

TEST_F(Salariul13, TheGridsRowsPerSectionAndBase)
{
    valideaza(QStringLiteral("100"), 1);
    const struct { int index, sectia; const char *nume; } cases[] = {
        {1, 0, "ELENA,ANA,DAN"}, {-1, 0, "ELENA,ANA,DAN"}, {0, 0, ""}, {1, -2, ""},
    };
    for (const auto &c : cases) {
        const int sectia = c.sectia == -2 ? birouri + productie + 1 : c.sectia;
        EXPECT_EQ(camp(QStringLiteral("select coalesce(string_agg(nume, ','), '') from calcul_date_dud13(2011, $1, $2)"),
                       {c.index, sectia}), QLatin1String(c.nume)) << c.index << " " << c.sectia;
    }
    EXPECT_EQ(camp(QStringLiteral("select string_agg(nume, ',') from calcul_date_dud13(2011, 1, $1)"), {productie}), "ANA,DAN");
    EXPECT_EQ(camp(QStringLiteral("select string_agg(nume || ':' || denumire || ':' || suma_bruta, ',') from calcul_date_dud13(2011, 1, $1)"),
                   {birouri}), "ELENA:BIROURI:600");
    EXPECT_EQ(camp(QStringLiteral("select count(*)::text from calcul_date_dud13(2010, -1, 0)")), "0");
}

TEST_F(Salariul13, ContributionsAndTaxOfTheAmountPaidApart)
{
    valideaza(QStringLiteral("100"), 1);
    const int banca = db().scalar(QStringLiteral("insert into banci (denumire) values ('ING') returning id")).toInt();
    db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumasal13) values ($1, 12, 2011, $2, 400)"),
              {dan, banca});
    auto rand = [&](int idpers) {
        return camp(QStringLiteral("select concat_ws('/', suma_bruta, somaj, pensii, sanatate, impozit, card, rest, rest_fara_card)"
                                   " from calcul_stat_dud13(0, 12, 2011) where idpers = $1"), {idpers});
    };
    // DAN, 3000 in December: unemployment 0.5 % of 4500 = 23 less 15, CAS 10.5 % = 473 less 315, CASS 5.5 % = 248
    // less 165; tax 16 % of (4500 - 744) = 601 less 16 % of 2505 = 401 (no personal deduction above 3000).
    EXPECT_EQ(rand(dan), "1500/8/158/83/200/400/1051/651");
    // ELENA, pensioned, no tax, no pay row in December: charged on the amount alone.
    EXPECT_EQ(rand(elena), "600/0/63/33/0/0/504/504");
    // Per section, by name.
    EXPECT_EQ(camp(QStringLiteral("select string_agg(nume, ',') from calcul_stat_dud13($1, 12, 2011)"), {productie}), "ANA,DAN");
    EXPECT_EQ(camp(QStringLiteral("select count(*)::text from calcul_stat_dud13(0, 11, 2011)")), "0");
}

TEST_F(Salariul13, TheSummarysSectionsAddUpToTheSheets)
{
    valideaza(QStringLiteral("100"), 1);
    const zv::db::PgResult c = db().exec(QStringLiteral(
        "select idsectie, nume, suma_bruta::text, (somaj + pensii + sanatate + impozit)::text, rest_fara_card::text,"
        " brut_contracte::text, brut_functionari::text, brut_grupa1::text, brut_grupa2::text, brut_grupa3::text"
        " from calcul_centralizator_dud13(12, 2011)"));
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.text(0, 1), "BIROURI");
    EXPECT_EQ(c.text(1, 1), "PRODUCTIE");
    for (int i = 0; i < 2; ++i) {
        const zv::db::PgResult s = db().exec(QStringLiteral(
            "select sum(suma_bruta)::text, sum(somaj + pensii + sanatate + impozit)::text, sum(rest_fara_card)::text"
            " from calcul_stat_dud13($1, 12, 2011)"), {c.text(i, 0).toInt()});
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c.text(i, 2 + k), s.text(0, k)) << i << " " << k;
    }
    // BIROURI: ELENA, civil servant of group 2; PRODUCTIE: ANA and DAN under contract, group 3.
    EXPECT_EQ(QStringList({c.text(0, 5), c.text(0, 6), c.text(0, 7), c.text(0, 8), c.text(0, 9)}).join('/'), "0/600/0/600/0");
    EXPECT_EQ(QStringList({c.text(1, 5), c.text(1, 6), c.text(1, 7), c.text(1, 8), c.text(1, 9)}).join('/'), "3500/0/0/0/3500");
}

} // namespace
