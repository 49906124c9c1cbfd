#include <deducere.h>
#include <netbrut.h>

#include <gtest/gtest.h>

using namespace zv::core;
using zv::rtl::Decimal;

namespace {

Decimal d(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// The deduction's tables of the years the law's figures hold them for: 2009-2015 and from 2016.
TabelDeducere tabel2011()
{
    return {Decimal(1000), Decimal(3000), {Decimal(100), Decimal(200), Decimal(300), Decimal(400)}, false};
}

TabelDeducere tabel2016()
{
    return {Decimal(1500), Decimal(3000), {Decimal(100), Decimal(200), Decimal(300), Decimal(500)}, true};
}

ParametriNetBrut rates2011()
{
    ParametriNetBrut p;
    p.deducere = tabel2011();
    p.pS = d("0.5");
    p.pC = d("10.5");
    p.pH = d("5.5");
    p.pI = d("16");
    p.deducerepersonala = Decimal(250);
    p.salmediu = 1900;
    p.zilelucratoare = 20;
    return p;
}

TEST(Deducere, DegressiveBetweenTheTablesThresholds)
{
    const Decimal baza(250);
    const TabelDeducere t = tabel2011();
    EXPECT_EQ(deducerePersonala(t, Decimal(1000), 0, baza), Decimal(250));
    EXPECT_EQ(deducerePersonala(t, Decimal(3000), 0, baza), Decimal(0));
    EXPECT_EQ(deducerePersonala(t, Decimal(2999), 0, baza), Decimal(10));  // 0.125 up to 10
    EXPECT_EQ(deducerePersonala(t, Decimal(2000), 0, baza), Decimal(130));  // 125 up to 130
    EXPECT_EQ(deducerePersonala(t, Decimal(1800), 2, baza), Decimal(270));  // 450 x 0.6 = 270
    EXPECT_EQ(deducerePersonala(t, Decimal(1000), 6, baza), Decimal(650));  // four dependants at most
    EXPECT_EQ(deducerePersonala(t, d("1000.01"), 0, baza), Decimal(250));   // 249.99875 up to 250
    // from 2016: 300/400/500/600/800, whole up to 1500, the gross rounded to the leu
    const TabelDeducere n = tabel2016();
    EXPECT_EQ(deducerePersonala(n, Decimal(1500), 4, Decimal(300)), Decimal(800));
    EXPECT_EQ(deducerePersonala(n, Decimal(2000), 0, Decimal(300)), Decimal(200));
    EXPECT_EQ(deducerePersonala(n, Decimal(3000), 0, Decimal(300)), Decimal(0));
    EXPECT_EQ(deducerePersonala(n, d("1500.49"), 0, Decimal(300)), Decimal(300));
}

TEST(NetBrut, FixedPartByModeAndOptions)
{
    CalculPersoana c;
    c.seflucrat = 1000;
    c.sporuri1 = 100;
    c.penalizari_suma = 10;
    c.primabruta = 200;
    c.sumaacord = 300;
    c.bonus = 40;
    c.sumaco = 500;
    c.suma_cmu = 60;
    c.suma_cml = 70;
    c.suma_cmru = 90;
    c.suma_zlp = 80;
    c.zlp = 2;
    c.tarifar = Decimal(2000);
    struct Case {
        ModNetBrut mod;
        bool faraConcedii, acord, tolvina;
        qint64 b;
    };
    const Case cases[] = {
        // the leave pay and every indemnity of the sheet's gross (maternity 70, the work
        // accident's employer days 90 among them) in both searches
        {ModNetBrut::RealizariNete, false, false, false, 1090 + 200 + 500 + 60 + 80 + 70 + 90},
        {ModNetBrut::RealizariNete, true, false, false, 1090 + 200 - 200},   // the free days' value, 2000 x 2 / 20
        {ModNetBrut::RealizariNete, true, false, true, 1090 + 200},
        {ModNetBrut::RealizariNete, false, true, false, 1090 + 200 + 500 + 60 + 80 + 70 + 90 - 1000},
        {ModNetBrut::AdaosNet, false, false, false, 1090 + 300 + 40 + 500 + 60 + 80 + 70 + 90},
        {ModNetBrut::AdaosNet, true, true, false, 1090 + 300 + 40 + 500 + 60 + 80 + 70 + 90},
    };
    for (const Case &x : cases) {
        ParametriNetBrut p = rates2011();
        p.netBrutFaraConcedii = x.faraConcedii;
        p.acord = x.acord;
        p.tolvina = x.tolvina;
        EXPECT_EQ(parteFixa(x.mod, c, p), x.b) << int(x.mod) << x.faraConcedii << x.acord << x.tolvina;
    }
}

TEST(NetBrut, ContributionsByMode)
{
    const ParametriNetBrut p = rates2011();
    CalculPersoana c;
    PersoanaNetBrut pers;
    pers.arefunctiedebaza = false;
    // 1000 gross: somaj 5, cas 105, cass 55, net income 835, tax R(133.6) = 134
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 1000, 0, c, p, pers), 835 - 134);
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 1000, 0, c, p, pers), 835 - 134);
    // the CAS base above five average wages is cut in both searches, as on the pay sheet
    const qint64 big = 20000;
    const qint64 s = 100, cass = 1100, casCut = 998;
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, big, 0, c, p, pers),
              big - s - casCut - cass - (big - s - casCut - cass) * 16 / 100);
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, big, 0, c, p, pers),
              big - s - casCut - cass - (big - s - casCut - cass) * 16 / 100);
    // a month without its average wage has no cap
    ParametriNetBrut faraMedie = p;
    faraMedie.salmediu = 0;
    const qint64 vAll = big - s - 2100 - cass;
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, big, 0, c, faraMedie, pers), vAll - vAll * 16 / 100);
    // an unemployment contribution that rounds to 0 counts 1 leu in "Adaos net" only
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 50, 0, c, p, pers) + 1, netEstimat(ModNetBrut::RealizariNete, 50, 0, c, p, pers));
    // the payer flags: honoured in "Realizari nete", charged anyway in "Adaos net"
    CalculPersoana none = c;
    none.platestesomaj = none.platestecas = none.platestecass = none.platesteimpozit = false;
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 1000, 0, none, p, pers), 1000);
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 1000, 0, none, p, pers), 835 - 134);
    PersoanaNetBrut noSomaj = pers;
    noSomaj.platestesomaj = false;
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 1000, 0, c, p, noSomaj), 840 - 134);
}

TEST(NetBrut, DeductionOnlyAtTheBaseJobWithFourDependantsAtMost)
{
    const ParametriNetBrut p = rates2011();
    CalculPersoana c;
    PersoanaNetBrut baseJob;
    baseJob.dependenti = 6;
    PersoanaNetBrut four = baseJob;
    four.dependenti = 4;
    PersoanaNetBrut elsewhere = baseJob;
    elsewhere.arefunctiedebaza = false;
    // 1000 gross: 835 net income, deduction 650 (four dependants), tax R(185 x 0.16) = 30
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 1000, 0, c, p, baseJob), 835 - 30);
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 1000, 0, c, p, four), 835 - 30);
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 1000, 0, c, p, elsewhere), 835 - 134);
}

TEST(NetBrut, SearchStepsDownAtOnceAndStopsWithoutAnExactMatch)
{
    const ParametriNetBrut p = rates2011();
    CalculPersoana c;
    PersoanaNetBrut pers;
    pers.arefunctiedebaza = false;
    int rounds = 0;
    const auto count = [&rounds] { ++rounds; };
    // a net of 701 is the estimate of a gross of 1000; the search starts at 1402 (above), goes
    // down by 1000 and on with 100
    const std::optional<qint64> g = cautaBrut(ModNetBrut::RealizariNete, 701, 701, 0, c, p, pers, count);
    ASSERT_TRUE(g);
    EXPECT_EQ(netEstimat(ModNetBrut::RealizariNete, 0, *g, c, p, pers), 701);
    EXPECT_GE(*g, 990);
    EXPECT_LE(*g, 1000);
    EXPECT_LT(rounds, 1000);
    // a net that no whole gross gives (a health rate of 100 % leaves no positive net):
    // the search ends after its 1000 rounds without a result
    ParametriNetBrut none = p;
    none.pH = Decimal(100);
    rounds = 0;
    EXPECT_EQ(cautaBrut(ModNetBrut::RealizariNete, 500, 500, 0, c, none, pers, count), std::nullopt);
    EXPECT_EQ(rounds, 1000);
}

TEST(NetBrut, WhatIsWritten)
{
    const ParametriNetBrut p = rates2011();
    CalculPersoana c;
    c.seflucrat = 1000;
    c.sumaacord = 200;
    c.salnet = netEstimat(ModNetBrut::AdaosNet, 1200, 0, c, p, {});
    PersoanaNetBrut pers;
    // "Adaos net": the amount found is added to the realisations already there
    const std::optional<qint64> more = realizariDinNet(ModNetBrut::AdaosNet, 100, c, p, pers, false);
    ASSERT_TRUE(more);
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 1000 + *more, 0, c, p, pers), c.salnet + 100);
    // a negative addition is written only with adaosNegativ
    EXPECT_EQ(realizariDinNet(ModNetBrut::AdaosNet, -700, c, p, pers, false), std::nullopt);
    const std::optional<qint64> less = realizariDinNet(ModNetBrut::AdaosNet, -700, c, p, pers, true);
    ASSERT_TRUE(less);
    EXPECT_EQ(netEstimat(ModNetBrut::AdaosNet, 1000 + *less, 0, c, p, pers), c.salnet - 700);
    // "Realizari nete" writes a positive result only
    EXPECT_EQ(realizariDinNet(ModNetBrut::RealizariNete, 100, c, p, pers, true), std::nullopt);
}

} // namespace
