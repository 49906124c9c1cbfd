// The grand-total page after the payroll sheets, against the payroll engine's functions and read
// back from its PDF: every total is the month's sum of its columns and of the sheets' totals,
// the bonus and deduction types carry their month totals, and the salary type's items of the
// second column never carry over from an earlier run.
#include "reportsfixture.h"

#include <qrstatlichidare.h>
#include <qrstatlichidaretotal.h>
#include <coloanestat.h>

#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

// box() divides layout coordinates by U to get page coordinates. Margine is added to the
// horizontal position only, because the vertical origin is measured from a printed word.
constexpr double U = 3.78;
constexpr double Margine = 12.7;

// Three employees in two sections for January 2011. SetUp only fills the database; each test calls
// deschide() itself, so it can insert more rows first.
class StatTotal : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(productie, QStringLiteral("BALAN"), 1000, 1, 2011, 1);
        ciobanu = angajat(administrativ, QStringLiteral("CIOBANU"), 1500);
        // Only ALBU gets a tax debit, so the month's total for that cell must be exactly 7.
        db().exec(QStringLiteral("update salarizare set suma_st = 100, cs_st = false, zile_st = 2, debit_impozit = 7 "
                                 "where idpers = $1"),
                  {albu});
        db().exec(QStringLiteral(
            "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'FIX', false, 2);"
            "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
            "(61, 'CHIRIE', false, 1, 0, false, false, false)"));
        // VECHIME goes to two employees as a percentage and FIX to CIOBANU alone as a sum, so the
        // month total of FIX is a plain 150.
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 81, 1, 2011, 10, 0, 0), ($2, 81, 1, 2011, 10, 0, 0), ($2, 82, 1, 2011, 0, 150, 0)"),
                  {albu, ciobanu});
        // The two deductions add up to 40 + 1234 = 1274, the CHIRIE total expected on the page.
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 1, 2011, 0, 40), ($2, 61, 1, 2011, 0, 1234)"),
                  {albu, ciobanu});
    }

    /// The month's sum of a cell's terms over every employee's pay-sheet row.
    QString suma(const Celula &c)
    {
        // Each term is summed and coalesced on its own, since in SQL one null sum would turn the
        // whole addition null. Fields a and b give "coalesce(sum(a), 0) + coalesce(sum(b), 0)".
        // The names are spliced in as SQL, so they must be column expressions of calcul_stat.
        QStringList termeni;
        for (const QString &t : c.campuri)
            termeni << QStringLiteral("coalesce(sum(%1), 0)").arg(t);
        return val(QStringLiteral("select (%1)::text from calcul_stat(0, 1, 2011, 0, 0, 1)").arg(termeni.join(" + ")));
    }

    // Page rectangle of a cell's caption, or of its figure when total is true. `top` is where the
    // layout's zero height falls on the page. The box is widened by 0.3 on both sides and raised
    // by 0.6, while its lower edge stays exact, so the row below is not taken in.
    static QRectF box(const QString &cheie, double top, bool total)
    {
        const QRectF g = TqrStatLichidareTotal::locCelula(cheie, total);
        return {Margine + g.left() / U - 0.3, top + g.top() / U - 0.6, g.width() / U + 0.6, g.height() / U + 0.6};
    }

    int productie = 0, administrativ = 0, albu = 0, balan = 0, ciobanu = 0;
};

TEST_F(StatTotal, EveryTotalIsTheMonthsSumAndTheSumOfTheSheets)
{
    deschide();
    TqrStatLichidare stat(*dm, *extra);
    TqrStatLichidareTotal total(*dm, *extra);
    QHash<QString, Decimal> foi;
    const auto inainte = arata(QStringLiteral("total"));
    // Wraps the usual preview: the report is printed first, then the sheet's totals are read while
    // they still belong to that run. The same `stat` object serves both sections, so foi
    // accumulates across them; the address test leaves out the grand-total report.
    const auto cuFoi = [&](zv::report::Report &r) {
        inainte(r);
        if (&r == &stat)
            for (const Celula &c : stat.celule())
                foi[c.cheie] += stat.total(c.cheie);
    };
    // Two sections give two sheets followed by the total page, hence three printed documents with
    // the total at index 2.
    TiparesteStatePlataSiTotal(*dm, *extra, stat, total, {productie, administrativ}, false, cuFoi);
    ASSERT_EQ(printed.size(), 3);
    ASSERT_EQ(printed.at(2).size(), 1);
    const PaginaPdf &page = printed.at(2).at(0);
    const QString t = tot(printed.at(2));
    EXPECT_TRUE(t.startsWith(QStringLiteral("TOTAL GENERAL STATE ADMINISTRATIV PRODUCTIE"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina: 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));

    const Cuvant *incadrare = cauta(page, QStringLiteral("incadrare"));
    ASSERT_NE(incadrare, nullptr);
    // The layout's origin is derived from the word's printed position: 2 / 3.78 + 0.4, about 0.93
    // above its top. Moving that caption in the layout shifts every box below.
    const double top = incadrare->loc.top() - 2 / U - 0.4;
    const QList<Celula> celule = CeluleTotalGeneral({0, true, false, true});
    for (const Celula &c : celule) {
        EXPECT_EQ(textIn(page, box(c.cheie, top, false)), c.titlu) << c.cheie.toStdString();
        QString asteptat = suma(c);
        // Cells with hours print "hours / amount", so the hours column is summed separately
        // through a temporary one-field cell.
        if (c.totalOre) {
            Celula ore;
            ore.campuri = {c.ore};
            asteptat = suma(ore) + QStringLiteral(" / ") + asteptat;
        }
        EXPECT_EQ(textIn(page, box(c.cheie, top, true)), asteptat) << c.cheie.toStdString();
    }
    EXPECT_EQ(textIn(page, box(QStringLiteral("k8r3"), top, true)), QStringLiteral("7")); // the tax debit
    // The sheets' totals add up to the same figures.
    const std::pair<const char *, const char *> aceleasi[] = {{"k1r1", "b2r1"}, {"k6r2", "b7r2"}, {"k8r5", "b9r5"},
                                                               {"k10r4", "b11r4"}, {"k3r2", "b4r2"}, {"k9r5", "b10r5"}};
    for (const auto &[k, b] : aceleasi)
        EXPECT_EQ(FormatGeneral(total.total(QString::fromLatin1(k))), FormatGeneral(foi.value(QString::fromLatin1(b)))) << k;
    EXPECT_EQ(FormatGeneral(total.total(QStringLiteral("k8r5"))), QStringLiteral("%1").arg(suma(*CelulaDupaCheie(celule, "k8r5"))));
    // The bonus and deduction types with their month totals, read as whole numbers.
    const QString vechime = val(QStringLiteral("select sumastat::text from calcul_total_sporuri(1, 2011, -2, 0) where idspor = 81"));
    EXPECT_TRUE(t.contains(QStringLiteral("FIX 150 VECHIME ") + vechime)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CHIRIE 1274"))) << t.toStdString();
}

TEST_F(StatTotal, TheSalaryTypesItemsStartFromTheLayoutOnEveryRun)
{
    deschide();
    TqrStatLichidareTotal total(*dm, *extra);
    // The order matters, since one report object runs them all. Types 1 and 2 replace the
    // captions, and the types after them, 3 and 7, must show "Stop prod." and "Acord" again.
    const struct {
        int tip;
        const char *primul, *alDoilea;
    } cazuri[] = {{1, "Suma pl.ora", "Ore/sum cumul"}, {3, "Stop prod.", "Acord"}, {2, "Garda1 O/S", "Garda2 O/S"},
                  {7, "Stop prod.", "Acord"}, {0, "Stop prod.", "Acord"}};
    for (const auto &c : cazuri) {
        tipul(c.tip);
        // Emptied so that index 0 is the page of this run.
        printed.clear();
        TiparesteTotalGeneral(*dm, total, arata(QStringLiteral("tip%1").arg(c.tip)));
        const PaginaPdf &page = printed.at(0).at(0);
        const Cuvant *incadrare = cauta(page, QStringLiteral("incadrare"));
        ASSERT_NE(incadrare, nullptr);
        const double top = incadrare->loc.top() - 2 / U - 0.4;
        EXPECT_EQ(textIn(page, box(QStringLiteral("k2r4"), top, false)), QString::fromLatin1(c.primul)) << c.tip;
        EXPECT_EQ(textIn(page, box(QStringLiteral("k2r5"), top, false)), QString::fromLatin1(c.alDoilea)) << c.tip;
    }
}

TEST_F(StatTotal, MoreTypesThanLinesAndTheQueryPutBackAfterAFailure)
{
    // The number is padded to two digits so that order by name matches numeric order.
    for (int i = 0; i < 25; ++i)
        db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul) values ($1, $2, false, 2)"),
                  {200 + i, QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))});
    for (int i = 0; i < 25; ++i)
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, $2, 1, 2011, 0, 10, 0)"),
                  {albu, 200 + i});
    deschide();
    // The shared query gets a text and a parameter of its own, so that a missing restore would
    // show. It is closed before this first run and must be closed afterwards.
    dm->qManevra.setSql(QStringLiteral("select 1 as x where 1 = :y"));
    dm->qManevra.setParam(QStringLiteral("y"), 1);
    TqrStatLichidareTotal total(*dm, *extra);
    TiparesteTotalGeneral(*dm, total, arata(QStringLiteral("multe")));
    const QString t = tot(printed.at(0));
    // 27 types by name: FIX, S00 .. S24, VECHIME; only the first 21 print.
    EXPECT_TRUE(t.contains(QStringLiteral("S19 10"))) << t.toStdString();
    // FIX takes the first line and S00 the second, so S19 is the twenty-first and S20 the first
    // one left out.
    EXPECT_FALSE(t.contains(QStringLiteral("S20 10"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("VECHIME")));
    EXPECT_EQ(dm->qManevra.sql(), QStringLiteral("select 1 as x where 1 = :y"));
    EXPECT_FALSE(dm->qManevra.isActive());

    // Now the query is open beforehand, so after the failure it must be active again as well as
    // have its old text.
    dm->qManevra.open();
    // Preparing the report before throwing makes the failure come after the report has already
    // used its data, not before it starts.
    const auto esueaza = [](zv::report::Report &r) {
        r.prepare();
        throw std::runtime_error("preview failed");
    };
    EXPECT_THROW(TiparesteTotalGeneral(*dm, total, esueaza), std::runtime_error);
    EXPECT_EQ(dm->qManevra.sql(), QStringLiteral("select 1 as x where 1 = :y"));
    EXPECT_TRUE(dm->qManevra.isActive());
}

} // namespace
