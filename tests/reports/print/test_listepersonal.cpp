// The personnel list, the hired-and-left list and the changed-bonus list, printed as the lists
// menu prints them and read back from their PDFs with pdftotext.
#include "reportsfixture.h"

#include <qrlistepersonal.h>

#include <dataset.h>

using namespace zv::reports;

namespace {

// PRODUCTIE has ALBU and BALAN, 700 + 1000 = 1700, and VANZARI has COSTEA with 1500. The tests
// that need other dates, jobs or bonuses change these three after SetUp and before deschide().
class ListePersonal : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        vanzari = sectie(QStringLiteral("VANZARI"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(productie, QStringLiteral("BALAN"), 1000);
        costea = angajat(vanzari, QStringLiteral("COSTEA"), 1500);
    }
    int productie = 0, vanzari = 0, albu = 0, balan = 0, costea = 0;
};

TEST_F(ListePersonal, TwoSectionsWithTheirTotalsAndTheOrderingPassedThrough)
{
    deschide();
    TqListaPersonal r(*dm, *extra);
    // Kept from before the first print, since every run must leave the shared qCalcul with this
    // same text.
    const QString sql = extra->qCalcul.sql();
    for (int sortare : {0, 1}) {
        printed.clear();
        dm->sortareListe = sortare;
        // VANZARI is passed first although PRODUCTIE was created first and comes earlier by name,
        // so only the order of the list can put its total first.
        TiparesteListaPersonal(*dm, *extra, r, {vanzari, productie}, arata(QStringLiteral("listapersonal")));
        ASSERT_EQ(printed.size(), 1);
        const QString t = tot(printed[0]);
        EXPECT_TRUE(t.contains("Lista personal")) << t.toStdString();
        EXPECT_TRUE(t.contains("Ianuarie - 2011"));
        EXPECT_TRUE(t.contains("Sal.de incadrare"));
        // the sections in the order chosen, each with its total, then the list's
        const qsizetype v = t.indexOf("TOTAL VANZARI"), p = t.indexOf("TOTAL PRODUCTIE");
        ASSERT_GE(v, 0) << t.toStdString();
        ASSERT_GT(p, v);
        // The second figure is hours: 168 for one employee, 336 for the two of PRODUCTIE and 504
        // for all three.
        EXPECT_TRUE(t.contains("TOTAL VANZARI 1500 168")) << t.toStdString();
        EXPECT_TRUE(t.contains("TOTAL PRODUCTIE 1700 336")) << t.toStdString();
        EXPECT_TRUE(t.contains("TOTAL 3200 504")) << t.toStdString();
        EXPECT_TRUE(t.contains("COSTEA ION"));
        EXPECT_EQ(extra->qCalcul.sql(), sql);
        EXPECT_FALSE(extra->qCalcul.isActive());
    }
    // no section: nothing
    printed.clear();
    // With an empty list the callback is never called, so printed stays empty rather than holding
    // an empty report.
    TiparesteListaPersonal(*dm, *extra, r, {}, arata(QStringLiteral("listapersonal")));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(ListePersonal, HiredAndLeftInJanuary)
{
    // The job function goes to ALBU and BALAN only; COSTEA's is set to null below, and he must not
    // drop out of the list for that.
    const int functie = db().scalar(QStringLiteral("insert into functii (denumire) values ('STRUNGAR') returning id")).toInt();
    db().exec(QStringLiteral("update personal set id_functie = $1 where id in ($2, $3)"), {functie, albu, balan});
    db().exec(QStringLiteral("update personal set dataangajarii = '2011-01-10' where id = $1"), {albu});
    // BALAN was hired in 2009, so he belongs only to the group of those who left.
    db().exec(QStringLiteral("update personal set dataangajarii = '2009-05-01', dataplecarii = '2011-01-20' where id = $1"), {balan});
    // hired and gone in the month, without a job function
    db().exec(QStringLiteral("update personal set dataangajarii = '2011-01-03', dataplecarii = '2011-01-28', id_functie = null "
                             "where id = $1"),
              {costea});
    deschide();
    TqrAngajatiPlecati r(*dm);
    TiparesteAngajatiPlecati(*dm, r, arata(QStringLiteral("angajatiplecati")));
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains("Persoane angajate/plecate in luna curenta")) << t.toStdString();
    // The blank at the end matters: the title has "angajate/plecate", so only the heading of the
    // group matches.
    const qsizetype a = t.indexOf("Persoane angajate "), p = t.indexOf("Persoane plecate");
    ASSERT_GE(a, 0) << t.toStdString();
    ASSERT_GT(p, a);
    EXPECT_TRUE(t.contains("ALBU ION PRODUCTIE STRUNGAR 10.01.2011")) << t.toStdString();
    // Hired are ALBU and COSTEA, left are BALAN and COSTEA. The general total therefore counts 4
    // lines for 3 people.
    EXPECT_TRUE(t.contains("Total persoane angajate: 2"));
    EXPECT_TRUE(t.contains("BALAN ION PRODUCTIE STRUNGAR 20.01.2011"));
    EXPECT_TRUE(t.contains("Total persoane plecate: 2"));
    EXPECT_TRUE(t.contains("TOTAL GENERAL 4"));
    EXPECT_EQ(t.count("COSTEA ION VANZARI"), 2); // once in each group, with no job function
    EXPECT_FALSE(dm->qManevra.isActive());
}

TEST_F(ListePersonal, ChangedBonusesAgainstDecember)
{
    const int spor = db().scalar(QStringLiteral("insert into sporuri (denumire) values ('Spor vechime') returning id")).toInt();
    const int dan = angajat(vanzari, QStringLiteral("DAN"), 900);
    // Writes one percent for one employee and month. The four employees cover the cases of the
    // comparison: new, unchanged, changed and removed.
    const auto procent = [&](int idpers, int luna, int anul, int p) {
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent) values ($1, $2, $3, $4, $5)"),
                  {idpers, spor, luna, anul, p});
    };
    procent(albu, 1, 2011, 10);              // new
    procent(balan, 12, 2010, 10);            // the same
    procent(balan, 1, 2011, 10);
    procent(costea, 12, 2010, 5);            // changed
    procent(costea, 1, 2011, 15);
    procent(dan, 12, 2010, 20);              // removed
    deschide();
    TqrListaVechime r(*dm);
    // The month before January 2011 is December 2010, so the comparison has to cross into the
    // previous year.
    TiparesteSporuriModificate(*dm, r, spor, QStringLiteral("Spor vechime"), arata(QStringLiteral("sporurimodificate")));
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains("Persoane cu sporul modificat")) << t.toStdString();
    EXPECT_TRUE(t.contains("Spor vechime - Ianuarie 2011")) << t.toStdString();
    EXPECT_TRUE(t.contains("ALBU ION MUNCITOR 10")) << t.toStdString();
    // The new percent is printed, 15, and not December's 5.
    EXPECT_TRUE(t.contains("COSTEA ION MUNCITOR 15"));
    EXPECT_FALSE(t.contains("BALAN"));
    // DAN has a row only in December. A bonus taken away leaves nothing in January to list, so he
    // does not appear.
    EXPECT_FALSE(t.contains("DAN ION"));
    EXPECT_LT(t.indexOf("PRODUCTIE"), t.indexOf("VANZARI"));
    EXPECT_FALSE(dm->qManevra.isActive());
}

} // namespace
