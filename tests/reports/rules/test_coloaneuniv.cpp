// What the Univ layouts and the table-driven payslips decide without a database: the band
// heights, the captions and columns of each grid, the hours-worked and deduction captions of the
// four-up payslip and the payslip layout the month prints.
#include <coloaneuniv.h>

#include <gtest/gtest.h>

#include <QSet>

using namespace zv::reports;

namespace {

TEST(UnivLayouts, BandHeights)
{
    const struct {
        int sporuri, retineri, stat, randuri, fluturas;
    } cazuri[] = {
        {3, 4, 140, 2, 280},    // hB 128, hD 140
        {16, 15, 176, 8, 370},  // hB 164, hD 176
        {20, 0, 176, 10, 400},  // hB 176
        {0, 0, 128, 0, 250},    // an empty nomenclature still takes one row on the sheet
        {7, 3, 140, 4, 310},
        {25, 1, 176 + 24, 13, 445},
    };
    for (const auto &c : cazuri) {
        EXPECT_EQ(InaltimeBandaUniv(c.sporuri, c.retineri), c.stat) << c.sporuri << "/" << c.retineri;
        EXPECT_EQ(RanduriLiniiUniv(c.sporuri, c.retineri), c.randuri) << c.sporuri << "/" << c.retineri;
        EXPECT_EQ(InaltimeFluturasUniv(c.sporuri, c.retineri), c.fluturas) << c.sporuri << "/" << c.retineri;
    }
}

TEST(UnivLayouts, GridsKeepTheirColumnsAndTheDebitRowsFollowRestplataPozitiv)
{
    const struct {
        const char *nume;
        QList<Celula> da, nu;
        QList<int> randuri; // rows of columns 2.. in order
        const char *prefix;
    } grile[] = {
        {"stat", CeluleUnivStat(true), CeluleUnivStat(false), {6, 6, 6, 6, 6, 6, 6, 6, 3}, "u"},
        {"centralizator", CeluleUnivCentralizator(true), CeluleUnivCentralizator(false), {6, 6, 6, 6, 6, 6, 6, 6, 2}, "u"},
        {"fluturas", CeluleUnivFluturas(), CeluleUnivFluturas(), {15, 16, 15}, "f"},
    };
    for (const auto &g : grile) {
        QSet<QString> chei;
        int k = 0;
        for (int col = 0; col < g.randuri.size(); ++col)
            for (int r = 1; r <= g.randuri[col]; ++r, ++k) {
                ASSERT_LT(k, g.da.size()) << g.nume;
                EXPECT_EQ(g.da[k].cheie, QStringLiteral("%1%2r%3").arg(QLatin1String(g.prefix)).arg(col + 2).arg(r)) << g.nume;
                chei << g.da[k].cheie;
                // The captions read "Sal", never the old "Dud".
                EXPECT_FALSE(g.da[k].titlu.contains(QStringLiteral("Dud"), Qt::CaseInsensitive)) << g.nume;
                EXPECT_FALSE(g.da[k].titluAntet.contains(QStringLiteral("dud"), Qt::CaseInsensitive)) << g.nume;
            }
        EXPECT_EQ(k, g.da.size()) << g.nume;
        ASSERT_EQ(g.da.size(), g.nu.size());
        for (int i = 0; i < g.da.size(); ++i) {
            const bool debit = g.da[i].titlu.startsWith(QStringLiteral("Debit"));
            EXPECT_TRUE(g.da[i].vizibil) << g.nume;
            EXPECT_EQ(g.nu[i].vizibil, !debit) << g.nume << " " << g.da[i].titlu.toStdString();
        }
    }
    // The sheet's and summary's previous-month debit is printed negated, the next month's as it is.
    const QList<Celula> stat = CeluleUnivStat(true), centralizator = CeluleUnivCentralizator(true),
                        fluturas = CeluleUnivFluturas();
    const Celula *d1 = CelulaDupaCheie(stat, QStringLiteral("u9r5"));
    const Celula *d2 = CelulaDupaCheie(centralizator, QStringLiteral("u9r6"));
    ASSERT_TRUE(d1 && d2);
    EXPECT_EQ(d1->titlu, QStringLiteral("Debit luna prec."));
    EXPECT_EQ(d1->campuri, QStringList{QStringLiteral("-debit_anterior")});
    EXPECT_EQ(d2->titlu, QStringLiteral("Debit urm. luna "));
    // The page header's caption of the sheet's basic-pay bonus.
    const Celula *spor = CelulaDupaCheie(stat, QStringLiteral("u2r5"));
    ASSERT_TRUE(spor);
    EXPECT_EQ(spor->titlu, QStringLiteral("Spor sal.baza"));
    EXPECT_EQ(spor->titluAntet, QStringLiteral("Spor cd. sal.baza"));
    const Celula *cma = CelulaDupaCheie(fluturas, QStringLiteral("f2r14"));
    ASSERT_TRUE(cma);
    EXPECT_EQ(cma->campuri, (QStringList{QStringLiteral("suma_cma"), QStringLiteral("-suma_ingrijire_copil")}));
    // The A3 total: twelve columns, the sixth and the twelfth with one total.
    const QList<Celula> a3 = CeluleUnivTotalA3();
    EXPECT_EQ(a3.size(), 10 * 3 + 2);
    EXPECT_EQ(a3.last().cheie, QStringLiteral("k12r1"));
    EXPECT_EQ(CeluleUnivIdentitate(false, true).last().titlu, QStringLiteral("Pers.int"));
    EXPECT_EQ(CeluleUnivIdentitate(false, false).last().titlu, QStringLiteral("[CC]"));
}

TEST(FourUpPayslip, HoursWorkedAndDeductionCaptions)
{
    const struct {
        int norma, pezi;
        const char *titlu;
    } cazuri[] = {
        {8, 4, "Timp lucrat(ore)-jumatate norma"}, {8, 2, "Timp lucrat(ore)-sfert de norma"},
        {6, 2, "Timp lucrat(ore)-o treime norma"}, {8, 6, "Timp lucrat(ore)-6 pe zi"},
        {8, 8, "Timp lucrat(ore)"},                {4, 8, "Timp lucrat(ore)-8 pe zi"},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(TitluTimpLucrat(c.norma, c.pezi, QStringLiteral("Timp lucrat(ore)")), QString::fromLatin1(c.titlu))
            << c.norma << "/" << c.pezi;
    EXPECT_EQ(TitluTimpLucrat(8, 8, QStringLiteral("Ore lucrate")), QStringLiteral("Ore lucrate"));
    EXPECT_EQ(TitluDeducere(3), QStringLiteral("Deducere -3"));
    EXPECT_EQ(TitluDeducere(0), QStringLiteral("Deducere"));
}

TEST(PayslipChoice, BySalaryTypeTolvinaAndVistrel)
{
    for (int tip = 0; tip <= 7; ++tip)
        for (bool tolvina : {false, true})
            for (bool vistrel : {false, true}) {
                const FelFluturas f = AlegeFluturas(tip, tolvina, vistrel);
                const FelFluturas asteptat = tip == 3 ? (vistrel ? FelFluturas::Vistrel : FelFluturas::Kerlado)
                                                      : (tolvina ? FelFluturas::Univ : FelFluturas::Standard);
                EXPECT_EQ(f, asteptat) << tip << tolvina << vistrel;
            }
}

} // namespace
