/*
 * Checks the payroll rules that work on plain values, with no database: hours against the norm,
 * piece-work pay and bonuses, leave pay, meal tickets withheld and sick leave totals. Each test
 * fills a small structure or passes the figures directly, calls one rule and compares the result
 * with a figure worked out by hand. Rules that divide return an optional, and the tests expect
 * nullopt where a divisor is zero. Amounts go through Decimal, so that halves and rounding come
 * out exactly as written.
 */
#include <cifrelegetest.h>
#include <concediu.h>
#include <corelare.h>
#include <realizari.h>
#include <ticheteretinute.h>
#include <totalcm.h>

#include <gtest/gtest.h>

using namespace zv::timesheet;
using zv::rtl::Decimal;

namespace {

// Building from text keeps a figure such as 9.35 exact, which a binary double could not hold.
Decimal d(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

TEST(Corelare, HoursAndDaysAgainstTheNorm)
{
    // opening tells entering the form from confirming it. norma, when present, replaces the norm
    // of 21 days x 8 hours = 168.
    struct Case {
        const char *name;
        OrePontaj p;
        std::optional<Decimal> norma;
        bool opening;
        bool expected;
    };
    OrePontaj full;
    full.orelucrate = Decimal(168);
    // 163.5 hours worked and 4.5 of leave of absence make 168 again.
    OrePontaj half = full;
    half.orelucrate = d("163.5");
    half.oreinvoire = d("4.5");
    // Days are turned into hours before they are added: 128 + (3 + 2) x 8 = 168.
    OrePontaj leave = full;
    leave.orelucrate = Decimal(128);
    leave.zileco = Decimal(3);
    leave.zileMedicale = Decimal(2);
    // 152 + 2 x 8 = 168 when the child care days count. On opening they do not, so 152 is compared
    // with 168 and the month is reported as not matching.
    OrePontaj childCare = full;
    childCare.orelucrate = Decimal(152);
    childCare.zile_crestere_copil = Decimal(2);
    OrePontaj fractional = full;
    fractional.orelucrate = d("7.5");
    const Case cases[] = {
        {"whole month", full, std::nullopt, false, false},
        {"7.5 hours read as a decimal", fractional, std::nullopt, false, true},
        {"half hours that add up", half, std::nullopt, false, false},
        {"leave and sick days count x orepezi", leave, std::nullopt, false, false},
        {"child care counts at Enter", childCare, std::nullopt, false, false},
        {"child care left out on entering", childCare, std::nullopt, true, true},
        {"unequal norm", full, Decimal(160), false, true},
        {"unequal norm met", fractional, d("7.5"), false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(necorelat(c.p, 21, Decimal(8), c.norma, c.opening), c.expected) << c.name;
}

TEST(Realizari, FromAPercentage)
{
    // 160 x 2000 x 120 / (8 x 20 x 100) = 2400.
    EXPECT_EQ(sumaAcord(Decimal(160), Decimal(2000), Decimal(120), Decimal(8), 20), Decimal(2400));
    // 100 x 1500 x 110 / (8 x 21 x 100) = 982.14, rounded to 982.
    EXPECT_EQ(sumaAcord(Decimal(100), Decimal(1500), Decimal(110), Decimal(8), 21), Decimal(982));
    // a quotient ending in exactly .5 rounds up: 1 x 1 x 1200 / (8 x 1 x 100) = 1.5
    EXPECT_EQ(sumaAcord(Decimal(1), Decimal(1), Decimal(1200), Decimal(8), 1), Decimal(2));
    // The hours per day and the working days are both in the divisor, so a zero in either gives no
    // amount.
    EXPECT_EQ(sumaAcord(Decimal(160), Decimal(2000), Decimal(120), Decimal(0), 20), std::nullopt);
    EXPECT_EQ(sumaAcord(Decimal(160), Decimal(2000), Decimal(120), Decimal(8), 0), std::nullopt);
}

TEST(Realizari, PauseMinutesRoundTheDaysOrTheMinutes)
{
    // (180 - 20) / 8 = 20 whole days, and 20 x 20 = 400 whichever way it is rounded.
    EXPECT_EQ(minPauzaOreLucrate(Decimal(180), Decimal(20), Decimal(8)), Decimal(400));
    EXPECT_EQ(minPauzaOreRegie(Decimal(180), Decimal(20), Decimal(8)), Decimal(400));
    // The two rules part here: (176 - 20) / 8 = 19.5 days. The first rounds the days to 20 and
    // gives 400 minutes; the second multiplies first, 19.5 x 20 = 390.
    EXPECT_EQ(minPauzaOreLucrate(Decimal(176), Decimal(20), Decimal(8)), Decimal(400));
    EXPECT_EQ(minPauzaOreRegie(Decimal(176), Decimal(20), Decimal(8)), Decimal(390));
    EXPECT_EQ(minPauzaOreLucrate(Decimal(176), Decimal(20), Decimal(0)), std::nullopt);
}

TEST(Realizari, YieldBonusByPeriodAndTable)
{
    // the tiers from September 2010 (the law's figures of the company schema's steps)
    const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    // S = Va + Vr + Vp = 1000 + 0 + 0
    Randament base;
    base.min_acord = Decimal(1000);
    base.valoare_minut_acord = Decimal(1);
    base.salbaza = Decimal(2000);
    base.orepezi = Decimal(8);
    base.zilelucratoare = 20;
    // This threshold matters for the periods before September 2010, where 94.9 earns nothing and
    // 95 does; from September the tiers begin at 80 whatever it says.
    base.prag_randament = Decimal(95);
    struct Case {
        int luna, anul;
        const char *randament;
        bool categoria1, dublu;
        std::optional<int> bonus;
    };
    // With S = 1000 the bonus shows the rate directly: 100 is 10%, 300 is 30%. From September 2010
    // categoria1 lowers the rate, 20% to 15% at a yield of 90 and 30% to 20% at 100; before that,
    // bonus_dublu turns 10% into 20%.
    const Case cases[] = {
        {9, 2010, "79.9", false, false, std::nullopt}, {9, 2010, "80", false, false, 100},
        {9, 2010, "90", false, false, 200},           {9, 2010, "90", true, false, 150},
        {9, 2010, "100", false, false, 300},          {9, 2010, "100", true, false, 200},
        {8, 2010, "94.9", false, false, std::nullopt}, {8, 2010, "95", false, false, 100},
        {8, 2010, "95", false, true, 200},            {12, 2009, "99", false, false, 100},
    };
    for (const Case &c : cases) {
        Randament r = base;
        r.luna = c.luna;
        r.anul = c.anul;
        r.randament = d(c.randament);
        r.categoria1 = c.categoria1;
        r.bonus_dublu = c.dublu;
        const std::optional<Decimal> b = bonusRandament(cifre, r);
        EXPECT_EQ(b.has_value(), c.bonus.has_value()) << c.luna << "." << c.anul << " " << c.randament;
        // Both sides are checked before they are dereferenced; a bonus missing on one side has
        // already been reported above.
        if (b && c.bonus)
            EXPECT_EQ(*b, Decimal(*c.bonus)) << c.luna << "." << c.anul << " " << c.randament;
    }
    // the minutes outside piece-work and the pause minutes valued at the base salary per minute
    Randament r = base;
    r.luna = 9;
    r.min_acord = Decimal(0);
    // 9600 is the month in minutes, 20 days x 8 hours x 60.
    r.min_regie = Decimal(4800);  // 4800 x 2000 / 9600 = 1000
    r.min_pauza = Decimal(480);   // 100
    r.randament = Decimal(100);
    // The sum is 0 + 1000 + 100 = 1100, and a yield of 100 earns 30% of it, 330.
    EXPECT_EQ(bonusRandament(cifre, r), Decimal(330));
    // Zero hours a day leaves the salary per minute without a divisor.
    r.orepezi = Decimal(0);
    EXPECT_EQ(bonusRandament(cifre, r), std::nullopt);
}

TEST(Realizari, TechnicalUnemploymentAt75Percent)
{
    // 2000 x 10 / 20 = 1000 for the ten days, of which 75% is 750.
    EXPECT_EQ(sumaSomajTehnic(Decimal(10), 2000, 20), Decimal(750));
    EXPECT_EQ(sumaSomajTehnic(Decimal(10), 2000, 0), std::nullopt);
}

TEST(Concediu, HolidayBonusAndDailyValue)
{
    // The salary is prorated by days, 2000 x 10 / 20; the daily value below is a whole number,
    // 1000 / 3 = 333.
    EXPECT_EQ(primaVacanta(Decimal(2000), Decimal(10), 20), Decimal(1000));
    EXPECT_EQ(primaVacanta(Decimal(2000), Decimal(10), 0), std::nullopt);
    EXPECT_EQ(valoareZiConcediu(1000, 3), 333);
    EXPECT_EQ(valoareZiConcediu(1000, 0), std::nullopt);
}

TEST(Concediu, TakingTheServersLeavePay)
{
    struct Case {
        qint64 zileco, sumaco;
        bool tolvina;
        int tip, luna;
        bool trec;
        bool suma, avans;
    };
    // The two outcomes have separate conditions. The leave pay needs tolvina, leave days and no
    // amount entered yet; the advance needs tip 1, trec and July or August. The last rows each
    // change one of these and expect nothing.
    const Case cases[] = {
        {5, 0, true, 0, 3, false, true, false},   // the customer variant takes the server's leave pay
        {5, 800, true, 0, 3, false, false, false},  // a leave pay entered is left alone
        {0, 0, true, 0, 3, false, false, false},
        {22, 0, false, 1, 7, true, false, true},  // education in July: the net as leave advance
        {22, 0, false, 1, 8, true, false, true},
        {22, 0, false, 1, 6, true, false, false},  // June gives nothing
        {22, 0, false, 1, 7, false, false, false},
        {22, 0, false, 0, 7, true, false, false},
    };
    for (const Case &c : cases) {
        const PreluareConcediu p = preluareConcediu(c.zileco, c.sumaco, c.tolvina, c.tip, c.luna, c.trec);
        EXPECT_EQ(p.sumaDinCalcul, c.suma) << c.zileco << " " << c.sumaco << " " << c.luna;
        EXPECT_EQ(p.avansDinNet, c.avans) << c.zileco << " " << c.sumaco << " " << c.luna;
    }
}

TEST(Tichete, WithheldToReachTheProratedMinimum)
{
    // 20 tickets at 9.35, a prorated minimum of 600 (full month) and an earned gross of 560
    Tichete t;
    t.numartichete = 20;
    t.orelucrate = Decimal(160);
    t.orepezi = Decimal(8);
    t.salminim = 600;
    t.zilelucratoare = 20;
    t.tichetbrut = d("9.35");
    t.brutRealizat = 560;
    const std::optional<TicheteRetinute> r = calculTichete(t);
    ASSERT_TRUE(r);
    // The gross is 600 - 560 = 40 short. 40 / 9.35 = 4.28 gives 4 tickets withheld and 16 kept,
    // worth 4 x 9.35 = 37.40, stored as 37.
    EXPECT_EQ(*r, (TicheteRetinute{16, 4, 37, 40}));

    // accepting again: the split is put back together first, the result is the same
    Tichete again = t;
    again.numartichete = r->numartichete;
    again.tichete_retinute = r->tichete_retinute;
    EXPECT_EQ(calculTichete(again), r);

    Tichete kept = t;
    // A gross equal to the minimum is enough, so nothing is withheld.
    kept.brutRealizat = 600;
    EXPECT_EQ(calculTichete(kept), (TicheteRetinute{20, 0, 0, 0}));

    Tichete all = t;
    // The number withheld is limited to the tickets there are: 20 x 9.35 = 187, while the
    // shortfall is still reported as 500.
    all.brutRealizat = 100;  // 500 lei short: 53 tickets, only 20
    EXPECT_EQ(calculTichete(all), (TicheteRetinute{0, 20, 187, 500}));

    Tichete advance = t;
    advance.numartichete = 2;
    advance.nrtichete_avans = 18;  // 4 withheld leave 16, fewer than the 18 of the advance
    EXPECT_EQ(calculTichete(advance), std::nullopt);

    // 80 + 5 x 8 + 4 x 8 + 8 = 160 hours, so the minimum is again the full 600.
    Tichete hours = t;  // leave, paid free days and leave of absence count as hours
    hours.orelucrate = Decimal(80);
    hours.zileco = 5;
    hours.zlp = 4;
    hours.oreinvoire = 8;
    EXPECT_EQ(calculTichete(hours), (TicheteRetinute{16, 4, 37, 40}));

    Tichete noNorm = t;
    noNorm.zilelucratoare = 0;
    EXPECT_EQ(calculTichete(noNorm), std::nullopt);
    Tichete noValue = t;
    noValue.tichetbrut = Decimal(0);
    EXPECT_EQ(calculTichete(noValue), std::nullopt);
}

// Sets the dates alone; a test that needs days or amounts fills them in afterwards. The text must
// be an ISO date, or QDate comes out invalid.
CertificatLuna cert(const char *from, const char *to)
{
    CertificatLuna c;
    c.dela = QDate::fromString(QLatin1String(from), Qt::ISODate);
    c.panala = QDate::fromString(QLatin1String(to), Qt::ISODate);
    return c;
}

TEST(TotalConcedii, OverlappingPeriods)
{
    struct Case {
        const char *name;
        QList<CertificatLuna> list;
        bool overlap;
    };
    // Both ends of a period belong to it, so sharing one day is an overlap and starting the day
    // after is not. The last case needs each pair compared, since neighbours in the list do not
    // overlap.
    const Case cases[] = {
        {"none", {}, false},
        {"contained in a later one", {cert("2011-03-05", "2011-03-07"), cert("2011-03-01", "2011-03-10")}, true},
        {"a later one contained", {cert("2011-03-01", "2011-03-10"), cert("2011-03-05", "2011-03-07")}, true},
        {"adjacent", {cert("2011-03-01", "2011-03-04"), cert("2011-03-05", "2011-03-07")}, false},
        {"touching on one day", {cert("2011-03-01", "2011-03-05"), cert("2011-03-05", "2011-03-07")}, true},
        {"first and third", {cert("2011-03-01", "2011-03-03"), cert("2011-03-10", "2011-03-12"),
                             cert("2011-03-02", "2011-03-02")}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(perioadeSuprapuse(c.list), c.overlap) << c.name;
}

TEST(TotalConcedii, SumsAndSummaryInTheirOrder)
{
    EXPECT_EQ(totalConcedii({}).zileMedicale(), 0);
    EXPECT_EQ(totalConcedii({}).rezumat(),
              QStringLiteral("<li> 0 zile suportate unitate<BR>  <li>0 zile suportate BFUNASS<BR>  <li>0 zile acc.munca "
                             "unitate<BR><li>0 zile acc.munca FAMBP<BR><BR><li>0 suma suportata unitate<BR>  <li>0 suma "
                             "suportata BFUNASS<BR>  <li>0 suma acc.munca unitate<BR>  <li>0 suma acc.munca FAMBP<BR>"));
    CertificatLuna a = cert("2011-03-01", "2011-03-05");
    a.zilecmu = 3;
    a.zilecma = 1;
    a.sumacmu = 150;
    a.sumacma = 50;
    CertificatLuna b = cert("2011-03-10", "2011-03-12");
    b.zilecmr = 2;
    b.zilecmru = 1;
    b.sumacmr = 200;
    b.sumacmru = 90;
    const TotalConcedii t = totalConcedii({a, b});
    EXPECT_EQ(t.zileMedicale(), 7);
    // The text is compared character by character, uneven blanks included. In both halves zilecmru
    // and sumacmru come before zilecmr and sumacmr: 1 before 2, and 90 before 200.
    EXPECT_EQ(t.rezumat(),
              QStringLiteral("<li> 3 zile suportate unitate<BR>  <li>1 zile suportate BFUNASS<BR>  <li>1 zile acc.munca "
                             "unitate<BR><li>2 zile acc.munca FAMBP<BR><BR><li>150 suma suportata unitate<BR>  <li>50 suma "
                             "suportata BFUNASS<BR>  <li>90 suma acc.munca unitate<BR>  <li>200 suma acc.munca FAMBP<BR>"));
}

} // namespace
