// The employer's contributions that the bonus and incentive summaries print: the rate's text and
// the amount on the month's gross total, exact on decimals so that half a leu rounds up whatever
// the rate's binary form.
#include <contributiiangajator.h>

#include <gtest/gtest.h>

using namespace zv::reports;
using zv::rtl::Decimal;

namespace {

struct Caz {
    qint64 total;
    const char *procent; // nullptr: an empty rate
    const char *textProcent;
    qint64 suma;
};

TEST(ContributieAngajator, RoundsHalfALeuUpOnTheExactDecimals)
{
    const Caz cazuri[] = {
        {12345, "2.25", "2.25 %", 278},   // 277.7625
        {1001, "0.5", "0.5 %", 5},        // 5.005
        {100, "1.5", "1.5 %", 2},         // exactly 1.5
        {500, "0.3", "0.3 %", 2},         // exactly 1.5, 0.3 has no exact binary form
        {1000, "0.85", "0.85 %", 9},      // exactly 8.5
        {1000, "0.8500", "0.85 %", 9},    // the column's own scale prints as the rate
        {1000, "20.8", "20.8 %", 208},
        {0, "5.2", "5.2 %", 0},
        {1000, nullptr, " %", 0},
    };
    for (const Caz &c : cazuri) {
        const std::optional<Decimal> procent =
            c.procent ? std::optional<Decimal>(Decimal::fromString(QString::fromLatin1(c.procent))) : std::nullopt;
        const ContributieAngajator r = CalculContributie(procent, c.total);
        EXPECT_EQ(r.valoare, c.suma) << c.total << " at " << (c.procent ? c.procent : "empty");
        EXPECT_EQ(r.suma, QStringLiteral(" = ") + QString::number(c.suma));
        EXPECT_EQ(r.procent, QString::fromLatin1(c.textProcent));
    }
}

} // namespace
