// The month opening's numbers: whole-number readings, the days with contributions, the rolled
// sick-leave and holiday bases, seniority and its band, the advance days and the statutory values.

#include <cifrelegetest.h>
#include <inchidereluna.h>

#include <gtest/gtest.h>

using namespace zv::monthend;

namespace {

// Values go in as text, so a figure such as 2.4 becomes a Decimal without passing through a binary
// floating-point number.
Decimal dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// Fills only the hours, the hours per day, the gross and the incentives. The kinds of days, the
// holiday base and the unemployment flag keep their defaults until a test sets them.
RezultatLuna rezultat(qint64 ore, const char *orepezi, qint64 salbrut, qint64 stimulente = 0)
{
    RezultatLuna r;
    r.zile.orelucrate = ore;
    r.orepezi = dec(orepezi);
    r.salbrut = salbrut;
    r.stimulente = stimulente;
    return r;
}

// Closed month, its 21 working days and the minimum wage of 540. The expected caps below follow
// from these: 12 x 540 = 6480 for a full month, or 6480 / 21 = 308.57 a day.
const LunaInchisa kDecembrie2010{{12, 2010}, 21, Decimal(540)};

} // namespace

TEST(MonthOpeningNumbers, WholeNumbersRoundHalvesToEven)
{
    // Two halves are needed to pin the rule: rounding half up would turn 1500.5 into 1501, and
    // truncating would turn 1501.5 into 1501. A missing value reads as 0.
    struct Case {
        std::optional<Decimal> value;
        qint64 expected;
    } cases[] = {{dec("1500.5"), 1500}, {dec("1501.5"), 1502}, {dec("2.4"), 2}, {dec("2.6"), 3},
                 {dec("-2.5"), -2}, {std::nullopt, 0}, {dec("75"), 75}};
    for (const Case &c : cases)
        EXPECT_EQ(intreg(c.value), c.expected) << (c.value ? c.value->toString().toStdString() : "null");
}

TEST(MonthOpeningNumbers, DaysWithContributionsAreLimitedToTheWorkingDays)
{
    // 144 / 8 = 18 days worked plus 5 of holiday make 23, which the limit passed to
    // zileContributie brings down to 21.
    RezultatLuna concediu = rezultat(144, "8", 0);
    concediu.zile.zileco = 5;
    // Each kind of day gets a small count so that the sum, 17, stays under the limit of 21; a kind
    // left out of the total would then show. The hours give 6 days: 40 / 8 = 5 worked and 8 / 8 =
    // 1 of paid leave.
    RezultatLuna toate = rezultat(40, "8", 0);
    toate.zile.oreInvoireRetribuite = 8;
    toate.zile.zilecmu = 1;
    toate.zile.zilecmbfunass = 2;
    toate.zile.zilecmfambp = 1;
    toate.zile.zilecmriscu = 1;
    toate.zile.zlp = 1;
    toate.zile.zileSt = 2;
    toate.zile.zileCrestereCopil = 3;
    ZileLuna altaSchema;
    altaSchema.orelucrate = 48; // divided by this company's 8 hours: 6 days
    altaSchema.zileco = 1;
    struct Case {
        const char *name;
        RezultatLuna r;
        std::optional<ZileLuna> alta;
        // Hours become days by dividing by the hours per day and rounding to a whole number: 88 /
        // 6 = 14.67 gives 15, and 150 / 7.5 gives exactly 20.
        qint64 expected;
    } cases[] = {
        {"168 hours at 8 a day", rezultat(168, "8", 0), std::nullopt, 21},
        {"88 hours at 6 a day", rezultat(88, "6", 0), std::nullopt, 15},
        {"18 days worked and 5 of holiday", concediu, std::nullopt, 21},
        {"hours and every kind of day", toate, std::nullopt, 6 + 1 + 2 + 1 + 1 + 1 + 2 + 3},
        {"the second schema's hours and days added", rezultat(64, "8", 0), altaSchema, 8 + 6 + 1},
        {"7.5 hours a day", rezultat(150, "7.5", 0), std::nullopt, 20},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zileContributie(c.r, c.alta, 21), c.expected) << c.name;
}

TEST(MonthOpeningNumbers, ChildRaisingAmountAndCap)
{
    EXPECT_EQ(sumaCrestereCopil(21, kDecembrie2010), 540);
    EXPECT_EQ(sumaCrestereCopil(10, kDecembrie2010), 257); // 257.14
    EXPECT_TRUE(pestePlafon(10000, 0, kDecembrie2010));    // 476 a day over 308.57
    // The comparison is strict: 6480 is exactly the cap for the month and does not count as over
    // it.
    EXPECT_FALSE(pestePlafon(6480, 0, kDecembrie2010));    // 308 a day
    // 6000 alone is 285.7 a day and under the cap; with the 500 it is 6500 / 21 = 309.5, just over
    // 308.57.
    EXPECT_TRUE(pestePlafon(6000, 500, kDecembrie2010));   // the incentives count
    EXPECT_EQ(bazaPlafonata(21, kDecembrie2010), 6480);
    // The cap shrinks with the days: 6480 x 10 / 21 = 3085.71, rounded to 3086.
    EXPECT_EQ(bazaPlafonata(10, kDecembrie2010), 3086);
    // With a minimum wage of 0 the cap is 0 too, so even 1 leu a day is over it.
    const LunaInchisa faraMinim{{12, 2010}, 21, Decimal(0)};
    EXPECT_TRUE(pestePlafon(21, 0, faraMinim));
    EXPECT_EQ(bazaPlafonata(21, faraMinim), 0);
}

namespace {

// A full window, newest month first. Each slot has its own sick-leave base, 1000 to 1011, so a
// shift by one place or a wrong slot shows up in the comparison.
BazaCalcul douasprezeceLuni()
{
    BazaCalcul b;
    for (size_t s = 0; s < 12; ++s) {
        b.luna[s] = int(11 - s); // slot 0 November 2010, slot 10 January 2010, slot 11 December 2009
        b.anul[s] = s < 11 ? 2010 : 2009;
        // The formula 11 - s gives 0 for the last slot, which has to be month 12 of the year
        // before.
        if (s == 11)
            b.luna[s] = 12;
        b.bazacm[s] = 1000 + qint64(s);
        b.zc[s] = 20;
        b.zl[s] = 21;
    }
    // The holiday window holds three months against the twelve of the sick-leave one, also newest
    // first.
    b.bazaco = {900, 800, 700};
    b.zco = {21, 20, 22};
    return b;
}

} // namespace

TEST(MonthOpeningNumbers, ANewPersonGetsTheClosedMonthInTheFirstSlot)
{
    RezultatLuna r = rezultat(168, "8", 2000, 100);
    r.bazaco = 2100;
    // The sick-leave base is the gross plus the incentives, 2000 + 100 = 2100, well under the cap.
    // Slots not filled must stay as a default BazaCalcul leaves them, since whole objects are
    // compared.
    const BazaCalcul n = bazaDupaInchidere(BazaCalcul{}, r, 21, kDecembrie2010);
    BazaCalcul expected;
    expected.luna[0] = 12;
    expected.anul[0] = 2010;
    expected.bazacm[0] = 2100;
    expected.zc[0] = 21;
    expected.zl[0] = 21;
    expected.bazaco = {2100, 0, 0};
    expected.zco = {21, 0, 0};
    EXPECT_EQ(n, expected);
}

TEST(MonthOpeningNumbers, TwelveFullSlotsDropTheOldest)
{
    const BazaCalcul b = douasprezeceLuni();
    RezultatLuna r = rezultat(168, "8", 2000);
    // Differs from the gross of 2000 on purpose: the holiday window must take this value, while
    // the sick-leave slot takes the gross.
    r.bazaco = 1900;
    const BazaCalcul n = bazaDupaInchidere(b, r, 21, kDecembrie2010);
    EXPECT_EQ(n.luna[0], 12);
    EXPECT_EQ(n.anul[0], 2010);
    EXPECT_EQ(n.bazacm[0], 2000);
    // Slot s must hold what slot s - 1 held before, so November 2010 moves to slot 1 and December
    // 2009 falls out.
    for (size_t s = 1; s < 12; ++s) {
        EXPECT_EQ(n.luna[s], b.luna[s - 1]);
        EXPECT_EQ(n.anul[s], b.anul[s - 1]);
        EXPECT_EQ(n.bazacm[s], b.bazacm[s - 1]);
    }
    EXPECT_EQ(n.bazaco, (std::array<qint64, 3>{1900, 900, 800}));
    EXPECT_EQ(n.zco, (std::array<qint64, 3>{21, 21, 20}));
}

// Closing the same month again must not shift the windows, or the month would appear twice and an
// older one would be lost.
TEST(MonthOpeningNumbers, AClosingMonthAlreadyInTheWindowRewritesItsSlotOnly)
{
    BazaCalcul b = douasprezeceLuni();
    b.luna[2] = 12; // slot 3 holds December 2010
    b.anul[2] = 2010;
    RezultatLuna r = rezultat(88, "6", 3000, 50);
    r.bazaco = 3050;
    const BazaCalcul n = bazaDupaInchidere(b, r, 15, kDecembrie2010);
    BazaCalcul expected = b;
    expected.bazacm[2] = 3050;
    // The two windows count days differently: this one takes the 15 contribution days passed in,
    // while the holiday window takes the month's 21 working days.
    expected.zc[2] = 15;
    expected.zl[2] = 21;
    // The holiday window keeps its months: only the closing month's slot is written again.
    expected.bazaco[2] = 3050;
    expected.zco[2] = 21;
    EXPECT_EQ(n, expected);
}

TEST(MonthOpeningNumbers, TheSickLeaveBaseOfTheClosedMonth)
{
    // Here December 2010 is already in slot 0, so the call takes the rewriting path. The old base
    // of 99 must be replaced, not added to.
    BazaCalcul gasit;
    gasit.luna[0] = 12;
    gasit.anul[0] = 2010;
    gasit.bazacm[0] = 99;
    RezultatLuna somaj = rezultat(88, "8", 1000);
    somaj.zile.zileSt = 10;
    RezultatLuna somajCuContributii = somaj;
    somajCuContributii.csSt = true;
    RezultatLuna crestere = rezultat(0, "8", 0);
    crestere.zile.zileCrestereCopil = 21;
    const LunaInchisa faraMinim{{12, 2010}, 21, Decimal(0)};
    // The two paths treat the cap differently. For a new month the capped base replaces gross and
    // incentives together; for a month found, the incentives are added after capping: 6480 + 1000
    // = 7480. With 0 contribution days a new month skips the cap, while a found one is capped to
    // 0.
    struct Case {
        const char *name;
        BazaCalcul before;
        RezultatLuna r;
        qint64 zile;
        LunaInchisa l;
        qint64 expected;
    } cases[] = {
        {"10000 lei over the cap", {}, rezultat(168, "8", 10000), 21, kDecembrie2010, 6480},
        {"below the cap", {}, rezultat(168, "8", 5000, 200), 21, kDecembrie2010, 5200},
        {"D of 0, new month: no cap", {}, rezultat(0, "8", 10000), 0, kDecembrie2010, 10000},
        {"D of 0, month found: the cap of 0 days", gasit, rezultat(0, "8", 10000), 0, kDecembrie2010, 0},
        {"found, capped, the incentives on top", gasit, rezultat(168, "8", 9000, 1000), 21, kDecembrie2010, 7480},
        {"technical unemployment without contributions", {}, somaj, 21, kDecembrie2010, 1257},
        {"technical unemployment with contributions", {}, somajCuContributii, 21, kDecembrie2010, 1000},
        {"21 child-raising days", {}, crestere, 21, kDecembrie2010, 540},
        {"minimum wage 0, new month", {}, rezultat(168, "8", 3000, 100), 21, faraMinim, 0},
        {"minimum wage 0, month found: the incentives", gasit, rezultat(168, "8", 3000, 100), 21, faraMinim, 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bazaDupaInchidere(c.before, c.r, c.zile, c.l).bazacm[0], c.expected) << c.name;
}

TEST(MonthOpeningNumbers, SeniorityBandHoldsItsLowerBoundOnly)
{
    // Bands share their edges, so 5 years must fall in the band from 5 to 10 and not in the one
    // from 3 to 5. At 15 the last band has ended and the result is 0.
    const QList<TreaptaVechime> trepte{{0, 3, 0}, {3, 5, 5}, {5, 10, 10}, {10, 15, 15}};
    struct Case {
        int ani, procent;
    } cases[] = {{0, 0}, {4, 5}, {5, 10}, {9, 10}, {10, 15}, {15, 0}, {30, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(procentVechime(trepte, c.ani), c.procent) << c.ani;
    EXPECT_EQ(procentVechime({{0, 10, 7}, {5, 20, 9}}, 6), 7); // the first band that holds it
    EXPECT_EQ(procentVechime({}, 6), 0);
}

TEST(MonthOpeningNumbers, NormHoursAdvanceDaysAndStatutoryValues)
{
    EXPECT_EQ(oreNorma(Decimal(8), 21), 168);
    // 7.5 x 21 = 157.5, rounded to 158.
    EXPECT_EQ(oreNorma(dec("7.5"), 21), 158);
    EXPECT_EQ(oreNorma(Decimal(8), 0), 0);
    // The results match counting Monday to Friday from the 1st to the 15th, with 1 January not
    // left out: in 2009 that is 2 + 5 + 4 = 11.
    EXPECT_EQ(zileAvans({1, 2012}), 10); // 1 January 2012 is a Sunday
    EXPECT_EQ(zileAvans({1, 2009}), 11); // a Thursday
    EXPECT_EQ(zileAvans({1, 2011}), 10); // a Saturday
    EXPECT_EQ(lunaUrmatoare({12, 2010}), (Luna{1, 2011}));
    EXPECT_EQ(lunaUrmatoare({5, 2011}), (Luna{6, 2011}));

    const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    // Passed as the closed month's value to all three functions, so an expected 650 is that value
    // carried over when no new one applies. The CASS percentage, for instance, is 5.5 for July
    // 2008 but 650 again for August.
    const Decimal inchis(650);
    struct Case {
        Luna noua;
        int salminim, salmediu;
        const char *cass;
    } cases[] = {{{1, 2007}, 390, 650, "650"}, {{9, 2008}, 500, 650, "650"}, {{10, 2008}, 540, 650, "650"},
                 {{7, 2008}, 500, 650, "5.5"}, {{8, 2008}, 500, 650, "650"}, {{1, 2009}, 600, 650, "650"},
                 {{3, 2012}, 700, 2117, "650"}, {{1, 2011}, 650, 650, "650"}, {{1, 2013}, 650, 650, "650"}};
    for (const Case &c : cases) {
        EXPECT_EQ(salMinimNou(cifre, c.noua, inchis), Decimal(c.salminim)) << c.noua.luna << "/" << c.noua.anul;
        EXPECT_EQ(salMediuNou(cifre, c.noua, inchis), Decimal(c.salmediu)) << c.noua.luna << "/" << c.noua.anul;
        EXPECT_EQ(procentCassAngajatNou(cifre, c.noua, inchis), dec(c.cass)) << c.noua.luna << "/" << c.noua.anul;
    }
}
