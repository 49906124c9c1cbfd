/*
 * Checks the sick leave calculation on plain values: the percent of a code, the split of a
 * certificate's days among payers, the average that prices them and the resulting amounts. It also
 * covers the data behind the average, which is a table of twelve monthly slots filled backwards
 * from the certificate's month and shifted when the certificate or its record starts earlier. Pay
 * rows and month parameters reach the filling functions as lookups, so the tests need no database.
 */
#include <bazacalcul.h>
#include <concedii.h>

#include <rtlerror.h>

#include <gtest/gtest.h>

#include <map>

using namespace zv::timesheet;

namespace {
// Builds decimals from text, since values such as 100.005 have no exact binary form and the
// roundings below depend on the last digit.
Decimal dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}
} // namespace

TEST(SickLeavePercent, ByCode)
{
    struct Case {
        int code;
        bool cu80;
        const char *percent;
    };
    // `cu80` brings code 2 from 1 down to 0.8, while code 6 stays at 1 with it. Codes 0, 16 and 17
    // give 0 instead of an error.
    const Case cases[] = {{1, false, "0.75"}, {2, true, "0.8"}, {2, false, "1"}, {3, true, "0.8"}, {4, false, "1"},
                          {5, false, "1"},    {6, true, "1"},   {7, false, "0.75"}, {8, false, "0.85"}, {9, false, "0.85"},
                          {10, false, "0.25"}, {11, false, "0.25"}, {12, false, "1"}, {13, false, "0.75"},
                          {14, false, "1"},   {15, false, "0.75"}, {16, false, "0"}, {0, false, "0"}, {17, true, "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(sickLeavePercent(c.code, c.cu80), dec(c.percent)) << c.code << " " << c.cu80;
    EXPECT_EQ(sickLeaveCode(QStringLiteral("01")), 1);
    // Text that is not a number must throw; read as 0 it would pass for a code with percent 0.
    EXPECT_THROW(sickLeaveCode(QString()), zv::rtl::ConvertError);
    EXPECT_THROW(sickLeaveCode(QStringLiteral("x1")), zv::rtl::ConvertError);
}

TEST(SickLeaveAmounts, WholeLeiOfDaysAverageAndPercent)
{
    EXPECT_EQ(sickLeaveAmount(10, dec("100.005"), dec("0.75")), 750);
    EXPECT_EQ(sickLeaveAmount(3, dec("33.5"), dec("1")), 101) << "100.5 rounds up";
    EXPECT_EQ(sickLeaveAmount(0, dec("80"), dec("0.75")), 0);
    // The parts are priced and rounded one by one: 5 * 100.005 * 0.75 = 375.02 gives 375, and 4
    // days give 300.02, so 300.
    const auto a = sickLeaveAmounts({5, 4, 0, 0}, 9, dec("100.005"), 1, false);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (SickLeaveAmounts{375, 300, 0, 0}));
    // 5 + 5 is more than the 9 days, so there is no result at all, unlike code 16 below, which
    // returns amounts of 0.
    EXPECT_FALSE(sickLeaveAmounts({5, 5, 0, 0}, 9, dec("100"), 1, false)) << "a split above the days prices nothing";
    EXPECT_EQ(*sickLeaveAmounts({5, 4, 0, 0}, 9, dec("100"), 16, false), SickLeaveAmounts{}) << "code 16: all 0";
    // One day at 10 with the reduced percent: 10 * 0.8 = 8.
    EXPECT_EQ(sickLeaveAmounts({1, 1, 1, 1}, 4, dec("10"), 2, true)->sumacmr, 8);
}

TEST(SickLeaveSplit, PayersByCode)
{
    struct Case {
        int code, nrzile;
        bool initial;
        SickLeaveDays days;
        // Days the employer has already paid for the same incapacity; left empty when the count is
        // not known.
        std::optional<int> employerDaysBefore = std::nullopt;
    };
    // With code 1 the employer has 5 days: after 3 of them a continuation of 7 days splits into 2
    // and 5, after 5 into 0 and 7. Code 3 works the same with 3 days. A continuation without a
    // count is split as if those days were used up, and an initial certificate ignores the count,
    // as the last case shows.
    const Case cases[] = {
        {1, 7, true, {5, 2, 0, 0}},  {1, 7, false, {0, 7, 0, 0}}, {3, 5, true, {0, 0, 3, 2}},
        {4, 2, true, {0, 0, 2, 0}},  {2, 5, false, {0, 0, 0, 5}}, {8, 5, true, {0, 5, 0, 0}},
        {10, 5, true, {0, 5, 0, 0}}, {15, 4, true, {0, 4, 0, 0}},
        // the temporary move to other work: the work-accident fund's, never the health fund's
        {11, 5, true, {0, 0, 0, 5}}, {11, 5, false, {0, 0, 0, 5}},
        // the employer's days are the incapacity's first ones: a continuation takes what the
        // certificates before it left of them, across the certificates
        {1, 7, false, {2, 5, 0, 0}, 3}, {1, 1, false, {1, 0, 0, 0}, 3}, {1, 7, false, {0, 7, 0, 0}, 5},
        {6, 4, false, {4, 0, 0, 0}, 0}, {3, 5, false, {0, 0, 1, 4}, 2}, {3, 5, false, {0, 0, 0, 5}, 3},
        {8, 5, false, {0, 5, 0, 0}, 0}, {1, 7, true, {5, 2, 0, 0}, 4},
    };
    for (const Case &c : cases) {
        // -1 marks a case without a count, to tell it from a real count of 0.
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.initial ? " initial" : " continuation") << " after "
                                        << c.employerDaysBefore.value_or(-1));
        const auto d = sickLeaveSplit(c.code, c.nrzile, c.initial, c.employerDaysBefore);
        ASSERT_TRUE(d) << c.code;
        EXPECT_EQ(d->zilecmu, c.days.zilecmu) << c.code;
        EXPECT_EQ(d->zilecma, c.days.zilecma) << c.code;
        EXPECT_EQ(d->zilecmru, c.days.zilecmru) << c.code;
        EXPECT_EQ(d->zilecmr, c.days.zilecmr) << c.code;
    }
    // Code 16 and a certificate of zero days give no split at all, not a split of zeros.
    EXPECT_FALSE(sickLeaveSplit(16, 5, true));
    EXPECT_FALSE(sickLeaveSplit(1, 0, true));
}

TEST(SickLeaveAmounts, WhichAveragePricesTheCertificate)
{
    // `chosen` and `own` differ only by the rounding to two decimals, so the checks can tell which
    // of them was taken.
    const Decimal chosen = dec("87.125"), own = dec("87.13"), opened = dec("90");
    EXPECT_EQ(averageForAmounts(true, true, chosen, own, opened), own) << "another month: its own";
    EXPECT_EQ(averageForAmounts(false, false, chosen, own, opened), chosen) << "continuation: the chosen initial's, unrounded";
    // Without a chosen average, the continuation falls back to its own.
    EXPECT_EQ(averageForAmounts(false, false, Decimal(), own, opened), own);
    EXPECT_EQ(averageForAmounts(false, true, chosen, own, opened), opened);
}

TEST(SickLeaveWorkingDays, WeekendsAndHolidaysLeftOut)
{
    // March 2011: Monday 7 to Friday 18, the 9th a holiday
    const QSet<QDate> holidays{QDate(2011, 3, 9)};
    // Both ends count: ten weekdays from the 7th to the 18th, less the holiday.
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2011, 3, 7), QDate(2011, 3, 18), holidays), 9);
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2011, 3, 7), QDate(2011, 3, 18), {}), 10);
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2011, 3, 20), QDate(2011, 3, 10), holidays), 0) << "end before start";
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2011, 3, 12), QDate(2011, 3, 13), {}), 0) << "a weekend";
    // across months: Monday 28 February to Friday 4 March 2011, 1 March a holiday of the second month
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2011, 2, 28), QDate(2011, 3, 4), {QDate(2011, 3, 1)}), 4);
    // 1 and 2 January 2011 fall on a weekend, so these holidays must not be subtracted a second
    // time.
    EXPECT_EQ(sickLeaveWorkingDays(QDate(2010, 12, 27), QDate(2011, 1, 7), {QDate(2011, 1, 1), QDate(2011, 1, 2)}), 10);
}

TEST(SickLeaveAverage, RoundingsByPeriod)
{
    // the decimals are the month's figure: 4 before March 2011, 2 from then
    EXPECT_EQ(storedAverage(dec("123.456"), 2), dec("123.46"));
    EXPECT_EQ(storedAverage(dec("123.456789"), 4), dec("123.4568"));
    // With 4 decimals the shown average keeps its full length, although the stored one is rounded;
    // with 2 decimals both are rounded.
    EXPECT_EQ(shownAverage(dec("123.456789"), 4), dec("123.456789"));
    EXPECT_EQ(shownAverage(dec("123.455"), 2), dec("123.46"));
    EXPECT_EQ(baseLinkAverage(dec("123.456789")), dec("123.456")) << "truncated, whatever the period";
    EXPECT_EQ(baseLinkAverage(dec("123.4")), dec("123.4"));
    EXPECT_EQ(takenOverAverage(dec("87.125"), 2), dec("87.13"));
    EXPECT_EQ(takenOverAverage(dec("87.125"), 4), dec("87.125"));
}

namespace {

// Keeps pay rows and parameters by month and year, and gives them out as the two lookups the
// filling functions expect.
struct Months {
    std::map<std::pair<int, int>, PayRowOfMonth> pay;
    std::map<std::pair<int, int>, MonthParameters> params;
    // The lookup captures `this`, so the object must outlive it, and it sees later changes to the
    // map. A month without an entry gives `nullopt`.
    std::function<std::optional<PayRowOfMonth>(int, int)> payRow()
    {
        return [this](int m, int y) -> std::optional<PayRowOfMonth> {
            auto it = pay.find({m, y});
            return it == pay.end() ? std::nullopt : std::optional(it->second);
        };
    }
    // A month without an entry gets 21 days and 700, so a test sets only the months where it needs
    // other figures.
    std::function<MonthParameters(int, int)> parameters()
    {
        return [this](int m, int y) {
            auto it = params.find({m, y});
            return it == params.end() ? MonthParameters{21, dec("700")} : it->second;
        };
    }
};

// 168 hours are 21 days of 8 hours, which fills a month of the default parameters exactly.
PayRowOfMonth worked(int salbrut)
{
    PayRowOfMonth p;
    p.orelucrate = dec("168");
    p.salbrut = Decimal(salbrut);
    return p;
}

} // namespace

TEST(SickLeaveBaseFill, ContributionDaysCappedAndTheUnemploymentShare)
{
    PayRowOfMonth p;
    p.orelucrate = dec("160");
    p.zileco = 2;
    p.zilecmu = 3;
    p.salbrut = Decimal(1500);
    p.stimulente = Decimal(100);
    // 160 hours at 8 a day are the 20 days of the message; the base is 1500 + 100 = 1600.
    const SickLeaveSlot s = sickLeaveSlotOf(4, 2011, p, {21, dec("670")}, Decimal(8));
    EXPECT_EQ(s, (SickLeaveSlot{4, 2011, 1600, 21, 21})) << "20 + 2 + 3 = 25 days capped to 21";

    PayRowOfMonth u;
    u.orelucrate = dec("60");
    u.zileSt = 5;
    u.salbrut = Decimal(500);
    // The 5 days of `zileSt` add their share of the month's 700: 700 / 20 * 5 = 175.
    EXPECT_EQ(sickLeaveSlotOf(4, 2011, u, {20, dec("700")}, Decimal(8)).bazacm, 500 + 175);
    u.csSt = true;
    EXPECT_EQ(sickLeaveSlotOf(4, 2011, u, {20, dec("700")}, Decimal(8)).bazacm, 500) << "contributions paid on them";
    u.orelucrate = dec("7.5");
    // 7.5 hours do not make a whole day of 8, so just the 5 days of `zileSt` remain.
    EXPECT_EQ(sickLeaveSlotOf(4, 2011, u, {20, dec("700")}, Decimal(8)).zc, 5) << "the whole days of 7.5 hours: 0";
    // The hours per day are a divisor, so 0 ends in an error instead of a slot with made-up days.
    EXPECT_THROW(sickLeaveSlotOf(4, 2011, u, {20, dec("700")}, Decimal(0)), zv::rtl::MathError);
}

TEST(SickLeaveBaseFill, JanuaryGoesBackAcrossTheYearAndTheHireMonthEndsIt)
{
    Months months;
    // The gross pay carries the month's number, so a slot shows which month it was filled from.
    for (int m = 1; m <= 12; ++m)
        months.pay[{m, 2010}] = worked(1000 + m);
    // Recognisable old values, to tell a slot that was kept from one that was filled.
    SickLeaveSlots old{};
    for (auto &s : old)
        s = {9, 1999, 1, 1, 1};
    // Hired long before, so the twelve slots are filled, from December 2010 back to January 2010.
    const SickLeaveSlots all = fillSickLeaveSlots(old, 1, 2011, QDate(2001, 1, 1), Decimal(8), months.payRow(), months.parameters());
    EXPECT_EQ(all[0], (SickLeaveSlot{12, 2010, 1012, 21, 21}));
    EXPECT_EQ(all[11], (SickLeaveSlot{1, 2010, 1001, 21, 21}));

    // hired in the month of slot 3 (October 2010): slots 1 to 3 filled, the rest kept
    const SickLeaveSlots hired = fillSickLeaveSlots(old, 1, 2011, QDate(2010, 10, 15), Decimal(8), months.payRow(), months.parameters());
    EXPECT_EQ(hired[2].luna, 10);
    EXPECT_EQ(hired[3], old[3]);
    EXPECT_EQ(hired[11], old[11]);

    // a month without a pay row keeps its slot and still counts
    months.pay.erase({11, 2010});
    // The invalid date sets no hire limit. October stays in the third slot: the missing November
    // is not closed up.
    const SickLeaveSlots gap = fillSickLeaveSlots(old, 1, 2011, QDate(), Decimal(8), months.payRow(), months.parameters());
    EXPECT_EQ(gap[1], old[1]);
    EXPECT_EQ(gap[2].luna, 10);
}

TEST(HolidayBaseFill, ThreeMonthsBack)
{
    Months months;
    PayRowOfMonth p;
    p.bazaco = Decimal(2000);
    months.pay[{12, 2010}] = p;
    months.pay[{10, 2010}] = p;
    months.params[{12, 2010}] = {22, dec("600")};
    // The slots are December, November and October 2010. December has its own 22 days; October
    // takes the default 21.
    const HolidaySlots s = fillHolidaySlots({HolidaySlot{1, 1}, HolidaySlot{2, 2}, HolidaySlot{3, 3}}, 1, 2011, months.payRow(),
                                            months.parameters());
    EXPECT_EQ(s[0], (HolidaySlot{2000, 22}));
    EXPECT_EQ(s[1], (HolidaySlot{2, 2})) << "no pay row: kept";
    EXPECT_EQ(s[2], (HolidaySlot{2000, 21}));
}

TEST(SickLeaveBaseShift, AnotherMonthsAverageAndTheContributionRecord)
{
    SickLeaveSlots s{};
    int m = 5, y = 2011;
    // Starting from May 2011, slot index 0 is April 2011 and index 11 is May 2010; the differing
    // sums make a wrong shift visible.
    for (int k = 0; k < 12; ++k) {
        std::tie(m, y) = previousMonth(m, y);
        s[k] = {m, y, 1000 + k, 20, 21};
    }
    // a certificate of April (slot 1): slots 2 to 12 become 1 to 11, slot 12 empty
    const auto april = slotsBeforeMonth(s, 4, 2011);
    ASSERT_TRUE(april);
    EXPECT_EQ((*april)[0], s[1]);
    EXPECT_EQ((*april)[10], s[11]);
    EXPECT_EQ((*april)[11], SickLeaveSlot{});
    EXPECT_FALSE(slotsBeforeMonth(s, s[11].luna, s[11].anul)) << "the oldest slot has nothing before it";
    // July 2011 is later than the newest slot, so it is not found and there is nothing to shift.
    EXPECT_FALSE(slotsBeforeMonth(s, 7, 2011));

    // a continuation of an initial certificate of March in May: the record starts in February
    const auto [rm, ry] = recordMonthOfInitial(3, 2011);
    EXPECT_EQ(rm, 2);
    // February is at index 2, so ten slots move to the front and the last two are left empty.
    const SickLeaveSlots rec = recordSlots(s, rm, ry);
    EXPECT_EQ(rec[0], s[2]);
    EXPECT_EQ(rec[9], s[11]);
    EXPECT_EQ(rec[10], SickLeaveSlot{});
    EXPECT_EQ(rec[11], SickLeaveSlot{});
    // a month in none of slots 1 to 6 starts from slot 7
    EXPECT_EQ(recordSlots(s, 1, 2000)[0], s[6]);

    // the month picker: the third item in May is February; in January the second and third
    // items are November and October of the year before
    EXPECT_EQ(recordMonthChosen(5, 2011, 2), std::pair(2, 2011));
    EXPECT_EQ(recordMonthChosen(1, 2011, 1), std::pair(11, 2010));
    EXPECT_EQ(recordMonthChosen(1, 2011, 2), std::pair(10, 2010));
    EXPECT_EQ(recordMonthOfInitial(1, 2011), std::pair(12, 2010));
}
