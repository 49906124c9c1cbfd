// The health-fund declaration over plain data: the trade-register number, the insured persons'
// categories, the co-insured, the certificates and their groups, the social-aid persons, the
// houses' totals and the leave-fund row, as tables of cases.
#include <cifrelegetest.h>
#include <sanatate/sanatate.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

// Takes the number as text so that rates such as 6.5 stay exact and never pass through a double.
Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

// The seat flag matters: a build without a seat house is refused. With virat false the house's
// paid amounts come out as 0 while the due ones stay.
CasaSanatate casa(qint64 id, const char *denumire, const char *abreviere, bool sediu = false, bool virat = true)
{
    CasaSanatate c;
    c.id = id;
    c.denumire = QString::fromLatin1(denumire);
    c.abreviere = QString::fromLatin1(abreviere);
    c.sediu = sediu;
    c.casigvirat = virat;
    return c;
}

// The CNP ends in the last two digits of idpers, so id 1 gives 1700101221101. Ids below 100
// therefore get distinct codes, while 101 would repeat the code of 1.
RandPlataSanatate rand(qint64 idpers, const char *nume, const char *salbrut, std::int64_t cass, qint64 casa = 1)
{
    RandPlataSanatate r;
    r.idpers = idpers;
    r.nume = QString::fromLatin1(nume);
    r.prenume = QStringLiteral("ION");
    r.cnp = QStringLiteral("17001012211%1").arg(idpers % 100, 2, 10, QLatin1Char('0'));
    r.dataangajarii = QDate(2005, 3, 1);
    r.salbrut = d(salbrut);
    r.cass = cass;
    r.idcasaasigurari = casa;
    return r;
}

// January 2011 with two houses, of which the first is the seat; tests rely on that order when they
// change case_[0]. The spaces around the employer's code and the leading zero of the register
// number are there on purpose: the build must drop both.
IntrariSanatate intrari(const QList<RandPlataSanatate> &randuri = {})
{
    IntrariSanatate in;
    in.luna = 1;
    in.anul = 2011;
    in.cifre = zv::test::cifreLegeDinPasi();
    in.randuri = randuri;
    in.case_ = {casa(1, "CAS BUCURESTI", "CASMB", true), casa(2, "CAS ILFOV", "IF")};
    in.firma.cui = QStringLiteral(" 18547290 ");
    in.firma.numefirma = QStringLiteral("ALFA SRL");
    in.firma.registrucomertului = QStringLiteral("J40/01234/2005");
    return in;
}

// Writes each row as category:due/paid, in the order of the build, so one comparison checks the
// amounts, the number of rows and their order.
QStringList categorii(const DeclaratieSanatate &d)
{
    QStringList l;
    for (const RandA3a &a : d.a3a)
        l << QStringLiteral("%1:%2/%3").arg(a.cat).arg(a.sdl).arg(a.svl);
    return l;
}

// Gives the refusal's text, or an empty string when the build accepts the input. Other exceptions
// pass through and fail the test.
QString refuz(const IntrariSanatate &in, const OptiuniSanatate &o = {})
{
    try {
        calculeazaDeclaratiaSanatate(in, o);
    } catch (const BuildRefused &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Spaces and leading zeros are tolerated and an empty text gives zeros. A missing year, an empty
// number or a letter among the digits is refused.
TEST(HealthDeclaration, TradeRegisterNumber)
{
    const struct {
        const char *text, *rj;
        std::int64_t rn, ra;
        bool refused;
    } cases[] = {
        {"J40/01234/2005", "J40", 1234, 2005, false}, {"", "", 0, 0, false},      {"J40/ 12 / 2005 ", "J40", 12, 2005, false},
        {"J40/1234", "", 0, 0, true},                 {"J40//2005", "", 0, 0, true}, {"J40/12A/2005", "", 0, 0, true},
    };
    for (const auto &c : cases) {
        if (c.refused) {
            try {
                imparteRegistrulSanatate(QString::fromLatin1(c.text));
                // Reached only if the call above did not throw; without it a wrongly accepted text
                // would pass unnoticed.
                ADD_FAILURE() << c.text;
            } catch (const BuildRefused &e) {
                // The message has to quote the text as it was typed, so the user can find it.
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.text))) << e.message().toStdString();
            }
            continue;
        }
        const RegistruSanatate r = imparteRegistrulSanatate(QString::fromLatin1(c.text));
        EXPECT_EQ(r.rj, QString::fromLatin1(c.rj)) << c.text;
        EXPECT_EQ(r.rn, c.rn) << c.text;
        EXPECT_EQ(r.ra, c.ra) << c.text;
    }
}

// Every case is one person with a contribution of 55. Section types 2 and 4, and staff type 3
// under tipsalarizare 3, give a single CT row that also swallows the sick days. Otherwise AM, CM,
// SS and S rows come out as each applies, and the S row normally needs a positive base: the gross
// pay less the sick-leave sums.
TEST(HealthDeclaration, CategoriesOfAPayRow)
{
    const struct {
        const char *what;
        int tipSectie, tipsalarizare, tipcadru;
        const char *salbrut, *suma_cmu, *suma_cmr;
        int zilecmfambp, zilecmu, zile_st;
        std::int64_t cassperantv;
        bool plecat, punePlecati, virat;
        const char *abreviere;
        QStringList expected;
    } cases[] = {
        {"a salary", 1, 0, 0, "1000", "0", "0", 0, 0, 0, 0, false, false, true, "CASMB", {"S:55/55"}},
        {"paid contribution off", 1, 0, 0, "1000", "0", "0", 0, 0, 0, 0, false, false, false, "CASMB", {"S:55/0"}},
        {"allowances section", 2, 0, 0, "1000", "100", "0", 0, 2, 3, 0, false, false, true, "CASMB", {"CT:55/55"}},
        {"administrators with sick leave", 4, 0, 0, "1000", "0", "0", 3, 0, 0, 0, false, false, true, "CASMB", {"CT:55/55"}},
        {"university staff", 1, 3, 3, "1000", "0", "0", 0, 0, 0, 0, false, false, true, "CASMB", {"CT:55/55"}},
        {"university, teaching staff", 1, 3, 1, "1000", "0", "0", 0, 0, 0, 0, false, false, true, "CASMB", {"S:55/55"}},
        {"both sick-leave kinds", 1, 0, 0, "2010", "0", "1010", 5, 2, 0, 0, false, false, true, "CASMB", {"AM:66/66", "CM:0/0", "S:55/55"}},
        {"technical unemployment", 1, 0, 0, "0", "0", "0", 0, 0, 4, 0, false, false, true, "CASMB", {"SS:0/0"}},
        {"nothing due", 1, 0, 0, "0", "0", "0", 0, 0, 0, 0, false, false, true, "CASMB", {}},
        {"earlier months' contribution", 1, 0, 0, "0", "0", "0", 0, 0, 0, 7, false, false, true, "CASMB", {"S:55/62"}},
        {"left, option off", 1, 0, 0, "0", "0", "0", 0, 0, 0, 0, true, false, true, "CASMB", {}},
        {"left, option on", 1, 0, 0, "0", "0", "0", 0, 0, 0, 0, true, true, true, "CASMB", {"S:55/55"}},
        {"OT house, sick days", 1, 0, 0, "300", "300", "0", 0, 3, 0, 0, false, false, true, "ot", {"CM:0/0", "S:55/55"}},
        {"other house, sick days", 1, 0, 0, "300", "300", "0", 0, 3, 0, 0, false, false, true, "CASMB", {"CM:0/0"}},
        {"negative base", 1, 0, 0, "100", "300", "0", 0, 3, 0, 9, false, false, true, "ot", {"CM:0/0"}},
    };
    for (const auto &c : cases) {
        // The contribution is 55 even where nothing is expected, which shows that an amount alone
        // does not make a row: with a gross pay of 0 the "nothing due" case stays empty.
        RandPlataSanatate r = rand(1, "POP", c.salbrut, 55);
        r.tipSectie = c.tipSectie;
        r.tipcadru = c.tipcadru;
        r.suma_cmu = d(c.suma_cmu);
        r.suma_cmr = d(c.suma_cmr);
        r.zilecmfambp = c.zilecmfambp;
        r.zilecmu = c.zilecmu;
        r.zile_st = c.zile_st;
        // Earlier months' contribution is added to the paid side only: 55 due and 55 + 7 = 62
        // paid. The negative-base case has 9 here and still gets no S row.
        r.cassperantv = c.cassperantv;
        // The leaving date lies inside the declared month. Such a person with no pay gets an S row
        // only when punePlecatiInZero is on.
        if (c.plecat)
            r.dataplecarii = QDate(2011, 1, 20);
        IntrariSanatate in = intrari({r});
        in.parametri.tipsalarizare = c.tipsalarizare;
        // The rate that gives the AM amount: 1010 x 6.5 % = 65.65, written as 66. CM and SS rows
        // carry no amount.
        in.parametri.procentcassangajat = d("6.5");
        in.punePlecatiInZero = c.punePlecati;
        in.case_[0].casigvirat = c.virat;
        // The house's short name changes the result. With sick days and a base of exactly 300 -
        // 300 = 0, the OT house still gets an S row and the others do not; the lower-case "ot"
        // shows that the case of the letters is ignored. Below zero even OT gets none.
        in.case_[0].abreviere = QString::fromLatin1(c.abreviere);
        const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
        EXPECT_EQ(categorii(out), c.expected) << c.what;
        // Every insured employee is in the annex list, whatever the rows.
        EXPECT_EQ(out.anexa1.size(), 1) << c.what;
    }
}

// The contribution is the sum times the rate, plus 0.5, cut to a whole number. The last two cases
// differ by one month: in July 2008 the rate applies to 1000 + 200, in August to 1000 alone.
TEST(HealthDeclaration, SickLeaveContributionRoundingAndTheAugust2008Switch)
{
    const struct {
        int luna, anul;
        const char *cmr, *cmru, *rate;
        std::int64_t am;
    } cases[] = {
        {1, 2011, "1010", "0", "6.5", 66}, // 65.65 + 0.5
        {1, 2011, "1000", "0", "5.5", 55}, // 55.5 truncated
        {7, 2008, "1000", "200", "5.5", 66}, // 66.0: the employer's days count up to July 2008
        {8, 2008, "1000", "200", "5.5", 55},
    };
    for (const auto &c : cases) {
        RandPlataSanatate r = rand(1, "POP", "0", 0);
        r.suma_cmr = d(c.cmr);
        r.suma_cmru = d(c.cmru);
        // The gross pay is made of sick-leave money and nothing else, so no ordinary salary mixes
        // into the case.
        r.salbrut = r.suma_cmr + r.suma_cmru;
        // An AM row comes out with the days in this field as well, not just with zilecmfambp as in
        // the categories' cases.
        r.zilecmriscu = 2;
        IntrariSanatate in = intrari({r});
        in.luna = c.luna;
        in.anul = c.anul;
        in.parametri.procentcassangajat = d(c.rate);
        const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
        // Stops the test here if there are no rows, since the next lines read the first one.
        ASSERT_FALSE(out.a3a.isEmpty()) << c.luna << "." << c.anul;
        EXPECT_EQ(out.a3a[0].cat, QStringLiteral("AM"));
        EXPECT_EQ(out.a3a[0].sdl, c.am) << c.luna << "." << c.anul;
    }
}

// Rows of the same person and house are added up, 55 + 28 = 83, while the pay through house 2
// keeps its own row of 22. The merged row keeps the leaving date, which only one of its parts has.
TEST(HealthDeclaration, SRowsMergePerPersonAndHouseAndTheEmployerColumns)
{
    RandPlataSanatate a = rand(1, "POP", "1000", 55), b = rand(1, "POP", "500", 28), c = rand(1, "POP", "400", 22, 2);
    b.idpers = c.idpers = 1;
    b.cnp = QStringLiteral(" ") + a.cnp; // the same person, however the code is stored
    c.cnp = a.cnp;
    a.dataplecarii = QDate(2011, 1, 31);
    IntrariSanatate in = intrari({a, b, c});
    in.semnatar = SemnatarSanatate{QStringLiteral("IONESCU"), QStringLiteral("MARIA")};
    const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
    EXPECT_EQ(categorii(out), (QStringList{"S:83/83", "S:22/22"}));
    EXPECT_EQ(out.a3a[0].idcasaasigurari, 1);
    EXPECT_EQ(out.a3a[1].idcasaasigurari, 2);
    // The code is compared and written as a number, which is why the leading space in the second
    // row does not split the person.
    EXPECT_EQ(out.a3a[0].cnp, 1700101221101LL);
    EXPECT_EQ(out.a3a[0].pl, QDate(2011, 1, 31));
    EXPECT_EQ(out.cf, QStringLiteral("18547290"));
    EXPECT_EQ(out.registru.rj, QStringLiteral("J40"));
    // The register number 01234 loses its leading zero.
    EXPECT_EQ(out.registru.rn, 1234);
    EXPECT_EQ(out.semnatar->nume, QStringLiteral("IONESCU"));
    // The incentives join the health base from 2008.
    for (const auto &[anul, base] : {std::pair{2007, 1000}, std::pair{2008, 1100}}) {
        RandPlataSanatate r = rand(1, "POP", "1000", 55);
        r.stimulente = d("100");
        IntrariSanatate y = intrari({r});
        y.anul = anul;
        // The recalculation must be asked for; otherwise the houses' sums stay as they were given.
        // The employer's amount at 6 % is 60 without the incentives and 66 with them.
        const DeclaratieSanatate o = calculeazaDeclaratiaSanatate(y, {.recalculeazaCase = true});
        EXPECT_EQ(o.case_[0].sdla, contributie(base, d("6"))) << anul;
    }
}

// The declaration's list a3b and the annex follow different rules. A co-insured of type 1 or 2
// reaches the annex even without the report flag, but one of type 0 needs it. For a3b the flag and
// a CNP are both needed. So ALBU and CIOBANU are in both lists, BARBU and ENE in the annex alone,
// and DOBRE in neither.
TEST(HealthDeclaration, CoInsuredWithTheReportFlag)
{
    RandPlataSanatate r = rand(1, "POP", "1000", 55);
    r.cnp = QStringLiteral(" 1700101221101 ");
    // This person is in anexa1 but has no contribution row, and so the co-insured given for id 2
    // appear in neither list, although both are flagged.
    RandPlataSanatate fara = rand(2, "ZETA", "0", 0); // no a3a row
    IntrariSanatate in = intrari({r, fara});
    const auto co = [](const char *nume, const char *cnp, int tip, bool raportat) {
        return CoasiguratSanatate{QString::fromLatin1(nume), QStringLiteral("X"), QString::fromLatin1(cnp), tip, raportat};
    };
    in.coasigurati[1] = {co("ALBU", "2700101221102", 1, true), co("BARBU", "5100101221103", 2, false),
                         co("CIOBANU", "2400101221104", 0, true), co("DOBRE", "2400101221105", 0, false),
                         co("ENE", "", 2, true)};
    in.coasigurati[2] = {co("FLOREA", "2700101221106", 1, true), co("GHEORGHE", "5100101221107", 2, true)};
    const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
    QStringList a3b, an2;
    // A missing code is shown as 0, so it would be seen in the comparison instead of failing on an
    // empty optional.
    for (const RandA3b &b : out.a3b)
        a3b << QStringLiteral("%1 %2 %3 %4").arg(b.numec, b.tipc).arg(b.cnp.value_or(0)).arg(b.cnpc.value_or(0));
    for (const RandAnexa2 &b : out.anexa2)
        an2 << QStringLiteral("%1 %2 %3 %4").arg(b.numec, b.tipc, b.cnp, b.cnpc);
    EXPECT_EQ(a3b, (QStringList{"ALBU S 1700101221101 2700101221102", "CIOBANU P 1700101221101 2400101221104"}));
    // The annex keeps the codes as text, and ENE's line ends in a space because her code is empty.
    // Type 2 is written C here, while a3b writes it as P.
    EXPECT_EQ(an2, (QStringList{"ALBU S 1700101221101 2700101221102", "BARBU C 1700101221101 5100101221103",
                                "CIOBANU P 1700101221101 2400101221104", "ENE C 1700101221101 "}));
    ASSERT_EQ(out.anexa1.size(), 2);
    // The spaces around the stored code are removed in the annex too.
    EXPECT_EQ(out.anexa1[0].cnp, QStringLiteral("1700101221101"));
}

// The first part declares one certificate for each code from 01 to 16 and follows the days and
// sums into the groups and totals. The second part checks what a corrective build writes and what
// it still counts.
TEST(HealthDeclaration, CertificatesGroupsAndCorrections)
{
    RandPlataSanatate a = rand(1, "POP", "1000", 55), b = rand(2, "RADU", "1000", 55);
    a.zilenel = 10;
    a.zilecmu = 15;
    IntrariSanatate in = intrari({a, b});
    // Splits the days into one of zilecmu and the rest of zilecma, with sums of 10 and 100. Since
    // these are the same on each certificate, a total tells how many certificates went into it.
    const auto cert = [](const char *cod, int zile, bool rect = false, const char *tipm = "") {
        CertificatSanatate c;
        c.cod = QString::fromLatin1(cod);
        c.serie = QStringLiteral("CCMAA");
        c.numar = QString::fromLatin1(cod);
        c.nrzile = zile;
        c.zilecmu = 1;
        c.sumacmu = 10;
        c.zilecma = zile - 1;
        c.sumacma = 100;
        c.medie = Decimal::fromString(u"45.6789");
        c.rectificare = rect;
        c.tipm = QString::fromLatin1(tipm);
        return c;
    };
    for (int k = 1; k <= 16; ++k)
        in.certificate[k % 2 ? 1 : 2].append(cert(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData(), k + 1));
    const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
    // 02, 03, 04, 10 and 11 are never declared; 07, 08, 09 and 15 have groups of their own.
    ASSERT_EQ(out.cm2.size(), 11);
    QList<int> numbers;
    for (const QVariantMap &m : out.cm2) {
        numbers << m.value(QStringLiteral("nr_crt")).toInt();
        EXPECT_EQ(m.value(QStringLiteral("tipd")).toInt(), 0);
        EXPECT_EQ(m.value(QStringLiteral("tip_rectif")).toString(), QString());
    }
    // The numbering runs on across the employees, without gaps for the codes that are left out.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const QVariantMap &first = out.cm2[0];
    EXPECT_EQ(first.value(QStringLiteral("cod_indemn")).toString(), QStringLiteral("01"));
    EXPECT_EQ(first.value(QStringLiteral("zi_lucrat")).toInt(), 21);
    EXPECT_EQ(first.value(QStringLiteral("tot_zi_luc")).toInt(), 0); // 21 - 10 - 15: never negative
    EXPECT_EQ(first.value(QStringLiteral("mzbci")).toString(), QStringLiteral("45.6789"));
    EXPECT_EQ(first.value(QStringLiteral("cas_asig")).toString(), QStringLiteral("CASMB"));
    const QVariantMap &cm1 = out.cm1;
    const auto v = [&](const char *k) { return cm1.value(QString::fromLatin1(k)).toLongLong(); };
    // group 1: 01 05 06 12 13 14 16 → 7 cases, days 2+6+7+13+14+15+17
    EXPECT_EQ(v("caz_g1"), 7);
    EXPECT_EQ(v("zi_pre_g1"), 74);
    EXPECT_EQ(v("zi_fn_g1"), 67);
    EXPECT_EQ(v("fn_g1"), 700);
    // Groups 2 to 5 hold one certificate each, from codes 07, 08, 09 and 15; the days are the code
    // plus one.
    for (const auto &[g, days] : {std::pair{"2", 8}, std::pair{"3", 9}, std::pair{"4", 10}, std::pair{"5", 16}}) {
        EXPECT_EQ(cm1.value(QStringLiteral("caz_g") + QString::fromLatin1(g)).toInt(), 1) << g;
        EXPECT_EQ(cm1.value(QStringLiteral("zi_pre_g") + QString::fromLatin1(g)).toInt(), days) << g;
    }
    // The totals run over all eleven declared certificates: 11 x 1 day, 11 x 10 and 11 x 100.
    EXPECT_EQ(v("tot_zi_pre"), 11);
    EXPECT_EQ(v("tot_sum"), 110);
    EXPECT_EQ(v("tot_cuant_"), 1100);

    // The corrective build: only the marked certificates of marked employees are written.
    const struct {
        const char *tipm, *seat, *written;
        bool counted;
    } corrections[] = {{"A", "CASMB", "A", true}, {"S", "CASMB", "S", false}, {"", "CASMB", "", true},
                       {"", "DJ", "M", true},     {"X", "DJ", "M", true},     {"X", "CASMB", "X", true}};
    for (const auto &c : corrections) {
        IntrariSanatate y = intrari({a, b});
        y.case_[0].abreviere = QString::fromLatin1(c.seat);
        y.certificate[1] = {cert("01", 5, true, c.tipm), cert("05", 3)};
        y.certificate[2] = {cert("06", 4, true, "A")}; // its employee is not marked
        // Both marks are needed, on the certificate and on the employee: 05 fails the first and 06
        // the second, which leaves 01 as the single row.
        y.rectconcedii = {{1, true}, {2, false}};
        const DeclaratieSanatate o = calculeazaDeclaratiaSanatate(y, {.rectificativa = true});
        ASSERT_EQ(o.cm2.size(), 1) << c.tipm;
        EXPECT_EQ(o.cm2[0].value(QStringLiteral("tip_rectif")).toString(), QString::fromLatin1(c.written)) << c.tipm << c.seat;
        EXPECT_EQ(o.cm2[0].value(QStringLiteral("tipd")).toInt(), 1);
        // The summary still covers the unmarked certificates: 01, 05 and 06 make 3, or 2 when 01
        // is of type S.
        EXPECT_EQ(o.cm1.value(QStringLiteral("caz_g1")).toInt(), c.counted ? 3 : 2) << c.tipm;
        EXPECT_EQ(o.cm1.value(QStringLiteral("tipd")).toInt(), 1);
    }
}

// Two employees in houses 1 and 2, a social-aid person in house 3 and nobody in house 4. All four
// houses must be listed, the last one with zeros.
TEST(HealthDeclaration, SocialAidPersonsAndHouseTotals)
{
    RandPlataSanatate a = rand(1, "POP", "1000", 55), b = rand(2, "RADU", "1010", 56);
    a.cassperantv = 4;
    IntrariSanatate in = intrari({a, b});
    // This house has the paid side off, which is why the social-aid person's 30 appears as due and
    // 0 as paid.
    in.case_.append(casa(3, "CAS PRAHOVA", "PH", false, false));
    in.case_.append(casa(4, "CAS SIBIU", "SB"));
    // These two amounts are added in a3c, not in the house's own sums: 53 + 100 = 153 due and 53 +
    // 40 = 93 paid.
    in.case_[1].sdta = 100;
    in.case_[1].svta = 40;
    in.case_[0].sdla = 999; // recomputed on the first build
    in.parametri.procentcassangajator = d("5.2");
    // A social-aid person gets a TAS row after the employees' rows. The two dependants go into a3b
    // in the order given, with type 2 as P and type 1 as S, under the person's own CNP and house.
    in.sociali = {PersoanaSociala{7, 3, QStringLiteral("SAVU"), QStringLiteral("ANA"), QStringLiteral("2700101221109"),
                                  QDate(2010, 5, 1), 30,
                                  {{QStringLiteral("SAVU"), QStringLiteral("DAN"), QStringLiteral("5100101221110"), 2, true},
                                   {QStringLiteral("SAVU"), QStringLiteral("ION"), QStringLiteral("1700101221111"), 1, true}}}};
    in.randuri[1].idcasaasigurari = 2;
    const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {.recalculeazaCase = true});
    EXPECT_EQ(categorii(out), (QStringList{"S:55/59", "S:56/56", "TAS:30/0"}));
    ASSERT_EQ(out.a3b.size(), 2);
    EXPECT_EQ(out.a3b[0].tipc, QStringLiteral("P"));
    EXPECT_EQ(out.a3b[1].tipc, QStringLiteral("S"));
    EXPECT_EQ(out.a3b[0].cnp, 2700101221109LL);
    EXPECT_EQ(out.a3b[0].idcasaasigurari, 3);
    // Houses in name order: the base 1000 gives 52, the base 1010 gives 53 (52.52 + 0.5).
    QStringList houses, a3c;
    for (const CasaSanatate &c : out.case_)
        houses << QStringLiteral("%1 %2/%3 %4/%5").arg(c.abreviere).arg(c.sdla).arg(c.svla).arg(c.sdl_asig).arg(c.svt_asig);
    for (const RandA3c &r : out.a3c)
        a3c << QStringLiteral("%1 %2/%3 %4/%5").arg(r.cas_asig).arg(r.sdla).arg(r.svta).arg(r.sdl_asig).arg(r.svt_asig);
    EXPECT_EQ(houses, (QStringList{"CASMB 52/52 55/59", "IF 53/53 56/56", "PH 0/0 30/0", "SB 0/0 0/0"}));
    EXPECT_EQ(a3c, (QStringList{"CASMB 52/52 55/59", "IF 153/93 56/56", "PH 0/0 30/0", "SB 0/0 0/0"}));
    // Later builds leave the houses' sums as they stand.
    IntrariSanatate again = in;
    // Feeds the first build's houses back in, as a second run would get them, with one sum changed
    // to 70 to see whether it survives.
    again.case_ = out.case_;
    again.case_[1].sdla = 70;
    const DeclaratieSanatate later = calculeazaDeclaratiaSanatate(again, {});
    EXPECT_EQ(later.case_[1].sdla, 70);
    // The insured persons' columns are worked out afresh on each build. If they were added to the
    // values fed back in, this would be 112 and the social-aid house would show 60.
    EXPECT_EQ(later.case_[1].sdl_asig, 56);
    // The kept 70 plus the 100 of sdta.
    EXPECT_EQ(later.a3c[1].sdla, 170);
    EXPECT_EQ(later.case_[2].sdl_asig, 30);
}

// The contribution on the base is first set against the fund's payments, then against the amount
// left from earlier months. With 300 due, 100 from the fund and 150 earlier, 150 is offset and 50
// is paid; with 500 earlier, 200 is offset and 300 stays to recover. When the fund paid 300
// against 100 due, the excess of 200 joins the earlier 50.
TEST(HealthDeclaration, LeaveFundRow)
{
    const struct {
        const char *what;
        int luna, anul;
        std::int64_t baza;
        int persoane;
        std::int64_t salminim, stimulente, cmr;
        const char *cci;
        std::int64_t fond, anterior;
        // expected
        std::int64_t totDudBr, totContri, cFaambp, compensat, virat, recup;
        bool faambp;
    } cases[] = {
        {"due above the fund", 1, 2011, 35294, 1, 0, 0, 0, "0.85", 100, 150, 35294, 300, 0, 150, 50, 0, true},
        {"prior above the rest", 1, 2011, 35294, 1, 0, 0, 0, "0.85", 100, 500, 35294, 300, 0, 200, 0, 300, true},
        {"fund above due", 1, 2011, 11765, 1, 0, 0, 0, "0.85", 300, 50, 11765, 100, 0, 0, 0, 250, true},
        {"capped at 12 minimum wages", 1, 2011, 100000, 5, 500, 0, 0, "0", 0, 0, 30000, 1, 0, 0, 1, 0, true},
        {"under the cap", 1, 2011, 100000, 20, 500, 0, 0, "0", 0, 0, 100000, 1, 0, 0, 1, 0, true},
        {"FAAMBP raised to 1", 1, 2011, 0, 1, 0, 0, 50, "0.85", 0, 0, 0, 0, 1, 0, 1, 0, true},
        {"before August 2007", 7, 2007, 0, 1, 0, 0, 50, "0.85", 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"September 2008 incentives", 9, 2008, 10000, 1, 0, 1000, 0, "1", 0, 0, 10000, 90, 0, 0, 90, 0, true},
        {"October 2008 incentives", 10, 2008, 10000, 1, 0, 1000, 0, "1", 0, 0, 10000, 100, 0, 0, 100, 0, true},
    };
    // The base is capped at 12 minimum wages for each person: 5 x 12 x 500 = 30000 replaces
    // 100000, while 20 persons allow 120000 and leave it alone. In both cases the zero rate still
    // yields a contribution of 1, because the base is not zero.
    for (const auto &c : cases) {
        QList<RandPlataSanatate> rows;
        for (int i = 0; i < c.persoane; ++i) {
            RandPlataSanatate r = rand(i + 1, "POP", "0", 0);
            // The first person carries all the money; the others have no pay and only raise the
            // head count for the cap.
            if (i == 0) {
                // Works backwards from the wanted base: the build adds the incentives and takes
                // out the benefits, so 10000 with 1000 of incentives needs a gross pay of 9000.
                r.salbrut = Decimal(qlonglong(c.baza - c.stimulente + c.cmr));
                r.stimulente = Decimal(qlonglong(c.stimulente));
                r.suma_cmr = Decimal(qlonglong(c.cmr));
            }
            rows << r;
        }
        IntrariSanatate in = intrari(rows);
        in.luna = c.luna;
        in.anul = c.anul;
        in.parametri.procentcci = d(c.cci);
        in.parametri.salminim = c.salminim;
        // The fund's payments enter through a certificate, since the build takes them from there
        // and not from the pay row.
        if (c.fond) {
            CertificatSanatate cert;
            cert.cod = QStringLiteral("01");
            cert.nrzile = cert.zilecma = 5;
            cert.sumacma = c.fond;
            in.certificate[1] = {cert};
        }
        // A zero in the table means that the case is not about the cap; a minimum wage of a
        // million keeps the cap far above each base.
        if (c.salminim == 0)
            in.parametri.salminim = 1000000;
        const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {.sumaLuniAnterioare = c.anterior});
        const auto v = [&](const char *k) { return out.cm1.value(QString::fromLatin1(k)).toLongLong(); };
        EXPECT_EQ(v("tot_dud_br"), c.totDudBr) << c.what;
        // In September 2008 the incentives are in the declared base but not in the contribution: 1
        // % of 9000 is 90. From October it is 1 % of the full 10000.
        EXPECT_EQ(v("tot_contri"), c.totContri) << c.what;
        // Before August 2007 the key itself must be missing. The lambda reads a missing key as 0,
        // so the amount alone could not show this.
        EXPECT_EQ(out.cm1.contains(QStringLiteral("c_faambp")), c.faambp) << c.what;
        // 50 x 0.85 % = 0.425 would round to 0 and is raised to 1.
        EXPECT_EQ(v("c_faambp"), c.cFaambp) << c.what;
        EXPECT_EQ(v("fond_contr"), c.totContri + c.cFaambp) << c.what;
        EXPECT_EQ(v("tot_anter"), c.anterior) << c.what;
        EXPECT_EQ(v("compensat"), c.compensat) << c.what;
        EXPECT_EQ(v("tot_virat"), c.virat) << c.what;
        EXPECT_EQ(v("tot_recup"), c.recup) << c.what;
        EXPECT_EQ(out.cm1.value(QStringLiteral("cas_ang")).toString(), QStringLiteral("CASMB"));
        // Both fields take the short name of the seat house.
        EXPECT_EQ(out.cm1.value(QStringLiteral("adr_jud")).toString(), QStringLiteral("CASMB"));
    }
}

// The pay day falls in the next month unless inLuna is set, so December 2009 leads to January
// 2010. A day that the target month lacks, such as 31 April, or a day 0 gives a null date and not
// the nearest valid one.
TEST(HealthDeclaration, PayDate)
{
    const struct {
        int luna, anul, zi;
        bool inLuna;
        QDate expected;
    } cases[] = {
        {12, 2009, 10, false, QDate(2010, 1, 10)}, {12, 2009, 10, true, QDate(2009, 12, 10)}, {3, 2011, 31, false, QDate()},
        {4, 2011, 31, true, QDate()},              {1, 2011, 0, true, QDate()},              {1, 2011, 28, false, QDate(2011, 2, 28)},
    };
    for (const auto &c : cases) {
        // No employees are needed: the summary row is written for an empty list as well.
        IntrariSanatate in = intrari();
        in.luna = c.luna;
        in.anul = c.anul;
        in.firma.ziualichidarii = c.zi;
        in.firma.lichidareainluna = c.inLuna;
        const DeclaratieSanatate out = calculeazaDeclaratiaSanatate(in, {});
        EXPECT_EQ(out.cm1.value(QStringLiteral("data_lichi")).toDate(), c.expected) << c.luna << " " << c.zi;
    }
}

// Each case spoils one thing in an input that is otherwise accepted, and the refusal must name the
// person, certificate, column or text to be corrected.
TEST(HealthDeclaration, BadInputIsRefusedWithThePersonOrTheValueNamed)
{
    const struct {
        const char *what;
        std::function<void(IntrariSanatate &)> spoil;
        const char *named;
    } cases[] = {
        {"register", [](IntrariSanatate &in) { in.firma.registrucomertului = QStringLiteral("J40/1234"); }, "J40/1234"},
        {"CNP", [](IntrariSanatate &in) { in.randuri[0].cnp = QStringLiteral("17001A1221101"); }, "POP ION"},
        {"house", [](IntrariSanatate &in) { in.randuri[0].idcasaasigurari = 9; }, "POP ION"},
        {"no house", [](IntrariSanatate &in) { in.randuri[0].idcasaasigurari = 0; }, "POP ION"},
        {"seat", [](IntrariSanatate &in) { in.case_[0].sediu = false; }, "Casa de baza"},
        {"missing value", [](IntrariSanatate &in) { in.randuri[0].lipsa = {QStringLiteral("suma_cml")}; }, "suma_cml"},
        {"certificate code",
         [](IntrariSanatate &in) {
             // The certificate has no code, so it is identified by its series and number.
             CertificatSanatate c;
             c.serie = QStringLiteral("CCMAB");
             c.numar = QStringLiteral("777");
             in.certificate[1] = {c};
         },
         "CCMAB 777"},
        {"co-insured CNP",
         [](IntrariSanatate &in) { in.coasigurati[1] = {{QStringLiteral("ALBU"), QStringLiteral("ANA"), QStringLiteral("27x"), 1, true}}; },
         "ALBU ANA"},
        {"social-aid house",
         [](IntrariSanatate &in) { in.sociali = {PersoanaSociala{7, 0, QStringLiteral("SAVU"), QStringLiteral("ANA"), {}, {}, 30, {}}}; },
         "SAVU ANA"},
        {"dependant CNP",
         [](IntrariSanatate &in) {
             // House 1 exists, so the refusal must come from the dependant's code, which has the
             // letter O among its digits. The message names the dependant and not the person the
             // aid is paid to.
             in.sociali = {PersoanaSociala{7, 1, QStringLiteral("SAVU"), QStringLiteral("ANA"), {}, {}, 30,
                                           {{QStringLiteral("SAVU"), QStringLiteral("DAN"), QStringLiteral("51O0"), 2, true}}}};
         },
         "SAVU DAN"},
    };
    for (const auto &c : cases) {
        IntrariSanatate in = intrari({rand(1, "POP", "1000", 55)});
        c.spoil(in);
        const QString message = refuz(in);
        // An accepted input gives an empty message, so this line also fails when the build does
        // not refuse at all.
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << c.what << ": " << message.toStdString();
    }
    // A person who does not pay the contribution is not read at all.
    IntrariSanatate in = intrari({rand(1, "POP", "1000", 55)});
    // With the flag off, a CNP that would otherwise be refused must not stop the declaration.
    in.randuri[0].platestecass = false;
    in.randuri[0].cnp = QStringLiteral("abc");
    EXPECT_EQ(refuz(in), QString());
}
