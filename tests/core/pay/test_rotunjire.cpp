#include <rotunjire.h>

#include <gtest/gtest.h>

using zv::rtl::Decimal;

namespace {

Decimal d(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// The two rules part below zero: trunc(x + 0.5) moves a negative amount toward zero, a whole one
// included (-7 gives -6).
struct Caz {
    const char *x;
    int prinTrunc;
    int departeDeZero;
};

const Caz kCazuri[] = {
    {"2.5", 3, 3},         {"2.4999", 2, 2},   {"982.14", 982, 982}, {"0.5", 1, 1},
    {"-2.5", -2, -3},      {"-2.7", -2, -3},   {"-2.4", -1, -2},     {"-0.5", 0, -1},
    {"7", 7, 7},           {"-7", -6, -7},     {"1234567.500000001", 1234568, 1234568},
};

TEST(Rotunjire, TheTwoRulesOnHalvesAndNegativeAmounts)
{
    for (const Caz &c : kCazuri) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(zv::core::roundHalfUpByTrunc(d(c.x)), Decimal(c.prinTrunc));
        EXPECT_EQ(zv::core::R(d(c.x)), Decimal(c.prinTrunc));
        EXPECT_EQ(zv::core::roundHalfAwayFromZero(d(c.x)), Decimal(c.departeDeZero));
    }
}

TEST(Rotunjire, QuotientsRoundedOnceFromTheExactValue)
{
    // 5 / 2 = 2.5 and -5 / 2 = -2.5 by both quotient forms; 1 / 3 by 12 decimals stays below a half.
    EXPECT_EQ(zv::core::Rdiv(Decimal(5), Decimal(2)), Decimal(3));
    EXPECT_EQ(zv::core::Rdiv(Decimal(-5), Decimal(2)), Decimal(-2));
    EXPECT_EQ(zv::core::roundHalfAwayFromZero(Decimal(-5), Decimal(2)), Decimal(-3));
    EXPECT_EQ(zv::core::roundHalfAwayFromZero(Decimal(5), Decimal(3)), Decimal(2));
    EXPECT_EQ(zv::core::Rdiv(Decimal(1), Decimal(3)), Decimal(0));
    EXPECT_EQ(zv::core::whole(d("-3.99")), -3);
}

} // namespace
