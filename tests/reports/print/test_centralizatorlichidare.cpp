// The payroll summary against the payroll engine's functions, read back from its PDF: each
// group's block shows the group's sums, the grand total the sums of the blocks (and of the
// sheets), each work point the sum of its sections, the extra lines of what was paid with the
// advance, and the salary type's items of each run.
#include "reportsfixture.h"

#include <qrcentralizatorlichidare.h>
#include <qrstatlichidare.h>
#include <coloanestat.h>

#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

// Each test prints the summary and compares the page with sums computed in SQL from
// calcul_centralizator. SetUp stores sections, employees and payroll figures, deschide() then
// opens the modules, and TiparesteCentralizator prints through the arata callback, which leaves
// the pages in `printed`. A caption found with cauta fixes the top of a block; box turns a cell's
// layout rectangle into page millimetres below that top, and grila compares the cells one by one
// with suma. Reports pile up in `printed`, so a test that prints again and reads index 0 clears it
// first.
constexpr double U = 3.78;
constexpr double Margine = 12.7;

class Centralizator : public zv::test::ReportsTest {
protected:
    // Two of the three sections belong to NORD and one to SUD, so the work point test has both a
    // real sum and a single section. The four employees split 2, 1 and 1 over the sections, which
    // gives the head counts 4 and 3 that the tests expect.
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        const int nord = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('NORD') returning id")).toInt();
        const int sud = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('SUD') returning id")).toInt();
        productie = sectie(QStringLiteral("PRODUCTIE"), 1, nord);
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"), 1, sud);
        vanzari = sectie(QStringLiteral("VANZARI"), 1, nord);
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        angajat(productie, QStringLiteral("BALAN"), 1000, 1, 2011, 1);
        angajat(administrativ, QStringLiteral("CIOBANU"), 1500);
        angajat(vanzari, QStringLiteral("DOBRE"), 2100, 1, 2011, 2);
        // This is an update, so it relies on the employee's salarizare row being there already.
        // The figures come back in the tests: 3 + 2 days give the 5 of cell c1r2, 11 is the "CASS
        // stimulent" line and 31 the "CAS prima" line.
        db().exec(QStringLiteral("update salarizare set zilecmu = 3, zilecmriscu = 2, primabruta = 300, prima_cas = 31, "
                                 "prima_sanatate = 16, prima_impozit = 40, stimulente = 200, stimulente_sanatate = 11, "
                                 "stimulente_impozit = 28 where idpers = $1"),
                  {albu});
    }

    // Layout units become millimetres by dividing by U, so 88 units are about 23.3 mm. The
    // rectangle gains 0.3 mm on the left and right and 0.6 mm at the top, while its bottom edge
    // stays on the cell's own and reaches no further into the line below.
    static QRectF box(const QString &cheie, double top)
    {
        const QRectF g = TqrCentralizatorLichidare::locCelula(cheie);
        return {Margine + g.left() / U - 0.3, top + g.top() / U - 0.6, g.width() / U + 0.6, g.height() / U + 0.6};
    }

    /// A sum of columns over `calcul_centralizator` rows (`where` picks them).
    QString suma(const QStringList &plus, const QStringList &minus = {}, const QString &where = QStringLiteral("true"))
    {
        QStringList t;
        for (const QString &c : plus)
            t << QStringLiteral("+ coalesce(sum(%1), 0)").arg(c);
        for (const QString &c : minus)
            t << QStringLiteral("- coalesce(sum(%1), 0)").arg(c);
        // With plus {cas} and minus {prima_cas} the expression reads 0 + coalesce(sum(cas), 0) -
        // coalesce(sum(prima_cas), 0). The leading 0 keeps it valid when both lists are empty, and
        // coalesce turns the null that sum gives over no rows into 0.
        return val(QStringLiteral("select (0 %1)::text from calcul_centralizator(1, 2011, false, 0) c where %2")
                       .arg(t.join(QLatin1Char(' ')), where));
    }

    /// Checks the grid of a block (or of the total) whose top is at `top` mm against the rows.
    void grila(const TqrCentralizatorLichidare &c, const PaginaPdf &page, double top, const QString &where, bool total)
    {
        for (const Celula &k : c.celule()) {
            // A hidden cell is checked too: its rectangle must hold no text.
            if (!k.vizibil) {
                EXPECT_EQ(textIn(page, box(k.cheie, top)), QString()) << k.cheie.toStdString();
                continue;
            }
            QString asteptat = suma(k.campuri, {}, where);
            // A cell with hours reads "hours / amount". In a block that holds for each such cell,
            // in the grand total only for those with totalOre; the others show the amount alone
            // there.
            if (!k.ore.isEmpty() && (k.totalOre || !total))
                asteptat = suma({k.ore}, {}, where) + QStringLiteral(" / ") + asteptat;
            EXPECT_EQ(textIn(page, box(k.cheie, top)), asteptat) << k.cheie.toStdString() << " " << where.toStdString();
        }
        for (const Celula &k : CeluleCoduriCentralizator())
            EXPECT_EQ(textIn(page, box(k.cheie, top)), suma(k.campuri, {}, where)) << k.cheie.toStdString();
    }

    int productie = 0, administrativ = 0, vanzari = 0, albu = 0;
};

TEST_F(Centralizator, EachBlockIsItsGroupAndTheTotalTheSumOfTheBlocksAndOfTheSheets)
{
    deschide();
    TqrCentralizatorLichidare c(*dm, *extra);
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("general")));
    ASSERT_EQ(printed.size(), 1);
    ASSERT_EQ(printed.at(0).size(), 1);
    const PaginaPdf &page = printed[0][0];
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.startsWith(QStringLiteral("S.C. ALFA S.R.L. Centralizator state lichidare Ianuarie - 2011"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("de virat")));
    EXPECT_FALSE(t.contains(QStringLiteral("Compensatii")));
    int n = 0;
    // The names are in alphabetical order while SetUp creates PRODUCTIE first, so the running
    // number n, 1 to 3, also checks that the blocks are numbered by name and not by creation.
    for (const auto &[nume, id] : {std::pair{"ADMINISTRATIV", administrativ}, std::pair{"PRODUCTIE", productie},
                                   std::pair{"VANZARI", vanzari}}) {
        const Cuvant *w = cauta(page, QString::fromLatin1(nume));
        ASSERT_NE(w, nullptr) << nume;
        // The caption's word lies 2 units, about 0.53 mm, under the block's top, and another 0.4
        // mm is allowed for the word's own box. So top is about 0.93 mm above the word.
        const double top = w->loc.top() - 2 / U - 0.4;
        grila(c, page, top, QStringLiteral("idsectie = %1").arg(id), false);
        EXPECT_EQ(textIn(page, QRectF(Margine, top + 2 / U - 0.5, 40 / U, 5)), QString::number(++n));
    }
    // Blocks of 88 units.
    EXPECT_NEAR(cauta(page, QStringLiteral("PRODUCTIE"))->loc.top() - cauta(page, QStringLiteral("ADMINISTRATIV"))->loc.top(),
                88 / U, 0.3);
    const Cuvant *total = cauta(page, QStringLiteral("TOTAL"));
    ASSERT_NE(total, nullptr);
    const double top = total->loc.top() - 2 / U - 0.4;
    grila(c, page, top, QStringLiteral("true"), true);
    EXPECT_TRUE(t.contains(QStringLiteral("Numar salariati: 4 ") + suma({QStringLiteral("orelucrate")}))) << t.toStdString();
    // "[CMU]" adds both columns.
    EXPECT_EQ(FormatGeneral(c.total(QStringLiteral("c1r2"))), QStringLiteral("5"));
    // The sheets of all sections add up to the same totals.
    TqrStatLichidare stat(*dm, *extra);
    QHash<QString, Decimal> foi;
    // The callback has to prepare each sheet itself, since the totals are read right after. It
    // runs once per section, and += gathers the three sheets' totals under the cell keys.
    const auto cuFoi = [&](zv::report::Report &r) {
        r.prepare();
        for (const Celula &k : stat.celule())
            foi[k.cheie] += stat.total(k.cheie);
    };
    TiparesteStatePlata(*dm, *extra, stat, {productie, administrativ, vanzari}, false, cuFoi);
    // The two layouts number their cells differently, so g7r3 of the summary is matched with b7r2
    // of the sheet. foi.value returns a default Decimal for a key that is not there, so a mistyped
    // key raises no error of its own.
    for (const auto &[g, b] : {std::pair{"g2r1", "b2r1"}, std::pair{"g4r2", "b4r2"}, std::pair{"g7r3", "b7r2"},
                               std::pair{"g10r1", "b9r5"}, std::pair{"g11r3", "b11r4"}, std::pair{"g10r4", "b10r3"}})
        EXPECT_EQ(FormatGeneral(c.total(QString::fromLatin1(g))), FormatGeneral(foi.value(QString::fromLatin1(b)))) << g;
    EXPECT_TRUE(t.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));
}

TEST_F(Centralizator, SelectedSectionsAndWorkPointsAsTheSumOfTheirSections)
{
    deschide();
    TqrCentralizatorLichidare c(*dm, *extra);
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::Selectiv, {vanzari, productie}, arata(QStringLiteral("selectiv")));
    QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("PRODUCTIE")));
    EXPECT_TRUE(t.contains(QStringLiteral("VANZARI")));
    EXPECT_FALSE(t.contains(QStringLiteral("ADMINISTRATIV")));
    EXPECT_TRUE(t.contains(QStringLiteral("Numar salariati: 3 ")));
    // The grand total covers only the selected sections, hence the same restriction in the SQL.
    grila(c, printed[0][0], cauta(printed[0][0], QStringLiteral("TOTAL"))->loc.top() - 2 / U - 0.4,
          QStringLiteral("idsectie in (%1, %2)").arg(vanzari).arg(productie), true);

    printed.clear();
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::PuncteLucru, {}, arata(QStringLiteral("puncte")));
    const PaginaPdf &page = printed[0][0];
    t = tot(printed.at(0));
    EXPECT_FALSE(t.contains(QStringLiteral("PRODUCTIE")));
    for (const auto &[nume, sectii] : {std::pair{"NORD", QList<int>{productie, vanzari}}, std::pair{"SUD", QList<int>{administrativ}}}) {
        const Cuvant *w = cauta(page, QString::fromLatin1(nume));
        ASSERT_NE(w, nullptr) << nume;
        QStringList ids;
        for (int s : sectii)
            ids << QString::number(s);
        grila(c, page, w->loc.top() - 2 / U - 0.4, QStringLiteral("idsectie in (%1)").arg(ids.join(',')), false);
    }
    grila(c, page, cauta(page, QStringLiteral("TOTAL"))->loc.top() - 2 / U - 0.4, QStringLiteral("true"), true);

    printed.clear();
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::TipuriPersonal, {}, arata(QStringLiteral("tipuri")));
    t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("MUNCITOR"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Numar salariati: 4 ")));
}

TEST_F(Centralizator, WhatWasPaidWithTheAdvanceAddsItsLines)
{
    deschide();
    TqrCentralizatorLichidare c(*dm, *extra);
    // bloc is the expected distance between two blocks in layout units: 88 plain, 16 more with
    // stimulente, 36 more with prime. With both flags it stays at 124, so stimulente adds no
    // height to the taller block.
    const struct {
        bool stimulente, prime;
        double bloc;
    } cazuri[] = {{false, false, 88}, {true, false, 104}, {false, true, 124}, {true, true, 124}};
    for (const auto &k : cazuri) {
        // The flags change on the module between prints of the same c, so the block's height has
        // to follow them at each print and cannot be settled when c is built.
        dm->stimulenteAvans = k.stimulente;
        dm->primeAvans = k.prime;
        printed.clear();
        TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("avans")));
        const PaginaPdf &page = printed[0][0];
        const QString t = tot(printed[0]);
        const Cuvant *admin = cauta(page, QStringLiteral("ADMINISTRATIV"));
        const Cuvant *wProd = cauta(page, QStringLiteral("PRODUCTIE"));
        ASSERT_NE(admin, nullptr);
        ASSERT_NE(wProd, nullptr);
        EXPECT_NEAR(wProd->loc.top() - admin->loc.top(), k.bloc / U, 0.3);
        EXPECT_EQ(t.contains(QStringLiteral("CAS de virat")), k.stimulente || k.prime);
        EXPECT_EQ(t.contains(QStringLiteral("CAS prima")), k.prime);
        if (!(k.stimulente || k.prime))
            continue;
        const double top = wProd->loc.top() - 2 / U - 0.4;
        const QString where = QStringLiteral("idsectie = %1").arg(productie);
        EXPECT_EQ(textIn(page, box(QStringLiteral("e3"), top)),
                  QStringLiteral("CAS de virat ") + suma({QStringLiteral("cas")}, {QStringLiteral("prima_cas")}, where));
        EXPECT_EQ(textIn(page, box(QStringLiteral("e5"), top)),
                  QStringLiteral("Impozit de virat ") +
                      suma({QStringLiteral("impozit")}, {QStringLiteral("prima_impozit"), QStringLiteral("stimulente_impozit")}, where));
        // Expected with prime alone as well as with stimulente: both settings reach this line.
        EXPECT_EQ(textIn(page, box(QStringLiteral("e1"), top)), QStringLiteral("CASS stimulent 11"));
        if (k.prime) {
            EXPECT_EQ(textIn(page, box(QStringLiteral("p1"), top)), QStringLiteral("CAS prima : 31"));
        }
        // The grand total, on the page that has it.
        const PaginaPdf *cuTotal = nullptr;
        // Taller blocks may push the total to a later page, so each page is searched; the position
        // found is valid only on that page.
        for (const PaginaPdf &p : printed[0])
            if (cauta(p, QStringLiteral("TOTAL")))
                cuTotal = &p;
        ASSERT_NE(cuTotal, nullptr);
        const double sus = cauta(*cuTotal, QStringLiteral("TOTAL"))->loc.top() - 2 / U - 0.4;
        EXPECT_EQ(textIn(*cuTotal, box(QStringLiteral("e4"), sus)),
                  QStringLiteral("CASS de virat ") +
                      suma({QStringLiteral("cass")}, {QStringLiteral("prima_sanatate"), QStringLiteral("stimulente_sanatate")}));
    }
}

TEST_F(Centralizator, TheSalaryTypesItemsAndTheQueryPutBack)
{
    deschide();
    TqrCentralizatorLichidare c(*dm, *extra);
    const QString text = extra->qCentralizator.sql();
    // One c is printed under types 7, 1 and 0 in turn, so its captions have to be chosen at print
    // time.
    tipul(7);
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("tip7")));
    QString t = tot(printed.at(0));
    for (const char *s : {"Fonduri prorprii", "Contr.buget", "Total fd. propr.", "Compensatii"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    tipul(1);
    printed.clear();
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("tip1")));
    t = tot(printed.at(0));
    for (const char *s : {"Plata cu ora", "Cumul", "Majorare L285", "Drepturi brute+gratuitati"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    tipul(0);
    printed.clear();
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("tip0")));
    t = tot(printed.at(0));
    for (const char *s : {"Stop prod.", "Acord", "Indemn.CA", "Drepturi brute+gratuitati"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    // Because type 0 is printed after 7 and 1, this also catches captions left behind from those
    // runs: "Compensatii" from 7, "Plata cu ora" from 1.
    for (const char *s : {"Fonduri", "Total fd.", "Plata cu ora", "Majorare", "Compensatii"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    EXPECT_EQ(extra->qCentralizator.sql(), text);
    // Throwing after prepare() means the report has already run over its data, so the query must
    // be put back and closed while the exception passes through the printing function, not just on
    // a normal return.
    const auto esueaza = [](zv::report::Report &r) {
        r.prepare();
        throw std::runtime_error("preview failed");
    };
    EXPECT_THROW(TiparesteCentralizator(*dm, *extra, c, FelCentralizator::PuncteLucru, {}, esueaza), std::runtime_error);
    EXPECT_EQ(extra->qCentralizator.sql(), text);
    EXPECT_FALSE(extra->qCentralizator.isActive());
}

} // namespace
