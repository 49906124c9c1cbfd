// The employer's amounts one function at a time: the rounding and the minimum of one leu, the caps,
// the calendar switches and the fund for disabled persons, with the figures worked out by hand.
#include <cifrelegetest.h>
#include <contributii.h>

#include <gtest/gtest.h>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {
Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

/// The company's table of the law's figures, as the steps write it.
const zv::core::CifreLege &cifre()
{
    static const zv::core::CifreLege c = zv::test::cifreLegeDinPasi();
    return c;
}
} // namespace

TEST(Contributii, RoundingAndTheMinimumOfOneLeu)
{
    struct {
        const char *baza, *procent;
        qint64 rotunjit, somaj, fambp;
    } cazuri[] = {
        {"100", "0.5", 1, 1, 1},    // 0.5 rounds up
        {"50", "0.5", 0, 1, 1},     // 0.25 rounds to 0, raised to 1
        {"0", "0.5", 0, 0, 0},      // a zero base gives 0
        {"1000", "0", 0, 1, 0},     // rate 0: unemployment 1 (the rate is not tested), FAMBP stays 0
        {"1499", "0.5", 7, 7, 7},   // 7.495
        {"1500", "0.5", 8, 8, 8},   // 7.5
    };
    for (const auto &c : cazuri) {
        EXPECT_EQ(ProcentRotunjit(d(c.baza), d(c.procent)), c.rotunjit) << c.baza << " x " << c.procent;
        EXPECT_EQ(SomajUnitate(d(c.baza), Decimal(), d(c.procent)).unitate, c.somaj) << c.baza;
        EXPECT_EQ(FambpUnitate(d(c.baza), 0, d(c.procent)), c.fambp) << c.baza;
        EXPECT_EQ(FondGarantare(d(c.baza), d(c.procent)), c.fambp) << c.baza;
        EXPECT_EQ(ComisionItm(d(c.baza), d(c.procent)), c.fambp) << c.baza;
    }
    EXPECT_EQ(Rotunjit(d("-2.3")), -1); // trunc(x + 0.5) toward zero, as the list always wrote it
    EXPECT_EQ(Rotunjit(d("2.4999999999")), 2);
}

TEST(Contributii, UnemploymentExemptPart)
{
    // Whole group-1 base exempt: the exempt amount is the whole amount, the reduced base is 0, no
    // minimum, nothing to transfer.
    SumaSomaj s = SomajUnitate(d("1000"), d("1000"), d("0.5"));
    EXPECT_EQ(s.scutit, 5);
    EXPECT_EQ(s.unitate, 0);
    EXPECT_TRUE(s.bazaRedusa.isZero());
    // Part exempt: 3000 x 0.5 % = 15, of which 1000 x 0.5 % = 5 exempt.
    s = SomajUnitate(d("3000"), d("1000"), d("0.5"));
    EXPECT_EQ(s.unitate, 10);
    EXPECT_EQ(s.bazaRedusa, Decimal(2000));
    // The reduced base of 50 is not 0: its amount rises to 1 before the exempt part comes off.
    s = SomajUnitate(d("60"), d("10"), d("0.5"));
    EXPECT_EQ(s.unitate, 1);
}

TEST(Contributii, PensionCapOnlyOverTheCapAndForTheWholeCompany)
{
    const std::array<Decimal, 3> procente = {d("30.8"), d("25.8"), d("20.8")};
    const std::array<Decimal, 3> plus = {Decimal(), Decimal(), Decimal()};
    struct {
        const char *baza;
        bool toate;
        bool cuPlafon;
        qint64 unitate;
        bool aplicat;
    } cazuri[] = {
        {"10110", true, true, 2103, false},   // equal to the cap: 10110 x 20.8 % = 2102.88
        {"10111", true, true, 2103, true},    // one leu above: 2103 x 10110 / 10111 = 2102.79 -> 2103
        {"20220", true, true, 2103, true},    // twice the cap: 4206 x 1/2
        {"20220", false, true, 4206, false},  // a section left out: no cap
        {"20220", true, false, 4206, false},  // 2008-2010: the rows carry no cap
    };
    for (const auto &c : cazuri) {
        const SumaCas cas = CasUnitate({Decimal(), Decimal(), d(c.baza)}, plus, procente,
                                       c.cuPlafon ? std::optional<Decimal>(d("10110")) : std::nullopt, c.toate, Decimal());
        EXPECT_EQ(cas.unitate, c.unitate) << c.baza << c.toate << c.cuPlafon;
        EXPECT_EQ(cas.plafonAplicat, c.aplicat) << c.baza;
    }
    // The groups are summed unrounded, then rounded once; the death benefits come off after.
    const SumaCas cas = CasUnitate({d("101"), d("99"), d("100")}, {d("2"), Decimal(), Decimal()}, procente, std::nullopt, true,
                                   d("30"));
    EXPECT_EQ(cas.grupa[0], d("31.724")); // 103 x 30.8 %
    EXPECT_EQ(cas.faraPlafon, 78);        // 31.724 + 25.542 + 20.8 = 78.066
    EXPECT_EQ(cas.unitate, 78 - 30);
}

TEST(Contributii, SwitchesOfThePeriod)
{
    struct {
        int an, luna;
        bool sanatateCuCmru;
        qint64 cassPrestatii; // sumaCmru 200, sumaCmr 100 at 5.5 %
        qint64 bazaCm;        // salminim 600 x 5 days / 20
    } cazuri[] = {
        {2008, 7, false, 17, 0},  // on 300: 16.5 -> 17
        {2008, 8, true, 6, 0},    // on 100 only: 5.5 -> 6
        {2010, 12, true, 6, 0},
        {2011, 1, false, 6, 150},
    };
    for (const auto &c : cazuri) {
        EXPECT_EQ(SanatateCuCmru(cifre(), c.an, c.luna), c.sanatateCuCmru) << c.an << "/" << c.luna;
        EXPECT_EQ(CassPrestatiiFambp(cifre(), c.an, c.luna, d("200"), d("100"), d("5.5")), c.cassPrestatii) << c.an << "/" << c.luna;
        EXPECT_EQ(BazaFambpCm(cifre(), c.an, c.luna, d("600"), Decimal(5), 20), c.bazaCm) << c.an;
    }
    EXPECT_EQ(CassCmru(d("200"), d("5.5")), 11);
    EXPECT_EQ(CciPrestatiiFambp(d("10"), d("0.85")), 1); // 0.085 -> 0 -> 1
    EXPECT_EQ(CciPrestatiiFambp(d("10"), d("0")), 0);
}

TEST(Contributii, CciCapLowersTheBaseItself)
{
    SumaCci c = CciUnitate(d("9000"), d("8040"), true, d("0.85"));
    EXPECT_EQ(c.baza, d("8040"));
    EXPECT_EQ(c.unitate, 68); // 68.34
    c = CciUnitate(d("9000"), d("8040"), false, d("0.85"));
    EXPECT_EQ(c.baza, d("9000"));
    EXPECT_EQ(CciUnitate(d("10"), d("8040"), true, d("0")).unitate, 1); // the rate is not tested here
}

TEST(Contributii, FundForDisabledPersons)
{
    struct {
        int an, luna;
        const char *nrMediu;
        int nrSalariati, nrHandicapati;
        const char *necesari;
        qint64 fond;
    } cazuri[] = {
        {2012, 3, "50.00", 50, 1, "2", 700},   // 2.00 required, 1 employed: 1 x 1400 x 0.5
        {2012, 3, "49.99", 60, 0, "0", 0},     // below 50: nothing
        {2008, 11, "0", 60, 2, "2", 0},        // count regime: 60 x 0.04 + 0.5 = 2.9 -> 2, nothing owed
        {2008, 12, "75.5", 80, 0, "3.02", 2114}, // 3.02 x 1400 x 0.5
    };
    for (auto &c : cazuri) {
        const SumaHandicap h = FondHandicap(cifre(), c.an, c.luna, d(c.nrMediu), c.nrSalariati, c.nrHandicapati, d("1400"));
        EXPECT_EQ(h.necesari, d(c.necesari)) << c.nrMediu;
        EXPECT_EQ(h.fond, c.fond) << c.nrMediu;
    }
    EXPECT_EQ(FondHandicap(cifre(), 2012, 1, d("74.75"), 0, 2, d("1000")).fond, 495); // 2.99 - 2 = 0.99 x 500 = 495
}

TEST(Contributii, SickLeaveContributionAndTax)
{
    // Before 2011: 5 days x 600 / 20 = 150 at 10.5 % = 15.75 -> 16. From 2011 the base is
    // R(5 x 0.35 x 2022 / 20) = R(176.925) = 177, and 177 x 10.5 % = 18.585 -> 19.
    EXPECT_EQ(CasConcediu(d("150"), d("10.5")), 16);
    EXPECT_EQ(CasConcediu(d("177"), d("10.5")), 19);
    // Tax: 1000 - 100 - 300 x 0.5 = 750 at 16 % = 120; with a deduction of 2000 the base is
    // negative, taken as 0; no days, no tax.
    EXPECT_EQ(ImpozitConcediu(d("1000"), 100, d("300"), Decimal(10), 20, d("16")), 120);
    EXPECT_EQ(ImpozitConcediu(d("1000"), 100, d("2000"), Decimal(10), 20, d("16")), 0);
    EXPECT_EQ(ImpozitConcediu(d("1000"), 100, d("300"), Decimal(0), 20, d("16")), 0);
    // A third of the deduction for 7 of 21 days: 1000 - 100 - 100 = 800 x 16 % = 128.
    EXPECT_EQ(ImpozitConcediu(d("1000"), 100, d("300"), Decimal(7), 21, d("16")), 128);
}

TEST(Contributii, GeneralNumberText)
{
    EXPECT_EQ(TextGeneral(d("0.5000")), "0.5");
    EXPECT_EQ(TextGeneral(d("45.50")), "45.5");
    EXPECT_EQ(TextGeneral(d("20.0000")), "20");
    EXPECT_EQ(TextGeneral(d("-0.00")), "0");
}
