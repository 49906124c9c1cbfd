// The payroll engine against small companies whose every figure is worked out by hand from the
// rules of the period (2011: salmediu 2022, CAS cap 10110; 2014: salmediu 2298; rates 10.5 / 5.5 /
// 0.5 %, tax 16 %, half-up rounding to the leu).
#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

class Calcul : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::sarbatoriText().section(QLatin1Char('\n'), 0, 0));
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0001"));
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
        db().exec(QStringLiteral(
            "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values "
            "(3, 2011, 21, 670, 2022), (3, 2014, 21, 850, 2298);"
            "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', 1, 1), "
            "(2, 'ADMINISTRATIV', 1, 2), (3, 'BOLNAVI', 1, 1);"));
    }

    void SetUp() override { db().exec(QStringLiteral("set search_path to zovirav0001, public")); }

    /// Adds an employee with a full month worked at `tarifar` in March of `anul`; returns the id.
    static int angajat(const QString &nume, int sectie, int anul, int tarifar, int dependenti = 0,
                       const QString &extra = {}, const QString &valori = {})
    {
        const int id = db().scalar(QStringLiteral("insert into personal (nume, prenume, idsectie%1) values "
                                                  "($1, 'X', $2%2) returning id")
                                       .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                                            valori.isEmpty() ? QString() : QStringLiteral(", ") + valori),
                                   {nume, sectie}).toInt();
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                                 "values ($1, 3, $2, $3, 168)"), {id, anul, tarifar});
        for (int i = 0; i < dependenti; ++i)
            db().exec(QStringLiteral("insert into coasigurati (idpers, nume, esteinintretinere) values ($1, 'C', true)"),
                      {id});
        return id;
    }

    /// The pay-sheet row of one employee, columns as text.
    static QMap<QString, QString> rand(int idpers, int anul = 2011)
    {
        auto r = db().exec(QStringLiteral("select * from calcul_stat(-1, 3, $1, $2, 0, 1)"), {anul, idpers});
        QMap<QString, QString> m;
        if (r.rowCount() == 1)
            for (int c = 0; c < r.columnCount(); ++c)
                m.insert(r.columnName(c), r.text(0, c));
        return m;
    }
};

struct Caz {
    const char *nume;
    int anul;
    int tarifar;
    int dependenti;
    const char *coloane; // extra personal columns
    const char *valori;
    // salbrut, cas, cass, somaj, venitnet, deducere, venitdebaza, impozit, salnet
    int asteptat[9];
};

} // namespace

TEST_F(Calcul, EmployeePayFromGrossToNet)
{
    const Caz cazuri[] = {
        {"MINIM", 2011, 670, 0, "", "", {670, 70, 37, 3, 560, 250, 310, 50, 510}},
        {"TREI_JUMATATI", 2011, 700, 0, "", "", {700, 74, 39, 4, 583, 250, 333, 53, 530}},
        {"DEP_1000", 2011, 1000, 1, "", "", {1000, 105, 55, 5, 835, 350, 485, 78, 757}},
        {"DEP_1001", 2011, 1001, 1, "", "", {1001, 105, 55, 5, 836, 350, 486, 78, 758}},
        {"DEGRESIV", 2011, 1500, 0, "", "", {1500, 158, 83, 8, 1251, 190, 1061, 170, 1081}},
        {"DEP_2999", 2011, 2999, 1, "", "", {2999, 315, 165, 15, 2504, 10, 2494, 399, 2105}},
        {"DEP_3000", 2011, 3000, 4, "", "", {3000, 315, 165, 15, 2505, 0, 2505, 401, 2104}},
        {"HANDICAP", 2011, 1500, 0, "handicapat, platesteimpozit", "true, false",
         {1500, 158, 83, 8, 1251, 190, 1061, 0, 1251}},
        {"PLAFON_CAS", 2011, 12000, 0, "", "", {12000, 1062, 660, 60, 10218, 0, 10218, 1635, 8583}},
        {"FARA_BAZA", 2011, 1500, 2, "arefunctiedebaza", "false", {1500, 158, 83, 8, 1251, 0, 1251, 200, 1051}},
        {"PESTE_3000", 2014, 5000, 0, "", "", {5000, 525, 275, 25, 4175, 0, 4175, 668, 3507}},
        {"PENSIONAR", 2014, 1500, 0, "pensionar, platestesomaj", "true, false",
         {1500, 158, 83, 0, 1259, 190, 1069, 171, 1088}},
        {"SASE_DEP", 2014, 1000, 6, "", "", {1000, 105, 55, 5, 835, 650, 185, 30, 805}},
    };
    const char *coloane[9] = {"salbrut", "cas", "cass", "somaj", "venitnet", "deducere", "venitdebaza", "impozit",
                              "salnet"};
    for (const Caz &c : cazuri) {
        const int id = angajat(QString::fromLatin1(c.nume), 2, c.anul, c.tarifar, c.dependenti,
                               QString::fromLatin1(c.coloane), QString::fromLatin1(c.valori));
        const auto r = rand(id, c.anul);
        ASSERT_FALSE(r.isEmpty()) << c.nume;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(r.value(QString::fromLatin1(coloane[i])), QString::number(c.asteptat[i]))
                << c.nume << " " << coloane[i];
        EXPECT_EQ(r.value(QStringLiteral("restplata")), QString::number(c.asteptat[8])) << c.nume;
    }
}

TEST_F(Calcul, SickLeaveSplitBetweenEmployerAndFund)
{
    // 16 of 21 days worked at 1500; 5 days ordinary illness borne by the employer (268 lei, as the
    // certificate computed them), then a continuation of 3 days paid by the health fund.
    const int id = angajat(QStringLiteral("BOLNAV"), 3, 2011, 1500);
    db().exec(QStringLiteral("update salarizare set orelucrate = 128 where idpers = $1"), {id});
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu) "
                             "values ($1, 3, 2011, '01', 5, 268)"), {id});
    auto r = rand(id);
    EXPECT_EQ(r.value("seflucrat"), "1143");
    EXPECT_EQ(r.value("suma_cmu"), "268");
    EXPECT_EQ(r.value("zilecmu"), "5");
    EXPECT_EQ(r.value("salbrut"), "1411");
    EXPECT_EQ(r.value("plusbazacas"), "169"); // 35 % of 2022 for 5 of 21 days, below the indemnity
    EXPECT_EQ(r.value("cas"), "138");
    EXPECT_EQ(r.value("cass"), "63");         // not on the indemnity
    EXPECT_EQ(r.value("somaj"), "6");
    EXPECT_EQ(r.value("deducere"), "200");
    EXPECT_EQ(r.value("impozit"), "161");
    EXPECT_EQ(r.value("salnet"), "1043");

    // The fund's days add to the gross and to the sick-leave CAS base (capped by the indemnities).
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, initial, zilecma, sumacma) "
                             "values ($1, 3, 2011, '01', false, 3, 161)"), {id});
    r = rand(id);
    EXPECT_EQ(r.value("zilecmbfunass"), "3");
    EXPECT_EQ(r.value("suma_cma"), "161");
    EXPECT_EQ(r.value("salbrut"), "1572");
    EXPECT_EQ(r.value("plusbazacas"), "270"); // R(0.35 * 2022 * 8 / 21) = R(269.6)
    EXPECT_EQ(r.value("baza_cas"), "1413");
    EXPECT_EQ(r.value("cas"), "148");         // R(148.365)
    EXPECT_EQ(r.value("cass"), "63");

    // The sick-leave sheets show the same amounts; the fund-only one leaves out the employer's days.
    auto m = db().exec(QStringLiteral("select salbrut, suma_cmu, suma_cma from calcul_stat_medicale(3, 2011) where idpers = $1"), {id});
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.text(0, 0), "429");
    auto a = db().exec(QStringLiteral("select salbrut, suma_cmu, suma_cma from calcul_stat_medicale_asigurari(3, 2011) where idpers = $1"), {id});
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.text(0, 0), "161");
    EXPECT_EQ(a.text(0, 1), "0");
}

TEST_F(Calcul, BonusesByPercentFixedSumAndOnABase)
{
    const int id = angajat(QStringLiteral("SPORURI"), 1, 2014, 2000);
    db().exec(QStringLiteral("update salarizare set orelucrate = 84 where idpers = $1"), {id});
    db().exec(QStringLiteral(
        "insert into bazesporuri (id, denumire) values (50, 'TARIFAR+VECHIME');"
        "insert into sporuri (id, denumire, permanent, modcalcul, idbazacalcul) values "
        "(51, 'VECHIME', true, 0, null), (52, 'FIX', false, 2, null), (53, 'CONDITII', false, 0, 50), "
        "(54, 'GARDA', false, 1, null);"
        "insert into bazelasporuri (idbaza, idspor, denumire) values (50, 51, 'VECHIME');"));
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                             "($1, 51, 3, 2014, 10, 0, 0), ($1, 52, 3, 2014, 0, 150, 0), ($1, 53, 3, 2014, 10, 0, 0), "
                             "($1, 54, 3, 2014, 25, 0, 42)"), {id});
    // Half the month worked: vechime 10 % of 2000 for 84 of 168 hours = 100; fixed 150 whole;
    // conditii 10 % of (2000 + 200) for half = 110; garda 25 % of 2000 for its 42 hours = 125.
    auto s = db().exec(QStringLiteral("select denumire, sumastat from calcul_sporuri($1, 3, 2014, 84, 8, 2000, 3, 0) "
                                      "order by denumire"), {id});
    ASSERT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.text(0, 0), "CONDITII"); EXPECT_EQ(s.text(0, 1), "110");
    EXPECT_EQ(s.text(1, 0), "FIX");      EXPECT_EQ(s.text(1, 1), "150");
    EXPECT_EQ(s.text(2, 0), "GARDA");    EXPECT_EQ(s.text(2, 1), "125");
    EXPECT_EQ(s.text(3, 0), "VECHIME");  EXPECT_EQ(s.text(3, 1), "100");
    // The seven-argument form: hours with paid leave, and the whole-month amount.
    auto s7 = db().exec(QStringLiteral("select sumastat, sumai from calcul_sporuri($1, 3, 2014, 168, 8, 2000, 0) "
                                       "where denumire = 'VECHIME'"), {id});
    ASSERT_EQ(s7.rowCount(), 1);
    EXPECT_EQ(s7.text(0, 0), "200");
    EXPECT_EQ(s7.text(0, 1), "200");

    auto r = rand(id, 2014);
    EXPECT_EQ(r.value("seflucrat"), "1000");
    EXPECT_EQ(r.value("sporuri1"), "485");
    EXPECT_EQ(r.value("salbaza"), "2200");       // tariff plus the permanent bonus
    EXPECT_EQ(r.value("salbazalucrat"), "1100");
    EXPECT_EQ(r.value("salbrut"), "1485");
}

TEST_F(Calcul, DeductionsByPercentAndSumInPriorityOrderWithinTheNet)
{
    const int id = angajat(QStringLiteral("RETINERI"), 1, 2011, 1000);
    db().exec(QStringLiteral(
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat) values "
        "(61, 'SINDICAT', true, 1, 0, false, true), (62, 'POPRIRE', true, 2, 3, false, false), "
        "(63, 'CHIRIE', false, 3, 0, false, false), (64, 'IMPRUMUT', false, 4, 0, false, false), "
        "(65, 'TICHETE NETE', false, 5, 0, true, false)"));
    db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                             "($1, 61, 3, 2011, 1, 0), ($1, 62, 3, 2011, 20, 0), ($1, 63, 3, 2011, 0, 300), "
                             "($1, 64, 3, 2011, 0, 5000), ($1, 65, 3, 2011, 0, 50)"), {id});
    // Gross 1000: contributions 105 + 55 + 5, net income 835, deduction 250, union dues 10 off the
    // taxable base: 575 -> tax 92, net 743. Union 10, garnishment 20 % of 743 = 149, rent 300,
    // loan limited to what is left (743 - 459 = 284); the net right of 50 is added.
    auto r = rand(id);
    EXPECT_EQ(r.value("venitdebaza"), "575");
    EXPECT_EQ(r.value("impozit"), "92");
    EXPECT_EQ(r.value("salnet"), "743");
    EXPECT_EQ(r.value("retineri"), "743");
    EXPECT_EQ(r.value("drnete"), "50");
    EXPECT_EQ(r.value("restplata"), "50");

    auto d = db().exec(QStringLiteral("select denumire, sumastat from calcul_retineri($1, 3, 2011, 743, 1000, 1000, 1000, "
                                      "743, 0, true, false) order by prioritate"), {id});
    ASSERT_EQ(d.rowCount(), 5);
    const char *sume[] = {"10", "149", "300", "284", "50"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.text(i, 1), QString::fromLatin1(sume[i])) << i;

    // The deduction statement and the totals read the same amounts.
    EXPECT_EQ(db().scalar(QStringLiteral("select sumastat from calcul_borderou_retinere(3, 2011, 64, false, false) "
                                         "where idpers = $1"), {id}).toString(), "284");
    EXPECT_EQ(db().scalar(QStringLiteral("select sumastat from calcul_total_retineri(3, 2011, 0, 0) "
                                         "where id_retinere = 63")).toString(), "300");
}

TEST_F(Calcul, LeavePayFromTheThreeMonthAverageOrTheMonthsSalary)
{
    // March 2014, 5 leave days in a month of 21; base 2000 + seniority 10 % counted in leave pay;
    // 2200 lei in each of the three months before (20, 21, 20 working days): R(6600 / 61 * 5) = 541,
    // above the floor R(2200 * 5 / 21) = 524.
    const int id = angajat(QStringLiteral("CONCEDIU"), 2, 2014, 2000);
    db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul, intralaco) values (71, 'VECH', true, 0, true)"));
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent) values ($1, 71, 3, 2014, 10)"), {id});
    db().exec(QStringLiteral("update salarizare set orelucrate = 128, zileco = 5 where idpers = $1"), {id});
    db().exec(QStringLiteral("insert into bazacalcul (idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3) "
                             "values ($1, 2200, 20, 2200, 21, 2200, 20)"), {id});
    auto r = rand(id, 2014);
    EXPECT_EQ(r.value("sumaco"), "541");
    EXPECT_EQ(r.value("seflucrat"), "1524");
    EXPECT_EQ(r.value("sporuri1"), "152");
    EXPECT_EQ(r.value("salbrut"), "2217");
    // Leave pay entered on the timesheet stays as entered.
    db().exec(QStringLiteral("update salarizare set sumaco = 600 where idpers = $1"), {id});
    EXPECT_EQ(rand(id, 2014).value("sumaco"), "600");
}

TEST_F(Calcul, SummariesAreTheSumsOfTheSheetsLines)
{
    // A mixed company in three sections of two work points: bonuses, deductions, sick leave, cards.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'S1', true, 0), (82, 'S2', false, 2);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, edesindicat) values "
        "(83, 'R1', true, 1, 0, true), (84, 'R2', false, 2, 0, false);"
        "insert into banci (id, denumire) values (85, 'B')"));
    int n = 0;
    for (int anul : {2011, 2014})
        for (int sectie : {1, 2, 3})
            for (int k = 0; k < 3; ++k) {
                ++n;
                const int id = angajat(QStringLiteral("MIX%1").arg(n), sectie, anul, 700 + 450 * n, n % 3);
                db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma) values "
                                         "($1, 81, 3, $2, $3, 0), ($1, 82, 3, $2, 0, 75)"), {id, anul, 5 + n});
                db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
                                         "values ($1, 83, 3, $2, 1, 0), ($1, 84, 3, $2, 0, $3)"), {id, anul, 40 * n});
                db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) "
                                         "values ($1, 3, $2, 85, 400)"), {id, anul});
                if (k == 1)
                    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu, "
                                             "zilecma, sumacma) values ($1, 3, $2, '01', 5, 190, 2, 77)"), {id, anul});
            }
    for (int anul : {2011, 2014}) {
        const QString sheet = QStringLiteral("select idsectie, sum(salbrut) b, sum(cas) c, sum(cass) h, sum(somaj) s, "
                                             "sum(impozit) i, sum(salnet) n, sum(retineri) r, sum(restplata) p, "
                                             "sum(sporuri1 + sporuri2) sp from calcul_stat(0, 3, %1, 0, 0, 1) "
                                             "group by idsectie order by idsectie").arg(anul);
        const QString summary = QStringLiteral("select idsectie, salbrut, cas, cass, somaj, impozit, salnet, retineri, "
                                               "restplata, sporuri1 + sporuri2 from calcul_centralizator(3, %1, false, 0) "
                                               "order by idsectie").arg(anul);
        auto a = db().exec(sheet);
        auto b = db().exec(summary);
        ASSERT_GT(a.rowCount(), 0);
        ASSERT_EQ(a.rowCount(), b.rowCount());
        for (int i = 0; i < a.rowCount(); ++i)
            for (int c = 0; c < a.columnCount(); ++c)
                EXPECT_EQ(a.value(i, c).toDouble(), b.value(i, c).toDouble()) << anul << " row " << i << " col " << c;

        const auto total = [&](const QString &sql) { return db().scalar(sql.arg(anul)).toDouble(); };
        const double brut = total(QStringLiteral("select sum(salbrut) from calcul_stat(0, 3, %1, 0, 0, 0)"));
        EXPECT_EQ(total(QStringLiteral("select salbrut from calcul_recapitulatie(3, %1, 0, 0)")), brut);
        EXPECT_EQ(total(QStringLiteral("select sum(salbrut) from calcul_centralizator(3, %1, true, 0)")), brut);
        EXPECT_EQ(total(QStringLiteral("select sum(salbrut) from calcul_centralizator(3, %1, false, 1)")), brut);
        EXPECT_EQ(total(QStringLiteral("select impozit from calcul_recapitulatie(3, %1, 0, 0)")),
                  total(QStringLiteral("select sum(impozit) from calcul_stat(0, 3, %1, 0, 0, 1)")));
        EXPECT_EQ(total(QStringLiteral("select coalesce(sum(sumastat), 0) from calcul_total_sporuri(3, %1, 0, 0)")),
                  total(QStringLiteral("select sum(sporuri1 + sporuri2) from calcul_stat(0, 3, %1, 0, 0, 1)")));
        EXPECT_EQ(total(QStringLiteral("select coalesce(sum(sumastat), 0) from calcul_desfasurator_sporuri(3, %1, false)")),
                  total(QStringLiteral("select sum(sporuri1 + sporuri2) from calcul_stat(0, 3, %1, 0, 0, 1)")));
        EXPECT_EQ(total(QStringLiteral("select coalesce(sum(sumastat), 0) from calcul_total_retineri(3, %1, 0, 0)")),
                  total(QStringLiteral("select sum(retineri) from calcul_stat(0, 3, %1, 0, 0, 1)")));
        // One work point: sections 1 and 3.
        EXPECT_EQ(total(QStringLiteral("select salbrut from calcul_recapitulatie(3, %1, 1, 0)")),
                  total(QStringLiteral("select coalesce(sum(salbrut), 0) from calcul_stat(0, 3, %1, 0, 0, 1) "
                                       "where idsectie in (1, 3)")));
    }
}

TEST_F(Calcul, ArgumentFormsAndOneEmployeeWhateverTheSection)
{
    const int id = angajat(QStringLiteral("SINGUR"), 3, 2011, 900);
    db().exec(QStringLiteral("update salarizare set primabruta = 300 where idpers = $1"), {id});
    auto one = db().exec(QStringLiteral("select idpers, idsectie from calcul_stat(-1, 3, 2011, $1, 0, 1)"), {id});
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.value(0, 0).toInt(), id);
    EXPECT_EQ(one.value(0, 1).toInt(), 3);
    // Not in the month asked, not in another section's sheet.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_stat(-1, 4, 2011, $1, 0, 1)"), {id}).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_stat(2, 3, 2011, 0, 0, 1) where idpers = $1"),
                          {id}).toInt(), 0);
    // All sections, the five-argument form, the kinds 0 and 1: the same rows.
    const int all = db().scalar(QStringLiteral("select count(*) from calcul_stat(0, 3, 2011, 0, 0, 0)")).toInt();
    EXPECT_EQ(all, db().scalar(QStringLiteral("select count(*) from salarizare where luna = 3 and anul = 2011")).toInt());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_stat(0, 3, 2011, 0, 0)")).toInt(), all);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_stat(0, 3, 2011, 0, 1, 1)")).toInt(), all);

    // The separately paid bonus, in both forms: the share of the month's figures it brings. With
    // it, 1200: 6, 126, 66, net income 1002, deduction 250 x (1 - 200 / 2000) = 225 raised to
    // 230, tax R(123.52) = 124; without it, 900: 5 (4.50), 95 (94.50), 50 (49.50), 750, 250,
    // tax 80.
    const QString b8 = QStringLiteral("select prima, prima_somaj, prima_cas, prima_sanatate, prima_impozit, prima_nete "
                                      "from calcul_stat_suma(3, 3, 2011, 0, 0, 0, 0, 0) where idpers = $1");
    auto p8 = db().exec(b8, {id});
    ASSERT_EQ(p8.rowCount(), 1);
    const char *prime[] = {"300", "1", "31", "16", "44", "208"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(p8.text(0, c), QString::fromLatin1(prime[c])) << c;
    auto p7 = db().exec(QStringLiteral("select prima_nete from calcul_stat_suma(3, 3, 2011, 0, 0, 0, 0) where idpers = $1"),
                        {id});
    ASSERT_EQ(p7.rowCount(), 1);
    EXPECT_EQ(p7.text(0, 0), "208");
}

namespace {

// The client's search for the gross realisations that give a wanted net (net mode, leave and sick
// pay counted, no meal tickets): its own formulas, as the timesheet evaluates them.
long long r(double x) { return static_cast<long long>(std::trunc(x + 0.5)); }

long long deducereClient(long long y, int dependenti, double baza)
{
    const double d0 = baza + 100.0 * std::min(dependenti, 4);
    if (y <= 1000) return static_cast<long long>(d0);
    if (y >= 3000) return 0;
    const double d = std::ceil(d0 * (1 - (y - 1000) / 2000.0));
    return static_cast<long long>(std::ceil(d / 10) * 10);
}

long long netClient(long long b, long long g, int dependenti, double salmediu)
{
    const long long x = b + g;
    const long long s = r(x * 0.5 * 0.01);
    const long long c = r(std::min<double>(x, 5 * salmediu) * 10.5 * 0.01);
    const long long h = r(x * 5.5 * 0.01);
    const long long v = x - s - c - h;
    const long long d = std::min(deducereClient(x, dependenti, 250), v);
    const long long i = r((v - d) * 16 * 0.01);
    return v - i;
}

} // namespace

TEST_F(Calcul, ClientGrossFromNetSearchConvergesOnTheServersNet)
{
    const int id = angajat(QStringLiteral("NETBRUT"), 2, 2011, 800, 2);
    for (long long wanted : {900LL, 1234LL, 2500LL, 5000LL}) {
        const long long b = rand(id).value("seflucrat").toLongLong();
        long long g = 2 * wanted, step = 1000;
        bool up = true, found = false;
        for (int round = 0; round < 1000 && !found; ++round) {
            const long long net = netClient(b, g, 2, 2022);
            if (net == wanted) { found = true; break; }
            const bool nowUp = net < wanted;
            if (nowUp != up) step = std::max(1LL, step / 10);
            up = nowUp;
            g += up ? step : -step;
        }
        ASSERT_TRUE(found) << wanted;
        db().exec(QStringLiteral("update salarizare set sumaacord = $1 where idpers = $2"), {g, id});
        const auto row = rand(id);
        EXPECT_EQ(row.value("salnet").toLongLong(), wanted) << "gross realisations " << g;
    }
}

TEST_F(Calcul, SickLeaveDailyAverageFromTheSixMonthsWithContribution)
{
    // Slots 1 to 8: slot 2 has no contribution days and is skipped (the law's reading), slot 4 is
    // above 12 minimum wages of its month and is capped.
    const int id = angajat(QStringLiteral("MEDIE"), 2, 2011, 1000);
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim) values (11, 2010, 21, 100)"));
    db().exec(QStringLiteral(
        "insert into bazacalcul (idpers, luna1, anul1, bazacm1, zc1, luna2, anul2, bazacm2, zc2, "
        "luna3, anul3, bazacm3, zc3, luna4, anul4, bazacm4, zc4, luna5, anul5, bazacm5, zc5, "
        "luna6, anul6, bazacm6, zc6, luna7, anul7, bazacm7, zc7, luna8, anul8, bazacm8, zc8) values "
        "($1, 2, 2011, 1000, 20, 1, 2011, 0, 0, 12, 2010, 1000, 22, 11, 2010, 5000, 21, 10, 2010, 1000, 21, "
        "9, 2010, 1000, 22, 8, 2010, 1000, 22, 7, 2010, 1000, 22)"), {id});
    auto m = db().exec(QStringLiteral("select mediecm, bazacm, zilecm from calcul_mediecocm($1, 3, 2011)"), {id});
    ASSERT_EQ(m.rowCount(), 1);
    // 1000 + 1000 + 1200 (capped) + 1000 + 1000 + 1000 over 20 + 22 + 21 + 21 + 22 + 22 days.
    EXPECT_EQ(m.text(0, 1), "6200");
    EXPECT_EQ(m.text(0, 2), "128");
    EXPECT_EQ(m.text(0, 0), "48.44");
    // Without borrowing only slots 1 to 6 count.
    db().exec(QStringLiteral("update parametri set medie_cm_fara_imprumut = true where luna = 3 and anul = 2011"));
    m = db().exec(QStringLiteral("select bazacm, zilecm from calcul_mediecocm($1, 3, 2011)"), {id});
    EXPECT_EQ(m.text(0, 0), "5200");
    EXPECT_EQ(m.text(0, 1), "106");
    db().exec(QStringLiteral("update parametri set medie_cm_fara_imprumut = false where luna = 3 and anul = 2011"));
}

TEST_F(Calcul, SickLeaveBaseCappedAtEachMonthsOwnMinimumWage)
{
    // A leave of February 2013 (minimum wage 750) in a company whose first month it is: the six
    // months of its base (10,000 lei each, typed in) have no parameters of the company, and each is
    // capped at 12 minimum wages of the law of its own month, 700 lei, not of the leave's month;
    // a month of the base with parameters of its own keeps its own minimum wage.
    const int id = angajat(QStringLiteral("MEDIE_2013"), 2, 2011, 1000);
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values (2, 2013, 20, 750, 2223)"));
    db().exec(QStringLiteral(
        "insert into bazacalcul (idpers, luna1, anul1, bazacm1, zc1, luna2, anul2, bazacm2, zc2, luna3, anul3, bazacm3, zc3, "
        "luna4, anul4, bazacm4, zc4, luna5, anul5, bazacm5, zc5, luna6, anul6, bazacm6, zc6) values "
        "($1, 1, 2013, 10000, 21, 12, 2012, 10000, 21, 11, 2012, 10000, 21, 10, 2012, 10000, 21, 9, 2012, 10000, 21, "
        "8, 2012, 10000, 21)"), {id});
    const auto medie = [&] {
        const auto m = db().exec(QStringLiteral("select mediecm::text, bazacm::text, zilecm::text from calcul_mediecocm($1, 2, 2013)"),
                                 {id});
        return m.rowCount() == 1 ? QStringList{m.text(0, 0), m.text(0, 1), m.text(0, 2)} : QStringList{};
    };
    EXPECT_EQ(medie(), (QStringList{QStringLiteral("400.00"), QStringLiteral("50400"), QStringLiteral("126")}));
    // December 2012 with the company's own parameters (a minimum wage of 650 typed by the clerk).
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim) values (12, 2012, 21, 650)"));
    EXPECT_EQ(medie(), (QStringList{QStringLiteral("395.24"), QStringLiteral("49800"), QStringLiteral("126")}));
    db().exec(QStringLiteral("delete from parametri where (luna, anul) in ((12, 2012), (2, 2013))"));
}

TEST_F(Calcul, PersonalDeductionTableOfTheLaw)
{
    struct D { int anul; int vbl; int dep; int baza; int deducere; };
    const D cazuri[] = {{2011, 1000, 0, 250, 250}, {2011, 1080, 0, 250, 240}, {2011, 1200, 0, 250, 230},
                        {2011, 1500, 1, 250, 270}, {2011, 2990, 0, 250, 10},  {2011, 2999, 4, 250, 10},
                        {2011, 3000, 4, 250, 0},   {2011, 900, 7, 250, 650},  {2016, 1500, 4, 300, 800},
                        {2016, 2250, 0, 300, 150}, {2016, 1000, 1, 300, 400}, {2016, 3001, 0, 300, 0},
                        {2016, 2000, 0, 300, 200}, {2016, 2999, 0, 300, 10}};
    for (const D &d : cazuri)
        EXPECT_EQ(db().scalar(QStringLiteral("select zv_deducere($1, $2, $3, $4)::int"),
                              {d.anul, d.vbl, d.dep, d.baza}).toInt(), d.deducere)
            << d.anul << " " << d.vbl << " " << d.dep;
}

TEST_F(Calcul, ChecksAndHelpers)
{
    struct C { const char *cod; bool valid; };
    // CNPs and CUIs built with their check-digit keys (279146358279 and 753217532).
    const C coduri[] = {{"1800101221144", true}, {"1800101221145", false}, {"2960512123450", true},
                        {"18547290", true},      {"18547291", false},      {"abc", false}, {"", false}};
    for (const C &c : coduri)
        EXPECT_EQ(db().scalar(QStringLiteral("select * from check_cui($1)"), {QString::fromLatin1(c.cod)}).toBool(),
                  c.valid) << c.cod;
    EXPECT_EQ(db().scalar(QStringLiteral("select null2numeric(null)")).toInt(), 0);
    db().exec(QStringLiteral("select * from sarbatori('2011-2-1', 0)"));
    db().exec(QStringLiteral("select * from sarbatori('2011-2-15', 0)"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from public.sarbatori where data between '2011-02-01' and "
                                         "'2011-02-28'")).toInt(), 28);
    // validare_sporuri: the duplicate and the orphan go.
    db().exec(QStringLiteral("insert into sporuri (id, denumire) values (91, 'V')"));
    const int id = angajat(QStringLiteral("VALID"), 2, 2011, 1000);
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent) values "
                             "($1, 91, 3, 2011, 5), ($1, 91, 3, 2011, 7), (999999, 91, 3, 2011, 1)"), {id});
    db().exec(QStringLiteral("select * from validare_sporuri(3, 2011)"));
    auto v = db().exec(QStringLiteral("select procent::int from persoanesporuri where idspor = 91"));
    ASSERT_EQ(v.rowCount(), 1);
    EXPECT_EQ(v.value(0, 0).toInt(), 7);
}

namespace {

// A caller and the columns it reads from one function's rows, as the caller names them.
struct Cititor {
    const char *cine;
    const char *apel;
    const char *coloane; // separated by blanks
};

// The pay-sheet columns every program dataset over calcul_stat reads.
const char *const coloaneStat =
    "idpers idsectie idcasaasigurari nume prenume marca functia cnp denumire orelucrate orenemotivate oreinvoire "
    "ore_invoire_retribuite orenoapte orestopproductie ziledelegatie orenormale orepezi zileco zilecmu zilecmbfunass "
    "zilecmfambp zileconeefectuat zilecmriscu zilecfs zlp tarifar baza2009 seflucrat salbazalucrat sumaoresuplim "
    "sumanoapte primabruta salariul13 sumastopproducetie sumaco suma_cmu suma_cma suma_cmr suma_cmru suma_cml "
    "suma_ingrijire_copil drepturibrute sporuri1 sporuri2 sumaacord diferente numartichete participarelaprofit "
    "primaneimpozabila ajutordeces ajutorunitate diferentediurna salbrut somaj cas cass pensieocupationala venitnet "
    "deducere venitdebaza impozit salnet primaneta salariul13net avans zi_avans avansco cardlichidare cardavans "
    "cardavansco cardprime cardsalariul13 startco sfarsitco zilecmneplatit zilecmfarasomaj oresup1 oresup2 retineri "
    "drnete restplata salbaza bazaco pensionar efunctionarpublic platestesomaj platestecas platestecass "
    "platesteimpozit plateste_cci arefunctiedebaza tipcadru integrare dataangajarii dataplecarii zilenel grupamunca "
    "cassperantd cassperantv handicapat oresd sumaoresd stimulente stimulente_somaj stimulente_cas "
    "stimulente_sanatate stimulente_impozit stimulente_nete penalizari_procent penalizari_suma indcs debit_impozit "
    "prima_somaj prima_cas prima_sanatate prima_impozit primavacanta primavacantaacordata zile_cml oreplora "
    "sumaplora orecumul sumacumul oregarda1 oregarda2 sumagarda1 sumagarda2 sumacercetare oremasterat sumamasterat "
    "orepsiho sumapsiho venituriproprii indprofconsultanti valoarecuponpensie prima8 prima10 sumacursuri "
    "profesorconsultant sumacercetareacordata sumacursuriacordata plusbazacas bonus gratuitati debit_anterior "
    "debit_urmator cs_st suma_st zile_st majorare_15 suma_majorare_15 min_acord min_pauza min_regie suma_min_acord "
    "suma_min_pauza suma_min_regie orel329 orelucrate_regie oremaster sumamaster suma_tichete_compensate suma_zlp "
    "surplus_co tichete_cadou tichete_cadou_salariati valoare_tichete zile_crestere_copil";

const Cititor cititori[] = {
    {"foaia de plata", "calcul_stat(0, 3, 2011, 0, 0, 1)", coloaneStat},
    {"foaia de plata, cinci argumente", "calcul_stat(0, 3, 2011, 0, 0)", coloaneStat},
    {"declaratia unica", "calcul_stat(0, 3, 2011, 0, 0, 0)",
     "cnp nume prenume idpers idsectie idcasaasigurari dataangajarii dataplecarii platestecass platestecas "
     "plateste_fambp plateste_cci platestesomaj plateste_garantare pensionar efunctionarpublic profesorconsultant "
     "bonus ajutordeces salbrut ajutorunitate stimulente prima8 participarelaprofit tichete_cadou "
     "tichete_cadou_salariati grupamunca plusbazacas diferentediurna impozit cas cass somaj baza_cas baza_sanatate "
     "baza_somaj tip_asigurat zile_st tasca scutireog6 suma_cmu suma_cma suma_cmr suma_cmru suma_cml orenorma "
     "orelucrate orestopproductie ore_invoire_retribuite orenormale zlp zileco zilecmu zilecmbfunass zilecmfambp "
     "zilecmriscu zilenel zilecfs zile_crestere_copil norma_somaj indcs orepezi orenemotivate"},
    {"viramente", "calcul_stat(0, 3, 2011, 0, 0, 1)",
     "idpers idsectie id_centru_cost seflucrat sumaco suma_cmu suma_cmru suma_cma suma_cmr suma_cml primabruta "
     "salariul13 sporuri1 sporuri2 sumaplora sumacumul penalizari_suma salbrut ajutordeces participarelaprofit "
     "stimulente zilecmu zilecmbfunass zilecmfambp indprofconsultanti platestecas tichete_cadou "
     "tichete_cadou_salariati grupamunca ajutorunitate scutireog6 plusbazacas plateste_fambp platestesomaj "
     "efunctionarpublic tasca baza_somaj pensionar tip_asigurat plateste_garantare prima8 platestecass tip_contract "
     "diferentediurna plateste_cci avans avansco cas somaj cass impozit suma_st deducere handicapat"},
    {"declaratii fonduri", "calcul_stat(0, 3, 2011, 0, 0, 0)",
     "platestesomaj platestecass efunctionarpublic somaj baza_somaj tasca norma_somaj oreinvoire orepezi orenorma "
     "zile_st zilenel zilecmu zilecmbfunass zilecmfambp zilecmriscu salbrut suma_cma suma_cmr suma_cml suma_cmru "
     "suma_cmu participarelaprofit stimulente cass cassperantv tip_contract tipcadru idcasaasigurari cnp idpers nume "
     "prenume dataangajarii dataplecarii"},
    {"plati pe card", "calcul_stat(0, 3, 2011, 0, 0, 1)",
     "idpers restplata_cu_card primaneta stimulente_nete salnet baza2009 sumaacord"},
    {"centralizator", "calcul_centralizator(3, 2011, false, 0)",
     "nume idpers marca idsectie orelucrate oreinvoire orenemotivate orenoapte orenormale oresd orestopproductie "
     "oresup1 oresup2 orel329 orelucrate_regie min_acord min_pauza min_regie zileco zilecfs zilecmu zilecmbfunass "
     "zilecmfambp zilecmriscu ziledelegatie zilenel zile_st zile_crestere_copil zlp tarifar seflucrat salbazalucrat "
     "sporuri1 sporuri2 sumaoresuplim sumanoapte sumaoresd sumastopproducetie sumaco surplus_co suma_cma suma_cml "
     "suma_cmr suma_cmru suma_cmu suma_ingrijire_copil suma_st suma_zlp suma_min_acord suma_min_pauza suma_min_regie "
     "suma_majorare_15 sumaacord sumaplora sumacumul primabruta primaneta prima8 prima_cas prima_impozit "
     "prima_sanatate primavacanta primavacantaacordata salariul13 salariul13net stimulente stimulente_impozit "
     "stimulente_nete stimulente_sanatate diferente diferentediurna drepturibrute participarelaprofit ajutordeces "
     "ajutorunitate activitatiproprii bonus gratuitati tichete_cadou tichete_cadou_salariati valoare_tichete "
     "suma_tichete_compensate salbrut somaj cas cass pensieocupationala venitnet deducere venitdebaza impozit salnet "
     "avans avansco cardlichidare retineri drnete restplata penalizari_suma debit_anterior debit_urmator "
     "debit_impozit sumagarda1 sumagarda2"},
    {"sporuri", "calcul_sporuri(1, 3, 2011, 168, 8, 1500, 1, 0)", "id idspor denumire procent modcalcul nrore sumastat"},
    {"sporuri, salariul 13", "calcul_sporuri(1, 3, 2011, 168, 8, 1500, 0)",
     "id idspor denumire procent modcalcul nrore sumastat permanent sumai"},
    {"retineri", "calcul_retineri(1, 3, 2011, 1000, 1500, 1500, 1500, 1000, 0, true, false)",
     "id idretinere denumire procent sumastat sumamedical"},
    {"total retineri", "calcul_total_retineri(3, 2011, -2, 0)", "denumirespor sumastat id_retinere idspor"},
    {"total sporuri", "calcul_total_sporuri(3, 2011, -2, 0)", "denumirespor sumastat"},
    {"contracte civile", "calcul_stat_dda(3, 2011)",
     "idpers tip idsectie nume prenume cnp dataangajarii platestesomaj platestesanatate platestepensie somaj cas "
     "cass impozit baza baza_sanatate sumadeducere idcasaasigurari"},
    {"prime", "calcul_stat_suma(0, 3, 2011, 0, 0, 0, 0, 0)",
     "prima prima_card prima_cas prima_impozit prima_nete prima_sanatate prima_somaj marca nume prenume functia"},
    {"stimulente", "calcul_stat_stimulente(0, 3, 2011)",
     "stimulente stimulente_card stimulente_cas stimulente_impozit stimulente_nete stimulente_sanatate "
     "stimulente_somaj marca nume prenume functia"},
    {"concedii medicale", "calcul_stat_medicale(3, 2011)",
     "idsectie marca nume functia salbrut somaj cas cass impozit suma_cma suma_cml suma_cmr suma_cmru suma_cmu "
     "suma_ingrijire_copil zilecmbfunass zilecmfambp zilecmriscu zilecmu"},
    {"media concediilor medicale", "calcul_mediecocm(1, 3, 2011)", "mediecm bazacm zilecm"},
    {"ajutor social", "calcul_stat_ajutor_social(3, 2011)", "id nume prenume cnp date_angajarii idcasaasigurari sanatate"},
    {"desfasurator sporuri", "calcul_desfasurator_sporuri(3, 2011, false)", "idsectie denumiresectie denumirespor sumastat"},
    {"borderou retinere", "calcul_borderou_retinere(3, 2011, 1, false, false)",
     "idsectie marca nume prenume suma sumastat"},
};

} // namespace

TEST_F(Calcul, EveryColumnACallerReadsIsThere)
{
    for (const Cititor &c : cititori) {
        auto r = db().exec(QStringLiteral("select * from %1 limit 0").arg(QLatin1String(c.apel)));
        QStringList prezente;
        for (int i = 0; i < r.columnCount(); ++i)
            prezente << r.columnName(i);
        for (const QString &col : QString::fromLatin1(c.coloane).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(prezente.contains(col)) << c.cine << " (" << c.apel << ") has no column " << qPrintable(col);
    }
}

TEST_F(Calcul, ColumnsForTheDeclarationsTransfersAndCards)
{
    // 21 working days of 8 hours, 5 of them holiday, a paid free day, 8 hours of paid leave; the
    // norm counted for the fund is 120 + 8 + (5 + 1) x 8 = 176, at most the month's 168.
    const int id = angajat(QStringLiteral("COLOANE"), 1, 2011, 2000);
    db().exec(QStringLiteral("update personal set tip_contract = 2, id_centru_cost = 7, orenormale = 7 where id = $1"), {id});
    db().exec(QStringLiteral("update salarizare set orelucrate = 120, zileco = 5, zlp = 1, ore_invoire_retribuite = 8, "
                             "scutireog6 = 150, debit_impozit = 3 where idpers = $1"), {id});
    auto r = rand(id);
    EXPECT_EQ(r.value("norma_somaj"), "168");
    EXPECT_EQ(r.value("orenorma"), "7");
    EXPECT_EQ(r.value("tip_contract"), "2");
    EXPECT_EQ(r.value("id_centru_cost"), "7");
    EXPECT_EQ(r.value("scutireog6"), "150");
    EXPECT_EQ(r.value("baza_sanatate"), r.value("baza_cass"));
    EXPECT_EQ(r.value("restplata_cu_card"), r.value("restplata"));
    db().exec(QStringLiteral("update salarizare set orelucrate = 80, zileco = 2, zlp = 0, ore_invoire_retribuite = 4 "
                             "where idpers = $1"), {id});
    EXPECT_EQ(rand(id).value("norma_somaj"), "100"); // 80 + 4 + 2 x 8
    auto c = db().exec(QStringLiteral("select debit_impozit from calcul_centralizator(3, 2011, false, 1) where idpers = $1"),
                       {id});
    ASSERT_EQ(c.rowCount(), 1);
    EXPECT_EQ(c.text(0, 0), "3");
    db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
}

TEST_F(Calcul, EmployerBasesOfEachPayRow)
{
    // A: 1500 lei, normal conditions, every contribution. B: special conditions, a pensioner who
    // pays no unemployment, 16 of 21 days worked at 1500 (1143), 5 days of illness borne by the
    // employer (268) and 3 days by the health fund (161).
    const int a = angajat(QStringLiteral("ANGAJATOR_A"), 1, 2011, 1500);
    const int b = angajat(QStringLiteral("ANGAJATOR_B"), 1, 2011, 1500, 0, QStringLiteral("grupamunca, pensionar, platestesomaj"),
                          QStringLiteral("1, true, false"));
    db().exec(QStringLiteral("update salarizare set orelucrate = 128 where idpers = $1"), {b});
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu) "
                             "values ($1, 3, 2011, '01', 5, 268)"), {b});
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, initial, zilecma, sumacma) "
                             "values ($1, 3, 2011, '01', false, 3, 161)"), {b});
    const char *coloane[] = {"grupa", "baza_bruta", "baza_cas", "plusbazacas", "baza_cas_fnuass", "baza_fambp",
                             "grupa_somaj", "baza_somaj", "baza_garantare", "baza_sanatate", "baza_cci",
                             "asigurat_cci", "prestatii_cci", "baza_itm", "plafon_cas", "plafon_cci"};
    struct {
        int id;
        const char *valori[16];
    } cazuri[] = {
        {a, {"3", "1500", "1500", "0", "0", "1500", "1", "1500", "1500", "1500", "1500", "t", "0", "1500", "10110",
             "8040"}},
        // gross 1572 less the fund's 161 = 1411; pension base 1411 - 268 = 1143 in group 1, its sick-leave
        // part 270 of which min(161, R(0.35 x 2022 x 3 / 21) = 101) for the fund's days; the pensioner's
        // guarantee base is his gross without any sick-leave indemnity, the employer's 268 too: 1143.
        {b, {"1", "1411", "1143", "270", "101", "1143", "", "0", "1143", "1411", "1411", "t", "161", "1411",
             "10110", "8040"}},
    };
    for (const auto &c : cazuri) {
        auto r = db().exec(QStringLiteral("select * from calcul_baze_angajator(3, 2011, 1) where idpers = $1"), {c.id});
        ASSERT_EQ(r.rowCount(), 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(r.text(0, r.columnIndex(QLatin1String(coloane[i]))), QLatin1String(c.valori[i]))
                << c.id << " " << coloane[i];
    }
    // The employer's amounts of the reference firm (row A, 2011): CAS 20.8 % 312, health 5.2 % 78,
    // unemployment 0.5 % 8, guarantee 0.25 % 4, CCI 0.85 % 13, work accidents 0.15 % 2.
    auto t = db().exec(QStringLiteral("select floor(baza_cas * 20.8 / 100 + 0.5), floor(baza_sanatate * 5.2 / 100 + 0.5), "
                                      "floor(baza_somaj * 0.5 / 100 + 0.5), floor(baza_garantare * 0.25 / 100 + 0.5), "
                                      "floor(baza_cci * 0.85 / 100 + 0.5), floor(baza_fambp * 0.15 / 100 + 0.5) "
                                      "from calcul_baze_angajator(3, 2011, 0) where idpers = $1"), {a});
    ASSERT_EQ(t.rowCount(), 1);
    const char *sume[] = {"312", "78", "8", "4", "13", "2"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.text(0, i), QLatin1String(sume[i])) << i;
    db().exec(QStringLiteral("delete from concediimedicale where idpers = $1"), {b});
    db().exec(QStringLiteral("delete from salarizare where idpers in ($1, $2)"), {b, a});
}

namespace {

// One month's pay row of an employee with a full month of 21 days worked at `tarifar`.
void randLuna(zv::db::PgConnection &db, int id, int luna, int anul, int tarifar, int ore = 168)
{
    db.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                                               "values ($1, $2, $3, $4, $5)"),
                                {id, luna, anul, tarifar, ore});
}

QMap<QString, QString> randDin(zv::db::PgConnection &db, int id, int luna, int anul)
{
    auto r = db.exec(QStringLiteral("select * from calcul_stat(-1, $1, $2, $3, 0, 1)"),
                                         {luna, anul, id});
    QMap<QString, QString> m;
    if (r.rowCount() == 1)
        for (int c = 0; c < r.columnCount(); ++c)
            m.insert(r.columnName(c), r.text(0, c));
    return m;
}

struct CazRegula {
    const char *nume;
    int luna, anul;
    const char *rand;  // update of the pay row
    // cas, cass, somaj, venitnet, deducere, venitdebaza, impozit, salnet
    int asteptat[8];
};

void verifica(zv::db::PgConnection &db, const CazRegula &c, int id)
{
    if (c.rand[0])
        db.exec(QStringLiteral("update salarizare set %1 where idpers = $1 and luna = $2 and anul = $3")
                                        .arg(QLatin1String(c.rand)),
                                    {id, c.luna, c.anul});
    const auto r = randDin(db, id, c.luna, c.anul);
    ASSERT_FALSE(r.isEmpty()) << c.nume;
    const char *coloane[8] = {"cas", "cass", "somaj", "venitnet", "deducere", "venitdebaza", "impozit", "salnet"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.value(QLatin1String(coloane[i])), QString::number(c.asteptat[i])) << c.nume << " " << coloane[i];
}

} // namespace

TEST_F(Calcul, MealTicketsOfTheAdvanceTaxedFromJuly2010)
{
    // 1000 lei, 10 tickets with the pay and 5 with the advance at 9 lei. June 2010: no ticket is
    // taxable: deduction 250, base 835 - 250 = 585, tax R(93.6) = 94. July 2010: 15 x 9 = 135 in
    // the deduction's gross (1135: 250 x (1 - 135 / 2000) = 233.125, raised to 240) and in the
    // base: 835 + 135 - 240 = 730, tax R(116.8) = 117.
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, tichetbrut) values "
                             "(6, 2010, 21, 600, 1836, 9), (7, 2010, 21, 600, 1836, 9)"));
    const int id = angajat(QStringLiteral("TICHETE_AVANS"), 2, 2011, 1000);
    randLuna(db(), id, 6, 2010, 1000);
    randLuna(db(), id, 7, 2010, 1000);
    const CazRegula cazuri[] = {
        {"iunie 2010", 6, 2010, "numartichete = 10, nrtichete_avans = 5", {105, 55, 5, 835, 250, 585, 94, 741}},
        {"iulie 2010", 7, 2010, "numartichete = 10, nrtichete_avans = 5", {105, 55, 5, 835, 240, 730, 117, 718}},
        {"iulie 2010, doar avans", 7, 2010, "numartichete = 0, nrtichete_avans = 15", {105, 55, 5, 835, 240, 730, 117, 718}},
    };
    for (const auto &c : cazuri)
        verifica(db(), c, id);
}

TEST_F(Calcul, GiftVouchersAboveTheLimitByTheTwoFlags)
{
    // 1000 lei in March 2011 with 200 lei of the employee's own vouchers and 250 for one child:
    // 50 + 100 = 150 above the limits of 150 lei. April: both flags: contributions on 1150 (121,
    // 63, 6), net income 1000 - 190 = 810, deduction's gross 1150 (250 x 0.925 = 231.25 -> 240),
    // base 810 + 150 - 240 = 720, tax R(115.2) = 115. May: tax only: contributions on 1000, base
    // 835 + 150 - 240 = 745, tax R(119.2) = 119. June: neither flag, as without vouchers.
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, impozit_la_cadou, "
                             "cas_la_cadou) values (4, 2011, 21, 670, 2022, true, true), (5, 2011, 21, 670, 2022, true, false), "
                             "(6, 2011, 21, 670, 2022, false, false)"));
    const int id = angajat(QStringLiteral("CADOU"), 2, 2011, 1000, 0, QStringLiteral("nrcopii"), QStringLiteral("1"));
    for (int luna = 4; luna <= 6; ++luna) {
        randLuna(db(), id, luna, 2011, 1000);
        db().exec(QStringLiteral("update salarizare set tichete_cadou_salariati = 200, tichete_cadou = 250 "
                                 "where idpers = $1 and luna = $2 and anul = 2011"), {id, luna});
    }
    const CazRegula cazuri[] = {
        {"ambele", 4, 2011, "", {121, 63, 6, 810, 240, 720, 115, 695}},
        {"impozit", 5, 2011, "", {105, 55, 5, 835, 240, 745, 119, 716}},
        {"niciunul", 6, 2011, "", {105, 55, 5, 835, 250, 585, 94, 741}},
        {"sub limita", 4, 2011, "tichete_cadou_salariati = 150, tichete_cadou = 150", {105, 55, 5, 835, 250, 585, 94, 741}},
    };
    for (const auto &c : cazuri)
        verifica(db(), c, id);
    auto b = db().exec(QStringLiteral("select baza_cas from calcul_baze_angajator(4, 2011, 0) where idpers = $1"), {id});
    ASSERT_EQ(b.rowCount(), 1);
    EXPECT_EQ(b.text(0, 0), "1000"); // the last case left the vouchers within the limits
}

TEST_F(Calcul, ReducedWorkingTimeIsNoSickDay)
{
    // Five days at six hours instead of eight under certificate code 10 (the working time reduced by
    // a quarter): the health fund pays the indemnity (114 lei), but the days are worked days, so
    // they are no sick days and bring no sick-leave pension base (the D112 declares no days for
    // them, and the authority's kit computes the base from the sick days).
    const int id = angajat(QStringLiteral("TIMP_REDUS"), 3, 2011, 1500);
    db().exec(QStringLiteral("update salarizare set orelucrate = 158 where idpers = $1"), {id});
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, initial, zilecma, sumacma) "
                             "values ($1, 3, 2011, '10', true, 5, 114)"), {id});
    auto r = rand(id);
    EXPECT_EQ(r.value("suma_cma"), "114");
    EXPECT_EQ(r.value("zilecmbfunass"), "0");
    EXPECT_EQ(r.value("plusbazacas"), "0");
    // with an ordinary certificate of the fund beside it, only its days make the base
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, initial, zilecma, sumacma) "
                             "values ($1, 3, 2011, '01', false, 3, 161)"), {id});
    r = rand(id);
    EXPECT_EQ(r.value("suma_cma"), "275");
    EXPECT_EQ(r.value("zilecmbfunass"), "3");
    EXPECT_EQ(r.value("plusbazacas"), "101"); // R(0.35 * 2022 * 3 / 21) = R(101.1)
    db().exec(QStringLiteral("delete from concediimedicale where idpers = $1"), {id});
}

TEST_F(Calcul, TechnicalUnemploymentPayTaxedOnlyWhenTheFlagSaysSo)
{
    // Half of December 2010 worked at 1000 (500) and 375 of technical unemployment without
    // contributions, exempt under OUG 4/2010: bases 500 (53, 28, 3), net income 875 - 84 = 791,
    // deduction 250. Taxed: base 541, tax R(86.56) = 87. Not taxed: base 541 - 375 = 166, tax
    // R(26.56) = 27. With contributions on it (bases 875: 92, 48, 4) and not taxed: 375 less
    // R(375 x 16.5 %) = 62 leaves 313 out: base 875 - 144 - 250 - 313 = 168, tax R(26.88) = 27.
    // March 2011, after the exemption: the pay bears the contributions whether the box is marked
    // or not, taxed (base 731 - 250 = 481, tax R(76.96) = 77) or not (as marked, 168 and 27).
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) "
                             "values (12, 2010, 21, 600, 1836)"));
    const int id = angajat(QStringLiteral("SOMAJ_TEHNIC"), 2, 2011, 1000);
    randLuna(db(), id, 12, 2010, 1000);
    const CazRegula cazuri[] = {
        {"impozitat", 12, 2010, "orelucrate = 84, suma_st = 375, zile_st = 10, cs_st = false, imp_st = true",
         {53, 28, 3, 791, 250, 541, 87, 704}},
        {"neimpozitat", 12, 2010, "imp_st = false", {53, 28, 3, 791, 250, 166, 27, 764}},
        {"cu contributii, neimpozitat", 12, 2010, "cs_st = true", {92, 48, 4, 731, 250, 168, 27, 704}},
        {"2011 nebifat, impozitat", 3, 2011, "orelucrate = 84, suma_st = 375, zile_st = 10, cs_st = false, imp_st = true",
         {92, 48, 4, 731, 250, 481, 77, 654}},
        {"2011 nebifat, neimpozitat", 3, 2011, "imp_st = false", {92, 48, 4, 731, 250, 168, 27, 704}},
        {"2011 bifat, neimpozitat", 3, 2011, "cs_st = true", {92, 48, 4, 731, 250, 168, 27, 704}},
    };
    for (const auto &c : cazuri)
        verifica(db(), c, id);
    // the month's mark as the sheet applies it, and the employer's unemployment base that follows it
    db().exec(QStringLiteral("update salarizare set cs_st = false where idpers = $1"), {id});
    for (const auto &[luna, anul, marcat, baza] : {std::tuple{12, 2010, "f", "500"}, std::tuple{3, 2011, "t", "875"}}) {
        EXPECT_EQ(randDin(db(), id, luna, anul).value("cs_st"), QLatin1String(marcat)) << anul;
        EXPECT_EQ(db().scalar(QStringLiteral("select baza_somaj from calcul_baze_angajator($1, $2, 0) where idpers = $3"),
                              {luna, anul, id}).toString(), QLatin1String(baza)) << anul;
    }
}

TEST_F(Calcul, MinimumContributionBaseFromAugust2017)
{
    // Four hours a day at 725 lei (half the minimum wage of 1450), 21 working days. July 2017:
    // bases 725 (76, 40, 4), net income 605, deduction 300, base 305, tax R(48.8) = 49. August
    // 2017: CAS and CASS on the minimum wage 1450 (152, 80), unemployment on 725 (4): net income
    // 489, base 189, tax R(30.24) = 30. Five days of unpaid leave: minimum base R(1450 x 16 / 21)
    // = 1105 (116, 61). A pensioner keeps the pay's own bases.
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, deducerepersonala) "
                             "values (7, 2017, 21, 1450, 3131, 300), (8, 2017, 21, 1450, 3131, 300)"));
    const int id = angajat(QStringLiteral("PARTIAL"), 2, 2011, 725, 0, QStringLiteral("orepezi"), QStringLiteral("4"));
    randLuna(db(), id, 7, 2017, 725, 84);
    randLuna(db(), id, 8, 2017, 725, 84);
    const int pensionar = angajat(QStringLiteral("PARTIAL_PENSIONAR"), 2, 2011, 725, 0,
                                  QStringLiteral("orepezi, pensionar, platestesomaj"), QStringLiteral("4, true, false"));
    randLuna(db(), pensionar, 8, 2017, 725, 84);
    const CazRegula cazuri[] = {
        {"iulie 2017", 7, 2017, "", {76, 40, 4, 605, 300, 305, 49, 556}},
        {"august 2017", 8, 2017, "", {152, 80, 4, 489, 300, 189, 30, 459}},
    };
    verifica(db(), cazuri[0], id);
    verifica(db(), cazuri[1], id);
    db().exec(QStringLiteral("update salarizare set orelucrate = 64, zilecfs = 5 where idpers = $1 and luna = 8"), {id});
    auto r = randDin(db(), id, 8, 2017);
    EXPECT_EQ(r.value("baza_minima"), "1105");
    EXPECT_EQ(r.value("cas"), "116");
    EXPECT_EQ(r.value("cass"), "61");
    r = randDin(db(), pensionar, 8, 2017);
    EXPECT_EQ(r.value("baza_minima"), "0");
    EXPECT_EQ(r.value("cas"), "76");
    EXPECT_EQ(r.value("cass"), "40");
}

TEST_F(Calcul, SickLeavePayNeedsSixMonthsOfContributions)
{
    // Five of the twelve months before March 2011 carry contributions: no right for an ordinary
    // illness (code 01), full average for a medical-surgical emergency (06); with a sixth month the
    // right is there. Before July 2010 one month was enough.
    const int id = angajat(QStringLiteral("STAGIU"), 2, 2011, 1000);
    db().exec(QStringLiteral(
        "insert into bazacalcul (idpers, luna1, anul1, bazacm1, zc1, luna2, anul2, bazacm2, zc2, luna3, anul3, bazacm3, zc3, "
        "luna4, anul4, bazacm4, zc4, luna5, anul5, bazacm5, zc5) values "
        "($1, 2, 2011, 1000, 20, 1, 2011, 1000, 20, 12, 2010, 1000, 20, 11, 2010, 1000, 20, 10, 2010, 1000, 20)"), {id});
    struct {
        const char *cod;
        int luna, anul;
        const char *medie;
    } cazuri[] = {{"01", 3, 2011, "0"}, {"06", 3, 2011, "50.00"}, {"14", 3, 2011, "50.00"}, {"01", 6, 2010, "50.0000"}};
    for (const auto &c : cazuri) {
        auto m = db().exec(QStringLiteral("select mediecm from calcul_mediecocm($1, $2, $3, $4)"),
                           {id, c.luna, c.anul, QString::fromLatin1(c.cod)});
        ASSERT_EQ(m.rowCount(), 1);
        EXPECT_EQ(m.text(0, 0), QLatin1String(c.medie)) << c.cod << " " << c.anul;
    }
    // The three-argument form takes the disease of the month's certificate.
    EXPECT_EQ(db().scalar(QStringLiteral("select mediecm from calcul_mediecocm($1, 3, 2011)"), {id}).toString(), "0");
    db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecma) values ($1, 3, 2011, '06', 2)"),
              {id});
    EXPECT_EQ(db().scalar(QStringLiteral("select mediecm from calcul_mediecocm($1, 3, 2011)"), {id}).toDouble(), 50.0);
    db().exec(QStringLiteral("update bazacalcul set luna6 = 9, anul6 = 2010, bazacm6 = 1000, zc6 = 20 where idpers = $1"), {id});
    EXPECT_EQ(db().scalar(QStringLiteral("select mediecm from calcul_mediecocm($1, 3, 2011, '01')"), {id}).toDouble(), 50.0);
    db().exec(QStringLiteral("delete from concediimedicale where idpers = $1"), {id});
}

namespace {

// The contracts screen's net-to-gross search, step by step as the screen does it (floating
// point, R(x) = x + 0.5 truncated); returns the gross found, or -1.
struct Conventie {
    int tip;
    int deducere;
    bool somaj, pensie, sanatate;
    int impozit;
};

int R(double x) { return static_cast<int>(std::trunc(x + 0.5)); }

int brutDinNet(int net, const Conventie &c, int salmediu, int anul, int *sanatate)
{
    int g = 2 * net, pas = 1000;
    bool sus = true;
    for (int i = 0; i < 5000; ++i) {
        const int d = R(c.deducere * g * 0.01);
        int b = g - d;
        if (b > 5 * salmediu)
            b = 5 * salmediu;
        auto contributie = [b](bool datorat, double procent) {
            if (!datorat)
                return 0;
            const int x = R(procent * b * 0.01);
            return x == 0 && b > 0 ? 1 : x;
        };
        const int s = contributie(c.somaj, 0.5), p = contributie(c.pensie, 10.5), h = contributie(c.sanatate, 5.5);
        const int baza = anul >= 2012 && c.impozit == 10 ? g - s - p - h : g;
        const int t = R(c.impozit * baza * 0.01);
        const int n = g - s - p - h - t;
        if (n == net) {
            *sanatate = h;
            return g;
        }
        const bool acum = n < net;
        g += acum ? pas : -pas;
        if (acum != sus)
            pas = std::max(1, pas / 10);
        sus = acum;
    }
    return -1;
}

} // namespace

TEST_F(Calcul, CivilContractGivesTheNetItsGrossWasSearchedFor)
{
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) "
                             "values (9, 2016, 22, 1250, 2681)"));
    const Conventie conventii[] = {
        {1, 0, true, true, true, 16},  {2, 20, false, true, true, 16}, {2, 25, false, true, true, 10},
        {3, 0, true, true, true, 10},  {4, 0, false, false, false, 2}, {5, 0, false, false, true, 16},
        {6, 20, false, true, false, 3},
    };
    const int neturi[] = {3, 250, 1000, 4000, 25000};
    struct {
        int luna, anul, salmediu, salminim;
    } ani[] = {{3, 2011, 2022, 670}, {9, 2016, 2681, 1250}};
    int verificate = 0;
    for (const auto &an : ani)
        for (const Conventie &c : conventii)
            for (int cod = 0; cod <= 2; ++cod)
                for (int net : neturi) {
                    int hCautare = 0;
                    const int brut = brutDinNet(net, c, an.salmediu, an.anul, &hCautare);
                    if (brut < 0)
                        continue;
                    const int id = db().scalar(QStringLiteral(
                        "insert into dda (nume, tip, platestesomaj, platestepensie, platestesanatate, plafon_sanatate, "
                        "deducere, procentimpozit) values ('CONVENTIE', $1, $2, $3, $4, $5, $6, $7) returning id"),
                        {c.tip, c.somaj, c.pensie, c.sanatate, cod, c.deducere, c.impozit}).toInt();
                    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, venit) values ($1, $2, $3, $4)"),
                              {id, an.luna, an.anul, brut});
                    auto r = db().exec(QStringLiteral("select salnet, baza, baza_sanatate, cass, tip from "
                                                      "calcul_stat_dda($1, $2) where idpers = $3"),
                                       {an.luna, an.anul, id});
                    ASSERT_EQ(r.rowCount(), 1);
                    const int baza = r.text(0, 1).toInt();
                    const int plafon = cod == 1 ? an.salminim : cod == 2 ? R(an.salminim / 3.0) : baza;
                    const QString caz = QStringLiteral("%1 tip %2 cod %3 net %4 brut %5")
                                            .arg(an.anul).arg(c.tip).arg(cod).arg(net).arg(brut);
                    EXPECT_EQ(r.text(0, 4), QString::number(c.tip)) << qPrintable(caz);
                    EXPECT_EQ(r.text(0, 2).toInt(), std::min(baza, plafon)) << qPrintable(caz);
                    if (baza <= plafon) {
                        // The health base is not capped: the sheet gives the net the gross was found for.
                        EXPECT_EQ(r.text(0, 0), QString::number(net)) << qPrintable(caz);
                        ++verificate;
                    } else if (c.sanatate) {
                        // A cap the search does not know: the health contribution is on the cap alone.
                        const int h = std::max(R(5.5 * plafon * 0.01), plafon > 0 ? 1 : 0);
                        EXPECT_EQ(r.text(0, 3), QString::number(h)) << qPrintable(caz);
                        EXPECT_LT(r.text(0, 3).toInt(), hCautare + 1) << qPrintable(caz);
                    }
                    db().exec(QStringLiteral("delete from sdda where idpers = $1"), {id});
                    db().exec(QStringLiteral("delete from dda where id = $1"), {id});
                }
    EXPECT_GT(verificate, 60);
    // The screen's worked case: 20 % deduction, pension and health, 10 % tax, 2012, average wage
    // 2000: the gross 1274 gives 1000 (deduction 255, base 1019, pension 107, health 56, tax 111).
    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values (5, 2012, 21, 700, 2000)"));
    const int id = db().scalar(QStringLiteral("insert into dda (nume, tip, platestesomaj, platestepensie, platestesanatate, "
                                              "deducere, procentimpozit) values ('EXEMPLU', 2, false, true, true, 20, 10) "
                                              "returning id")).toInt();
    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, venit) values ($1, 5, 2012, 1274)"), {id});
    auto r = db().exec(QStringLiteral("select sumadeducere, baza, cas, cass, impozit, salnet, platestepensie, "
                                      "platestesanatate from calcul_stat_dda(5, 2012) where idpers = $1"), {id});
    ASSERT_EQ(r.rowCount(), 1);
    const char *asteptat[] = {"255", "1019", "107", "56", "111", "1000", "t", "t"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.text(0, i), QLatin1String(asteptat[i])) << i;
}

TEST_F(Calcul, UnionDuesOffTheTaxableBaseAsWithheld)
{
    // Union dues come off the taxable base as they are withheld: a percent of the net as well, and
    // only what the net leaves after the deductions before them. Each case starts from no dues and
    // computes the tax, the net and the dues again until the dues stay the same.
    db().exec(QStringLiteral(
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, deducerepersonala) values "
        "(3, 2015, 21, 975, 2415, 250), (3, 2016, 21, 1050, 2681, 300);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat) values "
        "(91, 'SINDICAT NET', true, 2, 3, false, true), (92, 'CHIRIE', false, 1, 0, false, false), "
        "(93, 'SINDICAT SUMA', false, 2, 0, false, true)"));
    const struct {
        CazRegula caz;
        int tarifar;
        const char *retineri; // (idretinere, procent, suma) of the month
        int sindicat, retinut;
    } cazuri[] = {
        // 1000 lei, 1 % of the net: contributions 105 + 55 + 5, net income 835, deduction 250,
        // base before dues 585. No dues: tax R(93.60) = 94, net 741, dues R(7.41) = 7. Dues 7:
        // base 578, tax R(92.48) = 92, net 743, dues R(7.43) = 7, unchanged.
        {{"2011, 1 % din net", 3, 2011, "", {105, 55, 5, 835, 250, 578, 92, 743}}, 1000, "(91, 1, 0)", 7, 7},
        // 1000 lei, rent 300 first, then 900 lei of dues, more than the net leaves. Base before
        // dues 585. No dues: tax 94, net 741, dues min(900, 741 - 300) = 441; 441: base 144, tax
        // R(23.04) = 23, net 812, dues 512; 512: base 73, tax R(11.68) = 12, net 823, dues 523;
        // 523: base 62, tax R(9.92) = 10, net 825, dues 525; 525: base 60, tax R(9.60) = 10, net
        // 825, dues 525, unchanged. Withheld 300 + 525 = the whole net.
        {{"2011, cotizatie peste net", 3, 2011, "", {105, 55, 5, 835, 250, 60, 10, 825}}, 1000,
         "(92, 0, 300), (93, 0, 900)", 525, 825},
        // March 2015 (the deduction of 2009-2015), 2000 lei, 2 % of the net: contributions 210 + 110 +
        // 10, net income 1670; VBL 2000: 250 x (1 - 1000 / 2000) = 125, raised to 130; base before
        // dues 1540. No dues: tax R(246.40) = 246, net 1424, dues R(28.48) = 28; 28: base 1512, tax
        // R(241.92) = 242, net 1428, dues R(28.56) = 29; 29: base 1511, tax R(241.76) = 242, net
        // 1428, dues 29, unchanged.
        {{"2015, 2 % din net", 3, 2015, "", {210, 110, 10, 1670, 130, 1511, 242, 1428}}, 2000, "(91, 2, 0)", 29, 29},
        // March 2016 (the deduction from 2016), the same 2000 lei: VBL 2000, 300 x (1 - 500 / 1500) =
        // 200; base before dues 1470. No dues: tax R(235.20) = 235, net 1435, dues R(28.70) = 29;
        // 29: base 1441, tax R(230.56) = 231, net 1439, dues R(28.78) = 29, unchanged.
        {{"2016, 2 % din net", 3, 2016, "", {210, 110, 10, 1670, 200, 1441, 231, 1439}}, 2000, "(91, 2, 0)", 29, 29},
    };
    int n = 0;
    for (const auto &c : cazuri) {
        const int id = angajat(QStringLiteral("SINDICAT%1").arg(++n), 1, 2011, 0);
        db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
        randLuna(db(), id, c.caz.luna, c.caz.anul, c.tarifar);
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, luna, anul, idretinere, procent, suma) "
                                 "select $1, $2, $3, v.* from (values %1) v").arg(QLatin1String(c.retineri)),
                  {id, c.caz.luna, c.caz.anul});
        verifica(db(), c.caz, id);
        const auto r = randDin(db(), id, c.caz.luna, c.caz.anul);
        EXPECT_EQ(r.value("sindicat_deductibil"), QString::number(c.sindicat)) << c.caz.nume;
        EXPECT_EQ(r.value("retineri"), QString::number(c.retinut)) << c.caz.nume;
        // The deductions statement withholds the dues that came off the base.
        EXPECT_EQ(db().scalar(QStringLiteral("select coalesce(sum(sumastat), 0) from calcul_retineri($1, $2, $3, "
                                             "$4::numeric, $5::numeric, $5::numeric, $5::numeric, $4::numeric, 0, "
                                             "true, false) where idretinere in (91, 93)"),
                              {id, c.caz.luna, c.caz.anul, r.value("salnet"), c.tarifar}).toString(),
                  QString::number(c.sindicat)) << c.caz.nume;
    }
}

TEST_F(Calcul, UnionDuesFromTheAdvanceWithinTheAdvance)
{
    // Dues taken from the advance come off the taxable base as well, each at most what the advance
    // leaves; the deductions with the pay are withheld from the net the dues leave.
    db().exec(QStringLiteral(
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) "
        "values (94, 'SINDICAT AVANS', false, 1, 0, false, true, true), "
        "(95, 'SINDICAT AVANS NET', true, 1, 3, false, true, true), (96, 'CHIRIE PLATA', false, 1, 0, false, false, false)"));
    const struct {
        CazRegula caz;
        const char *retineri; // (idretinere, procent, suma) of the month
        int sindicat, retinut;
    } cazuri[] = {
        // 1000 lei, 20 lei of dues from an advance of 300: base before dues 585. No dues: tax 94,
        // net 741, dues 20; 20: base 565, tax R(90.40) = 90, net 745, dues 20, unchanged. Nothing is
        // withheld with the pay.
        {{"2011, 20 lei din avans", 3, 2011, "avans = 300", {105, 55, 5, 835, 250, 565, 90, 745}}, "(94, 0, 20)", 20, 0},
        // 10 % of the net from an advance of 50, and 100 lei of rent with the pay. No dues: tax 94,
        // net 741, dues min(R(74.10), 50) = 50; 50: base 535, tax R(85.60) = 86, net 749, dues
        // min(R(74.90), 50) = 50, unchanged. The rent, 100, fits in 749 - 50.
        {{"2011, 10 % din net, cel mult avansul", 3, 2011, "avans = 50", {105, 55, 5, 835, 250, 535, 86, 749}},
         "(95, 10, 0), (96, 0, 100)", 50, 100},
    };
    int n = 0;
    for (const auto &c : cazuri) {
        const int id = angajat(QStringLiteral("SINDICATAVANS%1").arg(++n), 1, 2011, 1000);
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, luna, anul, idretinere, procent, suma) "
                                 "select $1, $2, $3, v.* from (values %1) v").arg(QLatin1String(c.retineri)),
                  {id, c.caz.luna, c.caz.anul});
        verifica(db(), c.caz, id);
        const auto r = randDin(db(), id, c.caz.luna, c.caz.anul);
        EXPECT_EQ(r.value("sindicat_deductibil"), QString::number(c.sindicat)) << c.caz.nume;
        EXPECT_EQ(r.value("retineri"), QString::number(c.retinut)) << c.caz.nume;
    }
}

TEST_F(Calcul, SheetInOrderOfTheOrderingNumberOrOfTheName)
{
    // Ordering 1: by the ordering number, those without one last, then by name; 0: by name; for
    // all sections and for one section.
    QList<int> ids;
    const struct {
        const char *nume, *ordine;
    } angajati[] = {{"ORDINE C", "1"}, {"ORDINE A", "2"}, {"ORDINE B", "null"}};
    for (const auto &a : angajati)
        ids << angajat(QLatin1String(a.nume), 2, 2014, 1000, 0, QStringLiteral("ordine"), QLatin1String(a.ordine));
    const QString lista = QStringLiteral("{%1,%2,%3}").arg(ids[0]).arg(ids[1]).arg(ids[2]);
    const struct {
        int sectie, ordonare;
        const char *ordinea;
    } cazuri[] = {
        {0, 1, "ORDINE C,ORDINE A,ORDINE B"},
        {2, 1, "ORDINE C,ORDINE A,ORDINE B"},
        {0, 0, "ORDINE A,ORDINE B,ORDINE C"},
        {2, 0, "ORDINE A,ORDINE B,ORDINE C"},
    };
    for (const auto &c : cazuri) {
        auto r = db().exec(QStringLiteral("select nume from calcul_stat($1, 3, 2014, 0, $2, 1) where idpers = any($3::integer[])"),
                           {c.sectie, c.ordonare, lista});
        QStringList nume;
        for (int i = 0; i < r.rowCount(); ++i)
            nume << r.text(i, 0);
        EXPECT_EQ(nume.join(QLatin1Char(',')), QLatin1String(c.ordinea)) << c.sectie << " " << c.ordonare;
    }
}

TEST_F(Calcul, IncentivesPaidApartTaxedOnTheMonthsTotal)
{
    // The incentives' statement charges the difference between the month's total (pay + incentives)
    // and the pay sheet: the CAS cap and the deduction's gross act on the total; the sheet's lines
    // stay as they are, so sheet + statement give the figures of the month's total income.
    db().exec(QStringLiteral(
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, deducerepersonala) values "
        "(12, 2015, 21, 975, 2415, 250), (1, 2016, 20, 1050, 2681, 300), (1, 2017, 20, 1250, 2681, 300), "
        "(2, 2017, 20, 1450, 3131, 300)"));
    const struct {
        CazRegula foaie; // the pay sheet's own lines
        int tarifar, stimulente;
        int separat[5]; // somaj, cas, cass, impozit, net of the incentives
    } cazuri[] = {
        // 1000 + 500 in March 2011. Sheet: 105 + 55 + 5, net income 835, deduction 250, tax
        // R(93.60) = 94. Total 1500: CAS R(157.50) = 158, CASS R(82.50) = 83, unemployment
        // R(7.50) = 8; net income 1251; VBL 1500: 250 x (1 - 500 / 2000) = 187.50, raised to 190;
        // base 1061, tax R(169.76) = 170. Apart: 3, 53, 28, 170 - 94 = 76 (67 on 500 alone),
        // net 340; 741 + 340 = 1081, the net of 1500.
        {{"martie 2011", 3, 2011, "stimulente = 500", {105, 55, 5, 835, 250, 585, 94, 741}}, 1000, 500,
         {3, 53, 28, 76, 340}},
        // 9800 + 1000 in March 2011: the CAS base of the total is capped at 5 x 2022 = 10110.
        // Sheet: 1029 + 539 + 49, net income 8183, no deduction, tax R(1309.28) = 1309. Total
        // 10800: CAS R(1061.55) = 1062, CASS 594, unemployment 54; net income 9090, tax
        // R(1454.40) = 1454. Apart: 5, 33 (105 on 1000 alone), 55, 145, net 762.
        {{"martie 2011, plafon CAS", 3, 2011, "stimulente = 1000", {1029, 539, 49, 8183, 0, 8183, 1309, 6874}},
         9800, 1000, {5, 33, 55, 145, 762}},
        // 1000 + 1000 in December 2015 and January 2016: the deduction of the total's VBL of 2000.
        // Sheet 2015: deduction 250, base 585, tax 94; total: net income 1670, 250 x (1 - 1000 /
        // 2000) = 125, raised to 130, base 1540, tax R(246.40) = 246; tax apart 152, net 683.
        {{"decembrie 2015", 12, 2015, "stimulente = 1000", {105, 55, 5, 835, 250, 585, 94, 741}}, 1000, 1000,
         {5, 105, 55, 152, 683}},
        // Sheet 2016: VBL 1000, deduction 300, base 535, tax R(85.60) = 86; total: 300 x (3000 -
        // 2000) / 1500 = 200, base 1470, tax R(235.20) = 235; tax apart 149, net 686.
        {{"ianuarie 2016", 1, 2016, "stimulente = 1000", {105, 55, 5, 835, 300, 535, 86, 749}}, 1000, 1000,
         {5, 105, 55, 149, 686}},
        // 15000 + 2000 in January 2017: CAS and CASS bases capped at 5 x 2681 = 13405 on the sheet
        // already (R(1407.525) = 1408, R(737.275) = 737), unemployment 75; net income 12780, tax
        // R(2044.80) = 2045. Total 17000: the same CAS and CASS, unemployment 85, net income
        // 14770, tax R(2363.20) = 2363. Apart: 10, 0, 0, 318, net 1672.
        {{"ianuarie 2017", 1, 2017, "stimulente = 2000", {1408, 737, 75, 12780, 0, 12780, 2045, 10735}}, 15000, 2000,
         {10, 0, 0, 318, 1672}},
        // February 2017, no cap: sheet 1575 + 825 + 75, net income 12525, tax R(2004) = 2004;
        // total 17000: 1785 + 935 + 85, net income 14195, tax R(2271.20) = 2271. Apart: 10, 210,
        // 110, 267, net 1403.
        {{"februarie 2017", 2, 2017, "stimulente = 2000", {1575, 825, 75, 12525, 0, 12525, 2004, 10521}}, 15000, 2000,
         {10, 210, 110, 267, 1403}},
    };
    int n = 0;
    for (const auto &c : cazuri) {
        const int id = angajat(QStringLiteral("STIMULENTE%1").arg(++n), 1, 2011, 0);
        db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
        // a full month: 21 working days in March and December, 20 in January and February
        randLuna(db(), id, c.foaie.luna, c.foaie.anul, c.tarifar, c.foaie.luna <= 2 ? 160 : 168);
        verifica(db(), c.foaie, id);
        auto s = db().exec(QStringLiteral("select stimulente, stimulente_somaj, stimulente_cas, stimulente_sanatate, "
                                          "stimulente_impozit, stimulente_nete from calcul_stat_stimulente(0, $1, $2) "
                                          "where idpers = $3"),
                           {c.foaie.luna, c.foaie.anul, id});
        ASSERT_EQ(s.rowCount(), 1) << c.foaie.nume;
        EXPECT_EQ(s.text(0, 0), QString::number(c.stimulente)) << c.foaie.nume;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(s.text(0, i + 1), QString::number(c.separat[i])) << c.foaie.nume << " " << i;
    }
    // Contributions and tax stored with the row when the incentives were paid stay as stored.
    const int id = angajat(QStringLiteral("STIMULENTE_STOCATE"), 1, 2011, 1000);
    db().exec(QStringLiteral("update salarizare set stimulente = 500, stimulente_somaj = 1, stimulente_cas = 2, "
                             "stimulente_sanatate = 3, stimulente_impozit = 4 where idpers = $1"), {id});
    EXPECT_EQ(db().scalar(QStringLiteral("select stimulente_nete from calcul_stat_stimulente(0, 3, 2011) "
                                         "where idpers = $1"), {id}).toString(), "490");
}

TEST_F(Calcul, BonusesPaidApartChargedAsTheirShareOfTheMonth)
{
    // A bonus (kind 0, primabruta) or a holiday bonus (kind 8, primavacanta) is part of the pay
    // sheet's gross; its statement charges the sheet's contributions and tax less those of the
    // same month without it, so the CAS cap, the minimum base and the deduction's gross act on
    // the month's total and the sheet's own lines hold the law's figures.
    db().exec(QStringLiteral(
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, deducerepersonala) values "
        "(12, 2015, 21, 975, 2415, 250), (1, 2016, 20, 1050, 2681, 300), (1, 2017, 20, 1250, 2681, 300), "
        "(2, 2017, 20, 1450, 3131, 300), (8, 2017, 21, 1450, 3131, 300) on conflict (anul, luna) do nothing"));
    const struct {
        const char *nume;
        int luna, anul, tarifar, ore, tip, prima;
        const char *extra, *valori; // personal columns
        int cu[4];      // the sheet with the bonus: somaj, cas, cass, impozit
        int separat[5]; // the bonus's somaj, cas, cass, impozit, net
    } cazuri[] = {
        // 1000 + 500 in March 2011, either kind. With: 8 (7.50), 158 (157.50), 83 (82.50), net
        // income 1251, deduction 250 x (1 - 500 / 2000) = 187.50 raised to 190, tax R(169.76) =
        // 170. Without: 5, 105, 55, 835, 250, tax R(93.60) = 94. On the bonus alone it would have
        // been 3, 53, 28 and R(416 x 16 %) = 67.
        {"prima, martie 2011", 3, 2011, 1000, 168, 0, 500, "", "", {8, 158, 83, 170}, {3, 53, 28, 76, 340}},
        {"prima de vacanta, martie 2011", 3, 2011, 1000, 168, 8, 500, "", "", {8, 158, 83, 170}, {3, 53, 28, 76, 340}},
        // 9800 + 1000 in March 2011: the CAS base of the total is capped at 5 x 2022 = 10110. With:
        // 54, R(1061.55) = 1062, 594, net income 9090, tax R(1454.40) = 1454. Without: 49, 1029,
        // 539, net income 8183, tax R(1309.28) = 1309. The bonus's CAS is 33, not 105.
        {"plafon CAS, martie 2011", 3, 2011, 9800, 168, 0, 1000, "", "", {54, 1062, 594, 1454}, {5, 33, 55, 145, 762}},
        // 1000 + 1000 at the two deduction rules. December 2015, with: 10, 210, 110, net income
        // 1670, 250 x (1 - 1000 / 2000) = 125 raised to 130, tax R(246.40) = 246; without: tax 94.
        {"deducere, decembrie 2015", 12, 2015, 1000, 168, 0, 1000, "", "", {10, 210, 110, 246}, {5, 105, 55, 152, 683}},
        // January 2016, with: 300 x (3000 - 2000) / 1500 = 200, base 1470, tax R(235.20) = 235;
        // without: deduction 300, base 535, tax R(85.60) = 86.
        {"deducere, ianuarie 2016", 1, 2016, 1000, 160, 0, 1000, "", "", {10, 210, 110, 235}, {5, 105, 55, 149, 686}},
        // 15000 + 2000 in January 2017: the CAS and CASS bases are capped at 5 x 2681 = 13405 with
        // and without the bonus (R(1407.525) = 1408, R(737.275) = 737); unemployment 85 and 75;
        // net income 14770 and 12780, tax R(2363.20) = 2363 and R(2044.80) = 2045.
        {"plafoane, ianuarie 2017", 1, 2017, 15000, 160, 0, 2000, "", "", {85, 1408, 737, 2363}, {10, 0, 0, 318, 1672}},
        // February 2017, no cap: with 85, 1785, 935, net income 14195, tax R(2271.20) = 2271;
        // without 75, 1575, 825, 12525, tax 2004.
        {"fara plafon, februarie 2017", 2, 2017, 15000, 160, 0, 2000, "", "", {85, 1785, 935, 2271},
         {10, 210, 110, 267, 1403}},
        // Four hours a day at 725 lei + 300 in August 2017: the CAS and CASS bases are the minimum
        // wage 1450 with and without the bonus (152, 80); unemployment on 1025 and 725, R(5.125) =
        // 5 and R(3.625) = 4. With: net income 788, deduction 300, tax R(78.08) = 78; without:
        // 489, tax R(30.24) = 30. The bonus brings no CAS or CASS.
        {"baza minima, august 2017", 8, 2017, 725, 84, 0, 300, "orepezi", "4", {5, 152, 80, 78}, {1, 0, 0, 48, 251}},
        // Not the main job: no deduction either way. 1000 + 500 in March 2011: tax R(1251 x 16 %)
        // = R(200.16) = 200 with, R(835 x 16 %) = R(133.60) = 134 without.
        {"fara functie de baza, martie 2011", 3, 2011, 1000, 168, 0, 500, "arefunctiedebaza", "false",
         {8, 158, 83, 200}, {3, 53, 28, 66, 350}},
    };
    int n = 0;
    for (const auto &c : cazuri) {
        const int id = angajat(QStringLiteral("PRIMA%1").arg(++n), 1, 2011, 0, 0, QLatin1String(c.extra),
                               QLatin1String(c.valori));
        db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
        randLuna(db(), id, c.luna, c.anul, c.tarifar, c.ore);
        db().exec(QStringLiteral("update salarizare set %1 = $2 where idpers = $1")
                      .arg(c.tip == 8 ? QStringLiteral("primavacanta") : QStringLiteral("primabruta")),
                  {id, c.prima});
        const auto r = randDin(db(), id, c.luna, c.anul);
        const char *foaie[4] = {"somaj", "cas", "cass", "impozit"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.value(QLatin1String(foaie[i])), QString::number(c.cu[i])) << c.nume << " " << foaie[i];
        auto s = db().exec(QStringLiteral("select prima, prima_somaj, prima_cas, prima_sanatate, prima_impozit, "
                                          "prima_nete from calcul_stat_suma(0, $1, $2, $3, 0, 0, 0, 0) "
                                          "where idpers = $4"),
                           {c.luna, c.anul, c.tip, id});
        ASSERT_EQ(s.rowCount(), 1) << c.nume;
        EXPECT_EQ(s.text(0, 0), QString::number(c.prima)) << c.nume;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(s.text(0, i + 1), QString::number(c.separat[i])) << c.nume << " " << i;
        db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
    }
    // Contributions and tax stored with the row when the bonus was paid stay as stored.
    const int id = angajat(QStringLiteral("PRIMA_STOCATA"), 1, 2011, 1000);
    db().exec(QStringLiteral("update salarizare set primabruta = 500, prima_somaj = 1, prima_cas = 2, "
                             "prima_sanatate = 3, prima_impozit = 4 where idpers = $1"), {id});
    EXPECT_EQ(db().scalar(QStringLiteral("select prima_nete from calcul_stat_suma(0, 3, 2011, 0, 0, 0, 0, 0) "
                                         "where idpers = $1"), {id}).toString(), "490");
    db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {id});
}

TEST_F(Calcul, SeveralSectionsInOneCallGiveEachSectionsSheetRowForRow)
{
    // Three sections with bonuses, deductions, sick leave, dependants, cards and ordering numbers:
    // the rows of calcul_stat_sectii for a section are those of calcul_stat for it, in its order,
    // every column's text the same.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (181, 'T1', true, 0), (182, 'T2', false, 2);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, edesindicat) values "
        "(183, 'U1', true, 1, 0, true), (184, 'U2', false, 2, 0, false);"
        "insert into banci (id, denumire) values (185, 'C')"));
    for (int n = 1; n <= 12; ++n) {
        const int sectie = 1 + n % 3;
        const int id = angajat(QStringLiteral("UNA%1").arg(13 - n), sectie, 2011, 690 + 310 * n, n % 3, QStringLiteral("ordine"),
                               n % 4 == 0 ? QStringLiteral("null") : QString::number(n % 5));
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma) values "
                                 "($1, 181, 3, 2011, $2, 0), ($1, 182, 3, 2011, 0, 60)"), {id, 3 + n});
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
                                 "values ($1, 183, 3, 2011, 1, 0), ($1, 184, 3, 2011, 0, $2)"), {id, 35 * n});
        db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) "
                                 "values ($1, 3, 2011, 185, 300)"), {id});
        if (n % 5 == 0)
            db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu) "
                                     "values ($1, 3, 2011, '01', 4, 150)"), {id});
    }
    const auto textRows = [](const zv::db::PgResult &r, int sectie) {
        QStringList rows;
        const int col = r.columnIndex(QStringLiteral("idsectie"));
        for (int i = 0; i < r.rowCount(); ++i) {
            if (r.text(i, col).toInt() != sectie)
                continue;
            QStringList row;
            for (int c = 0; c < r.columnCount(); ++c)
                row << r.columnName(c) + QLatin1Char('=') + r.text(i, c);
            rows << row.join(QLatin1Char(';'));
        }
        return rows;
    };
    const struct {
        const char *sectii;
        QList<int> verificate;
    } cazuri[] = {{"{3,1,2}", {1, 2, 3}}, {"{2}", {2}}, {"{1,3}", {1, 3}}};
    for (int ordonare : {0, 1})
        for (const auto &c : cazuri) {
            const zv::db::PgResult toate = db().exec(QStringLiteral("select * from calcul_stat_sectii($1::integer[], 3, 2011, $2)"),
                                                     {QLatin1String(c.sectii), ordonare});
            int randuri = 0;
            for (int sectie : c.verificate) {
                const zv::db::PgResult una =
                    db().exec(QStringLiteral("select * from calcul_stat($1, 3, 2011, 0, $2, 1)"), {sectie, ordonare});
                ASSERT_GT(una.rowCount(), 0);
                EXPECT_EQ(textRows(toate, sectie), textRows(una, sectie)) << c.sectii << " section " << sectie << " ordering "
                                                                          << ordonare;
                randuri += una.rowCount();
            }
            EXPECT_EQ(toate.rowCount(), randuri) << "no row of another section";
        }
}
