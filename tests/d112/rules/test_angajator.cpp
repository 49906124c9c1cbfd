// The employer's amounts with the worked numbers of the rules, the obligation rows' lists and
// amounts, and the employer sections as short golden texts.
#include "surse_test.h"

#include <angajator.h>

#include <gtest/gtest.h>

using namespace zv::d112;
using namespace zv::d112::test;
using zv::rtl::Decimal;

namespace {

// Taking the amounts as text keeps 25.8 or 0.15 exactly as written; a binary fraction could tip a
// result such as 10.5 to the wrong side when it is rounded.
Decimal D(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }

// Fills the caller's document from the test template and hangs an empty employer element under its
// root. The document stays with the caller because the section writers go on adding to the
// returned element.
Element angajatorGol(Document &doc)
{
    doc = Document::parse(sablonTest);
    return doc.root().append("angajator");
}

/// The texts of the children named `nume` of `e`.
QStringList copii(const Element &e, const char *nume)
{
    QStringList out;
    // Document order is kept, so comparing the result with a list also checks the order of the
    // elements.
    for (const Element &c : e.children())
        if (c.name() == QLatin1String(nume))
            out << text(c);
    return out;
}

} // namespace

// Adding a half and cutting off the fraction gives all three results: -2.7 becomes -2.2 and then
// -2, 2.5 becomes 3, and -0.4 becomes 0.1 and then 0. Rounding to the nearest whole number would
// give -3 for the first, so a common rounding function cannot take the place of this one.
TEST(SumeAngajator, RoundingOfNegativeAmounts)
{
    EXPECT_EQ(rotunjit(D("-2.7")), Decimal(-2));
    EXPECT_EQ(rotunjit(D("2.5")), Decimal(3));
    EXPECT_EQ(rotunjit(D("-0.4")), Decimal(0));
}

TEST(SumeAngajator, PensionContributionAndItsCap)
{
    Totaluri t;
    t.total_baza_cas_grupa_1 = 10000;
    t.total_baza_cas_grupa_normala = 50000;
    t.total_B_pensie = 10;
    ValoriRun v;
    v.procentcasgrupa1 = D("25.8");
    v.procentcasgrupa2 = D("20.8");
    v.procentcasangajator = D("15.8");
    v.salmediu = 2117;
    // 10000 at 25.8 % is 2580 and 50000 at 15.8 % is 7900, together 10480. Ten persons at five
    // times 2117 allow 105850, well over the bases of 60000, so nothing is cut.
    EXPECT_EQ(casAngajator(t, v, {3, 2012, cifreTest()}), Decimal(10480));
    t.total_B_pensie = 5; // cap 52925 under 60000
    // Five persons allow 5 x 5 x 2117 = 52925. The contribution shrinks in the proportion of the
    // cap to the bases: 10480 x 52925 / 60000 = 9244.2, rounded to 9244. The next check shows that
    // the period of 2010 has no such cap.
    EXPECT_EQ(casAngajator(t, v, {3, 2012, cifreTest()}), Decimal(9244));
    EXPECT_EQ(casAngajator(t, v, {3, 2010, cifreTest()}), Decimal(10480));
    // exempted bases come off the contribution, not off the cap's sum
    t.total_B_pensie = 10;
    t.scutit_grupa_normala = 10000;
    // The exemption takes 15.8 % of 10000, which is 1580, off the 10480.
    EXPECT_EQ(casAngajator(t, v, {3, 2012, cifreTest()}), Decimal(8900));
}

TEST(SumeAngajator, WorkAccidentFundAndSickLeaveContribution)
{
    Totaluri t;
    ValoriRun v;
    v.procentfambp = D("0.15");
    t.total_baza_cas_grupa_normala = 300;
    // 300 at 0.15 % is 0.45, which rounding alone would turn into 0. A positive base that yields
    // so little is lifted to 1, while a base of zero still owes nothing.
    EXPECT_EQ(fambp(t, v, Decimal(0)), Decimal(1));
    t.total_baza_cas_grupa_normala = 0;
    EXPECT_EQ(fambp(t, v, Decimal(0)), Decimal(0));
    // the sick-leave days at the minimum wage join the base, what stays out of it leaves it
    t.total_baza_cas_grupa_normala = 10000;
    t.total_baza_fara_fambp = 4000;
    EXPECT_EQ(fambp(t, v, Decimal(1000)), Decimal(11)); // 7000 x 0.15 % = 10.5
    t.total_zile_cmu_bfunass = 5;
    v.salminim = 700;
    v.zilelucratoare = 21;
    // Five days at the minimum wage per working day: 700 / 21 x 5 = 166.67, rounded to 167.
    // Rounding the daily wage to 33 first would give 165.
    EXPECT_EQ(indemnizatieZileCm(t, v, {3, 2011, cifreTest()}), Decimal(167));
    v.zilelucratoare = 0;
    // The working days are the divisor, so zero has to stop the run.
    EXPECT_THROW(indemnizatieZileCm(t, v, {3, 2011, cifreTest()}), RunOprit);

    Totaluri c;
    c.total_B_brutSalarii = 100000;
    c.total_B_sanatate = 10;
    ValoriRun cv;
    cv.salminim = 700;
    cv.procentcci = D("0.85");
    // The ceiling is 12 minimum wages for each insured person: 10 x 12 x 700 = 84000, less than
    // the gross pay of 100000. 0.85 % of it is 714, where the uncapped base would give 850.
    EXPECT_EQ(cciSalarii(c, cv, {3, 2011, cifreTest()}), Decimal(714)); // capped to 84000
    // the allowance differences leave the base before 2012 with the option
    c.total_B_brutSalarii = 10000;
    c.total_diferentediurna = 2000;
    cv.contributiiLaDiurna = true;
    // In 2011 the base is 10000 - 2000 = 8000, and 0.85 % of it is 68. With the same option and
    // amounts, 2012 keeps the full 10000 and gives 85.
    EXPECT_EQ(cciSalarii(c, cv, {3, 2011, cifreTest()}), Decimal(68));
    EXPECT_EQ(cciSalarii(c, cv, {3, 2012, cifreTest()}), Decimal(85));
    c.total_suma_cmr = 10;
    EXPECT_EQ(cciConcedii(c, cv), Decimal(1));
}

TEST(SumeAngajator, UnemploymentGuaranteeHealthAndSetOff)
{
    Totaluri t;
    ValoriRun v;
    v.procentsomajangajator = D("0.5");
    t.total_baza_somaj_tasca = 1000;
    EXPECT_EQ(somajAngajatorScutit(t, v), Decimal(5));
    t.total_baza_somaj_tasca = 50;
    // 50 at 0.5 % is 0.25. The exempted contribution has no minimum and rounds to 0, but the
    // contribution owed on an equal base is lifted to 1, so the two cannot share one rounding
    // rule.
    EXPECT_EQ(somajAngajatorScutit(t, v), Decimal(0));
    t.total_baza_somaj = 50;
    EXPECT_EQ(somajAngajator(t, v), Decimal(1));

    t.total_baza_garantare = -300;
    v.procentgarantare = D("0.25");
    EXPECT_EQ(bazaGarantare(t), Decimal(0));
    EXPECT_EQ(fondGarantare(bazaGarantare(t), v), Decimal(0));

    t.total_baza_cass = 10000;
    t.total_baza_cas_tasca = 2000;
    v.procentcassangajator = D("5.2");
    // What stands in total_baza_cas_tasca leaves the health base first: (10000 - 2000) x 5.2 % =
    // 416.
    EXPECT_EQ(cassAngajator(t, v), Decimal(416));
    t.total_suma_cmr = 1000;
    t.total_suma_cmru = 500;
    v.procentcassangajat = D("5.5");
    // The rate used is procentcassangajat, not procentcassangajator: 1000 at 5.5 % is 55, where
    // 5.2 % would give 52. For the fund, 500 at 5.5 % is 27.5, rounded to 28.
    EXPECT_EQ(cassConcediiAngajator(t, v), Decimal(55));
    EXPECT_EQ(cassConcediiFambp(t, v), Decimal(28));
    // the temporary move to other work (code 11) bears neither the health nor the health-leave
    // contribution: only the incapacity's pay does
    t.fambp[1] = {Decimal(1), Decimal(5), Decimal(300), Decimal(200)};
    v.procentcci = D("0.85");
    // The row of code 11 holds 300 in all, with 200 as its last amount. The 200 comes off
    // total_suma_cmr, leaving 800, and the remaining 100 comes off total_suma_cmru, leaving 400.
    EXPECT_EQ(cassConcediiAngajator(t, v), Decimal(44)); // 5.5 % of 800
    EXPECT_EQ(cassConcediiFambp(t, v), Decimal(22));     // 5.5 % of 400
    EXPECT_EQ(cciConcedii(t, v), Decimal(7));            // 0.85 % of 800

    struct Caz {
        int certificate, din, virat, recuperat;
    };
    // 450 + 50 = 500 can be set against the certificates. With 800 all of it is used and 300 is
    // left to recover; with 200 only that much is used and 300 is still to be paid; with 500 both
    // remainders are zero.
    for (const Caz &c : {Caz{800, 500, 0, 300}, Caz{200, 200, 300, 0}, Caz{500, 500, 0, 0}}) {
        const CompensareCci k = compensareCci(Decimal(450), Decimal(50), Decimal(c.certificate));
        EXPECT_EQ(k.cm_din_cci, Decimal(c.din)) << c.certificate;
        EXPECT_EQ(k.cci_de_virat, Decimal(c.virat)) << c.certificate;
        EXPECT_EQ(k.cm_de_recuperat, Decimal(c.recuperat)) << c.certificate;
    }
}

TEST(Obligatii, ListsOfThePeriods)
{
    const auto randuri = [](int luna, int anul) {
        QStringList r;
        for (const ObligatieD112 &o : listaObligatii({luna, anul, cifreTest()}))
            r << QString::fromLatin1(o.rand);
        return r;
    };
    EXPECT_EQ(randuri(6, 2012).size(), 29);
    EXPECT_EQ(randuri(6, 2012).last(), "29");
    // The list changes between June and July 2012, not at the turn of the year. The later one has
    // no rows 25 and 26, so from there on a row's number no longer follows from its index.
    EXPECT_EQ(randuri(12, 2011), randuri(6, 2012));
    EXPECT_EQ(randuri(7, 2012).size(), 39);
    EXPECT_FALSE(randuri(7, 2012).contains("25"));
    EXPECT_FALSE(randuri(3, 2013).contains("26"));
    QStringList nule;
    for (const ObligatieD112 &o : listaObligatii({7, 2012, cifreTest()}))
        if (o.valNul)
            nule << QString::fromLatin1(o.rand);
    EXPECT_EQ(nule, (QStringList{"01", "02", "05", "06", "07", "13", "16", "17", "18"}));
    // Row 28 is at index 27 in June's list and at index 25 in July's. Its name differs between the
    // two, so a table stored for one list must not be read under the other.
    EXPECT_NE(QString::fromLatin1(listaObligatii({7, 2012, cifreTest()})[25].denumire),
              QString::fromLatin1(listaObligatii({6, 2012, cifreTest()})[27].denumire)); // row 28
}

TEST(Obligatii, AmountsOfTheMonthByRowAndCode)
{
    Totaluri t;
    t.total_impozit = 10000;
    t.total_cas = 700;
    t.total_ajutordeces = 300;
    t.total_cas_dda = 40;
    t.impozit_dda_tip[1] = 11;
    t.impozit_dda_tip[2] = 22;
    t.impozit_dda_tip1 = 33;
    t.impozit_dda_alte = 44;
    SumeAngajator s;
    s.somaj_angajator = 120;
    s.somaj_angajator_scutit = 150;
    s.cas_angajator = 2000;
    const auto dupaRand = [&](int luna, int anul) {
        QMap<QString, SumaD100> m;
        for (const SumaD100 &x : sumeObligatii(t, s, {luna, anul, cifreTest()}, Decimal(300), Decimal(80)))
            m.insert(x.rand, x);
        return m;
    };
    const auto iunie = dupaRand(6, 2012);
    EXPECT_EQ(iunie["01"].datorat, Decimal(10300));
    EXPECT_EQ(iunie["01"].cod, "20470101XX-602");
    EXPECT_FALSE(iunie["01"].deductibil);
    EXPECT_EQ(iunie["05"].deductibil, Decimal(300));
    // The exempted 150 exceeds the 120 owed; the difference of -30 is declared as 0. The
    // deductible 80 is kept although nothing is due.
    EXPECT_EQ(iunie["17"].datorat, Decimal(0));
    EXPECT_EQ(iunie["17"].deductibil, Decimal(80));
    EXPECT_EQ(iunie["25"].datorat, Decimal(40));
    EXPECT_EQ(iunie["28"].datorat, Decimal(44));
    EXPECT_EQ(iunie["29"].datorat, Decimal(33));
    EXPECT_FALSE(iunie.contains("30"));
    const auto iulie = dupaRand(7, 2012);
    EXPECT_FALSE(iulie.contains("25"));
    // From July, rows 28 and 29 take the tax by kind of contract, 22 for kind 2 and 11 for kind 1,
    // in place of June's 44 and 33.
    EXPECT_EQ(iulie["28"].datorat, Decimal(22));
    EXPECT_EQ(iulie["29"].datorat, Decimal(11));
    EXPECT_EQ(iulie["41"].cod, "20470101XX-613");
    EXPECT_EQ(iulie.size(), 26);
}

TEST(Obligatii, TableOfAnotherListIsRefusedAndMissingRowsNamed)
{
    std::vector<RandD100> iunie;
    for (const ObligatieD112 &o : listaObligatii({6, 2012, cifreTest()}))
        iunie.push_back({QString::fromLatin1(o.rand), QString::fromLatin1(o.cod), o.valNul, {}, {}});
    // An empty list of warnings means that the table fits the period. A table of another list
    // throws, and one that merely lacks a row comes back with a warning.
    EXPECT_TRUE(verificaObligatii(iunie, {6, 2012, cifreTest()}).isEmpty());
    try {
        verificaObligatii(iunie, {7, 2012, cifreTest()});
        ADD_FAILURE() << "June's list accepted in July";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("Initializare")) << e.mesaj().toStdString();
        EXPECT_TRUE(e.mesaj().contains("25")) << e.mesaj().toStdString();
    }
    // form 100's row 07 holds the tax on salaries under another code
    auto form100 = iunie;
    // Index 6 is row 07. Its number is right and its code is not, so the check has to compare
    // both, or an amount would be stored under another obligation's code.
    form100[6].cod = QStringLiteral("20030102XX-602");
    EXPECT_THROW(verificaObligatii(form100, {6, 2012, cifreTest()}), RunOprit);
    EXPECT_THROW(verificaObligatii({}, {6, 2012, cifreTest()}), RunOprit);
    auto fara24 = iunie;
    fara24.erase(fara24.begin() + 23);
    const QStringList m = verificaObligatii(fara24, {6, 2012, cifreTest()});
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("24 (5502XXXXXX-448)")) << m[0].toStdString();
    // the other rows still take their amounts
    const auto cu = cuSume(fara24, {{"24", "5502XXXXXX-448", Decimal(9), {}}, {"01", "20470101XX-602", Decimal(7), {}}});
    // The amount for the missing row 24 has no row to go to and is dropped; row 01 still receives
    // its 7.
    EXPECT_EQ(cu[0].datorat, Decimal(7));
}

TEST(SectiuneaAAngajator, AmountPairsAndTotal)
{
    Document doc;
    Element a = angajatorGol(doc);
    // Row 01 is zero but marked to be declared, so it is written. Row 03 is zero without the mark
    // and is left out. Row 05 has nothing due, so its deductible 50 is cut to 0. Row 06 pays 1000
    // - 300 = 700 and row 07 pays 200 - 200 = 0. Row 08 has a code without a dash, which leaves
    // A_codOblig empty. The total adds the amounts to pay, 700 + 5.
    scrieSectiuneaA(a, {{"01", "20470101XX-602", true, Decimal(0), Decimal(0)},
                        {"03", "5502XXXXXX-413", false, Decimal(0), Decimal(0)},
                        {"05", "5502XXXXXX-411", false, Decimal(0), Decimal(50)},
                        {"06", "5502XXXXXX-416", false, Decimal(1000), Decimal(300)},
                        {"07", "5502XXXXXX-432", false, Decimal(200), Decimal(200)},
                        {"08", "5502XXXX", false, Decimal(5), Decimal(0)}});
    EXPECT_EQ(copii(a, "angajatorA"),
              (QStringList{
                  "<angajatorA A_codOblig=\"602\" A_codBugetar=\"20470101XX\" A_datorat=\"0\" A_deductibil=\"0\" A_plata=\"0\"/>",
                  "<angajatorA A_codOblig=\"411\" A_codBugetar=\"5502XXXXXX\" A_datorat=\"0\" A_deductibil=\"0\" A_plata=\"0\"/>",
                  "<angajatorA A_codOblig=\"416\" A_codBugetar=\"5502XXXXXX\" A_datorat=\"1000\" A_deductibil=\"300\" "
                  "A_plata=\"700\"/>",
                  "<angajatorA A_codOblig=\"432\" A_codBugetar=\"5502XXXXXX\" A_datorat=\"200\" A_deductibil=\"200\" "
                  "A_plata=\"0\"/>",
                  "<angajatorA A_codOblig=\"\" A_codBugetar=\"5502XXXX\" A_datorat=\"5\" A_deductibil=\"0\" A_plata=\"5\"/>"}));
    EXPECT_EQ(a.attr("totalPlata_A"), "705");
    Document gol;
    Element b = angajatorGol(gol);
    scrieSectiuneaA(b, {});
    EXPECT_TRUE(b.children().empty());
    EXPECT_EQ(b.attr("totalPlata_A"), "0");
}

TEST(SectiuniBC, GroupsThresholdsAndSetOff)
{
    Totaluri t;
    t.total_B_cnp = 3;
    t.total_B_sanatate = 3;
    t.total_B_pensie = 2;
    t.total_B_brutSalarii = 5000;
    t.total_baza_cas_grupa_normala = 4000;
    t.total_plusbazacas_grupa_normala = 10;
    SumeAngajator s;
    s.cas_angajator = 1000;
    s.fambp = 100;
    s.cci_zovirav = 450;
    s.cci_cm = 50;
    t.totaluri_cm[0].sumacma = 600;
    t.totaluri_cm[1].nrcaz = 1; // a code 10 certificate: counted, its amount only
    t.totaluri_cm[1].sumacma = 200;
    // The set-off has to be filled in before the sections are written. Its 800 is the 600 + 200 of
    // the certificate sums above; against 450 + 50 available, that leaves C2_130 at 300.
    s.compensare = compensareCci(s.cci_zovirav, s.cci_cm, Decimal(800));
    const auto scrie = [&]() {
        Document doc;
        Element a = angajatorGol(doc);
        scrieSectiuniBC(a, t, s);
        return texte(a);
    };
    QStringList e = scrie();
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0], "<angajatorB B_cnp=\"3\" B_sanatate=\"3\" B_pensie=\"2\" B_brutSalarii=\"5000\"/>");
    EXPECT_EQ(e[1], "<angajatorC1 C1_11=\"4000\" C1_12=\"10\" C1_13=\"0\" C1_21=\"0\" C1_22=\"0\" C1_23=\"0\" "
                    "C1_31=\"0\" C1_32=\"0\" C1_33=\"0\" C1_T1=\"4000\" C1_T2=\"10\" C1_T=\"0\" C1_T3=\"1000\" "
                    "C1_5=\"0\"/>");
    EXPECT_EQ(e[2], "<angajatorC2 C2_11=\"0\" C2_12=\"0\" C2_13=\"0\" C2_14=\"0\" C2_15=\"0\" C2_16=\"600\" "
                    "C2_21=\"1\" C2_22=\"0\" C2_24=\"0\" C2_26=\"200\" C2_31=\"0\" C2_32=\"0\" C2_34=\"0\" "
                    "C2_36=\"0\" C2_41=\"0\" C2_42=\"0\" C2_44=\"0\" C2_46=\"0\" C2_51=\"0\" C2_52=\"0\" "
                    "C2_54=\"0\" C2_56=\"0\" C2_T6=\"800\" C2_7=\"450\" C2_8=\"50\" C2_9=\"500\" C2_10=\"800\" "
                    "C2_110=\"500\" C2_120=\"0\" C2_130=\"300\"/>");
    s.cci_cm = 0; // no work-accident leave
    s.fambp = 40;
    // C1_6 is the part of total_ajutordeces above the employer's contribution of 1000: 1200 gives
    // 200, while 300 and exactly 1000 leave it empty.
    for (const auto &[deces, c16] : {std::pair{300, ""}, std::pair{1200, "200"}, std::pair{1000, ""}}) {
        t.total_ajutordeces = deces;
        Document doc;
        Element a = angajatorGol(doc);
        scrieSectiuniBC(a, t, s);
        EXPECT_EQ(a.firstChild("angajatorC1").attr("C1_6"), QString::fromLatin1(c16)) << deces;
        EXPECT_FALSE(a.firstChild("angajatorC1").has("C1_7"));
    }
    t.total_suma_cmr = 30;
    s.cci_cm = 10;
    s.cass_cmr = 2;
    e = scrie();
    EXPECT_TRUE(e[1].endsWith("C1_7=\"2\"/>")) << e[1].toStdString();
}

TEST(SectiuniC3C7, CasesSubsidiesAndBases)
{
    Totaluri t;
    t.nr_ajutordeces = 1;
    t.total_ajutordeces = 900;
    t.total_baza_somaj = 3000;
    SumeAngajator s;
    s.somaj_angajator = 15;
    s.somaj_angajator_scutit = 2;
    s.total_baza_garantare = 0; // from a negative base
    FiguriLuna f;
    const auto scrie = [&]() {
        Document doc;
        Element a = angajatorGol(doc);
        scrieSectiuniC3C7(a, t, s, f);
        return texte(a);
    };
    QStringList e = scrie();
    // Without subsidy amounts there is no angajatorC5. Once one is written, the sections after it
    // move up by one, so the indices used below shift.
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0], "<angajatorC3 C3_11=\"0\" C3_12=\"0\" C3_13=\"0\" C3_14=\"0\" C3_21=\"0\" C3_22=\"0\" "
                    "C3_23=\"0\" C3_24=\"0\" C3_31=\"0\" C3_32=\"0\" C3_33=\"0\" C3_34=\"0\" C3_41=\"0\" "
                    "C3_42=\"0\" C3_43=\"0\" C3_44=\"0\" C3_total=\"0\" C3_suma=\"0\" C3_aj_nr=\"1\" "
                    "C3_aj_suma=\"900\"/>");
    EXPECT_EQ(e[1], "<angajatorC4 C4_scutitaSo=\"2\"/>");
    EXPECT_EQ(e[2], "<angajatorC6 C6_baza=\"3000\" C6_ct=\"15\"/>");
    EXPECT_EQ(e[3], "<angajatorC7 C7_baza=\"0\" C7_ct=\"0\"/>");

    f.a12 = Rand{{"nrcazit", "2"}, {"nrppit", "10"}, {"tsumait", "700"}, {"sumait", "500"}, {"tsumacc", "50"}};
    f.cap2 = Rand{{"sub58rec", "0"}, {"sub58res", "120"}};
    e = scrie();
    EXPECT_TRUE(e[0].startsWith("<angajatorC3 C3_11=\"2\" C3_12=\"10\" C3_13=\"700\" C3_14=\"500\"")) << e[0].toStdString();
    // The typed 700 and the 50 in tsumacc make C3_total 750; C3_suma stays at 500, without the 50.
    EXPECT_TRUE(e[0].contains("C3_total=\"750\" C3_suma=\"500\"")) << e[0].toStdString();
    EXPECT_EQ(e[2], "<angajatorC5 C5_subv=\"5\" C5_recuperat=\"0\" C5_restituit=\"120\"/>");
    // the pay rows' work-accident benefits replace the typed rows of their kinds
    t.fambp[0] = {Decimal(1), Decimal(2), Decimal(363), Decimal(145)};
    e = scrie();
    EXPECT_TRUE(e[0].startsWith("<angajatorC3 C3_11=\"1\" C3_12=\"2\" C3_13=\"363\" C3_14=\"145\" C3_21=\"0\"")) << e[0].toStdString();
    // The typed 700 and 500 are gone, but the typed 50 stays: 363 + 50 = 413.
    EXPECT_TRUE(e[0].contains("C3_total=\"413\" C3_suma=\"145\"")) << e[0].toStdString();
    t.fambp[1] = {Decimal(1), Decimal(5), Decimal(114), Decimal(114)};
    e = scrie();
    EXPECT_TRUE(e[0].contains("C3_21=\"1\" C3_22=\"5\" C3_23=\"114\" C3_24=\"114\"")) << e[0].toStdString();
    EXPECT_TRUE(e[0].contains("C3_total=\"527\" C3_suma=\"259\"")) << e[0].toStdString();
    t.fambp = {};
    // The new row replaces the old one, so the 120 given back is gone. The two subsidies get a C5
    // element each, and subventiiRecuperate adds their recovered amounts to 150.
    f.cap2 = Rand{{"sub80rec", "100"}, {"sub172rec", "50"}};
    e = scrie();
    EXPECT_EQ(e[2], "<angajatorC5 C5_subv=\"1\" C5_recuperat=\"100\" C5_restituit=\"0\"/>");
    EXPECT_EQ(e[3], "<angajatorC5 C5_subv=\"10\" C5_recuperat=\"50\" C5_restituit=\"0\"/>");
    EXPECT_EQ(subventiiRecuperate(f.cap2), Decimal(150));
}

TEST(SectiuniDF, ConventionsAndWorkPoints)
{
    Totaluri t;
    t.nr_somaj_dda = 2;
    const auto scrie = [&](const std::vector<PunctLucruF> &p, const char *cui = " 123456 ") {
        Document doc;
        Element a = angajatorGol(doc);
        scrieSectiuniDF(a, t, p, QString::fromLatin1(cui));
        return texte(a);
    };
    EXPECT_TRUE(scrie({}).isEmpty());
    t.total_baza_cas_dda = 5000;
    t.nr_somaj_dda = 0;
    EXPECT_EQ(scrie({}), (QStringList{"<angajatorD D1=\"0\" D2=\"0\" D3=\"0\" D4=\"0\"/>",
                                      "<angajatorE1 E1_venit=\"5000\" E1_baza=\"0\" E1_ct=\"0\"/>"}));
    t.total_baza_cas_dda = 0;
    const PunctLucruF sediu{QStringLiteral("123456"), Decimal(100), Decimal(5)};
    EXPECT_TRUE(scrie({sediu}).isEmpty());
    // A single work point with the company's code writes nothing. Two entries with that code are
    // added into one F1: 2 x (100 + 5) = 210.
    EXPECT_EQ(scrie({sediu, sediu}), QStringList{"<angajatorF1 F1_suma=\"210\"/>"});
    const PunctLucruF a{QStringLiteral("654321"), Decimal(40), Decimal(0)}, b{QStringLiteral("777777"), Decimal(7), Decimal(3)};
    EXPECT_EQ(scrie({sediu, a, b}),
              (QStringList{"<angajatorF1 F1_suma=\"105\"/>", "<angajatorF2 F2_cif=\"654321\" F2_id=\"1\" F2_suma=\"40\"/>",
                           "<angajatorF2 F2_cif=\"777777\" F2_id=\"2\" F2_suma=\"10\"/>"}));
    // no work point with the company's code: F1 is 0; a work point without a code goes nowhere
    // a secondary office's code the authority would refuse stops the run, naming it
    try {
        scrie({sediu, PunctLucruF{QStringLiteral("0123"), Decimal(1), Decimal(0)}});
        ADD_FAILURE() << "code 0123 written";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("\"0123\"")) << e.mesaj().toStdString();
    }
    EXPECT_EQ(scrie({a, PunctLucruF{std::nullopt, Decimal(9), Decimal(9)}}),
              (QStringList{"<angajatorF1 F1_suma=\"0\"/>", "<angajatorF2 F2_cif=\"654321\" F2_id=\"1\" F2_suma=\"40\"/>"}));
}

TEST(Angajator, SchemaOrderAndNegativeAmounts)
{
    Document doc;
    Element a = angajatorGol(doc);
    Totaluri t;
    t.total_baza_cas_dda = 10;
    SumeAngajator s;
    FiguriLuna f;
    f.cap2 = Rand{{"sub80rec", "1"}};
    const PunctLucruF p{QStringLiteral("123456"), Decimal(1), Decimal(0)};
    // The input opens the optional sections: the contribution base brings D and E1, the subsidy
    // brings C5, and the second work point brings F1.
    scrieAngajator(doc.root(), t, s, {{"01", "20470101XX-602", true, {}, {}}}, f, {p, p}, QStringLiteral("123456"));
    EXPECT_EQ(nume(a), (QStringList{"angajatorA", "angajatorB", "angajatorC1", "angajatorC2", "angajatorC3",
                                    "angajatorC4", "angajatorC5", "angajatorC6", "angajatorC7", "angajatorD",
                                    "angajatorE1", "angajatorF1"}));
    Document neg;
    angajatorGol(neg);
    t.total_baza_somaj = -5;
    try {
        scrieAngajator(neg.root(), t, s, {{"01", "20470101XX-602", true, {}, {}}}, f, {}, QStringLiteral("123456"));
        ADD_FAILURE() << "negative base written";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("C6_baza")) << e.mesaj().toStdString();
    }
    Document fara;
    angajatorGol(fara);
    // Row 03 is zero and not marked, so no obligation would be declared, and the run is stopped.
    EXPECT_THROW(scrieAngajator(fara.root(), Totaluri(), s, {{"03", "5502XXXXXX-413", false, {}, {}}}, f, {},
                                QStringLiteral("123456")),
                 RunOprit);
}
