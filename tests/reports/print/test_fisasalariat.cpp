// The employee's pay history sheet: its band heights, hours and lines as rules, and the sheet over
// the engine's real functions rendered to PDF and read back with pdftotext: the closed months from
// their stored rows, the live work month last, each month's bonus and deduction lines from that
// month.

#include "reportsfixture.h"

#include <fisasalariat.h>
#include <qrfisasalariat.h>

namespace {

using namespace zv::reports;
using zv::rtl::Decimal;

Decimal d(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

TEST(FisaSalariatRules, BandHeights)
{
    struct Case {
        bool cu;
        int sporuri, retineri, inaltime;
    };
    const Case cases[] = {
        {false, 4, 1, 225},  // without the lines the block keeps its height
        {true, 0, 0, 243},   // no lines: one empty row
        {true, 4, 1, 279},   // m = 4
        {true, 1, 4, 261},   // m = 3
        {true, 3, 3, 261},   // equal counts: the deductions less one
        {true, 2, 0, 261},
        {true, 25, 0, 225 + 18 * 13},  // the block grows past the twenty labels
    };
    for (const Case &c : cases)
        EXPECT_EQ(InaltimeFisaSalariat(c.cu, c.sporuri, c.retineri), c.inaltime) << c.sporuri << " " << c.retineri;
}

TEST(FisaSalariatRules, HoursLinesAndTheItemsOfEachSalaryType)
{
    EXPECT_EQ(OreSporuriFisa(d("160"), d("8"), d("2")), 176);
    EXPECT_EQ(OreSporuriFisa(d("160"), d("7.5"), d("3")), 182);
    EXPECT_EQ(OreSporuriFisa(d("0"), d("8"), d("0")), 0);
    EXPECT_EQ(LinieFisaSalariat("SPOR", d("15"), d("230")), "SPOR (15%)  230");
    EXPECT_EQ(LinieFisaSalariat("SPOR", d("0"), d("230")), "SPOR  230");
    EXPECT_EQ(LinieFisaSalariat("CHIRIE", d("0.4"), d("230.5")), "CHIRIE  230");

    const ArticoleFisaSalariat standard = ArticoleFisaSalariatTip(0);
    EXPECT_EQ(standard.sextaTitlu, "[STP]");
    EXPECT_EQ(standard.titlu1, "Suma stop");
    EXPECT_EQ(standard.titlu2, "Acord");
    EXPECT_FALSE(standard.compensatii);
    const ArticoleFisaSalariat spital = ArticoleFisaSalariatTip(2);
    EXPECT_FALSE(spital.sextaVizibila);
    EXPECT_EQ(spital.titlu1, "Garda 1");
    EXPECT_EQ(spital.titlu2, "Garda2");
    EXPECT_EQ(spital.ore2, "oregarda2");
    EXPECT_EQ(ArticoleFisaSalariatTip(1).sextaTitlu, "[PLO]");
    EXPECT_EQ(ArticoleFisaSalariatTip(4).titlu1, "Stop prod.");
    EXPECT_TRUE(ArticoleFisaSalariatTip(4).compensatii);
}

class FisaSalariat : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(12, 2010);
        parametri(1, 2011);
        const int s = sectie(QStringLiteral("PRODUCTIE"));
        id = angajat(s, QStringLiteral("POPESCU"), 1500);
        db().exec(QStringLiteral("update personal set dataangajarii = '2010-06-01' where id = $1"), {id});
        // the closed month: its stored row, with its own figures
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate, zlp, salbrut, salnet, "
                                 "restplata, impozit) values ($1, 12, 2010, 1200, 160, 2, 1111, 777, 555, 99)"),
                  {id});
        db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), "
                                 "(82, 'NOAPTE', false, 2)"));
        db().exec(QStringLiteral("insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, "
                                 "dinavans) values (61, 'CHIRIE', false, 2, 0, false, false, false)"));
        // December's bonus is a percentage, January's a fixed sum; the rent only in December
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 81, 12, 2010, 15, 0, 0), ($1, 82, 1, 2011, 0, 100, 0)"),
                  {id});
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 12, 2010, 0, 40)"),
                  {id});
        deschide(1, 2011);
        ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), id));
    }

    int id = 0;
};

TEST_F(FisaSalariat, ClosedMonthsFromTheirRowsThenTheLiveWorkMonthWithEachMonthsOwnLines)
{
    const bool shown = TiparesteFisaSalariat(*dm, *extra, id, QDate(2010, 12, 12), QDate(2011, 1, 12), true, arata("fisa"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    // the blocks in order, each opening with the employee's name
    const QStringList blocks = t.split(QStringLiteral("POPESCU ION"), Qt::SkipEmptyParts);
    ASSERT_EQ(blocks.size(), 2) << t.toStdString();
    const QString &decembrie = blocks[0], &ianuarie = blocks[1];
    EXPECT_TRUE(decembrie.contains(QLatin1String("1 Decembrie - 2010"))) << t.toStdString();
    EXPECT_TRUE(ianuarie.contains(QLatin1String("2 Ianuarie - 2011"))) << t.toStdString();
    // December: the stored figures and December's own bonus and rent
    for (const char *s : {"Venit brut 1111", "Sal. net 777", "Rest plata 555", "Impozit 99", "Sal. incadrare 1200"})
        EXPECT_TRUE(decembrie.contains(QLatin1String(s))) << s << " " << t.toStdString();
    const QString vechime = QStringLiteral("VECHIME (15%) ")
                            + QString::number(db().scalar(QStringLiteral("select round(sumastat) from calcul_sporuri($1, 12, 2010, 176, "
                                                                         "8, 1200, 0, 0)"),
                                                          {id})
                                                  .toLongLong());
    EXPECT_TRUE(decembrie.contains(vechime)) << vechime.toStdString() << " / " << t.toStdString();
    EXPECT_TRUE(decembrie.contains(QLatin1String("CHIRIE 40"))) << t.toStdString();
    EXPECT_FALSE(decembrie.contains(QLatin1String("NOAPTE"))) << t.toStdString();
    // January: the live calculation and January's bonus, no rent
    const QMap<QString, QString> live = randStat(id);
    EXPECT_TRUE(ianuarie.contains(QStringLiteral("Venit brut ") + valoareOr(live.value(QStringLiteral("salbrut"))))) << t.toStdString();
    EXPECT_TRUE(ianuarie.contains(QStringLiteral("Sal. net ") + valoareOr(live.value(QStringLiteral("salnet"))))) << t.toStdString();
    EXPECT_TRUE(ianuarie.contains(QLatin1String("NOAPTE 100"))) << t.toStdString();
    EXPECT_FALSE(ianuarie.contains(QLatin1String("VECHIME"))) << t.toStdString();
    EXPECT_FALSE(ianuarie.contains(QLatin1String("CHIRIE"))) << t.toStdString();
    // the queries of the lines are back as the data module keeps them
    EXPECT_TRUE(extra->qSporuri.sql().contains(QLatin1String("calcul_sporuri(:idpers, 1, 2011")))
        << extra->qSporuri.sql().toStdString();
    EXPECT_FALSE(extra->qSalarizare.isActive());
}

TEST_F(FisaSalariat, WithoutTheLinesOrOutsideThePeriod)
{
    // the end before the work month: the closed month alone, no lines
    ASSERT_TRUE(TiparesteFisaSalariat(*dm, *extra, id, QDate(2010, 12, 12), QDate(2010, 12, 12), false, arata("fisa-dec")));
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains(QLatin1String("Decembrie - 2010"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("Ianuarie - 2011"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("VECHIME"))) << t.toStdString();
    for (const char *caption : {"Marca:", "Sal. incadrare", "Sal. lucrat", "Sal baza", "Sal. net", "Venit brut", "Rest plata", "Suma stop",
                                "Acord"})
        EXPECT_TRUE(t.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(t.contains(QLatin1String("Dud"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("Compensatii")));
    // no rows in the period: nothing shown
    EXPECT_FALSE(TiparesteFisaSalariat(*dm, *extra, id, QDate(2009, 1, 12), QDate(2009, 6, 12), true, arata("fisa-goala")));
    EXPECT_EQ(printed.size(), 1);
    EXPECT_FALSE(extra->qSalarizare.isActive());
    // hospitals: the guards in place of the stop and the accord, "Compensatii" shown
    tipul(2);
    ASSERT_TRUE(TiparesteFisaSalariat(*dm, *extra, id, QDate(2010, 12, 12), QDate(2011, 1, 12), false, arata("fisa-spital")));
    const QString s = tot(printed[1]);
    for (const char *caption : {"Garda 1", "Garda2", "Compensatii"})
        EXPECT_TRUE(s.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(s.contains(QLatin1String("[STP]")));
}

} // namespace
