// The contributions owed on the contracts screen's incomes by the law of the month.

#include <contributiiconventie.h>

#include <gtest/gtest.h>

using zv::core::abateriContributiiConventie;
using zv::core::contributiiDatorateConventie;
using zv::core::ContributiiConventie;

namespace {

// The law's rule of the contributions on the contracts: from January 2011.
const zv::core::CifreLege kCifre({{QStringLiteral("dda_cas_cass"), 200001, zv::rtl::Decimal(0)},
                                  {QStringLiteral("dda_cas_cass"), 201101, zv::rtl::Decimal(1)}});

} // namespace

// Kinds 1 and 2 owe pension and health once the figure becomes 1: December 2010 still reads the 0
// of row 200001, January 2011 reads the 1 of row 201101. Kinds 3 and 6 owe nothing even after
// that, and unemployment is owed in none of these cases.
TEST(ContributiiConventie, WhatEachKindOwesInTheMonth)
{
    const struct {
        int tip, luna, anul;
        bool somaj, pensie, sanatate;
    } cases[] = {
        {1, 12, 2010, false, false, false}, {1, 1, 2011, false, true, true}, {1, 6, 2012, false, true, true},
        {1, 7, 2012, false, true, true},    {1, 11, 2012, false, true, true}, {2, 11, 2012, false, true, true},
        {2, 5, 2009, false, false, false},  {3, 11, 2012, false, false, false}, {6, 1, 2013, false, false, false},
    };
    for (const auto &c : cases) {
        const ContributiiConventie d = contributiiDatorateConventie(kCifre, c.tip, c.luna, c.anul);
        EXPECT_EQ(d.somaj, c.somaj) << c.tip << " " << c.luna << "/" << c.anul;
        EXPECT_EQ(d.pensie, c.pensie) << c.tip << " " << c.luna << "/" << c.anul;
        EXPECT_EQ(d.sanatate, c.sanatate) << c.tip << " " << c.luna << "/" << c.anul;
        // Ticks equal to what is owed must produce no message, which ties the two functions
        // together.
        EXPECT_TRUE(abateriContributiiConventie(kCifre, c.tip, c.luna, c.anul, d).isEmpty());
    }
    // The ticks are unemployment, pension, health. Kind 1 owes the last two here, so pension
    // agrees and the other two are reported, in that order.
    EXPECT_EQ(abateriContributiiConventie(kCifre, 1, 11, 2012, {true, true, false}),
              (QStringList{QStringLiteral("\"Plateste somaj\" este bifat, dar contributia nu se datoreaza"),
                           QStringLiteral("\"Plateste sanatate\" nu este bifat, dar contributia se datoreaza")}));
    // kinds 3 to 6: only the unemployment tick is checked
    EXPECT_TRUE(abateriContributiiConventie(kCifre, 3, 11, 2012, {false, true, true}).isEmpty());
    // The single message is for unemployment, ticked though not owed.
    EXPECT_EQ(abateriContributiiConventie(kCifre, 3, 11, 2012, {true, false, false}).size(), 1);
}
