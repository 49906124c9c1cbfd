#include <rules/fisafiscala.h>

#include <gtest/gtest.h>

using namespace zv::taxsheets;
using zv::rtl::Decimal;

namespace {

constexpr int Y = 2009;

QDate d(const char *iso) { return iso ? QDate::fromString(QString::fromLatin1(iso), Qt::ISODate) : QDate(); }

/// "X" for a marked month, "." otherwise, January first.
std::string marks(const std::array<bool, 12> &m)
{
    std::string s;
    for (bool b : m)
        s += b ? 'X' : '.';
    return s;
}

TEST(FisaFiscala, DependantsMonthsFollowTheirDatesAndTheEmployment)
{
    const struct {
        const char *hire, *leave, *start, *stop, *expected;
    } cases[] = {
        // no dates of their own: from the hire month in the year, else January, to December
        {"2009-04-10", nullptr, nullptr, nullptr, "...XXXXXXXXX"},
        {"2005-04-10", nullptr, nullptr, nullptr, "XXXXXXXXXXXX"},
        // maintained from March to 15 June of the year
        {"2005-01-01", nullptr, "2009-03-01", "2009-06-15", "..XXXX......"},
        // stopped in an earlier year: no mark
        {"2005-01-01", nullptr, nullptr, "2008-06-15", "............"},
        // started in a later year: from January
        {"2005-01-01", nullptr, "2010-02-01", nullptr, "XXXXXXXXXXXX"},
        // started in an earlier year, stopped in a later one
        {"2005-01-01", nullptr, "2007-02-01", "2011-02-01", "XXXXXXXXXXXX"},
        // no stop date: the leave month, whatever its year
        {"2005-01-01", "2009-08-31", nullptr, nullptr, "XXXXXXXX...."},
        {"2005-01-01", "2010-05-31", nullptr, nullptr, "XXXXX......."},
        // the start after the stop: nothing
        {"2005-01-01", nullptr, "2009-09-01", "2009-03-01", "............"},
    };
    for (const auto &c : cases) {
        const Coasigurat dep{"2900101220011", d(c.start), d(c.stop)};
        EXPECT_EQ(marks(luniIntretinere(dep, d(c.hire), d(c.leave), Y)), c.expected)
            << (c.hire ? c.hire : "-") << " " << (c.leave ? c.leave : "-") << " " << (c.start ? c.start : "-") << " "
            << (c.stop ? c.stop : "-");
    }
}

TEST(FisaFiscala, AmountsAreWholeLeiHalfToEvenAndTotalsAddTheRoundedMonths)
{
    const struct {
        const char *amount;
        qint64 lei;
    } rounding[] = {{"1234.50", 1234}, {"1235.50", 1236}, {"2.5", 2}, {"3.5", 4}, {"1234.51", 1235},
                    {"-2.5", -2},      {"-3.5", -4},      {"0", 0},   {"7", 7}};
    for (const auto &r : rounding)
        EXPECT_EQ(leiIntregi(Decimal::fromString(QString::fromLatin1(r.amount))), r.lei) << r.amount;
    EXPECT_EQ(leiIntregi(std::nullopt), 0);

    PersoanaFisa p;
    p.id = 7;
    p.nume = "POP";
    p.prenume = "ION";
    LuniSalarizare luni{};
    // March to May only; May's tax is NULL
    luni[2] = SumeLuna{{Decimal::fromString(u"1234.50"), Decimal(250), Decimal(0), Decimal(900), Decimal(144)}};
    luni[3] = SumeLuna{{Decimal::fromString(u"1235.50"), Decimal(250), Decimal(10), Decimal(901), Decimal(145)}};
    luni[4] = SumeLuna{{Decimal(1000), std::nullopt, std::nullopt, Decimal(700), std::nullopt}};
    const std::optional<FisaFiscala> f = GenereazaFisa(p, {}, luni, Y);
    ASSERT_TRUE(f);
    for (size_t m : {0u, 1u, 5u, 6u, 7u, 8u, 9u, 10u, 11u})
        EXPECT_FALSE(f->luni[m]) << m;
    ASSERT_TRUE(f->luni[2] && f->luni[3] && f->luni[4]);
    EXPECT_EQ((*f->luni[2])[0], 1234);
    EXPECT_EQ((*f->luni[3])[0], 1236);
    EXPECT_EQ((*f->luni[4])[4], 0); // a NULL amount counts as 0, not as a missing month
    EXPECT_EQ(f->total, (std::array<qint64, 5>{1234 + 1236 + 1000, 500, 10, 2501, 289}));

    // no pay row in the year: every month empty, the totals 0
    const std::optional<FisaFiscala> gol = GenereazaFisa(p, {}, LuniSalarizare{}, Y);
    ASSERT_TRUE(gol);
    for (const auto &m : gol->luni)
        EXPECT_FALSE(m);
    EXPECT_EQ(gol->total, (std::array<qint64, 5>{}));
}

TEST(FisaFiscala, TheKindOfSheetDecidesTheDatesAndTheIncomeType)
{
    PersoanaFisa p;
    p.cnp = "1800101221144";
    p.nume = "POP";
    p.prenume = "ION";
    p.judet = "Cluj";
    p.localitate = "Dej";
    p.strada = "Lunga";
    p.nr = "3";
    p.dataangajarii = d("2009-03-01");
    p.dataplecarii = d("2009-08-31");
    p.tipvenitff2 = 3;

    const FisaFiscala baza = *GenereazaFisa(p, {}, {}, Y);
    EXPECT_EQ(baza.tip, 1);
    EXPECT_EQ(baza.cod, "1800101221144");
    EXPECT_EQ(baza.denumire, "POP ION");
    EXPECT_EQ(baza.adresa, "Cluj, Dej, str Lunga, nr 3, bl , sc , et , ap , cod    ");
    EXPECT_EQ(baza.dataAngaj, d("2009-03-01"));
    EXPECT_EQ(baza.dataIncet, d("2009-08-31"));
    for (const auto &tv : baza.tv)
        EXPECT_FALSE(tv);

    // hired in an earlier year: no hire date on the sheet
    p.dataangajarii = d("2001-03-01");
    EXPECT_FALSE(GenereazaFisa(p, {}, {}, Y)->dataAngaj.isValid());

    // outside the main job: the mark of its income type, the others empty texts, no dates
    p.arefunctiedebaza = false;
    p.dataangajarii = d("2009-03-01");
    const FisaFiscala afara = *GenereazaFisa(p, {}, {}, Y);
    EXPECT_EQ(afara.tip, 2);
    EXPECT_FALSE(afara.dataAngaj.isValid());
    EXPECT_FALSE(afara.dataIncet.isValid());
    for (size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(afara.tv[i]);
        EXPECT_EQ(*afara.tv[i], i == 2 ? "X" : "") << i;
    }
    p.tipvenitff2 = 0;
    const FisaFiscala fara = *GenereazaFisa(p, {}, {}, Y);
    for (const auto &tv : fara.tv)
        EXPECT_EQ(tv, QString(""));

    // every dependant counts, marked or not
    const FisaFiscala cu = *GenereazaFisa(p, {{"A", {}, d("2008-01-01")}, {"B", {}, {}}}, {}, Y);
    ASSERT_EQ(cu.intretinuti.size(), 2u);
    EXPECT_EQ(cu.intretinuti[0].cnp, "A");
    EXPECT_EQ(marks(cu.intretinuti[0].luni), "............");

    // a non-filer has no sheet
    p.sedepuneff = false;
    EXPECT_FALSE(GenereazaFisa(p, {}, {}, Y));
}

TEST(FisaFiscala, MonthsOfActivityNeverLeaveOutAMonthOfEmployment)
{
    const struct {
        const char *hire, *leave, *active;
    } cases[] = {
        {"2009-03-15", nullptr, "..XXXXXXXXXX"},
        {"2005-03-15", nullptr, "XXXXXXXXXXXX"},
        {nullptr, nullptr, "XXXXXXXXXXXX"},
        {"2005-03-15", "2009-06-10", "XXXXXX......"},
        // both dates in earlier years: every month, as the editors have always shown them
        {"2005-01-10", "2006-05-20", "XXXXXXXXXXXX"},
        {"2009-03-15", "2009-10-10", "..XXXXXXXX.."},
        // a leave in a later year: employed to December
        {"2009-09-01", "2010-03-31", "........XXXX"},
        {"2005-09-01", "2010-03-31", "XXXXXXXXXXXX"},
        // a hire in a later year: not employed in the year
        {"2010-02-01", nullptr, "............"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(marks(luniActive(d(c.hire), d(c.leave), Y)), c.active)
            << (c.hire ? c.hire : "-") << " " << (c.leave ? c.leave : "-");
}

TEST(FisaFiscala, TheCleanUpClearsOnlyMonthsOutsideTheEmployment)
{
    const struct {
        const char *hire, *leave, *outside;
    } cases[] = {
        {"2009-03-15", nullptr, "XX.........."},
        {nullptr, "2009-10-10", "..........XX"},
        {"2005-03-15", nullptr, "............"},
        {"2009-09-01", "2009-03-31", "XXXXXXXXXXXX"},
        // dates in later years set no bound
        {"2009-09-01", "2010-03-31", "XXXXXXXX...."},
        {"2010-02-01", nullptr, "............"},
        {"2005-02-01", "2010-05-01", "............"},
    };
    for (const auto &c : cases) {
        const auto afara = luniInAfaraActivitatii(d(c.hire), d(c.leave), Y);
        EXPECT_EQ(marks(afara), c.outside) << (c.hire ? c.hire : "-") << " " << (c.leave ? c.leave : "-");
        // never a month of activity
        const auto activ = luniActive(d(c.hire), d(c.leave), Y);
        for (size_t m = 0; m < 12; ++m)
            EXPECT_FALSE(afara[m] && activ[m]) << m;
    }
}

TEST(FisaFiscala, TheEditorsTaxIsTruncatedAfterAddingAHalf)
{
    const Decimal p16(16);
    EXPECT_EQ(impozitLunar(2700, p16), 432);
    EXPECT_EQ(impozitLunar(1003, p16), 160);
    EXPECT_EQ(impozitLunar(1004, p16), 161);
    EXPECT_EQ(impozitLunar(-100, p16), -15);
    EXPECT_EQ(impozitLunar(0, p16), 0);
}

} // namespace
