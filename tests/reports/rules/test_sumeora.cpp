// The amounts of the other sums of universities, the grid positions and the statement's rate.
#include <altesume.h>

#include <gtest/gtest.h>

using namespace zv::reports;
using zv::rtl::Decimal;

namespace {
Decimal n(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }
} // namespace

TEST(SumeOra, RoundingAndTheAmountOfEachKind)
{
    // An exact half goes down here, and anything above it goes up. Both halves tested follow an
    // even number, so rounding half to even would pass as well.
    EXPECT_EQ(Rotunjeste(n("2.5")), 2);
    EXPECT_EQ(Rotunjeste(n("2.51")), 3);
    EXPECT_EQ(Rotunjeste(n("1262.5")), 1262);
    EXPECT_EQ(Rotunjeste(n("1071.43")), 1071);

    const struct {
        // The 4 and 2 used throughout weigh together as 10 in the formula.
        const char *baza, *ore, *seminar;
        int idgrila;
        // The division by 1.15 takes the amount already rounded: 1071 / 1.15 gives 931, while
        // 1071.43 / 1.15 = 931.68 would give 932.
        bool cu115;
        qint64 suma;
    } ora[] = {
        {"3000", "4", "2", 1, false, 1071}, // 3000 x 10 / 28 = 1071.43
        {"3000", "4", "2", 1, true, 931},   // 1071 / 1.15 = 931.30
        {"3000", "4", "2", 2, false, 833},  // / 36 = 833.33
        {"3000", "4", "2", 6, false, 682},  // / 44 = 681.8
        {"3000", "4", "2", 9, false, 1071}, // another position: / 28
        {"0", "4", "2", 1, false, 0},
    };
    for (const auto &c : ora)
        EXPECT_EQ(SumaPeOra(n(c.baza), n(c.ore), n(c.seminar), c.idgrila, c.cu115), c.suma) << c.idgrila << c.cu115;

    // cumul: 20 hours of a 2000 lei function at 50 %, 21 days of 8 hours: 20 x 1000 / 168 = 119.05
    EXPECT_EQ(SumaCumul(n("20"), n("2000"), n("50"), 21, 8), 119);
    // no working days: divided by 1
    EXPECT_EQ(SumaCumul(n("2"), n("2000"), n("50"), 0, 8), 2000);
}

TEST(SumeOra, GridPositionsAndTheHourlyRate)
{
    // Positions outside 1 to 6 have an empty name and fall back to the divisor 28.
    const struct {
        int idgrila;
        const char *nume;
        int divizor;
    } grila[] = {{1, "PROFESOR", 28}, {2, "CONDERENTIAR", 36}, {3, "SEF LUCRARI", 44}, {4, "ASISTENT", 44},
                 {5, "PREPARATOR", 44}, {6, "LECTOR", 44},     {0, "", 28},           {7, "", 28}};
    for (const auto &g : grila) {
        EXPECT_EQ(DenumireTreapta(g.idgrila), QString::fromLatin1(g.nume));
        EXPECT_EQ(DivizorGrila(g.idgrila), g.divizor);
    }
    // The flag set to true takes 1.15 out of the rate: 4600 / 40 = 115, and 115 / 1.15 = 100.
    EXPECT_EQ(TarifOrar(n("4600"), 40, true), QStringLiteral("100.00"));
    EXPECT_EQ(TarifOrar(n("4600"), 40, false), QStringLiteral("115.00"));
    EXPECT_EQ(TarifOrar(n("3000"), 28, false), QStringLiteral("107.14"));
    // 30 / 28 = 1.07, padded on the left to six characters, the width of "107.14".
    EXPECT_EQ(TarifOrar(n("30"), 28, false), QStringLiteral("  1.07"));
    // A zero divisor gives an empty text instead of a division.
    EXPECT_EQ(TarifOrar(n("4600"), 0, true), QString());
}
