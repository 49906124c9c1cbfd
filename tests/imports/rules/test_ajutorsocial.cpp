// Social aid over a company: the recalculation of the month's amounts from the payment
// percentage, the block under the statement, the period line, and the statement written to PDF
// and read back with pdftotext.
#include "../../reports/reportsfixture.h"

#include <ajutorsocial.h>
#include <qrstatsocial.h>

using namespace zv::imports;
using zv::rtl::Decimal;

namespace {

// Lets the case tables write a missing value as nullptr, kept apart from "0": both give an amount
// of 0 below, but they reach the function as different inputs.
std::optional<Decimal> d(const char *text)
{
    if (!text)
        return std::nullopt;
    return Decimal::fromString(QString::fromLatin1(text));
}

// Amount times percentage over 100, to whole units with halves going up: 123 at 75 is 92.25 and
// gives 92, 125 at 50 is 62.5 and gives 63. A missing amount or percentage gives 0.
TEST(SocialAid, TheAmountAfterThePercentage)
{
    const struct {
        const char *suma, *procent;
        qlonglong result;
    } cases[] = {
        {"300", "85", 255}, {"123", "75", 92}, {"125", "50", 63}, {"125", nullptr, 0}, {nullptr, "80", 0},
        {"125", "0", 0},    {"999", "100", 999}, {"100.5", "100", 101}, {"0", "85", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SumaRecalculata(d(c.suma), d(c.procent)), c.result) << (c.suma ? c.suma : "-") << " " << (c.procent ? c.procent : "-");
}

// The month comes in mixed case and leaves in capitals, with two blanks before the year.
TEST(SocialAid, ThePeriodLine)
{
    EXPECT_EQ(PerioadaStatSocial(QStringLiteral("Martie"), 2009), QStringLiteral("PENTRU LUNA MARTIE  2009"));
    EXPECT_EQ(PerioadaStatSocial(QStringLiteral("Decembrie"), 2011), QStringLiteral("PENTRU LUNA DECEMBRIE  2011"));
}

// The block is four lines of text, either the signatories in columns or the month's own text. The
// columns share 90 characters by the number of signatories, rounded down: 90, 30 and 22 for one,
// three and four.
TEST(SocialAid, TheBlockUnderTheStatement)
{
    // The title is longer than a column of 30 so that the cut shows; its first 30 characters end
    // exactly after SOCIETATII, leaving no blank before the next column.
    const SemnatarSocial director{QStringLiteral("DIRECTOR GENERAL AL SOCIETATII COMERCIALE"), QStringLiteral("POP"), QStringLiteral("ION")};
    const SemnatarSocial contabil{QStringLiteral("CONTABIL SEF"), QStringLiteral("ENE"), QStringLiteral("ANA")};
    const SemnatarSocial casier{QStringLiteral("CASIER"), QStringLiteral("RUS"), QStringLiteral("DAN")};
    // Cuts and then fills, so the result is exactly w characters whatever the input.
    const auto pad = [](const QString &s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); };

    // no signatory: four blank lines
    EXPECT_EQ(SubsolStatSocial({}, {}), (std::array<QString, 4>{}));
    // one: "Intocmit" over 90 characters
    std::array<QString, 4> one = SubsolStatSocial({}, {director});
    EXPECT_EQ(one[0], QString());
    // The only signatory is also the last one, so "Intocmit" takes the place of the director's
    // title.
    EXPECT_EQ(one[1], pad(QStringLiteral("Intocmit"), 90));
    EXPECT_EQ(one[2], pad(QStringLiteral("POP ION"), 90));
    EXPECT_EQ(one[3], pad(QStringLiteral("......."), 90));
    // three: the 41-character title cut to 30, the last one "Intocmit"
    std::array<QString, 4> three = SubsolStatSocial({}, {director, contabil, casier});
    EXPECT_EQ(three[1], QStringLiteral("DIRECTOR GENERAL AL SOCIETATII") + pad(QStringLiteral("CONTABIL SEF"), 30) + pad(QStringLiteral("Intocmit"), 30));
    EXPECT_EQ(three[2], pad(QStringLiteral("POP ION"), 30) + pad(QStringLiteral("ENE ANA"), 30) + pad(QStringLiteral("RUS DAN"), 30));
    // four at 22; a signatory no longer in the personnel file adds nothing but counts
    std::array<QString, 4> four = SubsolStatSocial({}, {contabil, std::nullopt, casier, director});
    // The width comes from all four entries, 90 / 4 = 22, but the missing one leaves no blank
    // column: the cashier moves up next to the accountant.
    EXPECT_EQ(four[1], pad(QStringLiteral("CONTABIL SEF"), 22) + pad(QStringLiteral("CASIER"), 22) + pad(QStringLiteral("Intocmit"), 22));
    // Three names at 22 characters, without filling the line up to 88 or 90.
    EXPECT_EQ(four[2].size(), 66);

    // the month's text: by line feeds; a CR before a line feed stays
    const struct {
        // A single line goes to the last row, and of two lines the first goes on top and the
        // second to the bottom. Four fill the block and a fifth is dropped.
        const char *text;
        std::array<const char *, 4> lines;
    } texts[] = {
        {"Un singur rand", {"", "", "", "Un singur rand"}},
        {"Primul\r\nAl doilea", {"Primul\r", "", "", "Al doilea"}},
        {"1\n2\n3\n4\n5", {"1", "2", "3", "4"}},
        {"\nB\nC\nD", {"", "B", "C", "D"}},
    };
    for (const auto &t : texts) {
        // A signatory is passed as well, to show that the text, when there is one, replaces the
        // signature columns.
        const std::array<QString, 4> lines = SubsolStatSocial(QString::fromLatin1(t.text), {director});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lines[size_t(i)], QString::fromLatin1(t.lines[size_t(i)])) << t.text << " line " << i;
    }
}

// Four beneficiaries with different amounts and deductions, and stored rows in two months, so that
// a recalculation reaching the wrong month or person shows in amounts().
class SocialAidCompany : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(3, 2011);
        parametri(4, 2011);
        ana = beneficiar(QStringLiteral("ANA"), "300", true, 10);
        bob = beneficiar(QStringLiteral("BOB"), "123", false, 0);
        cip = beneficiar(QStringLiteral("CIP"), "125", false, 16);
        dan = beneficiar(QStringLiteral("DAN"), "400", false, 0);
        // The rows are inserted without suma_calc, which is left to the recalculation. The 10 and
        // 5 give each person 15 on top of the recalculated amount.
        for (qlonglong id : {ana, bob, cip})
            db().exec(QStringLiteral("insert into stat_social (idpers, luna, anul, incalzire, diferente) values ($1, 3, 2011, 10, 5)"),
                      {id});
        // Dan has a row of April only; Ana's April row keeps its amount
        db().exec(QStringLiteral("insert into stat_social (idpers, luna, anul, suma_calc) values ($1, 4, 2011, 7), ($2, 4, 2011, 8)"),
                  {dan, ana});
        // The company is opened on March; that month decides which rows the functions under test
        // read and write.
        march = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 3, 2011);
    }
    // Adds a beneficiary and returns the new id. All share the same personal data except the name,
    // so the tests tell them apart by nume; sanatate and impozit decide the deductions.
    qlonglong beneficiar(const QString &nume, const char *suma, bool sanatate, int impozit)
    {
        return db().scalar(QStringLiteral("insert into ajutor_social (nume, prenume, cnp, serie, numar, suma, plateste_sanatate,"
                                          " procent_impozit) values ($1, 'X', '1800101226701', 'MX', '123456', $2, $3, $4)"
                                          " returning id"),
                           {nume, QString::fromLatin1(suma), sanatate, impozit})
            .toLongLong();
    }
    // One text per stored row, name:month:amount:heating, in a fixed order so that whole lists can
    // be compared. coalesce is needed because joining a null with || would make the whole text
    // null; a null shows as "-".
    QStringList amounts()
    {
        const zv::db::PgResult r = db().exec(QStringLiteral(
            "select a.nume || ':' || s.luna || ':' || coalesce(s.suma_calc::text, '-') || ':' || coalesce(s.incalzire::text, '-')"
            " from stat_social s join ajutor_social a on a.id = s.idpers order by a.nume, s.luna"));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }
    qlonglong ana = 0, bob = 0, cip = 0, dan = 0;
    std::unique_ptr<zv::core::Company> march;
};

// The count returned is that of the rows of the month. Dan has no row in March, and the
// recalculation does not create one for him.
TEST_F(SocialAidCompany, TheRecalculationWritesTheMonthsRowsOnly)
{
    EXPECT_EQ(RecalculeazaStatSocial(*march, d("85")), 3);
    // At 85 %: 300 gives 255, 123 gives 104.55 and so 105, 125 gives 106.25 and so 106. The
    // heating column and both April rows stay as inserted.
    EXPECT_EQ(amounts(), (QStringList{"ANA:3:255:10", "ANA:4:8:-", "BOB:3:105:10", "CIP:3:106:10", "DAN:4:7:-"}));
    EXPECT_EQ(RecalculeazaStatSocial(*march, d("85")), 3); // twice: the same
    EXPECT_EQ(amounts(), (QStringList{"ANA:3:255:10", "ANA:4:8:-", "BOB:3:105:10", "CIP:3:106:10", "DAN:4:7:-"}));
    // Without a percentage the month's amounts become 0, not null, and the former values are
    // overwritten.
    RecalculeazaStatSocial(*march, std::nullopt);
    EXPECT_EQ(amounts(), (QStringList{"ANA:3:0:10", "ANA:4:8:-", "BOB:3:0:10", "CIP:3:0:10", "DAN:4:7:-"}));
}

TEST_F(SocialAidCompany, TheStatementReadBackFromItsPdf)
{
    // Has to come before the rows are read, since they were inserted without an amount.
    RecalculeazaStatSocial(*march, d("85"));
    const QList<RandStatSocial> rows = RanduriStatSocial(*march);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].nume, QStringLiteral("ANA"));
    EXPECT_EQ(rows[0].sumaCalc, Decimal::fromString(u"255"));
    const Decimal total = rows[0].sumaCalc + rows[0].incalzire + rows[0].diferente; // 270
    // What is left to pay is the total less both deductions. Their exact size is not checked, only
    // that Ana, who has both, gets amounts above zero.
    EXPECT_EQ(rows[0].restplata, total - rows[0].sanatate - rows[0].impozit);
    EXPECT_GT(rows[0].sanatate, Decimal());
    EXPECT_GT(rows[0].impozit, Decimal());
    EXPECT_EQ(rows[1].sanatate, Decimal()); // Bob pays neither
    EXPECT_EQ(rows[1].impozit, Decimal());

    TqStatSocial report;
    // The percentage is passed as text and printed with the sign after it. The free text has four
    // lines, so its first and last ones show that the whole block is printed.
    report.umple(rows, QStringLiteral("ALFA SRL"), PerioadaStatSocial(QStringLiteral("Martie"), 2011), QStringLiteral("85"),
                 SubsolStatSocial(QStringLiteral("Text liber\nal doilea\ntrei\npatru"), {}));
    const QList<zv::test::PaginaPdf> pages = pdf(report, QStringLiteral("stat-social"));
    ASSERT_EQ(pages.size(), 1);
    const QString all = tot(pages);
    for (const QString &expected : {QStringLiteral("STAT DE PLATA AJUTOARE SOCIALE"), QStringLiteral("PENTRU LUNA MARTIE 2011"),
                                    QStringLiteral("ALFA SRL"), QStringLiteral("Procent de plata: 85 %"), QStringLiteral("ANA X"),
                                    QStringLiteral("BOB X"), QStringLiteral("CIP X"), QStringLiteral("TOTAL"), QStringLiteral("Text liber"),
                                    QStringLiteral("patru"), QStringLiteral("Listat la")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
    // Dan's only row is in April, so he must not appear on the statement of March.
    EXPECT_FALSE(all.contains(QStringLiteral("DAN")));
    // the totals of the recalculated and the total paid: 255 + 105 + 106 and that plus 3 x 15
    EXPECT_TRUE(all.contains(QStringLiteral("466"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("511"))) << all.toStdString();

    // no beneficiary: the headings and the totals still print
    TqStatSocial empty;
    // No rows, no percentage and an empty block, all in one call.
    empty.umple({}, QStringLiteral("ALFA SRL"), PerioadaStatSocial(QStringLiteral("Decembrie"), 2011), QString(), {});
    const QString none = tot(pdf(empty, QStringLiteral("stat-social-gol")));
    EXPECT_TRUE(none.contains(QStringLiteral("PENTRU LUNA DECEMBRIE 2011")));
    EXPECT_TRUE(none.contains(QStringLiteral("Semnatura")));
    EXPECT_TRUE(none.contains(QStringLiteral("CASS")));
    EXPECT_TRUE(none.contains(QStringLiteral("TOTAL")));
}

} // namespace
