// The holiday-pay advance sheet rendered to PDF and read back with pdftotext: the day prompt
// (cancelled, day 0, a day), the next month's holiday days (December too), a card part above the
// advance, the totals, and the query's text put back after a failed print.
#include "../payrollfixture.h"

#include <qravansco.h>

#include <stdexcept>

using namespace zv::payroll;

namespace {

// Prints the holiday-pay advance sheet for January or December 2011 and checks its lines, its
// totals and the state of the query afterwards. avans() creates the employees, deschide() opens
// the month, and TiparesteAvansCo() gets two callbacks: one gives the answer to the day prompt,
// the other receives the finished report. The answer changes the text of the query for one
// printing, so the tests keep the text from before and compare it after successful and failed
// printings alike.
class AvansCo : public zv::test::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        parametri(1, 2011);
        // The tests open either January or December, and both months need their parameters.
        parametri(12, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        banca = db().scalar(QStringLiteral("insert into banci (denumire) values ('ING') returning id")).toInt();
    }

    // The update has no month in its condition, so a row for the following month must be inserted
    // after this call, or it would get the same advance and days. A card of 0 adds no bank row at
    // all, which is how an advance paid wholly in cash is made.
    int avans(const char *nume, int luna, int anul, int avansco, int ziua, int zileco, int card)
    {
        const int id = angajat(productie, QString::fromLatin1(nume), 2000, luna, anul);
        db().exec(QStringLiteral("update salarizare set avansco = $2, ziuaacordariiavansco = $3, zileco = $4 where idpers = $1"),
                  {id, avansco, ziua, zileco});
        if (card)
            db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, avansco) values ($1, $2, $3, $4, $5)"),
                      {id, luna, anul, banca, card});
        return id;
    }

    static QStringList linia(const zv::test::PaginaPdf &page, const QString &word)
    {
        // An empty list means that the word is not on the page.
        const zv::test::Cuvant *c = cauta(page, word);
        if (!c)
            return {};
        return textIn(page, QRectF(0, c->loc.center().y() - 1, 1000, 2)).split(QLatin1Char(' '));
    }

    int productie = 0, banca = 0;
};

TEST_F(AvansCo, TheDayPromptChoosesTheAdvancesListed)
{
    // The card part, 800, is larger than the advance, 700, so the cash column has to go negative.
    const int ana = avans("ANA", 1, 2011, 700, 5, 3, 800);
    avans("DAN", 1, 2011, 500, 0, 2, 0);
    // FARA has 9 holiday days but no advance, and so must not appear under any answer, not even
    // day 0, which matches his own.
    avans("FARA", 1, 2011, 0, 0, 9, 0);
    // February's days are counted in January's sheet: 3 + 4 = 7 for ANA.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, zileco) values ($1, 2, 2011, 4)"), {ana});
    deschide(1, 2011);
    dm->dataPeListe = false;
    const QString design = extra->qrAvansCo.sql();
    TqrAvansCo r(*dm, *extra);

    // A cancelled prompt and day 0 are different answers: the first lists everybody with an
    // advance, the second just those whose day is 0. Neither prints a day in the heading. Day 7
    // matches nobody.
    const struct { std::optional<int> ziua; const char *nume; const char *zi; } cases[] = {
        {std::nullopt, "ANA,DAN", ""}, {0, "DAN", ""}, {5, "ANA", "Ziua:5"}, {7, "", "Ziua:7"}};
    for (const auto &c : cases) {
        printed.clear();
        TiparesteAvansCo(*dm, *extra, r, [&] { return c.ziua; }, arata(QStringLiteral("avansco")));
        // A sheet is shown even when no employee matches the day.
        ASSERT_EQ(printed.size(), 1);
        const zv::test::PaginaPdf &page = printed[0][0];
        const QString text = tot(printed[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("STAT PLATA AVANS CONCEDIU ODIHNA")));
        EXPECT_TRUE(text.contains(QStringLiteral("pentru luna ") + dm->numeLuni[1] + QStringLiteral(" 2011")));
        EXPECT_EQ(text.contains(QStringLiteral("Ziua:")), QLatin1String(c.zi).size() > 0);
        if (*c.zi)
            EXPECT_TRUE(text.contains(QLatin1String(c.zi)));
        EXPECT_EQ(text.contains(QStringLiteral("ANA ION")), QLatin1String(c.nume).contains(QLatin1String("ANA")));
        EXPECT_EQ(text.contains(QStringLiteral("DAN ION")), QLatin1String(c.nume).contains(QLatin1String("DAN")));
        EXPECT_FALSE(text.contains(QStringLiteral("FARA")));
        EXPECT_FALSE(text.contains(QStringLiteral("Listat la")));
        EXPECT_EQ(extra->qrAvansCo.sql(), design);
        EXPECT_FALSE(extra->qrAvansCo.isActive());
        const QStringList total = linia(page, QStringLiteral("Total:"));
        if (QLatin1String(c.nume) == QLatin1String("ANA,DAN")) {
            // ANA: 3 + 4 days of February, 700 with 800 on the card; DAN: 500 in cash.
            const QStringList a = linia(page, QStringLiteral("ANA"));
            // The last five words without the final one: days, advance, card part and cash, here
            // 700 - 800 = -100.
            EXPECT_EQ(a.mid(a.size() - 5, 4), (QStringList{"7", "700", "800", "-100"})) << a.join(' ').toStdString();
            const QStringList d = linia(page, QStringLiteral("DAN"));
            EXPECT_EQ(d.mid(d.size() - 5, 4), (QStringList{"2", "500", "0", "500"})) << d.join(' ').toStdString();
            // The negative cash of ANA is summed as it is: -100 + 500 = 400, the same as 1200 -
            // 800. The days have no total.
            EXPECT_EQ(total, (QStringList{"Total:", "1200", "800", "400"}));
        } else if (!*c.nume) {
            // Without rows the totals are printed as zeros, not left blank.
            EXPECT_EQ(total, (QStringList{"Total:", "0", "0", "0"}));
        }
    }
}

TEST_F(AvansCo, DecemberAddsJanuarysDaysAndAFailedPrintPutsTheTextBack)
{
    const int ana = avans("ANA", 12, 2011, 300, 1, 2, 0);
    // The month after December lies in the next year, so the row is for month 1 of 2012, and 2 + 5
    // gives 7 days.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, zileco) values ($1, 1, 2012, 5)"), {ana});
    deschide(12, 2011);
    dm->dataPeListe = true;
    const QString design = extra->qrAvansCo.sql();
    TqrAvansCo r(*dm, *extra);
    // The answer is a day, so the query's text has been altered by the time the preview throws.
    EXPECT_THROW(TiparesteAvansCo(*dm, *extra, r, [] { return std::optional<int>(1); },
                                  [](zv::report::Report &) { throw std::runtime_error("imprimanta"); }),
                 std::runtime_error);
    EXPECT_EQ(extra->qrAvansCo.sql(), design);
    EXPECT_FALSE(extra->qrAvansCo.isActive());
    // The same report and query must work again straight after the failure, now without a day.
    TiparesteAvansCo(*dm, *extra, r, [] { return std::optional<int>(); }, arata(QStringLiteral("avansco-decembrie")));
    ASSERT_EQ(printed.size(), 1);
    const QStringList a = linia(printed[0][0], QStringLiteral("ANA"));
    EXPECT_EQ(a.mid(a.size() - 5, 4), (QStringList{"7", "300", "0", "300"})) << a.join(' ').toStdString();
    EXPECT_TRUE(tot(printed[0]).contains(QStringLiteral("Listat la")));
    EXPECT_EQ(extra->qrAvansCo.sql(), design);
}

TEST_F(AvansCo, TheSignatureLinesAreNinetyCharactersWide)
{
    avans("ANA", 1, 2011, 700, 5, 3, 0);
    // Both have the post CONTABIL, yet the heading over the second name is Intocmit, so the last
    // signatory's post is replaced.
    for (const char *n : {"CIOBANU", "POPA"}) {
        const int id = angajat(productie, QString::fromLatin1(n), 3000);
        db().exec(QStringLiteral("update personal set functia = 'CONTABIL' where id = $1"), {id});
        db().exec(QStringLiteral("insert into responsabili (idpers, declaratie) values ($1, 0)"), {id});
    }
    deschide(1, 2011);
    TqrAvansCo r(*dm, *extra);
    QStringList linii;
    // Read from the labels after the band is printed, since the filling spaces cannot be seen in
    // the words of the PDF. The footer is expected once; a second one would add two more entries
    // to linii.
    r.band(zv::report::BandType::Summary)->afterPrint = [&](zv::report::Band &, bool) {
        for (const char *l : {"QRLabel12", "QRLabel13"})
            linii << r.label(QString::fromLatin1(l))->caption();
    };
    TiparesteAvansCo(*dm, *extra, r, [] { return std::optional<int>(); }, arata(QStringLiteral("avansco-semnaturi")));
    // two signatories of 45 characters each
    EXPECT_EQ(linii, (QStringList{QStringLiteral("CONTABIL").leftJustified(45) + QStringLiteral("Intocmit").leftJustified(45),
                                  QStringLiteral("CIOBANU ION").leftJustified(45) + QStringLiteral("POPA ION").leftJustified(45)}));
}

TEST_F(AvansCo, TheTextOfOnePrinting)
{
    const QString sql = QStringLiteral("select p.nume from x s join y p on true where s.avansco > 0 order by p.nume, p.prenume");
    // Even with both flags off the order clause is written anew: the space after its comma is
    // gone.
    EXPECT_EQ(TextAvansCo(sql, false, false), "select p.nume from x s join y p on true where s.avansco > 0 order by p.nume,p.prenume");
    // With both flags on, the condition on the day goes before "order by", joined to the existing
    // one with "and", and p.ordine replaces the whole list of sort columns.
    EXPECT_EQ(TextAvansCo(sql, true, true),
              "select p.nume from x s join y p on true where s.avansco > 0 and s.ziuaacordariiavansco = :ziua order by p.ordine");
}

} // namespace
