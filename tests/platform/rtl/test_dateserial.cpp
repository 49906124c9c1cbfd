/*
 * Checks day serials, doubles that count days from 30 December 1899 with the time of day as the
 * fraction, and the conversions built on them. Known dates pin down the numbering, and random days
 * are then compared with QDate over the whole range. Parsing and formatting of text are tested
 * against the same serials, mostly 45657, which is Tuesday 31 December 2024. Those text tests
 * share settings with a fixed current year, so their results do not depend on the day they run.
 */
#include <dateserial.h>
#include <rtlerror.h>
#include <qtprinters.h>

#include <QDate>

#include <gtest/gtest.h>

#include <random>

using namespace zv::rtl;

namespace {
// Fixing the year at 2026 matters for incomplete dates: "15/12" becomes 15 December 2026, serial
// 46371. Two-digit years are placed relative to it, so 76 is 1976, fifty years back, while 75 is
// 2075.
FormatSettings settings()
{
    FormatSettings s = FormatSettings::invariant();
    s.currentYear = 2026;
    return s;
}
} // namespace

TEST(DateSerial, SpreadsheetSerials)
{
    // Day numbers a spreadsheet shows for these dates (after 1 March 1900 they agree).
    struct Case { int y, m, d; double serial; };
    // 31 December 1899 is 1, so 1 January 1900 is 2, 1 February is 33 and, with 28 days in
    // February, 1 March is 61. The rows for the years 1 and 9999 are the ends of the range the
    // random test draws from.
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 3, 1, 61}, {1970, 1, 1, 25569}, {2000, 1, 1, 36526},
        {2024, 2, 29, 45351}, {2024, 12, 31, 45657}, {2026, 12, 15, 46371}, {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(encodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        const DateParts p = decodeDate(c.serial);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
    }
}

TEST(DateSerial, AgreesWithQDateEverywhere)
{
    const QDate origin(1899, 12, 30);
    // A fixed seed makes the run repeatable, so a serial printed by a failure can be tried again.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> day(-693593, 2958465);
    for (int i = 0; i < 20000; ++i) {
        const int serial = day(rng);
        const QDate q = origin.addDays(serial);
        const DateParts p = decodeDate(serial);
        ASSERT_EQ(p.year, q.year()) << serial;
        ASSERT_EQ(p.month, q.month());
        ASSERT_EQ(p.day, q.day());
        ASSERT_EQ(dayOfWeekIso(serial), q.dayOfWeek());
        ASSERT_EQ(encodeDate(q.year(), q.month(), q.day()), serial);
    }
}

TEST(DateSerial, TimeAndWeekday)
{
    // The same Tuesday is 2 when Monday counts as 1, and 3 when Sunday does.
    EXPECT_EQ(dayOfWeekIso(45657), 2);
    EXPECT_EQ(dayOfWeekSundayFirst(45657), 3);
    EXPECT_EQ(decodeTime(0.75).hour, 18);
    // The day part must be ignored. The time is a binary fraction that may fall slightly under
    // 7.25 seconds, so the milliseconds have to be rounded; cutting could give 249.
    const TimeParts t = decodeTime(45657 + (13 * 3600 + 5 * 60 + 7.25) / 86400.0);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(t.msec, 250);
    EXPECT_TRUE(isLeapYear(2000));
    // 1900 divides by 100 but not by 400, so it is no leap year, unlike 2000.
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_THROW(encodeDate(2023, 2, 29), ConvertError);
    EXPECT_THROW(encodeDate(2024, 13, 1), ConvertError);
    EXPECT_THROW(encodeDate(0, 1, 1), ConvertError);
    try {
        encodeDate(2023, 2, 29);
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid argument to date encode"));
    }
}

TEST(StrToDate, DayMonthYear)
{
    const FormatSettings s = settings();
    struct Case { const char *text; double serial; };
    const Case cases[] = {
        {"31/12/2024", 45657}, {"1/1/2000", 36526}, {" 29 / 2 / 2024 ", 45351}, {"31/12/24", 45657},
        {"1/1/75", encodeDate(2075, 1, 1)}, {"1/1/76", encodeDate(1976, 1, 1)}, {"15/12", 46371},
        {"01/03/1900", 61},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strToDate(QString::fromLatin1(c.text), s), c.serial) << c.text;
    // The message must quote the text exactly as given. A lone "12" is refused although "15/12" is
    // accepted: the year may be left out, the month may not.
    for (const char *bad : {"31/13/2024", "", "31-12-2024", "31/12/2024x", "x", "29/2/2023", "1/1/1/1", "12"}) {
        try {
            strToDate(QString::fromLatin1(bad), s);
            ADD_FAILURE() << bad;
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid date").arg(QString::fromLatin1(bad)));
        }
    }
}

TEST(FormatDateTime, Pictures)
{
    const FormatSettings s = settings();
    const double noonish = 45657 + (14 * 3600 + 5 * 60 + 9.042) / 86400.0; // Tue 31 Dec 2024 14:05:09.042
    struct Case { const char *picture; double value; const char *text; };
    // The letter m depends on its place: a month in "dd/mm/yyyy", but minutes straight after an
    // hour, as in "h:mm". The picture "c" shows the time only when there is one, and an empty
    // picture acts like "c". Quoted text is copied as it stands, so the d in 'day' is not
    // replaced.
    const Case cases[] = {
        {"dd/mm/yyyy", 45657, "31/12/2024"}, {"d/m/yy", 45294, "3/1/24"}, {"ddd dddd", 45657, "Tue Tuesday"},
        {"mmm mmmm", 45657, "Dec December"}, {"hh:nn:ss.zzz", noonish, "14:05:09.042"},
        {"h:mm", noonish, "14:05"}, {"h:nn am/pm", noonish, "2:05 pm"}, {"h a/p", 0.25, "6 a"},
        {"hh AMPM", 0.5, "12 PM"}, {"c", 45657, "31/12/2024"}, {"c", noonish, "31/12/2024 14:05:09"},
        {"", 45657.5, "31/12/2024 12:00:00"}, {"'day' d 'of' mmmm", 45657, "day 31 of December"},
        {"yyyy-mm-dd", 0, "1899-12-30"}, {"ddddd", 45657, "31/12/2024"}, {"t", noonish, "14:05"},
        {"\"at\" tt", noonish, "at 14:05:09"}, {"d.m.yyyy", 45351, "29.2.2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDateTime(QString::fromLatin1(c.picture), c.value, s), QString::fromLatin1(c.text)) << c.picture;
}
