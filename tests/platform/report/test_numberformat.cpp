/*
 * Checks how numbers become text, by a mask or in the general format. Both are plain functions of
 * their arguments, with the separators passed in, so the results do not hang on the system's
 * locale.
 */
#include <numberformat.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::report;

struct MaskCase {
    const char *mask;
    double value;
    const char *expected;
};

TEST(formatFloat, MasksOfTheLayouts)
{
    // Rounding goes by decimal digits, halves away from zero: 1.005 gives 1.01 though the nearest
    // double lies just below it. A value that rounds to zero loses its sign. Semicolons part the
    // mask into positive, negative and zero sections; an empty section falls back on the first.
    const MaskCase cases[] = {
        {"###,###,##0", 1234567.5, "1,234,568"},
        {"###,###,##0", 0, "0"},
        {"###,###,##0", -1234, "-1,234"},
        {"###,###,##0", 999, "999"},
        {"###,###,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -0.004, "0.00"},
        {"#,##0.00", 1000000, "1,000,000.00"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"#.##", 0.5, ".5"},
        {"#.##", 12, "12"},
        {"0.0#", 3.14159, "3.14"},
        {"0.0#", 3, "3.0"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"#,##0;(#,##0)", -1500, "(1,500)"},
        {"#,##0;(#,##0);'zero'", 0, "zero"},
        {"#,##0;;-", 0, "-"},
        {"'Lei '#,##0", 2500, "Lei 2,500"},
        {"#,##0' lei'", -2500, "-2,500 lei"},
        {"##0", 0.4, "0"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.mask), c.value), QString::fromLatin1(c.expected))
            << c.mask << " of " << c.value;
}

TEST(formatFloat, SeparatorsAndEmptyMask)
{
    // The decimal separator comes first, then the one for thousands.
    EXPECT_EQ(formatFloat(u"#,##0.00", 1234.5, {u',', u'.'}), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatFloat(u"", 1234.5), QStringLiteral("1234.5"));
}

TEST(formatGeneral, FifteenDigitsNoTrailingZeros)
{
    EXPECT_EQ(formatGeneral(1234.5), QStringLiteral("1234.5"));
    // The sum is 0.30000000000000004 as a double; fifteen digits bring it back to 0.3.
    EXPECT_EQ(formatGeneral(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(formatGeneral(12.5, u','), QStringLiteral("12,5"));
    EXPECT_EQ(formatGeneral(-3), QStringLiteral("-3"));
    EXPECT_EQ(formatGeneral(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(formatGeneral(1.5e-7), QStringLiteral("1.5E-7"));
    EXPECT_EQ(formatGeneral(100000000000000.0), QStringLiteral("100000000000000"));
}
