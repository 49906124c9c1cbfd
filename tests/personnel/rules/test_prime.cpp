// The bonus and incentive arithmetic in whole lei.

#include <pay/prime.h>

#include <gtest/gtest.h>

namespace {

using namespace zv::personnel;
using zv::rtl::Decimal;
using zv::core::CalculPersoana;
using zv::core::ParametriNetBrut;
using zv::core::PersoanaNetBrut;

Decimal d(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

const RateAngajat kRate{d("0.5"), d("10.5"), d("5.5"), d("16")};

TEST(RetineriPrima, NetOf1000ByFormulaThenBackFromTheGross)
{
    EXPECT_EQ(brutDinNetFormula(1000, kRate), 1426);
    EXPECT_EQ(retineriPrima(1426, kRate, {}), (RetineriBrut{7, 150, 78, 191, 1000}));
}

TEST(RetineriPrima, FlagsZeroAndTheMinimumOfOneLeu)
{
    struct Case {
        qint64 brut;
        Platitor platitor;
        RetineriBrut expected;
    };
    const Case cases[] = {
        {0, {}, {0, 0, 0, 0, 0}},
        {0, {false, false, false, false}, {0, 0, 0, 0, 0}},
        // 3 lei: every rounded 0 of a payer becomes 1 (0.015, 0.315, 0.165; tax on 0 lei)
        {3, {}, {1, 1, 1, 1, -1}},
        {3, {false, true, false, false}, {0, 1, 0, 0, 2}},
        // the non-taxpayer: no tax from the gross
        {1426, {true, true, true, false}, {7, 150, 78, 0, 1191}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.brut);
        EXPECT_EQ(retineriPrima(c.brut, kRate, c.platitor), c.expected);
    }
}

TEST(RetineriPrima, TheFormulaCountsTheTaxOfANonTaxpayerAndRefusesRatesLeavingNoNet)
{
    // the formula ignores the flags: the same 1426 for anyone
    EXPECT_EQ(brutDinNetFormula(1000, kRate), 1426);
    EXPECT_EQ(brutDinNetFormula(0, kRate), 0);
    EXPECT_EQ(brutDinNetFormula(1000, {d("50"), d("50"), d("0"), d("16")}), std::nullopt);
    EXPECT_EQ(brutDinNetFormula(1000, {d("0.5"), d("10.5"), d("5.5"), d("100")}), std::nullopt);
    EXPECT_EQ(brutDinNetFormula(1000, {d("0"), d("0"), d("0"), d("0")}), 1000);
}

TEST(RetineriStimulente, ThreeContributionsTaxAlwaysNoMinimum)
{
    struct Case {
        qint64 brut;
        RateAngajat rate;
        Platitor platitor;
        RetineriBrut expected;
    };
    const Case cases[] = {
        {1426, kRate, {}, {7, 150, 78, 191, 1000}},
        // 10 at 0.5 %: 0.05 stays 0
        {10, kRate, {}, {0, 1, 1, 1, 7}},
        {10, {d("0.5"), d("0"), d("0"), d("0")}, {}, {0, 0, 0, 0, 10}},
        // a non-taxpayer is taxed all the same
        {1426, kRate, {true, true, true, false}, {7, 150, 78, 191, 1000}},
        {1426, kRate, {false, false, false, false}, {0, 0, 0, 228, 1198}},
        {0, kRate, {}, {0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.brut);
        EXPECT_EQ(retineriStimulente(c.brut, c.rate, c.platitor), c.expected);
    }
}

TEST(RetineriStimulente, TheHalfIsRoundedInSinglePrecision)
{
    // 10049999999 x 0.000001 % = 100.49999999: exactly R gives 100, but 100.99999999 held in
    // single precision is 101
    const RateAngajat rate{d("0"), d("0"), d("0.000001"), d("0")};
    EXPECT_EQ(retineriStimulente(10049999999, rate, {}).sanatate, 101);
    EXPECT_EQ(retineriPrima(10049999999, rate, {}).sanatate, 100);
}

// A month whose estimate is the deduction itself: no contributions, tax at 100 %, so that the
// net is min(D, V).
ParametriNetBrut deductionMonth(int base)
{
    ParametriNetBrut p;
    // the deduction's table of 2009-2015
    p.deducere = {Decimal(1000), Decimal(3000), {Decimal(100), Decimal(200), Decimal(300), Decimal(400)}, false};
    p.pS = p.pC = p.pH = Decimal(0);
    p.pI = Decimal(100);
    p.deducerepersonala = Decimal(base);
    return p;
}

TEST(CautarePrima, TheDegressiveDeductionOfTheEstimate)
{
    struct Case {
        int base;
        qint64 x;
        int dependants;
        bool baseJob;
        qint64 deduction;
    };
    const Case cases[] = {
        {250, 1200, 0, true, 230}, {250, 999, 0, true, 250},   {350, 1500, 0, true, 270},
        {650, 2999, 0, true, 10},  {650, 3000, 0, true, 0},    {250, 1000, 6, true, 650},
        {250, 1000, 4, true, 650}, {250, 1000, 3, true, 550},  {250, 1000, 0, false, 0},
        {250, 200, 0, true, 200},  // D above V: the tax term is 0, the net is the whole income
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " at " << c.x << " with " << c.dependants);
        CalculPersoana calc;
        calc.valoare_tichete = 500;  // never counted by the bonus estimate
        PersoanaNetBrut pers;
        pers.platestesomaj = false;
        pers.arefunctiedebaza = c.baseJob;
        pers.dependenti = c.dependants;
        EXPECT_EQ(netLunaCuPrima(c.x, calc, {}, deductionMonth(c.base), pers), c.deduction);
    }
}

TEST(CautarePrima, TheMonthsOtherGrossAndTheTarget)
{
    CalculPersoana c;
    c.seflucrat = 1000;
    c.sporuri1 = 10;
    c.sumaacord = 300;
    c.suma_cmu = 40;
    c.suma_cml = 7;  // maternity, part of the sheet's gross and so of the other gross
    c.penalizari_suma = 5;
    c.primabruta = 900;  // the bonus being replaced
    c.salnet = 800;
    ParametriNetBrut p;
    LunaPrima luna;
    EXPECT_EQ(altBrutLuna(c, luna, p), 1352);
    luna.procrealizari = 10;
    EXPECT_EQ(altBrutLuna(c, luna, p), 352);
    luna.tipsalarizare = 2;
    luna.sumagarda1 = 20;
    luna.sumagarda2 = 2;
    EXPECT_EQ(altBrutLuna(c, luna, p), 1374);
    luna = {};
    p.acord = true;
    EXPECT_EQ(altBrutLuna(c, luna, p), 352);
    c.sumaacord = 0;
    EXPECT_EQ(altBrutLuna(c, luna, p), 1052);

    luna.suma_st = 70;
    EXPECT_EQ(tintaNetPrima(c, luna, 100), 830);
    luna.cs_st = true;
    EXPECT_EQ(tintaNetPrima(c, luna, 100), 900);
}

// A month with no contributions or tax at all: the net is the gross, so the search must find
// exactly the wanted net, by the rounds the steps allow.
TEST(CautarePrima, StepsOfTheSearch)
{
    CalculPersoana c;
    c.seflucrat = 2000;
    c.salnet = 2000;
    ParametriNetBrut p;
    p.pS = p.pC = p.pH = p.pI = Decimal(0);
    PersoanaNetBrut pers;
    pers.platestesomaj = false;
    pers.arefunctiedebaza = false;
    int rounds = 0;
    const auto count = [&rounds] { ++rounds; };
    // 2 x 50 is too much: the first step goes down 1000 to -900, then up by 100 once (-800),
    // then by 10 from -800 to 50: 88 rounds in all
    EXPECT_EQ(brutDinNetCautare(50, c, {}, p, pers, count), 50);
    EXPECT_EQ(rounds, 88);
    // a wanted net of 0 is found at once
    rounds = 0;
    EXPECT_EQ(brutDinNetCautare(0, c, {}, p, pers, count), 0);
    EXPECT_EQ(rounds, 1);
    // pension and health at 50 % each leave a net of 0 or -1 whatever the gross: no match
    p.pC = p.pH = Decimal(50);
    rounds = 0;
    EXPECT_EQ(brutDinNetCautare(1, c, {}, p, pers, count), std::nullopt);
    EXPECT_EQ(rounds, 1000);
}

} // namespace
