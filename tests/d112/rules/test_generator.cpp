// The generation run over sources made by hand: the header, every insured person's sections,
// the convention persons, the section B totals read back, and the order the schema requires.
#include "surse_test.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using namespace zv::d112;
using namespace zv::d112::test;

namespace {

// Every value is text, as a row read from the database gives it, with booleans as "t" and "f". The
// overrides are applied last, so a test names just the columns it cares about:
// parametri({{"salminim", "700"}}) keeps 21 working days and changes the 670. Many expected values
// below depend on these defaults, so changing one here moves results in tests that never mention
// it.
Rand parametri(std::initializer_list<std::pair<const char *, QString>> valori = {})
{
    Rand r{{"zilelucratoare", "21"}, {"procentsomajangajator", "0.5"}, {"procentcassangajator", "5.2"},
           {"procentcassangajat", "5.5"}, {"procentfambp", "0.15"}, {"procentcci", "0.85"},
           {"procentgarantare", "0.25"}, {"procentcasangajator", "20.8"}, {"procentcasgrupa2", "25.8"},
           {"procentcasgrupa1", "30.8"}, {"salmediu", "2022"}, {"salminim", "670"}, {"participare", "f"},
           {"tipsalarizare", "0"}, {"sanatate_profit", "f"}, {"cas_la_cadou", "f"}, {"indemnizatiifarafambp", "f"},
           {"contributii_la_diurna", "f"}, {"caen", "6201"}};
    for (const auto &[c, v] : valori)
        r.set(c, v);
    return r;
}

/// An ordinary full month at 1500 lei.
Rand plin(const QString &cnp, const QString &nume, const QString &id,
          std::initializer_list<std::pair<const char *, QString>> valori = {})
{
    // The amounts fit the rates of parametri(): 0.5 % of 1500 is 7.5, entered as 8, and 5.5 % is
    // 82.5, entered as 83. The norm of 168 is 21 days of 8 hours. They are inputs and are not
    // recomputed when an override changes salbrut, so a test that needs consistent figures must
    // override the bases and contributions too.
    Rand r = rand(cnp, nume, id,
                  {{"salbrut", "1500"}, {"baza_somaj", "1500"}, {"somaj", "8"}, {"cass", "83"}, {"baza_cas", "1500"},
                   {"baza_sanatate", "1500"}, {"cas", "158"}, {"impozit", "170"}, {"norma_somaj", "168"},
                   {"orelucrate", "168"}});
    for (const auto &[c, v] : valori)
        r.set(c, v);
    return r;
}

// The run groups rows by this code: two rows with X become one insured person with two contracts,
// while a row with Y starts another person.
const QString X = QStringLiteral("1800101123456");
const QString Y = QStringLiteral("2800101123457");

} // namespace

TEST(Antet, CompanyIdentityAndDeclarant)
{
    // No month or year is set, so the run is for March 2011, as luna_r and an_r show below. Every
    // test that leaves luna and anul alone has that period, and the dates in its rows are chosen
    // for it.
    Rulare run;
    run.firma.param = parametri();
    run.ruleaza();
    const Element root = run.root();
    EXPECT_EQ(root.attr("luna_r"), "3");
    EXPECT_EQ(root.attr("an_r"), "2011");
    EXPECT_EQ(root.attr("d_rec"), "0");
    EXPECT_EQ(root.attr("nume_declar"), "POPESCU");
    EXPECT_EQ(root.attr("functie_declar"), "DIRECTOR");
    // The whole element is compared as text, so the order of the attributes is checked along with
    // their values. tRisc carries procentfambp, 0.15; without a parameters row both tRisc and dat
    // come out as 0, as a later test shows.
    EXPECT_EQ(text(root.firstChild("angajator")),
              "<angajator cif=\"123456\" rgCom=\"J12/34/2010\" caen=\"6201\" den=\"S.C. ALFA S.R.L.\" "
              "adrSoc=\"Cluj-Napoca, Str. Florilor, nr. 3, Judet: Cluj\" "
              "adrFisc=\"Cluj-Napoca, Str. Florilor, nr. 3, Judet: Cluj\" casaAng=\"CJ\" tRisc=\"0.15\" dat=\"1\"/>");
}

TEST(Antet, AddressNameAndRateCases)
{
    // The pairs in firma replace single columns of the fixture's company; an empty list keeps the
    // company as it stands, which is how the absent telSoc and mailSoc are checked.
    struct Caz {
        std::vector<std::pair<const char *, QString>> firma;
        const char *atribut;
        const char *asteptat; // nullptr: absent
    } cazuri[] = {
        {{{"localitate", "Bucuresti"}, {"strada", "Lunga"}, {"nr", ""}, {"sector", "3"}, {"judet", "Bucuresti"}},
         "adrSoc", "Bucuresti, Str. Lunga, sector 3 BUCURESTI"},
        {{{"nr", " "}}, "adrFisc", "Cluj-Napoca, Str. Florilor, nr. , Judet: Cluj"},
        {{{"registrucomertului", " "}}, "rgCom", nullptr},
        {{{"telefon", "0264123456"}}, "telFisc", "0264123456"},
        {{}, "telSoc", nullptr},
        {{}, "mailSoc", nullptr},
        {{{"prefix", "0"}, {"sufix", "0"}}, "den", "ALFA"},
        {{{"prefix", "13"}, {"sufix", "2"}}, "den", "Banca ALFA S.A."},
    };
    // Each case gets its own run, so an override cannot leak into the next one. The first two
    // cases differ in a detail that is easy to lose: an empty nr drops the "nr." part of the
    // address, while a single space keeps it and gives "nr. , Judet". For registrucomertului the
    // single space leaves the attribute out altogether.
    for (const Caz &c : cazuri) {
        Rulare run;
        run.firma.param = parametri();
        for (const auto &[k, v] : c.firma)
            run.firma.setFirma(k, v);
        run.ruleaza();
        const Element a = run.root().firstChild("angajator");
        // Absence is tested with has() and not by comparing with an empty text, so an attribute
        // written with an empty value is told apart from one left out.
        if (c.asteptat)
            EXPECT_EQ(a.attr(c.atribut), QString::fromUtf8(c.asteptat)) << c.atribut;
        else
            EXPECT_FALSE(a.has(c.atribut)) << c.atribut;
    }
    // At most three decimals are kept and trailing zeros are dropped: "1.000" gives "1" and "0.10"
    // gives "0.1". 0.4785 must give 0.478; rounding half up would give 0.479.
    const std::pair<const char *, const char *> riscuri[] = {
        {"0.15", "0.15"}, {"0.4785", "0.478"}, {"0", "0"}, {"1.000", "1"}, {"0.10", "0.1"}};
    // The bound name text hides the helper text() inside this loop, so an element cannot be
    // serialised here without renaming it.
    for (const auto &[procent, text] : riscuri)
        EXPECT_EQ(textRisc(zv::rtl::Decimal::fromString(QString::fromLatin1(procent))), QString::fromLatin1(text));
}

TEST(Antet, NoSignatoryNoSeatFundOrNoParametersRow)
{
    Rulare fara;
    // The signatory and the seat's fund are both required for the header. Without either one the
    // run throws RunOprit instead of writing a declaration with a gap.
    fara.firma.semnatar.reset();
    EXPECT_THROW(fara.ruleaza(), RunOprit);
    Rulare faraCasa;
    faraCasa.firma.sediu.reset();
    EXPECT_THROW(faraCasa.ruleaza(), RunOprit);
    // Without a row: 21 days, wages 1270 / 390, all rates 0; the rate writes 0 and no risk mark.
    Rulare implicit;
    implicit.ruleaza();
    // The reference points into the generator owned by implicit, so implicit has to outlive it.
    // The values are read after ruleaza(), once the defaults have replaced the missing row.
    const ValoriRun &v = implicit.g->valori();
    EXPECT_EQ(v.zilelucratoare, 21);
    EXPECT_EQ(v.salmediu, zv::rtl::Decimal(1270));
    EXPECT_EQ(v.salminim, zv::rtl::Decimal(390));
    EXPECT_TRUE(v.procentgarantare.isZero());
    EXPECT_FALSE(v.participare);
    EXPECT_EQ(implicit.root().firstChild("angajator").attr("tRisc"), "0");
    EXPECT_EQ(implicit.root().firstChild("angajator").attr("dat"), "0");
}

// The cases stand on both sides of each switch: June and July 2011, June and July 2012. January
// 2013 guards against comparing the month alone: 1 is less than 7, yet dinIulie2012 and
// dinIulie2011 must hold. In every case formatV1 is the opposite of dinIulie2012, so the first
// layout ends with June 2012.
TEST(Perioada, Switches)
{
    struct {
        int luna, anul;
        bool din2012, iulie2012, iulie2011, v1;
    } cazuri[] = {{6, 2011, false, false, false, true}, {7, 2011, false, false, true, true},
                  {6, 2012, true, false, true, true},   {7, 2012, true, true, true, false},
                  {1, 2013, true, true, true, false}};
    for (const auto &c : cazuri) {
        const Perioada p{c.luna, c.anul, cifreTest()};
        EXPECT_EQ(p.din2012(), c.din2012) << c.luna << "/" << c.anul;
        EXPECT_EQ(p.dinIulie2012(), c.iulie2012) << c.luna << "/" << c.anul;
        EXPECT_EQ(p.dinIulie2011(), c.iulie2011) << c.luna << "/" << c.anul;
        EXPECT_EQ(p.formatV1(), c.v1) << c.luna << "/" << c.anul;
    }
}

TEST(SectiuneaA, OrdinaryContract)
{
    Rulare run;
    run.firma.param = parametri();
    // One contract and no other record of the person puts the row in section A. The hiring date
    // goes in as year-month-day and comes out as 05.03.2009.
    run.s0.randuri_ = {plin(X, "POP", "1", {{"dataangajarii", "2009-03-05"}})};
    run.ruleaza();
    ASSERT_EQ(run.asigurati().size(), 1u);
    // A_7 is the month's norm less the hours in A_6: 21 x 8 = 168, less 168, gives 0. A_8 is the
    // number of days, 21. The remaining amounts are those of the row, unchanged.
    EXPECT_EQ(text(run.asigurati()[0]),
              "<asigurat cnpAsig=\"1800101123456\" idAsig=\"1\" numeAsig=\"POP\" prenAsig=\"ION\" "
              "dataAng=\"05.03.2009\" casaSn=\"CJ\" asigCI=\"1\" asigSO=\"1\">"
              "<asiguratA A_1=\"1\" A_2=\"0\" A_3=\"N\" A_4=\"8\" A_5=\"1500\" A_6=\"168\" A_7=\"0\" A_8=\"21\" "
              "A_9=\"1500\" A_10=\"8\" A_11=\"1500\" A_12=\"83\" A_13=\"1500\" A_14=\"158\" A_20=\"1500\"/></asigurat>");
    // The guarantee base in the totals is the same 1500 that the person's A_5 declares.
    EXPECT_EQ(run.g->totaluri().total_baza_garantare, zv::rtl::Decimal(1500));
}

TEST(SectiuneaA, HoursDaysAndContractType)
{
    struct Caz {
        const char *nume;
        int anul;
        std::vector<std::pair<const char *, QString>> rand;
        std::vector<std::pair<const char *, const char *>> asteptat; // value nullptr: absent
    } cazuri[] = {
        {"P1", 2011, {{"orepezi", "0.5"}}, {{"A_3", "P1"}}},
        {"P6", 2011, {{"orepezi", "6"}, {"norma_somaj", "126"}}, {{"A_3", "P6"}, {"A_7", "0"}}},
        // the timesheet hours are truncated: 100 + 3 x 7.3 = 121.9
        {"ORE_PONTAJ", 2012, {{"orepezi", "7.3"}, {"orelucrate", "100"}, {"zileco", "3"}},
         {{"A_3", "P7"}, {"A_5", "1500"}, {"A_6", "121"}, {"A_7", "32"}}},
        // the month's norm is rounded: 21 x 7.5 = 157.5 gives 158
        {"NORMA", 2011, {{"orepezi", "7.5"}, {"norma_somaj", "150"}}, {{"A_6", "150"}, {"A_7", "8"}}},
        {"NEMOTIVATE", 2011, {{"orenemotivate", "12"}}, {{"A_8", "19"}}},
        {"CONSULTANT", 2011, {{"profesorconsultant", "t"}, {"orelucrate", "40"}, {"orenormale", "60"}},
         {{"A_5", "1500"}, {"A_6", "40"}, {"A_7", "20"}}},
        {"2012_FARA_GARANTARE", 2012, {{"plateste_garantare", "f"}}, {{"A_5", nullptr}, {"A_6", "168"}}},
        {"PENSIONAR_2011", 2011, {{"pensionar", "t"}, {"platestesomaj", "f"}, {"orelucrate", "160"}},
         {{"A_2", "1"}, {"A_5", "1500"}, {"A_6", "160"}, {"A_7", "8"}}},
    };
    // A_7 is a norm less the hours of A_6. For ORE_PONTAJ the norm is 21 x 7.3 = 153.3, taken as
    // 153, and 153 - 121 = 32. For NORMA it is 158 - 150 = 8, and for PENSIONAR_2011 168 - 160 =
    // 8. CONSULTANT takes its norm from orenormale instead: 60 - 40 = 20. In NEMOTIVATE the 12
    // hours are 1.5 days, so 21 - 1.5 = 19.5 is cut to 19.
    for (const Caz &c : cazuri) {
        Rulare run;
        run.anul = c.anul;
        run.firma.param = parametri();
        Rand r = plin(X, "POP", "1");
        for (const auto &[k, v] : c.rand)
            r.set(k, v);
        run.s0.randuri_ = {r};
        run.ruleaza();
        const Element a = run.asigurati().at(0).firstChild("asiguratA");
        // A person declared in section B has no asiguratA, so the test stops here with the case's
        // name instead of reporting each attribute as wrong.
        ASSERT_TRUE(a) << c.nume;
        for (const auto &[k, v] : c.asteptat) {
            if (v)
                EXPECT_EQ(a.attr(k), QString::fromLatin1(v)) << c.nume << " " << k;
            else
                EXPECT_FALSE(a.has(k)) << c.nume << " " << k;
        }
    }
}

TEST(SectiuneaA, DecisionOverRecordsOfTheRun)
{
    // another record of the person in the same company (outside sections of type 0), one in a
    // later schema, one in an earlier schema only
    struct {
        const char *nume;
        int schemaRand;
        int schemaInregistrare;
        bool inA;
    } cazuri[] = {{"ACEEASI_FIRMA", 0, 0, false}, {"SCHEMA_URMATOARE", 0, 1, false},
                  {"SCHEMA_ANTERIOARA", 1, 0, true}, {"NICIUNA", 0, -1, true}};
    // The decision looks at the row's own schema and the later ones. A record found there sends
    // the person to section B at once, because more rows may follow; a record in an earlier schema
    // alone does not, and the person stays in section A.
    for (const auto &c : cazuri) {
        Rulare run;
        run.nrScheme = 2;
        run.firma.param = parametri();
        (c.schemaRand == 0 ? run.s0 : run.s1).randuri_ = {plin(X, "POP", "1")};
        // In the row's own schema the record has contract 9, different from the row's contract 1,
        // so it stands for a second contract. In the other schema the same number 1 is still
        // another record, since the SCHEMA_URMATOARE case expects section B.
        if (c.schemaInregistrare >= 0)
            (c.schemaInregistrare == 0 ? run.s0 : run.s1).persoane = {{X, c.schemaInregistrare == 0 ? "9" : "1"}};
        run.ruleaza();
        EXPECT_EQ(bool(run.asigurati().at(0).firstChild("asiguratA")), c.inA) << c.nume;
    }
    Rulare c19;
    c19.firma.param = parametri();
    // Type 19 goes to section C whatever the number of contracts found. The list compared below
    // has a single element, so it also proves that no section A or B is written beside it. With
    // platestecas "f" the pension base C_19 is 0, while health and unemployment keep the row's
    // amounts.
    c19.s0.randuri_ = {plin(X, "POP", "1", {{"tip_asigurat", "19"}, {"platestecas", "f"}})};
    c19.ruleaza();
    EXPECT_EQ(texte(c19.asigurati().at(0)),
              QStringList{"<asiguratC C_1=\"19\" C_2=\"0\" C_19=\"0\" C_6=\"1500\" C_7=\"8\" C_8=\"1500\" C_9=\"83\"/>"});
}

TEST(Asigurat, SecondRowRewritesSectionAIntoB)
{
    Rulare run;
    run.firma.param = parametri();
    // Nothing announces the second contract, since persoane is left empty. The first row is
    // therefore written as section A and has to be turned into B1, B2 and B4 when the second row
    // of the same code arrives.
    run.s0.randuri_ = {plin(X, "POP", "1"),
                       plin(X, "POP", "2", {{"salbrut", "500"}, {"baza_somaj", "500"}, {"somaj", "3"}, {"cass", "28"},
                                            {"baza_cas", "500"}, {"cas", "53"}, {"norma_somaj", "80"},
                                            {"orelucrate", "80"}})};
    run.ruleaza();
    ASSERT_EQ(run.asigurati().size(), 1u);
    // The second B1 has 80 hours: 168 - 80 = 88 in B1_7 and 80 / 8 = 10 days in B1_15. The days 21
    // + 10 are capped at the month's 21 in B2_2 and B4_1. The amounts simply add up: 8 + 3 = 11,
    // 83 + 28 = 111, 158 + 53 = 211, and the bases 1500 + 500 = 2000.
    EXPECT_EQ(texte(run.asigurati()[0]),
              (QStringList{"<asiguratB1 B1_1=\"1\" B1_2=\"0\" B1_3=\"N\" B1_4=\"8\" B1_5=\"1500\" B1_6=\"168\" "
                           "B1_7=\"0\" B1_8=\"0\" B1_9=\"0\" B1_10=\"1500\" B1_15=\"21\"/>",
                           "<asiguratB1 B1_1=\"1\" B1_2=\"0\" B1_3=\"N\" B1_4=\"8\" B1_5=\"500\" B1_6=\"80\" "
                           "B1_7=\"88\" B1_8=\"0\" B1_9=\"0\" B1_10=\"500\" B1_15=\"10\"/>",
                           "<asiguratB2 B2_2=\"21\" B2_5=\"2000\"/>",
                           "<asiguratB4 B4_1=\"21\" B4_2=\"0\" B4_3=\"2000\" B4_4=\"11\" B4_5=\"2000\" B4_6=\"111\" "
                           "B4_7=\"2000\" B4_8=\"211\" B4_14=\"2000\"/>"}));
    const Totaluri &t = run.g->totaluri();
    EXPECT_EQ(t.total_baza_garantare, zv::rtl::Decimal(2000)); // the removed section A's base stays
    EXPECT_EQ(t.total_baza_somaj, zv::rtl::Decimal(2000));
    // Persons are counted here, not rows: two contracts of one code give 1. The tax below is
    // summed by row, 170 + 170 = 340.
    EXPECT_EQ(t.total_B_cnp, zv::rtl::Decimal(1));
    EXPECT_EQ(t.total_impozit, zv::rtl::Decimal(340));

    // a third row rewrites nothing more; the person still has one B2 and one B4
    Rulare trei;
    trei.firma.param = parametri();
    trei.s0.randuri_ = {plin(X, "POP", "1"), plin(X, "POP", "2"), plin(X, "POP", "3")};
    trei.ruleaza();
    // Just the names are compared. The order also shows that B2 and B4 stay after the B1 of the
    // third row instead of keeping the place they had after the second.
    EXPECT_EQ(nume(trei.asigurati().at(0)),
              (QStringList{"asiguratB1", "asiguratB1", "asiguratB1", "asiguratB2", "asiguratB4"}));
}

TEST(Asigurat, OneCodeAcrossSchemasTrimmedCodesAndNumbering)
{
    Rulare run;
    run.nrScheme = 2;
    run.firma.param = parametri();
    // The code has a space on each side. Without trimming, the row of the second schema with the
    // plain X would start a new person, and four would be declared instead of three.
    run.s0.randuri_ = {plin(QLatin1Char(' ') + X + QLatin1Char(' '), "POP", "1"), plin(Y, "ION", "2")};
    // idAsig numbers the persons in the order the run meets them and has nothing to do with the
    // contract number: X keeps 1 although its second contract is 7, and the new person gets 3
    // although the contract is 1.
    run.s1.randuri_ = {plin(X, "POP", "7"), plin(QStringLiteral("1900101123458"), "VASILE", "1")};
    // This announces the second contract while the first schema is being processed, so X is
    // declared in section B from its first row.
    run.s1.persoane = {{X, "7"}};
    run.ruleaza();
    const auto a = run.asigurati();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].attr("cnpAsig"), X);
    EXPECT_EQ(a[0].attr("idAsig"), "1");
    EXPECT_EQ(a[1].attr("idAsig"), "2");
    EXPECT_EQ(a[2].attr("idAsig"), "3");
    EXPECT_EQ(nume(a[0]), (QStringList{"asiguratB1", "asiguratB1", "asiguratB2", "asiguratB4"}));
}

TEST(Asigurat, CorrectionDatesAndHealthFund)
{
    Rulare run;
    run.rectificativa = true;
    run.firma.param = parametri();
    // Corrections are looked up by contract number, here 1. An empty old code writes no cnpAnt,
    // and the old name is trimmed before it is written. Contract 2 has no entry and so gets no
    // earlier name.
    run.firma.rectificari.insert(QStringLiteral("1"), Rand{{"cnpvechi", ""}, {"numevechi", " VECHI "}, {"prenumevechi", "ION"}});
    run.s0.randuri_ = {plin(X, "POP", "1", {{"dataplecarii", "2011-03-31"}}), plin(Y, "ION", "2")};
    run.ruleaza();
    const auto a = run.asigurati();
    EXPECT_EQ(run.root().attr("d_rec"), "1");
    EXPECT_FALSE(a[0].has("cnpAnt"));
    EXPECT_EQ(a[0].attr("numeAnt"), "VECHI");
    EXPECT_EQ(a[0].attr("prenAnt"), "ION");
    EXPECT_EQ(a[0].attr("dataSf"), "31.03.2011");
    EXPECT_FALSE(a[0].has("dataAng"));
    EXPECT_FALSE(a[1].has("numeAnt"));
    // the end of a contract is declared in its own month only (the authority's S8.2): not for the pay
    // of a contract ended the month before, nor for an end recorded ahead
    for (const char *plecat : {"2011-03-01", "2011-02-28", "2012-01-01"}) {
        Rulare p;
        p.firma.param = parametri();
        p.s0.randuri_ = {plin(X, "POP", "1", {{"dataplecarii", plecat}})};
        p.ruleaza();
        // The expected result is worked out from the date itself: the run is for March 2011, so
        // only a date beginning with 2011-03 may give dataSf. A contract ended on the very first
        // day of the month still counts.
        EXPECT_EQ(p.asigurati()[0].has("dataSf"), QByteArray(plecat).startsWith("2011-03")) << plecat;
    }

    Rulare faraCasa;
    faraCasa.firma.param = parametri();
    // Fund 99 has no match in the sources, and the run stops rather than declare a person without
    // a health fund.
    faraCasa.s0.randuri_ = {plin(X, "POP", "1", {{"idcasaasigurari", "99"}})};
    EXPECT_THROW(faraCasa.ruleaza(), RunOprit);
    Rulare faraOre;
    faraOre.firma.param = parametri();
    // The hours per day turn hours into days, as in 80 / 8 = 10, so a row with 0 hours stops the
    // run.
    faraOre.s0.randuri_ = {plin(X, "POP", "1", {{"orepezi", "0"}})};
    EXPECT_THROW(faraOre.ruleaza(), RunOprit);
}

TEST(Coasigurati, FirstThreeByNameNeverChildren)
{
    Rulare run;
    run.firma.param = parametri();
    // The three arguments are the ones the selection depends on: the kind, the flag that says
    // whether the person is reported for health insurance, and the name that identifies the entry
    // in the results.
    auto c = [](const char *tip, const char *raport, const char *nume) {
        return Rand{{"tip", tip}, {"seraporteazalacass", raport}, {"cnp", "2850101123459"}, {"nume", nume},
                    {"prenume", "X"}};
    };
    // ANA comes first by name but is of kind 2, a child, and is skipped. BIANCA, kind 1, is
    // written as S and becomes the first element. COSTEL is not reported, so the flag "f" keeps
    // him out.
    run.s0.coasig.insert(QStringLiteral("1"), {c("2", "t", "ANA"), c("1", "t", "BIANCA"), c("0", "f", "COSTEL"),
                                               c("0", "t", "DAN")});
    // Kinds 0 and 5 are both written as P and kind 1 as S, which gives PA, PB and SC. These three
    // already fill the places allowed.
    run.s0.coasig.insert(QStringLiteral("2"), {c("0", "t", "A"), c("5", "t", "B"), c("1", "t", "C")});
    run.s0.randuri_ = {plin(X, "POP", "1"), plin(Y, "ION", "2"), plin(Y, "ION", "3")};
    // Contract 3 belongs to the same person as contract 2. Its entry Z must not appear as a
    // fourth, which the comparison of tipuri checks.
    run.s0.coasig.insert(QStringLiteral("3"), {c("1", "t", "Z")});
    run.ruleaza();
    const auto a = run.asigurati();
    EXPECT_EQ(texte(a[0]).mid(0, 1),
              QStringList{"<coAsigurati tip=\"S\" cnp=\"2850101123459\" nume=\"BIANCA\" prenume=\"X\"/>"});
    QStringList tipuri;
    // Y has two contracts and therefore also sections B1, B2 and B4 among its children; the filter
    // by name leaves those out of the comparison.
    for (const Element &e : a[1].children())
        if (e.name() == QLatin1String("coAsigurati"))
            tipuri << e.attr("tip") + e.attr("nume");
    EXPECT_EQ(tipuri, (QStringList{"PA", "PB", "SC"})); // the second row of Y adds none
}

TEST(SectiuneaB, B1AndB11)
{
    // technical unemployment exempt from contributions: a month up to December 2010
    Rulare st;
    st.luna = 12;
    st.anul = 2010;
    st.firma.param = parametri({{"salminim", "700"}});
    // The person has a single contract, yet the exempt days alone move it from section A to
    // section B, where they can be declared.
    st.s0.randuri_ = {plin(X, "POP", "1", {{"zile_st", "5"}})};
    st.ruleaza();
    // Five days of 8 hours give B1_8 = 40. The exempt amount of 167 matches the minimum wage for
    // those days, 700 x 5 / 21 = 166.67 rounded, and it takes the place of the row's 1500 in
    // B1_10. That is why the test sets salminim to 700.
    EXPECT_EQ(texte(st.asigurati()[0]).mid(0, 1),
              QStringList{"<asiguratB1 B1_1=\"1\" B1_2=\"0\" B1_3=\"N\" B1_4=\"8\" B1_5=\"1500\" B1_6=\"168\" "
                          "B1_7=\"0\" B1_8=\"40\" B1_9=\"5\" B1_10=\"167\" B1_15=\"21\">"
                          "<asiguratB11 B11_1=\"1\" B11_2=\"0\" B11_3=\"167\" B11_41=\"0\" B11_5=\"167\" B11_6=\"167\" "
                          "B11_71=\"0\"/></asiguratB1>"});
    // from January 2011 the same days are no exemption: no exempt hours or days, no B11, the row's
    // unemployment base and contribution declared (the authority's V96, S36, B11_1)
    for (const auto &[luna, anul] : {std::pair{1, 2011}, std::pair{3, 2011}, std::pair{7, 2012}, std::pair{12, 2013}}) {
        Rulare dupa;
        dupa.luna = luna;
        dupa.anul = anul;
        dupa.firma.param = parametri({{"salminim", "700"}});
        dupa.s0.persoane = {{X, "2"}}; // a second contract: the person is declared in section B
        dupa.s0.randuri_ = {plin(X, "POP", "1", {{"zile_st", "5"}})};
        dupa.ruleaza();
        const Element p = dupa.asigurati()[0];
        const Element b1 = p.firstChild("asiguratB1");
        EXPECT_EQ(b1.attr("B1_8"), "0") << anul;
        EXPECT_EQ(b1.attr("B1_9"), "0") << anul;
        EXPECT_EQ(b1.attr("B1_10"), "1500") << anul;
        EXPECT_FALSE(b1.firstChild("asiguratB11")) << anul;
        EXPECT_EQ(p.firstChild("asiguratB4").attr("B4_2"), "0") << anul;
        EXPECT_EQ(p.attr("asigSO"), "1") << anul;
        EXPECT_EQ(dupa.g->totaluri().total_indemnizatie_st, zv::rtl::Decimal(0)) << anul;
        // The contribution of 8 from the row is counted in full, because no exempt day replaces
        // it.
        EXPECT_EQ(dupa.g->totaluri().total_somaj, zv::rtl::Decimal(8)) << anul;
    }

    // the exemption's end is the figures' row, not a date of the run: a table that holds it up to
    // June 2011 declares March 2011's days exempt, and one without it none in December 2010
    Rulare prelungita;
    // Each entry holds a key, the month it starts from as year and month, and the value. An entry
    // applies until the next one of the same key, so the exemption is on from 200901 and off from
    // 201107, and the default March 2011 falls inside it.
    prelungita.cifre = zv::core::CifreLege({{QStringLiteral("scutire_somaj_tehnic"), 200901, zv::rtl::Decimal(1)},
                                            {QStringLiteral("scutire_somaj_tehnic"), 201107, zv::rtl::Decimal(0)}});
    prelungita.firma.param = parametri({{"salminim", "700"}});
    prelungita.s0.randuri_ = {plin(X, "POP", "1", {{"zile_st", "5"}})};
    prelungita.ruleaza();
    EXPECT_EQ(prelungita.asigurati()[0].firstChild("asiguratB1").attr("B1_9"), "5");
    Rulare fara;
    fara.luna = 12;
    fara.anul = 2010;
    // The value is 0 from the start, so December 2010, which is exempt with the ordinary figures,
    // has no exempt days here.
    fara.cifre = zv::core::CifreLege({{QStringLiteral("scutire_somaj_tehnic"), 200901, zv::rtl::Decimal(0)}});
    fara.firma.param = parametri({{"salminim", "700"}});
    fara.s0.persoane = {{X, "2"}}; // a second contract: the person is declared in section B
    fara.s0.randuri_ = {plin(X, "POP", "1", {{"zile_st", "5"}})};
    fara.ruleaza();
    EXPECT_EQ(fara.asigurati()[0].firstChild("asiguratB1").attr("B1_9"), "0");

    // sick on every working day with a pension base: a second B1 takes the exemption
    Rulare bolnav;
    bolnav.firma.param = parametri();
    // 21 sick days fill all 21 working days, so no worked time is left to carry the exemption
    // asked for by tasca "2". The gross pay of 1200 is split between the two sections: 900 in the
    // B1_10 of the first and 300 in that of the second.
    bolnav.s0.randuri_ = {plin(X, "POP", "1", {{"salbrut", "1200"}, {"suma_cmu", "900"}, {"zilecmu", "21"},
                                               {"tasca", "2"}, {"baza_somaj", "300"}})};
    bolnav.ruleaza();
    const auto b = texte(bolnav.asigurati()[0]);
    EXPECT_TRUE(b[0].contains("B1_10=\"900\"")) << b[0].toStdString();
    // The added section has no days and no guarantee base, so it does not disturb those sums; it
    // exists to hold the B11 of kind 2 with the 300.
    EXPECT_EQ(b[1], "<asiguratB1 B1_1=\"3\" B1_2=\"0\" B1_3=\"N\" B1_4=\"8\" B1_5=\"0\" B1_6=\"1\" B1_7=\"0\" "
                    "B1_8=\"0\" B1_9=\"0\" B1_10=\"300\" B1_15=\"0\"><asiguratB11 B11_1=\"2\" B11_2=\"300\" "
                    "B11_3=\"300\" B11_41=\"300\" B11_5=\"0\" B11_6=\"0\" B11_71=\"0\"/></asiguratB1>");

    // the kinds in the order 2, 3 (a month of the later layout: no exempt technical unemployment)
    Rulare trei;
    trei.anul = 2013;
    trei.firma.param = parametri({{"grupamunca", "1"}});
    // The row asks for three exemptions at once. The two technical unemployment days give no kind
    // 1, since 2013 is past the exemption, so tasca gives kind 2 and scutireog6 gives kind 3.
    trei.s0.randuri_ = {plin(X, "POP", "1", {{"tasca", "2"}, {"zile_st", "2"}, {"scutireog6", "150"},
                                             {"grupamunca", "1"}})};
    trei.ruleaza();
    QStringList kinds;
    for (const Element &e : trei.asigurati()[0].firstChild("asiguratB1").children())
        kinds << e.attr("B11_1") + (e.has("B11_43") ? "/43" : "");
    // The "/43" suffix records that B11_43 is present. Both kinds must have it in this layout for
    // a row of work group 1.
    EXPECT_EQ(kinds, (QStringList{"2/43", "3/43"}));
    // The exempt amounts of both kinds add up for group 1: the full base of 1500 for kind 2 and
    // the 150 of scutireog6 for kind 3.
    EXPECT_EQ(trei.g->totaluri().scutit_grupa_1, zv::rtl::Decimal(1500 + 150));

    // the 2011 layout has no third kind
    Rulare v1;
    v1.firma.param = parametri();
    v1.s0.randuri_ = {plin(X, "POP", "1", {{"scutireog6", "150"}})};
    // The exemption cannot be expressed in the layout of March 2011, so the run stops instead of
    // dropping the 150 silently.
    EXPECT_THROW(v1.ruleaza(), RunOprit);

    // a fractional daily norm gives whole technical-unemployment hours, rounded half up
    Rulare frac;
    frac.luna = 12;
    frac.anul = 2010;
    frac.firma.param = parametri();
    frac.s0.randuri_ = {plin(X, "POP", "1", {{"zile_st", "3"}, {"orepezi", "7.5"}})};
    frac.ruleaza();
    EXPECT_EQ(frac.asigurati()[0].firstChild("asiguratB1").attr("B1_8"), "23"); // 22.5
}

TEST(SectiuneaB, B2B3B4Merges)
{
    // two group-3 rows of 12 and 15 days in a month of 21
    Rulare zile;
    zile.firma.param = parametri({{"procentgarantare", "0"}});
    // The record of contract 2 puts the first row straight into section B, so the merge of B2 and
    // B4 is tested without the rewriting of a section A.
    zile.s0.persoane = {{X, "2"}};
    zile.s0.randuri_ = {plin(X, "POP", "1", {{"orelucrate", "96"}, {"salbrut", "800"}}),
                        plin(X, "POP", "2", {{"orelucrate", "120"}, {"salbrut", "1000"}})};
    zile.ruleaza();
    const Element p = zile.asigurati()[0];
    // 96 / 8 = 12 days and 120 / 8 = 15 days make 27, which is cut to the month's 21. The base is
    // not cut: 800 + 1000 = 1800.
    EXPECT_EQ(text(p.firstChild("asiguratB2")), "<asiguratB2 B2_2=\"21\" B2_5=\"1800\"/>");
    EXPECT_FALSE(p.firstChild("asiguratB4").has("B4_14")); // no guarantee rate

    struct Caz {
        const char *nume;
        std::vector<std::pair<const char *, QString>> r1, r2;
        const char *element;
        const char *atribut;
        const char *asteptat;
    } cazuri[] = {
        {"ZILE_NEGATIVE_B2", {{"orelucrate", "-16"}}, {{"orelucrate", "0"}}, "asiguratB2", "B2_2", "0"},
        {"ZILE_NEGATIVE_B4", {{"orelucrate", "-16"}}, {{"orelucrate", "0"}}, "asiguratB4", "B4_1", "-2"},
        {"PLAFON", {{"salbrut", "12000"}}, {{"salbrut", "0"}}, "asiguratB4", "B4_7", "10110"},
        {"B4_14_RAMANE", {}, {{"platestesomaj", "f"}, {"baza_somaj", "0"}}, "asiguratB4", "B4_14", "1500"},
        {"GRUPE", {{"grupamunca", "1"}, {"indcs", "2"}}, {}, "asiguratB2", "B2_1", "2"},
        {"GRUPE_2", {{"grupamunca", "1"}, {"indcs", "2"}}, {}, "asiguratB2", "B2_7", "1500"},
        {"GRUPE_3", {{"grupamunca", "1"}, {"indcs", "2"}}, {}, "asiguratB2", "B2_5", "1500"},
    };
    // -16 hours are -2 days: B2_2 is raised to 0, but B4_1 keeps the -2. PLAFON limits the base to
    // five average wages, 5 x 2022 = 10110, below the 12000 paid. In B4_14_RAMANE the second row
    // has no base to add and must not erase the first row's 1500. In the GRUPE cases the group 1
    // row fills B2_7 and the ordinary row B2_5, 1500 each, under the indcs of the first.
    for (const Caz &c : cazuri) {
        Rulare run;
        run.firma.param = parametri();
        run.s0.persoane = {{X, "2"}};
        Rand r1 = plin(X, "POP", "1"), r2 = plin(X, "POP", "2");
        for (const auto &[k, v] : c.r1)
            r1.set(k, v);
        for (const auto &[k, v] : c.r2)
            r2.set(k, v);
        run.s0.randuri_ = {r1, r2};
        run.ruleaza();
        EXPECT_EQ(run.asigurati()[0].firstChild(c.element).attr(c.atribut), QString::fromLatin1(c.asteptat)) << c.nume;
    }

    // two rows with sick-leave amounts: two sections B3 in the run's order, one in the saved file
    Rulare b3;
    b3.firma.param = parametri();
    b3.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cmu", "200"}, {"zilecmu", "3"}}),
                      plin(X, "POP", "2", {{"suma_cmu", "100"}, {"zilecmu", "2"}, {"suma_cmru", "40"}})};
    b3.ruleaza();
    // A B3 is written right after the B1 of its own row, so the two stand apart and the schema's
    // order is not yet met.
    EXPECT_EQ(nume(b3.asigurati()[0]),
              (QStringList{"asiguratB1", "asiguratB3", "asiguratB1", "asiguratB2", "asiguratB3", "asiguratB4"}));
    EXPECT_EQ(b3.g->totaluri().total_zile_cmu_bfunass, zv::rtl::Decimal(5));
    // The document is changed in place, which is why the order before it had to be checked first
    // and why the person's children are read again afterwards.
    ordoneazaPentruSchema(b3.root());
    EXPECT_EQ(nume(b3.asigurati()[0]), (QStringList{"asiguratB1", "asiguratB1", "asiguratB2", "asiguratB3", "asiguratB4"}));
    // The two B3 are merged by adding attribute by attribute: 3 + 2 = 5 days and 200 + 100 = 300.
    // The 40 of suma_cmru comes from the second row alone and appears in B3_10 and B3_11.
    EXPECT_EQ(text(b3.asigurati()[0].firstChild("asiguratB3")),
              "<asiguratB3 B3_1=\"5\" B3_4=\"0\" B3_6=\"5\" B3_7=\"0\" B3_8=\"0\" B3_9=\"0\" B3_10=\"40\" B3_11=\"40\" "
              "B3_12=\"300\" B3_13=\"0\"/>");
}

TEST(SectiuneaD, Certificates)
{
    auto cert = [](const char *cod, std::initializer_list<std::pair<const char *, QString>> valori = {}) {
        // The columns left blank here, with an empty text or a single space, must give no
        // attribute at all: the full text compared below goes from D_2 to D_5 and from D_10 to
        // D_14.
        Rand r{{"cod", cod}, {"serie", "AB"}, {"numar", "123"}, {"seriei", " "}, {"numari", ""},
               {"data_acord", "2011-03-01"}, {"dela", "2011-03-01"}, {"panala", "2011-03-05"}, {"cnp_copil", ""},
               {"loc_pres", "1"}, {"codurgent", ""}, {"codcontag", ""}, {"nr_aviz", ""}, {"nrzile", "5"},
               {"zilecmu", "3"}, {"sumacmu", "150"}, {"zilecma", "2"}, {"sumacma", "100"}, {"baza_calc", "9000"},
               {"zi_bz_calc", "180"}, {"medie", "50.0000"}};
        for (const auto &[k, v] : valori)
            r.set(k, v);
        return r;
    };
    Rulare run;
    run.firma.param = parametri();
    run.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cmu", "150"}})};
    // Code "02" belongs to section C3 and does not appear in section D. The entry stored as "2" is
    // written as 02 in section D and counted there. Five certificates therefore give four
    // elements.
    run.s0.cm.insert(QStringLiteral("1"), {cert("01", {{"medie", "123.4550"}}), cert("02"), cert("08"), cert("10"),
                                           cert("2")});
    run.ruleaza();
    QStringList d;
    for (const Element &e : run.asigurati()[0].children())
        if (e.name() == QLatin1String("asiguratD"))
            d << e.attr("D_9") + "/" + e.attr("D_15") + "/" + e.attr("D_16") + "/" + e.attr("D_19");
    // Each entry is code/D_15/D_16/D_19. Code 10 has 0 days in both columns although its
    // certificate has 2 and 5. The average 123.4550 is rounded half up to two decimals, 123.46,
    // and 50.0000 loses its zeros.
    EXPECT_EQ(d, (QStringList{"01/2/5/123.46", "08/2/5/50", "10/0/0/50", "02/2/5/50"}));
    EXPECT_EQ(text(run.asigurati()[0].firstChild("asiguratD")),
              "<asiguratD D_1=\"AB\" D_2=\"123\" D_5=\"01.03.2011\" D_6=\"01.03.2011\" D_7=\"05.03.2011\" D_9=\"01\" "
              "D_10=\"1\" D_14=\"3\" D_15=\"2\" D_16=\"5\" D_17=\"9000\" D_18=\"180\" D_19=\"123.46\" D_20=\"150\" "
              "D_21=\"100\"/>");
    const auto &cm = run.g->totaluri().totaluri_cm;
    EXPECT_EQ(cm[0].nrcaz, zv::rtl::Decimal(2)); // 01 and "2"
    EXPECT_EQ(run.g->totaluri().fambp[0].nrcaz, zv::rtl::Decimal(1)); // 02 of section C3
    // The 300 is the 150 of each of the two certificates counted on this row.
    EXPECT_EQ(cm[0].sumacmu, zv::rtl::Decimal(300));
    EXPECT_EQ(cm[1].nrcaz, zv::rtl::Decimal(1)); // 10: no days
    EXPECT_TRUE(cm[1].nrzile.isZero());
    // Code 10 loses its days but not its money: the 100 is still added.
    EXPECT_EQ(cm[1].sumacma, zv::rtl::Decimal(100));
    EXPECT_EQ(cm[2].nrzile, zv::rtl::Decimal(5)); // 08

    // The same average as above, one month group earlier: in January 2011 it is not rounded to two
    // decimals and just loses its last zero, 123.455 against March's 123.46.
    Rulare ianuarie;
    ianuarie.luna = 1;
    ianuarie.firma.param = parametri();
    ianuarie.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cmu", "150"}})};
    ianuarie.s0.cm.insert(QStringLiteral("1"), {cert("01", {{"medie", "123.4550"}})});
    ianuarie.ruleaza();
    EXPECT_EQ(ianuarie.asigurati()[0].firstChild("asiguratD").attr("D_19"), "123.455");

    // the temporary move to other work: section C3's second row, never section D; a certificate
    // priced as the health fund's (the sick-leave window's earlier split) stops the run
    Rulare mutare;
    mutare.firma.param = parametri();
    mutare.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cmr", "160"}, {"zilecmfambp", "5"}, {"suma_cmru", "90"},
                                               {"zilecmriscu", "3"}})};
    // The columns of the health fund are set to 0 so that both certificates count as paid for a
    // work risk. Their sums agree with the row: 60 + 100 = 160 in suma_cmr, 2 + 3 = 5 days in
    // zilecmfambp.
    mutare.s0.cm.insert(QStringLiteral("1"),
                        {cert("11", {{"zilecmu", "0"}, {"sumacmu", "0"}, {"zilecma", "0"}, {"sumacma", "0"},
                                     {"zilecmr", "2"}, {"sumacmr", "60"}, {"sumacmru", "0"}}),
                         cert("03", {{"zilecmu", "0"}, {"sumacmu", "0"}, {"zilecma", "0"}, {"sumacma", "0"},
                                     {"zilecmru", "3"}, {"sumacmru", "90"}, {"zilecmr", "3"}, {"sumacmr", "100"}})});
    mutare.ruleaza();
    EXPECT_FALSE(mutare.asigurati()[0].firstChild("asiguratD"));
    const auto &f = mutare.g->totaluri().fambp;
    // Code 03 fills the first row. Its total of 190 is the employer's 90 plus the fund's 100, and
    // suma holds the fund's part alone. The days are 3, not 6, although both day columns hold 3.
    // Code 11 fills the second row with 2 days and 60 + 0 = 60.
    EXPECT_EQ(f[0].nrcaz, zv::rtl::Decimal(1));
    EXPECT_EQ(f[0].nrpp, zv::rtl::Decimal(3));
    EXPECT_EQ(f[0].tsuma, zv::rtl::Decimal(190));
    EXPECT_EQ(f[0].suma, zv::rtl::Decimal(100));
    EXPECT_EQ(f[1].nrcaz, zv::rtl::Decimal(1));
    EXPECT_EQ(f[1].nrpp, zv::rtl::Decimal(2));
    EXPECT_EQ(f[1].tsuma, zv::rtl::Decimal(60));
    EXPECT_EQ(f[1].suma, zv::rtl::Decimal(60));
    Rulare mutareFnuass;
    mutareFnuass.firma.param = parametri();
    mutareFnuass.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cma", "100"}})};
    // The certificate keeps the lambda's 2 days and 100 lei in zilecma and sumacma, the health
    // fund's columns, which code 11 may not have. The message must name the series, the number and
    // the code, so that the user can find the certificate.
    mutareFnuass.s0.cm.insert(QStringLiteral("1"), {cert("11", {{"zilecmu", "0"}, {"sumacmu", "0"}})});
    try {
        mutareFnuass.ruleaza();
        ADD_FAILURE() << "code 11 of the health fund accepted";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("AB 123")) << e.mesaj().toStdString();
        EXPECT_TRUE(e.mesaj().contains("codul 11")) << e.mesaj().toStdString();
    }

    Rulare cod16;
    cod16.firma.param = parametri();
    cod16.s0.randuri_ = {plin(X, "POP", "1", {{"suma_cmu", "150"}})};
    // A code the run does not accept stops it, and the message names both the certificate and the
    // person.
    cod16.s0.cm.insert(QStringLiteral("1"), {cert("16")});
    try {
        cod16.ruleaza();
        ADD_FAILURE() << "code 16 accepted";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("AB 123")) << e.mesaj().toStdString();
        EXPECT_TRUE(e.mesaj().contains("POP ION")) << e.mesaj().toStdString();
    }
}

TEST(Conventii, KindsByPeriodAndNumbering)
{
    // Every row has the same code and name, so the results differ just by the kind and the
    // overrides. The pension base of 800 and the health base of 1000 are different on purpose, to
    // show which one reaches which attribute.
    auto dda = [](const char *tip, std::initializer_list<std::pair<const char *, QString>> valori = {}) {
        Rand r{{"cnp", "1700101123450"}, {"nume", "CONV"}, {"prenume", "ION"}, {"dataangajarii", ""},
               {"platestesomaj", "f"}, {"somaj", "0"}, {"platestesanatate", "t"}, {"baza_sanatate", "1000"},
               {"cass", "55"}, {"platestepensie", "t"}, {"baza", "800"}, {"cas", "84"}, {"impozit", "90"},
               {"idcasaasigurari", "2"}, {"tip", tip}};
        for (const auto &[k, v] : valori)
            r.set(k, v);
        return r;
    };
    Rulare martie;
    martie.anul = 2012;
    martie.firma.param = parametri();
    // 120 employees with different 13-digit codes come first, so the convention persons must
    // continue the same numbering with 121 and 122.
    for (int i = 0; i < 120; ++i)
        martie.s0.randuri_.push_back(plin(QStringLiteral("18001011%1").arg(10000 + i), "P", QString::number(i + 1)));
    // Rows with one code are not merged here, unlike contracts of employees: each gets its own
    // asigurat. Kind 3 is declared as 17 and kind 1 as 18. The second pays no pension
    // contribution, so C_10 and C_11 are missing and C_19 is 0 despite the base of 800 in the row.
    martie.firma.dda = {dda("3"), dda("1", {{"platestepensie", "f"}, {"dataangajarii", "2012-03-05"}})};
    martie.ruleaza();
    auto a = martie.asigurati();
    ASSERT_EQ(a.size(), 122u);
    EXPECT_EQ(text(a[120]), "<asigurat cnpAsig=\"1700101123450\" idAsig=\"121\" numeAsig=\"CONV\" prenAsig=\"ION\" "
                            "asigCI=\"2\" asigSO=\"2\"><asiguratC C_1=\"17\" C_10=\"800\" "
                            "C_11=\"84\" C_19=\"800\"/></asigurat>");
    EXPECT_EQ(text(a[121]), "<asigurat cnpAsig=\"1700101123450\" idAsig=\"122\" numeAsig=\"CONV\" prenAsig=\"ION\" "
                            "dataAng=\"05.03.2012\" asigCI=\"2\" asigSO=\"2\"><asiguratC C_1=\"18\" "
                            "C_19=\"0\"/></asigurat>");
    // the health contribution of both is not declared, only added up for the run's warning (the kit
    // refused C_8/C_9 here: "S83: C_8 (1000) = C_8 calculat cf. regulii (0)", "S84: C_9 (55) = 0 pt.
    // C_1 in (17, 18)")
    EXPECT_EQ(martie.g->totaluri().cass_dda_v1, zv::rtl::Decimal(110));
    EXPECT_EQ(martie.g->totaluri().impozit_dda_alte, zv::rtl::Decimal(90));
    EXPECT_EQ(martie.g->totaluri().impozit_dda_tip1, zv::rtl::Decimal(90));

    Rulare iulie;
    iulie.luna = 7;
    iulie.anul = 2012;
    iulie.firma.param = parametri();
    // With no employees the numbering starts at 1. Kind 7 pays unemployment contribution, but the
    // amount is 0: C_6 and C_7 are still written and the row still counts in nr_somaj_dda, so the
    // flag decides and not the amount.
    iulie.firma.dda = {dda("7", {{"platestesomaj", "t"}, {"somaj", "0"}}), dda("3")};
    iulie.ruleaza();
    a = iulie.asigurati();
    EXPECT_EQ(text(a[0]), "<asigurat cnpAsig=\"1700101123450\" idAsig=\"1\" numeAsig=\"CONV\" prenAsig=\"ION\" "
                          "asigCI=\"2\" asigSO=\"2\" casaSn=\"_B\"><asiguratC C_6=\"800\" C_7=\"0\" C_8=\"1000\" "
                          "C_9=\"55\" C_10=\"800\" C_11=\"84\" C_19=\"800\"/></asigurat>");
    // The same kind 3 that was 17 in March 2012 is 20 from July 2012.
    EXPECT_EQ(a[1].firstChild("asiguratC").attr("C_1"), "20");
    EXPECT_EQ(iulie.g->totaluri().nr_somaj_dda, zv::rtl::Decimal(1));
    // The index is the kind of the convention: the 84 of kind 3 stands at 3, and kind 1, with no
    // row in this run, stays at 0.
    EXPECT_EQ(iulie.g->totaluri().cas_dda_tip[3], zv::rtl::Decimal(84));
    EXPECT_TRUE(iulie.g->totaluri().cas_dda_tip[1].isZero());
}

TEST(TotaluriB, ReadBackFromTheDocument)
{
    struct Caz {
        const char *nume;
        const char *persoane;
        int sanatate, pensie, brut;
    } cazuri[] = {
        {"A", "<asigurat asigCI=\"1\"><asiguratA A_1=\"1\" A_14=\"150\" A_20=\"3000\"/></asigurat>", 1, 1, 3000},
        {"A_TIP5", "<asigurat asigCI=\"1\"><asiguratA A_1=\"5\" A_14=\"150\" A_20=\"3000\"/></asigurat>", 0, 1, 0},
        {"A_CI2", "<asigurat asigCI=\"2\"><asiguratA A_1=\"1\" A_14=\"150\" A_20=\"3000\"/></asigurat>", 0, 1, 0},
        {"ORDINE_2700",
         "<asigurat asigCI=\"1\"><asiguratB1 B1_1=\"1\"/><asiguratB3 B3_12=\"200\"/>"
         "<asiguratB4 B4_5=\"2500\" B4_8=\"300\"/><asiguratB1 B1_1=\"4\"/><asiguratB3 B3_12=\"100\"/></asigurat>",
         0, 1, 2700},
        {"B11_2", "<asigurat asigCI=\"2\"><asiguratB1 B1_1=\"1\"><asiguratB11 B11_1=\"2\" B11_3=\"1800\"/>"
                  "</asiguratB1><asiguratB4 B4_5=\"2000\" B4_8=\"0\"/></asigurat>",
         0, -1, -1800},
        {"CONVENTIE", "<asigurat asigCI=\"2\"><asiguratC C_1=\"18\" C_19=\"800\"/></asigurat>", 0, 0, 0},
    };
    // The totals are read from a small document written by hand, so no generation is involved. A
    // person counts for health and gross pay when asigCI is 1, but not for type 5; a non-zero A_14
    // is enough for pension. In ORDINE_2700 the gross is 2500 + 200, and the 100 of the B3 after
    // the B1 of type 4 is left out. In B11_2 the exemption is subtracted, and the results may go
    // below 0.
    for (const Caz &c : cazuri) {
        const Document d = Document::parse(QByteArray("<declaratieUnica><angajator/>") + c.persoane +
                                           "</declaratieUnica>");
        const TotaluriB t = citesteTotaluriB(d.root());
        EXPECT_EQ(t.sanatate, zv::rtl::Decimal(c.sanatate)) << c.nume;
        EXPECT_EQ(t.pensie, zv::rtl::Decimal(c.pensie)) << c.nume;
        EXPECT_EQ(t.brut, zv::rtl::Decimal(c.brut)) << c.nume;
    }
}

TEST(OrdineaSchemei, StableOrderAndNegativeAmounts)
{
    Document d = Document::parse(
        "<declaratieUnica><asigurat idAsig=\"1\" numeAsig=\"POP\" prenAsig=\"ION\" cnpAsig=\"1\">"
        "<coAsigurati tip=\"S\"/><asiguratB1 B1_1=\"1\"/><asiguratB3 B3_1=\"2\"/><asiguratD D_1=\"a\"/>"
        "<asiguratB1 B1_1=\"2\"/><asiguratB2 B2_2=\"3\"/><asiguratB3 B3_1=\"4\" B3_3=\"1\"/><asiguratB4 B4_1=\"5\"/>"
        "<asiguratD D_1=\"b\"/></asigurat></declaratieUnica>");
    ordoneazaPentruSchema(d.root());
    // The sort keeps equal names in their first order, so D_1 "a" stays before "b". The two B3
    // become one with B3_1 = 2 + 4 = 6, and B3_3, present in just the second, is kept as 1.
    EXPECT_EQ(texte(d.root().firstChild("asigurat")),
              (QStringList{"<coAsigurati tip=\"S\"/>", "<asiguratB1 B1_1=\"1\"/>", "<asiguratB1 B1_1=\"2\"/>",
                           "<asiguratB2 B2_2=\"3\"/>", "<asiguratB3 B3_1=\"6\" B3_3=\"1\"/>", "<asiguratB4 B4_1=\"5\"/>",
                           "<asiguratD D_1=\"a\"/>", "<asiguratD D_1=\"b\"/>"}));
    Document n = Document::parse("<declaratieUnica><asigurat idAsig=\"1\" numeAsig=\"POP\" prenAsig=\"ION\" "
                                 "cnpAsig=\"1\"><asiguratB4 B4_1=\"-2\"/></asigurat></declaratieUnica>");
    // This is where a value such as the -2 days of B4_1 from the run is caught. The message has to
    // name the attribute and the person, since the user must find the row to correct.
    try {
        ordoneazaPentruSchema(n.root());
        ADD_FAILURE() << "negative accepted";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("B4_1")) << e.mesaj().toStdString();
        EXPECT_TRUE(e.mesaj().contains("POP ION")) << e.mesaj().toStdString();
    }
}

TEST(OrdineaSchemei, NegativeAmountsWrittenAnyWayAreFound)
{
    // spaces before the sign, the sign as a character reference, a later attribute of many
    for (const char *sectiune : {"<asiguratB4 B4_1=\"  -2\"/>", "<asiguratB4 B4_1=\"&#45;2\"/>",
                                 "<asiguratB4 B4_1=\"1\" B4_2=\"x\" B4_3=\"\" B4_4=\"-0.5\"/>"}) {
        // The text goes through the parser on purpose: the sign written as a character reference
        // becomes an ordinary "-" in the attribute's value, so a search in the raw bytes would
        // miss it.
        Document n = Document::parse(QStringLiteral("<declaratieUnica><asigurat idAsig=\"1\" numeAsig=\"POP\" "
                                                    "prenAsig=\"ION\" cnpAsig=\"1\">%1</asigurat></declaratieUnica>")
                                         .arg(QString::fromLatin1(sectiune))
                                         .toUtf8());
        try {
            ordoneazaPentruSchema(n.root());
            ADD_FAILURE() << "negative accepted: " << sectiune;
        } catch (const RunOprit &e) {
            EXPECT_TRUE(e.mesaj().contains("valoare negativa")) << sectiune << ": " << e.mesaj().toStdString();
        }
    }
    // a text that starts with '-' but is no number is no negative amount
    Document t = Document::parse("<declaratieUnica><asigurat idAsig=\"1\" numeAsig=\"POP\" prenAsig=\"ION\" "
                                 "cnpAsig=\"1\"><asiguratD D_1=\"-a\"/></asigurat></declaratieUnica>");
    EXPECT_NO_THROW(ordoneazaPentruSchema(t.root()));
}

TEST(OrdineaSchemei, NegativeSuspendedHoursNameTheWorkingDaysAndTheHolidays)
{
    // more hours worked than the month's norm: too few working days in the month's parameters, or
    // an empty holiday calendar counting a holiday as a day outside the contract
    for (const char *sectiune : {"<asiguratA A_6=\"176\" A_7=\"-8\"/>", "<asiguratB1 B1_6=\"176\" B1_7=\"-8\"/>"}) {
        // A norm of 168 hours with 176 worked gives -8 in the suspended hours. Both A_7 and B1_7
        // hold that difference, so both need the longer explanation.
        Document n = Document::parse(QStringLiteral("<declaratieUnica><asigurat idAsig=\"1\" numeAsig=\"POP\" "
                                                    "prenAsig=\"ION\" cnpAsig=\"1\">%1</asigurat></declaratieUnica>")
                                         .arg(QString::fromLatin1(sectiune))
                                         .toUtf8());
        try {
            ordoneazaPentruSchema(n.root());
            ADD_FAILURE() << "negative accepted: " << sectiune;
        } catch (const RunOprit &e) {
            // Just fragments of the message are compared: the person, the value, what it means,
            // and the names of the two settings the user has to check.
            for (const char *parte : {"POP ION", "-8", "ore suspendate", "\"Zile lucratoare\"", "\"Sarbatori legale\""})
                EXPECT_TRUE(e.mesaj().contains(QString::fromUtf8(parte))) << parte << ": " << e.mesaj().toStdString();
        }
    }
}

TEST(Randuri, PeriodRulesOfThePayRows)
{
    struct Caz {
        const char *nume;
        int luna, anul;
        const char *parametru; // indemnizatiifarafambp
        std::vector<std::pair<const char *, QString>> rand;
        int faraFambp;
    } cazuri[] = {
        {"IUNIE_2011", 6, 2011, "t", {{"idsectie", "2"}}, 0},
        {"IULIE_2011", 7, 2011, "t", {{"idsectie", "2"}, {"plusbazacas", "100"}}, 1600},
        {"IULIE_2011_FARA_PARAMETRU", 7, 2011, "f", {{"idsectie", "2"}}, 0},
        {"IULIE_2011_ALTA_SECTIE", 7, 2011, "t", {}, 0},
        {"2012_FARA_FAMBP", 1, 2012, "f", {{"plateste_fambp", "f"}}, 1500},
        {"2012_FARA_FAMBP_FARA_CAS", 1, 2012, "f", {{"plateste_fambp", "f"}, {"platestecas", "f"}, {"plusbazacas", "70"}}, 70},
        {"2012_CU_FAMBP", 1, 2012, "t", {{"idsectie", "2"}}, 0},
    };
    // In July 2011 the parameter and the section must both fit: 1500 + 100 = 1600. June is too
    // early, and without the parameter or the section the result is 0. In 2012 plateste_fambp
    // decides instead: "f" gives the base of 1500, or just the 70 of plusbazacas when no pension
    // contribution is paid, and the parameter "t" with section 2 no longer gives anything.
    for (const Caz &c : cazuri) {
        Rulare run;
        run.luna = c.luna;
        run.anul = c.anul;
        run.firma.param = parametri({{"indemnizatiifarafambp", QString::fromLatin1(c.parametru)}});
        // The section is known in every case, so what makes the difference is whether the row
        // points to it through idsectie.
        run.s0.sectii.insert(QStringLiteral("2"), Sectie{2, 0});
        Rand r = plin(X, "POP", "1");
        for (const auto &[k, v] : c.rand)
            r.set(k, v);
        run.s0.randuri_ = {r};
        run.ruleaza();
        EXPECT_EQ(run.g->totaluri().total_baza_fara_fambp, zv::rtl::Decimal(c.faraFambp)) << c.nume;
    }
    // bonus hours count only in May 2011 under salary type 1
    for (const auto &[luna, tip, zile] : {std::tuple{5, "1", "12"}, std::tuple{6, "1", "10"}, std::tuple{5, "0", "10"}}) {
        Rulare run;
        run.luna = luna;
        run.firma.param = parametri({{"tipsalarizare", QString::fromLatin1(tip)}});
        // 80 hours are 10 days; with the 16 bonus hours 96 / 8 = 12. Group 2 puts the days in
        // B2_3, where no cap hides the difference, as both are under 21.
        run.s0.randuri_ = {plin(X, "POP", "1", {{"grupamunca", "2"}, {"orelucrate", "80"}, {"bonus", "16"}})};
        run.ruleaza();
        EXPECT_EQ(run.asigurati()[0].firstChild("asiguratB2").attr("B2_3"), QString::fromLatin1(zile)) << luna << tip;
    }
    // the work points' tax: two rows of one point add up, a section without a point adds nothing
    Rulare pl;
    pl.firma.param = parametri();
    pl.s0.sectii.insert(QStringLiteral("3"), Sectie{1, 0});
    pl.s0.randuri_ = {plin(X, "POP", "1"), plin(Y, "ION", "2"), plin(QStringLiteral("1900101123458"), "V", "3",
                                                                      {{"idsectie", "3"}})};
    pl.ruleaza();
    // Each row has a tax of 170: two make 340 at point 1, while the total below also includes the
    // third, 3 x 170 = 510. The difference belongs to the section without a point.
    EXPECT_EQ(pl.g->impozitPuncteLucru().at(0), (QMap<qint64, zv::rtl::Decimal>{{1, zv::rtl::Decimal(340)}}));
    EXPECT_EQ(pl.g->totaluri().total_impozit, zv::rtl::Decimal(510));
}

// The rules the authority's kit enforces, each a case it refused before.
TEST(RegulileKitului, UnemploymentBaseOnlyForTheInsured)
{
    // "eroare regula: S22.2: daca asigSO = 2 atunci A_9 = 0": a pensioner in section A
    Rulare a;
    a.firma.param = parametri();
    // baza_somaj stays 1500 from plin(), so the 0 expected in A_9 comes from the rule for persons
    // not insured and not from an empty input.
    a.s0.randuri_ = {plin(X, "POP", "1", {{"pensionar", "t"}, {"platestesomaj", "f"}, {"somaj", "0"}})};
    a.ruleaza();
    ASSERT_EQ(a.asigurati().size(), 1u);
    EXPECT_EQ(a.asigurati()[0].attr("asigSO"), "2");
    EXPECT_EQ(a.asigurati()[0].firstChild("asiguratA").attr("A_9"), "0");
    EXPECT_TRUE(a.g->totaluri().total_baza_somaj.isZero());

    // the same person with a second contract, section B: B4_3 follows the same rule, and
    // "A95: C6_baza = Suma(asigurat.A_9) + Suma(asigurat.B4_3) (pt. asigSO = 1)": a later row of a
    // person not insured adds nothing to the employer's unemployment base and amount
    Rulare b;
    b.firma.param = parametri();
    // The first row settles that X is not insured, and the second row's 600 and 3 are then ignored
    // although that row does not say so itself. The totals of 1500 and 8 are those of Y alone.
    b.s0.randuri_ = {plin(X, "POP", "1", {{"pensionar", "t"}, {"platestesomaj", "f"}, {"somaj", "0"}}),
                     plin(X, "POP", "2", {{"salbrut", "600"}, {"baza_somaj", "600"}, {"somaj", "3"}}),
                     plin(Y, "ION", "3")};
    b.ruleaza();
    const auto p = b.asigurati();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].firstChild("asiguratB4").attr("B4_3"), "0");
    EXPECT_EQ(p[1].firstChild("asiguratA").attr("A_9"), "1500");
    EXPECT_EQ(b.g->totaluri().total_baza_somaj, zv::rtl::Decimal(1500));
    EXPECT_EQ(b.g->totaluri().total_somaj, zv::rtl::Decimal(8));

    // an insured person whose second contract is not insured: only the first row's base
    Rulare c;
    c.firma.param = parametri();
    c.s0.randuri_ = {plin(X, "POP", "1"),
                     plin(X, "POP", "2", {{"salbrut", "600"}, {"baza_somaj", "600"}, {"platestesomaj", "f"},
                                          {"somaj", "0"}})};
    c.ruleaza();
    // The 600 of the second contract is not added, as it pays no unemployment contribution; a
    // plain sum would give 2100.
    EXPECT_EQ(c.asigurati()[0].firstChild("asiguratB4").attr("B4_3"), "1500");
    EXPECT_EQ(c.g->totaluri().total_baza_somaj, zv::rtl::Decimal(1500));

    // a day's pay (a departure on the first day) whose contribution rounds to 0 is insured: its base
    // is in the employer's total as in the transfers
    Rulare d;
    d.firma.param = parametri();
    // platestesomaj is not turned off, so the person stays insured with a contribution of 0. A
    // test on the amount instead of the flag would lose the 90 from 1500 + 90 = 1590.
    d.s0.randuri_ = {plin(X, "POP", "1"), plin(Y, "ION", "2", {{"salbrut", "90"}, {"baza_somaj", "90"}, {"somaj", "0"}})};
    d.ruleaza();
    EXPECT_EQ(d.asigurati()[1].attr("asigSO"), "1");
    EXPECT_EQ(d.asigurati()[1].firstChild("asiguratA").attr("A_9"), "90");
    EXPECT_EQ(d.g->totaluri().total_baza_somaj, zv::rtl::Decimal(1590));
}

TEST(RegulileKitului, WorkedDaysFromTheDaysEmployedInTheMonth)
{
    // March 2011 has 23 working days; one hired on Tuesday 15.03 (10 working days before), one
    // leaving on the same day (12 after), the 14th a holiday the source knows
    struct Caz {
        const char *coloana;
        const char *data;
        bool sarbatoare;
        const char *a6, *a7, *a8;
    } cazuri[] = {
        {"dataangajarii", "2011-03-15", false, "104", "0", "13"},
        {"dataplecarii", "2011-03-15", false, "88", "0", "11"},
        {"dataangajarii", "2011-03-15", true, "104", "8", "14"},
        {"dataangajarii", "2011-03-01", false, "104", "80", "23"}, // from the first day: the whole month
    };
    // Hired on the 15th: 23 - 10 = 13 days, 13 x 8 = 104 hours, none suspended. Leaving on the
    // 15th: 23 - 12 = 11 days, 88 hours. With the 14th free, 9 working days come before the
    // hiring, so 23 - 9 = 14 days and 14 x 8 - 104 = 8 suspended hours. Hired on the 1st, nothing
    // is taken off: 23 x 8 - 104 = 80.
    for (const Caz &k : cazuri) {
        Rulare run;
        run.firma.param = parametri({{"zilelucratoare", "23"}});
        if (k.sarbatoare)
            run.firma.zileLibere = {QDate(2011, 3, 14)};
        // The expected A_6 is also the input for the norm and the hours worked, so the run merely
        // passes it on. What it works out here is A_7 and A_8.
        const QString norma = QString::fromLatin1(k.a6);
        run.s0.randuri_ = {plin(X, "POP", "1", {{k.coloana, QString::fromLatin1(k.data)}, {"norma_somaj", norma},
                                                {"orelucrate", norma}})};
        run.ruleaza();
        const Element a = run.asigurati()[0].firstChild("asiguratA");
        EXPECT_EQ(a.attr("A_6"), k.a6) << k.coloana << " " << k.sarbatoare;
        EXPECT_EQ(a.attr("A_7"), k.a7) << k.coloana << " " << k.sarbatoare;
        EXPECT_EQ(a.attr("A_8"), k.a8) << k.coloana << " " << k.sarbatoare;
    }
}

TEST(Asigurat, ANameWithControlCharactersStopsTheRunNamingThePerson)
{
    // The character stands inside the name or at its start. The message identifies the person by
    // code, because the name itself is what cannot be written.
    for (const QString &nume : {QStringLiteral("PO\x01P"), QStringLiteral("PO\x0bP"), QStringLiteral("\x1fPOP")}) {
        Rulare run;
        run.firma.param = parametri();
        run.s0.randuri_ = {plin(X, nume, "1")};
        try {
            run.ruleaza();
            ADD_FAILURE() << "no stop for " << nume.toStdString();
        } catch (const RunOprit &e) {
            EXPECT_TRUE(e.mesaj().contains(QStringLiteral("CNP ") + X)) << e.mesaj().toStdString();
            EXPECT_TRUE(e.mesaj().contains(QStringLiteral("caractere de control"))) << e.mesaj().toStdString();
        }
    }
}

TEST(Asigurat, AControlCharacterInAnyTextOfTheFileStopsItNamingTheField)
{
    Document d = Document::parse("<declaratieUnica><angajator/></declaratieUnica>");
    Element a = d.root().firstChild("angajator");
    // A tab and the character 0x7f are refused as well as the low codes.
    for (const QString &text : {QStringLiteral("ALFA\x01SRL"), QStringLiteral("ALFA\tSRL"), QStringLiteral("ALFA SRL\x7f")}) {
        try {
            a.set("den", text);
            ADD_FAILURE() << "written: " << text.toStdString();
        } catch (const std::runtime_error &e) {
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.contains(QStringLiteral("campul den din angajator"))) << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("caractere de control"))) << m.toStdString();
            // The message must not repeat the refused text, or the control character would travel
            // into whatever shows the message.
            EXPECT_FALSE(m.contains(text)) << m.toStdString();
        }
        // The refusal comes before anything is stored, so the element is left without the
        // attribute.
        EXPECT_FALSE(a.has("den"));
    }
    // A letter outside ASCII is ordinary text and must pass unchanged; the check concerns control
    // characters alone.
    a.set("den", QStringLiteral("ALFA \u0218I FIUL SRL"));
    EXPECT_EQ(a.attr("den"), QStringLiteral("ALFA \u0218I FIUL SRL"));
}

TEST(Document, AttributesSetInPlaceInTheirOrderAndReadBack)
{
    Document d = Document::parse("<?xml version=\"1.0\"?><r xmlns=\"urn:x\" xmlns:p=\"urn:p\" p:a=\"ns\" b=\"1\"/>");
    Element e = d.root();
    // an attribute is read by its name in any namespace, the first of the name, and set without one
    EXPECT_TRUE(e.has("a"));
    EXPECT_EQ(e.attr("a"), QStringLiteral("ns"));
    e.set("c", "2");
    e.set("b", QStringLiteral("3")); // replaced where it stands
    // The existing "a" is in the namespace p, so this adds a new attribute without one, placed
    // after "c", and attr("a") still finds "ns" first. The smallest 64-bit value has no positive
    // counterpart, so a conversion that negates first would overflow.
    e.set("a", std::numeric_limits<qint64>::min());
    e.set("d", "\xe9");                                          // a Latin-1 text
    // The literal is split before ERBAN because E is a hexadecimal digit and would otherwise be
    // read as part of the escape \x98.
    e.set("f", QString::fromUtf8("\xc8\x98" "ERBAN \xc4\x82N"));   // UTF-8 as it stands
    e.set("g", qint64(0));
    e.set("h", QString(70, QLatin1Char('9')));                  // longer than a short buffer
    EXPECT_EQ(e.attr("b"), QStringLiteral("3"));
    // attrUtf8 gives an optional, so an attribute that is missing can be told from one that is
    // empty; "zz" below has no value.
    EXPECT_EQ(e.attrUtf8("a").value_or(""), "ns");
    EXPECT_EQ(e.attrUtf8("d").value_or(""), "\xc3\xa9");
    EXPECT_FALSE(e.attrUtf8("zz"));
    EXPECT_FALSE(e.has("zz"));
    const QByteArray text = d.toBytes();
    // The bytes show the order: "b" is replaced in its old place and the new attributes follow in
    // the order they were set. The Latin-1 byte e9 has become the two bytes c3 a9, while the UTF-8
    // text is not encoded a second time.
    EXPECT_TRUE(text.contains("<r xmlns=\"urn:x\" xmlns:p=\"urn:p\" p:a=\"ns\" b=\"3\" c=\"2\" a=\"-9223372036854775808\" "
                              "d=\"\xc3\xa9\" f=\"\xc8\x98" "ERBAN \xc4\x82N\" g=\"0\" h=\"" +
                              QByteArray(70, '9') + "\"/>"))
        << text.constData();
    // a control character stops the file, naming the field
    for (const QString &rau : {QStringLiteral("A\tB"), QStringLiteral("\x7f"), QStringLiteral("X\n")}) {
        try {
            e.set("i", rau);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &err) {
            EXPECT_TRUE(QString::fromStdString(err.what()).contains(QStringLiteral("campul i din r"))) << err.what();
        }
    }
    // None of the three refused attempts may leave the attribute behind.
    EXPECT_FALSE(e.has("i"));
}
