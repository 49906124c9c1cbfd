/*
 * Checks which menu buttons a user's rights open, by passing flag letters through rights() to
 * menuVerdict and comparing the answers with a table. A separate test covers the working days that
 * button 2 also depends on.
 */
#include <menurights.h>

#include <gtest/gtest.h>

using namespace zv::shell;

namespace {
// The order of the letters does not matter, and active is true even for an empty string.
Rights rights(const char *flags)
{
    Rights r;
    r.active = true;
    const QString f = QString::fromLatin1(flags);
    r.administrare = f.contains(QLatin1Char('A'));
    r.salarizare = f.contains(QLatin1Char('S'));
    r.personal = f.contains(QLatin1Char('P'));
    r.guest = f.contains(QLatin1Char('G'));
    return r;
}
} // namespace

// Each row: the rights, then the verdict of buttons 1..9 and F11 (O open, R refused).
TEST(MenuRights, Matrix)
{
    const struct {
        const char *rights;
        const char *verdicts;
    } table[] = {
        {"", "OOOOOOOOOO"},
        {"SP", "RRRROOOROO"},
        {"P", "RROROOOOOO"},
        {"S", "OOROOOOROO"},
        {"A", "OOOOOOOOOO"},
        {"G", "OOOOOOOOOO"},
        {"AP", "OROROOOOOO"},
        {"ASPG", "ORRROOOROO"},
    };
    for (const auto &row : table) {
        QString got;
        // Button b lands at position b - 1, so "SP" refuses 1 to 4 and 8.
        for (int b = 1; b <= 10; ++b)
            got += menuVerdict(b, rights(row.rights)) == MenuVerdict::Open ? QLatin1Char('O') : QLatin1Char('R');
        EXPECT_EQ(got, QLatin1String(row.verdicts)) << "rights " << row.rights;
    }
}

// With no working days, "P" still gets Refused, not NoWorkingDays, because the rights are judged
// first.
TEST(MenuRights, PayrollNeedsWorkingDaysAfterTheRightsCheck)
{
    EXPECT_EQ(menuVerdict(2, rights("S"), 0), MenuVerdict::NoWorkingDays);
    EXPECT_EQ(menuVerdict(2, rights(""), 21), MenuVerdict::Open);
    EXPECT_EQ(menuVerdict(2, rights("P"), 0), MenuVerdict::Refused);
}
