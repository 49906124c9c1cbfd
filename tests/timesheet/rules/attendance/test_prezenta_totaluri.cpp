/*
 * Checks the attendance arithmetic on plain values, without a database. Hours entered for a day
 * are split against the stored breakdown, grid columns are turned into days, and the codes and
 * hours of 31 days are summed with the row's own values into totals. The functions get their input
 * as arguments and return results, so the cases do not depend on one another.
 */
#include <daytotals.h>

#include <gtest/gtest.h>

using namespace zv::timesheet;

TEST(AttendanceBreakdown, WorkedDayAgainstTheStoredBreakdown)
{
    struct Case {
        const char *name;
        std::optional<DayBreakdown> stored;
        int hours;
        std::optional<DayBreakdown> expected;
    };
    const DayBreakdown eight{8, 0, 0, 0, 0, 0, 0};
    // The first five values add up to 8, which is why 8 entered hours leave this breakdown alone.
    // The last two, 2 and 3, are outside that sum and survive a new split.
    const DayBreakdown mixed{5, 0, 1, 1, 1, 2, 3};
    const Case cases[] = {
        {"10 hours over a breakdown of 8: 8 in the norm, 2 overtime", eight, 10, DayBreakdown{8, 2, 0, 0, 0, 0, 0}},
        {"6 hours: all in the norm", eight, 6, DayBreakdown{6, 0, 0, 0, 0, 0, 0}},
        {"exactly the norm", DayBreakdown{6, 0, 0, 0, 0, 0, 0}, 8, DayBreakdown{8, 0, 0, 0, 0, 0, 0}},
        {"the same hours: kept", mixed, 8, std::nullopt},
        {"night, stoppage and second band cleared, leave of absence kept", mixed, 9, DayBreakdown{8, 1, 0, 0, 0, 2, 3}},
        {"no breakdown yet: all hours in the norm", std::nullopt, 11, DayBreakdown{11, 0, 0, 0, 0, 0, 0}},
    };
    // An expected `nullopt` means there is nothing to write. The norm of 8 cuts the hours only
    // where a breakdown is stored: 11 hours without one stay whole.
    for (const Case &c : cases)
        EXPECT_EQ(breakdownOfWorkedDay(c.stored, c.hours, 8), c.expected) << c.name;
}

TEST(AttendanceBreakdown, GridColumnsToDays)
{
    EXPECT_EQ(dayOfQuantityColumn(3), 1);
    EXPECT_EQ(dayOfCodeColumn(4), 1);
    EXPECT_EQ(dayOfQuantityColumn(13), 6);
    EXPECT_EQ(dayOfCodeColumn(16), 7);
    EXPECT_EQ(dayOfQuantityColumn(63), 31);
    EXPECT_EQ(dayOfCodeColumn(64), 31);
    // Columns before the first day and after the last belong to no day. Adding the two results
    // checks both functions at once.
    for (int c : {0, 1, 2, 65, 66})
        EXPECT_EQ(dayOfQuantityColumn(c) + dayOfCodeColumn(c), 0) << c;
    // Column 4 lies within the days but holds a code, so the quantity function must not claim it.
    EXPECT_EQ(dayOfQuantityColumn(4), 0);
    EXPECT_EQ(dayOfCodeColumn(5), 0);
}

TEST(AttendanceTotals, EachCodeCountsInItsTotal)
{
    AttendanceDays days;
    const char *codes[] = {"LUC", "LUC", "CO", "ST", "BO", "LEH", "MT", "CC", "CFS", "NL", "AM", "S", "LUC"};
    for (int d = 0; d < int(std::size(codes)); ++d) {
        days.codes[d] = QString::fromLatin1(codes[d]);
        // The hours differ from day to day, so a code counted in the wrong total changes the sum.
        days.hours[d] = d + 1;
    }
    days.codes[30] = QStringLiteral("LUC"); // day 31 counts whatever the month's length
    days.hours[30] = 4;
    AttendanceRowValues row;
    row.suplim1 = 2;
    row.oresd = 3;
    row.noapte = 5;
    row.invoireNeretribuita = 7;
    row.invoireRetribuita = 11;
    row.orenemotivate = 13;
    row.stopproductie = 17;
    row.suplim2 = 19;

    // The 99 is the breakdown's norm hours; with `false` it must have no effect.
    const AttendanceTotals t = attendanceTotals(days, row, 99, false);
    EXPECT_EQ(t.co, 3);
    EXPECT_EQ(t.st, 4);
    EXPECT_EQ(t.bo, 5);
    EXPECT_EQ(t.lehuzie, 6 + 7) << "LEH and MT both";
    EXPECT_EQ(t.cc, 8);
    EXPECT_EQ(t.cfs, 9);
    EXPECT_EQ(t.orenel, 10);
    EXPECT_EQ(t.totalNelucrate, 3 + 5 + 13 + 8 + 13 + 10 + 4 + 9) << "AM (11) and S (12) count nowhere";
    EXPECT_EQ(t.totalLucrateNorma, 1 + 2 + 13 + 4);
    // The 20 norm hours plus seven values of the row give 84; `orenemotivate` is not among them,
    // as it belongs to the hours not worked.
    EXPECT_EQ(t.totalLucrate, 20 + 5 + 11 + 7 + 2 + 17 + 3 + 19);

    // while the per-day breakdown is edited, the norm hours are the breakdown's
    const AttendanceTotals e = attendanceTotals(days, row, 99, true);
    EXPECT_EQ(e.totalLucrateNorma, 99);
    EXPECT_EQ(e.totalLucrate, 99 + 5 + 11 + 7 + 2 + 17 + 3 + 19);
    EXPECT_EQ(e.co, t.co);
}

TEST(AttendanceTotals, EmptyRow)
{
    EXPECT_EQ(attendanceTotals(AttendanceDays{}, AttendanceRowValues{}, 0, false), AttendanceTotals{});
}
