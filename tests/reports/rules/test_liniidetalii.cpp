// The bonus and deduction lines under an employee and the band heights they need.
#include <liniidetalii.h>

#include <gtest/gtest.h>

using namespace zv::reports;
using zv::rtl::Decimal;

namespace {

Decimal d(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// The figures are kept as texts so that Decimal reads them as written; `asteptat` also names the
// failing case.
struct CazLinie {
    FelDetaliu fel;
    const char *procent;
    int modcalcul;
    const char *nrore;
    const char *suma;
    const char *asteptat;
};

TEST(LinieTip, ThePartsCases)
{
    // The two kinds print differently: a Spor keeps the decimals of its percentage and adds the
    // hours only with modcalcul 1, while a Retinere cuts 2.5 to 2 and prints no hours even with
    // modcalcul 1.
    const CazLinie cazuri[] = {
        {FelDetaliu::Spor, "0", 0, "0", "150", "Spor  150"},
        {FelDetaliu::Spor, "10", 1, "8", "80", "Spor (10% pt. 8 ore)  80"},
        {FelDetaliu::Spor, "12.5", 1, "16", "125", "Spor (12.5% pt. 16 ore)  125"},
        {FelDetaliu::Spor, "12.5", 2, "16", "125", "Spor (12.5%)  125"},
        {FelDetaliu::Spor, "7.50", 0, "0", "53", "Spor (7.5%)  53"},
        // a percentage that reads as 0 as a whole number prints no percentage
        {FelDetaliu::Spor, "0.4", 1, "8", "3", "Spor  3"},
        {FelDetaliu::Retinere, "10", 1, "8", "57", "Spor (10%)  57"},
        {FelDetaliu::Retinere, "2.5", 0, "0", "25", "Spor (2%)  25"},
        {FelDetaliu::Retinere, "0", 0, "0", "100", "Spor  100"},
    };
    for (const CazLinie &c : cazuri) {
        const RandDetaliu r{QStringLiteral("5"), d(c.procent), c.modcalcul, QString::fromLatin1(c.nrore), d(c.suma)};
        EXPECT_EQ(LinieTip(c.fel, {QStringLiteral("5"), QStringLiteral("Spor")}, r),
                  (LinieDetaliu{QString::fromLatin1(c.asteptat), false}))
            << c.asteptat;
    }
    // Without a row only the type's name is left, and the flag turns true.
    EXPECT_EQ(LinieTip(FelDetaliu::Spor, {QStringLiteral("5"), QStringLiteral("Spor")}, std::nullopt),
              (LinieDetaliu{QStringLiteral("Spor"), true}));
}

TEST(LiniiDetalii, EveryTypeInOrderMissingInItalicsMoreTypesThanLines)
{
    QList<TipDetaliu> tipuri;
    for (int i = 1; i <= 23; ++i)
        tipuri << TipDetaliu{QString::number(i), QStringLiteral("T%1").arg(i)};
    // Rows find their type by code, not by position: the second row here belongs to type 22, so T2
    // takes only the 150.
    const QList<RandDetaliu> randuri = {{QStringLiteral("2"), d("0"), 0, {}, d("150")},
                                        {QStringLiteral("22"), d("10"), 0, {}, d("9")}};
    const QList<LinieDetaliu> l = LiniiDetalii(FelDetaliu::Spor, tipuri, randuri, 21);
    ASSERT_EQ(l.size(), 21);
    EXPECT_EQ(l.at(0), (LinieDetaliu{QStringLiteral("T1"), true}));
    EXPECT_EQ(l.at(1), (LinieDetaliu{QStringLiteral("T2  150"), false}));
    EXPECT_EQ(l.at(20), (LinieDetaliu{QStringLiteral("T21"), true})); // T22 has no label left

    // With fewer types than lines the list is still filled up to 21; index 2 is the first line
    // without a type.
    const QList<LinieDetaliu> putine = LiniiDetalii(FelDetaliu::Retinere, tipuri.mid(0, 2), randuri, 21);
    EXPECT_EQ(putine.at(2), LinieDetaliu{});
    EXPECT_TRUE(LiniiDetalii(FelDetaliu::Spor, {}, randuri, 3) == (QList<LinieDetaliu>{{}, {}, {}}));
}

TEST(Inaltimi, SheetBandByTheLargerArea)
{
    // The heights fit 109 plus 21 for each started row of three in the larger area, with at least
    // one row: 22 gives 8 rows, 109 + 168 = 277.
    const int cazuri[][3] = {{0, 0, 130}, {3, 0, 130}, {4, 0, 151}, {21, 2, 256}, {22, 0, 277}, {0, 7, 172}};
    for (const auto &c : cazuri)
        EXPECT_EQ(InaltimeBandaStat(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(Inaltimi, PayslipBlockAndItsColumnLines)
{
    // The heights fit 361 plus 16 for each started pair of the larger count, the column lines
    // being 31 shorter: 3/8 takes 4 rows, so 361 + 64 = 425 and 394.
    const int cazuri[][4] = {{0, 0, 361, 330}, {3, 8, 425, 394}, {25, 0, 569, 538}, {1, 0, 377, 346}, {14, 2, 473, 442}};
    for (const auto &c : cazuri) {
        EXPECT_EQ(InaltimeFluturas(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ(InaltimeLiniiFluturas(c[0], c[1]), c[3]) << c[0] << "/" << c[1];
    }
}

} // namespace
