// The bonus and incentive pay sheets, their summaries with the employer's contributions and the
// incentive slips, printed the way the lists menu prints them and read back from their PDFs with
// pdftotext: the figures are the server's, the totals add up, an empty section still prints its
// sheet, the signature footer follows the closing text, and every query, filter and caption is
// put back.
#include "reportsfixture.h"

#include <qrsumeseparate.h>
#include <tiparireliste.h>

#include <dataset.h>

using namespace zv::reports;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

constexpr double Margine = 12.7;

class SumeSeparate : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        db().exec(QStringLiteral("update parametri set procentgarantare = 0.25, procentfambp = 0.3, procentcomisionitm = null"));
        productie = sectie(QStringLiteral("PRODUCTIE"));
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"));
        gol = sectie(QStringLiteral("GOL"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(productie, QStringLiteral("BALAN"), 1000);
        ciobanu = angajat(administrativ, QStringLiteral("CIOBANU"), 1500, 1, 2011, 0, QStringLiteral("DIRECTOR"));
        // ALBU's bonus was paid apart, with its contributions stored; BALAN's is paid with the
        // month, so the server charges it its share of the month's contributions.
        db().exec(QStringLiteral("update salarizare set primabruta = 800, prima_somaj = 4, prima_cas = 84, prima_sanatate = 44, "
                                 "prima_impozit = 107, primaneta = 561, primavacanta = 500 where idpers = $1"),
                  {albu});
        db().exec(QStringLiteral("update salarizare set primabruta = 200 where idpers = $1"), {balan});
    }

    void deschideLuna(bool primeAvans)
    {
        deschide();
        dm->primeAvans = primeAvans;
    }

    /// The amounts of one row of a server statement, as the documents print them.
    QStringList sume(const QString &sql, const QVariantList &params, const std::array<QString, 7> &campuri)
    {
        const zv::db::PgResult r = db().exec(sql, params);
        EXPECT_EQ(r.rowCount(), 1) << sql.toStdString();
        QStringList out;
        for (const QString &c : campuri)
            out << valoareOr(r.text(0, r.columnIndex(c)));
        return out;
    }

    /// The words on the line of `word` from its left edge over `latime` millimetres.
    static QString linie(const PaginaPdf &page, const QString &word, int nth = 0, double latime = 70)
    {
        const Cuvant *c = cauta(page, word, nth);
        if (!c)
            return {};
        return textIn(page, QRectF(c->loc.left() - 0.1, c->loc.center().y() - 1.2, latime, 2.4));
    }

    void textStat(const QByteArray &text)
    {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("text_stat.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    int productie = 0, administrativ = 0, gol = 0, albu = 0, balan = 0, ciobanu = 0;
};

TEST_F(SumeSeparate, BonusSheetOfEachSectionWithTheServersFiguresAndAnEmptySection)
{
    deschideLuna(true);
    TqrStatPrime stat(*dm, *extra);
    const QString design = extra->qStatPrime.sql();
    const bool activ = extra->qStatPrime.isActive();
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {productie, gol}, arata(QStringLiteral("prime")));
    ASSERT_EQ(printed.size(), 2);

    const QString t = tot(printed.at(0));
    const QStringList b = sume(QStringLiteral("select * from calcul_stat_suma($1, 1, 2011, 0, 0, 0, 0, 0) where idpers = $2"),
                               {productie, balan}, CampuriSume(FelSume::Prime));
    ASSERT_NE(b.at(1) + b.at(2) + b.at(3) + b.at(4), QStringLiteral("0000")) << "the server charges BALAN's bonus its share";
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA STAT PLATA PRIME pentru luna Ianuarie 2011 Sectia PRODUCTIE"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 ALBU ION MUNCITOR 800 4 84 44 107 561 0 561 ...............")));
    EXPECT_TRUE(t.contains(QStringLiteral("2 BALAN ION MUNCITOR %1 %2 ...............")
                               .arg(b.join(QLatin1Char(' ')), b.at(5))));
    QStringList total;
    for (int i = 0; i < 7; ++i)
        total << QString::number(QStringList{QStringLiteral("800"), QStringLiteral("4"), QStringLiteral("84"), QStringLiteral("44"),
                                             QStringLiteral("107"), QStringLiteral("561"), QStringLiteral("0")}
                                     .at(i)
                                     .toLongLong() +
                                 b.at(i).toLongLong());
    EXPECT_TRUE(t.contains(QStringLiteral("Total: %1 %2").arg(total.join(QLatin1Char(' ')), total.at(5))));
    // No signatory and no closing text: the certifying sentence alone.
    EXPECT_TRUE(t.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));
    EXPECT_FALSE(t.contains(QStringLiteral("Listat la")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina 1")));

    // A section where nobody has a bonus: the title, no rows, zero totals and the footer.
    const QString g = tot(printed.at(1));
    EXPECT_TRUE(g.contains(QStringLiteral("STAT PLATA PRIME pentru luna Ianuarie 2011 Sectia GOL"))) << g.toStdString();
    EXPECT_TRUE(g.contains(QStringLiteral("Total: 0 0 0 0 0 0 0 0 Certificam")));
    EXPECT_FALSE(g.contains(QStringLiteral("ALBU")));
    EXPECT_FALSE(g.contains(QStringLiteral("...............")));

    EXPECT_EQ(extra->qStatPrime.sql(), design);
    EXPECT_EQ(extra->qStatPrime.isActive(), activ);
}

TEST_F(SumeSeparate, HolidayBonusSheetTakesEveryRowAndPutsTheTitleBack)
{
    deschideLuna(true);
    TqrStatPrime stat(*dm, *extra);
    const QString design = extra->qStatPrime.sql();
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::PrimeVacanta, {productie}, arata(QStringLiteral("vacanta")));
    ASSERT_EQ(printed.size(), 1);
    const QString v = tot(printed.at(0));
    const QStringList a = sume(QStringLiteral("select * from calcul_stat_suma($1, 1, 2011, 8, 0, 0, 0, 0) where idpers = $2"),
                               {productie, albu}, CampuriSume(FelSume::Prime));
    EXPECT_TRUE(v.contains(QStringLiteral("ALFA Stat prime de vacanta pentru luna"))) << v.toStdString();
    EXPECT_TRUE(v.contains(QStringLiteral("1 ALBU ION MUNCITOR %1").arg(a.join(QLatin1Char(' ')))));
    // No filter on the amount: BALAN has no holiday bonus and is listed all the same.
    EXPECT_TRUE(v.contains(QStringLiteral("2 BALAN ION MUNCITOR 0 0 0 0 0 0 0 0")));
    EXPECT_EQ(stat.label(QStringLiteral("titlu"))->caption(), QStringLiteral("STAT PLATA PRIME"));
    EXPECT_EQ(extra->qStatPrime.sql(), design);

    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {productie}, arata(QStringLiteral("dupa")));
    const QString p = tot(printed.at(1));
    EXPECT_TRUE(p.contains(QStringLiteral("ALFA STAT PLATA PRIME pentru luna")));
    EXPECT_FALSE(p.contains(QStringLiteral("vacanta")));
}

TEST_F(SumeSeparate, BonusesPaidWithTheMonthComeFromThePayRowsButTheContributionsFromTheServer)
{
    deschideLuna(false);
    TqrStatPrime stat(*dm, *extra);
    const QString design = extra->qStatPrime.sql();
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {productie}, arata(QStringLiteral("salarizare")));
    const QString t = tot(printed.at(0));
    // BALAN's pay row holds the gross alone: so does the sheet.
    EXPECT_TRUE(t.contains(QStringLiteral("1 ALBU ION MUNCITOR 800 4 84 44 107 561 0 561"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2 BALAN ION MUNCITOR 200 0 0 0 0 0 0 0")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 1000 4 84 44 107 561 0 561")));
    EXPECT_EQ(extra->qStatPrime.sql(), design);

    TqrCentralizatorPrime c(*dm, *extra);
    const QString designC = extra->qCentralizatorPrime.sql();
    TiparesteCentralizatorPrime(*dm, *extra, c, arata(QStringLiteral("centralizator-salarizare")));
    const QString s = tot(printed.at(1));
    EXPECT_TRUE(s.contains(QStringLiteral("1 PRODUCTIE 1000 4 84 44 107 561 0 561 TOTAL GENERAL 1000 4 84 44 107 561 0 561")))
        << s.toStdString();
    EXPECT_EQ(c.totalBrut(), 1000);
    EXPECT_EQ(linie(printed.at(1).at(0), QStringLiteral("C.C.I.")), QStringLiteral("C.C.I. 0.85 % = 9"));
    EXPECT_EQ(extra->qCentralizatorPrime.sql(), designC);
}

TEST_F(SumeSeparate, BonusSummaryWithTheEmployerContributionsOfTheMonth)
{
    deschideLuna(true);
    dm->dataPeListe = true;
    TqrCentralizatorPrime c(*dm, *extra);
    TiparesteCentralizatorPrime(*dm, *extra, c, arata(QStringLiteral("centralizator-prime")));
    ASSERT_EQ(printed.size(), 1);
    const PaginaPdf &page = printed.at(0).at(0);
    const QString t = tot(printed.at(0));
    const QStringList s = sume(QStringLiteral("select * from calcul_centralizator_prime(1, 2011, 0, 0, 0)"), {},
                               CampuriSume(FelSume::Prime));
    const QString rest = QString::number(s.at(5).toLongLong() - s.at(6).toLongLong());
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA CENTRALIZATOR PRIME Ianuarie - 2011"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 PRODUCTIE %1 %2 TOTAL GENERAL %1 %2").arg(s.join(QLatin1Char(' ')), rest)));
    EXPECT_TRUE(t.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));
    EXPECT_TRUE(t.contains(QStringLiteral("Viramente")));
    EXPECT_EQ(c.totalBrut(), 1000);
    // On 1000 lei: 0.25 % and 0.85 % are exact halves of a leu and round up; the I.T.M rate is
    // empty.
    const struct {
        const char *cuvant;
        int nth;
        const char *text;
    } fonduri[] = {
        {"Fond", 0, "Fond somaj 0.5 % = 5"},   {"Fond", 1, "Fond garantare 0.25 % = 3"},
        {"C.A.S.", 0, "C.A.S. 20.8 % = 208"},  {"Sanatate", 0, "Sanatate 5.2 % = 52"},
        {"F.A.M.B.P.", 0, "F.A.M.B.P. 0.3 % = 3"}, {"C.C.I.", 0, "C.C.I. 0.85 % = 9"},
        {"I.T.M", 0, "I.T.M % = 0"},
    };
    for (const auto &f : fonduri)
        EXPECT_EQ(linie(page, QString::fromLatin1(f.cuvant), f.nth), QString::fromLatin1(f.text));
    // The bonus summary's block stands 4 pixels right of the incentive summary's: 24 px in.
    const Cuvant *fs = cauta(page, QStringLiteral("Fond"));
    ASSERT_NE(fs, nullptr);
    EXPECT_NEAR(fs->loc.left(), Margine + 28 / 3.78, 0.5);
}

TEST_F(SumeSeparate, IncentiveSheetWithTheCardPartAndTheIncentiveSummary)
{
    deschideLuna(true);
    // A month without incentives: no rows, zero totals, every contribution 0.
    TqrCentralizatorStimulente c(*dm, *extra);
    TiparesteCentralizatorStimulente(*dm, *extra, c, arata(QStringLiteral("centralizator-gol")));
    const QString g = tot(printed.at(0));
    EXPECT_TRUE(g.contains(QStringLiteral("ALFA CENTRALIZATOR STIMULENTE Ianuarie - 2011"))) << g.toStdString();
    EXPECT_TRUE(g.contains(QStringLiteral("TOTAL GENERAL 0 0 0 0 0 0 0 0 Certificam")));
    EXPECT_EQ(g.count(QStringLiteral("= 0")), 7);

    // BALAN's incentive was paid apart: 1426 at 0.5, 10.5, 5.5 and a tax of 16, stored with the row.
    db().exec(QStringLiteral("update salarizare set stimulente = 1426, stimulente_somaj = 7, stimulente_cas = 150, "
                             "stimulente_sanatate = 78, stimulente_impozit = 191 where idpers = $1"),
              {balan});
    db().exec(QStringLiteral("update salarizare set stimulente = 1234567 where idpers = $1"), {ciobanu});
    db().exec(QStringLiteral("insert into banci (id, denumire) values (1, 'BANCA')"));
    // BALAN's whole net goes to his card.
    db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumastimulent) values ($1, 1, 2011, 1, 1000)"),
              {balan});
    dm->dataPeListe = true;
    TqrStatStimulente stat(*dm, *extra);
    TiparesteStateStimulente(*dm, *extra, stat, {productie}, arata(QStringLiteral("stimulente")));
    const QString t = tot(printed.at(1));
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA STAT PLATA STIMULENTE pentru luna Ianuarie 2011 Sectia PRODUCTIE")))
        << t.toStdString();
    // A net of 1000, all of it on the card.
    EXPECT_TRUE(t.contains(QStringLiteral("1 BALAN ION MUNCITOR 1426 7 150 78 191 1000 1000 0 ...............")));
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 1426 7 150 78 191 1000 1000 0")));
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));
    EXPECT_FALSE(extra->qStatStimulente.isActive());

    TiparesteCentralizatorStimulente(*dm, *extra, c, arata(QStringLiteral("centralizator-stimulente")));
    const QString s = tot(printed.at(2));
    const QStringList ad = sume(QStringLiteral("select * from calcul_centralizator_stimulente(1, 2011) where nume = 'ADMINISTRATIV'"),
                                {}, CampuriSume(FelSume::Stimulente));
    EXPECT_TRUE(s.contains(QStringLiteral("1 ADMINISTRATIV %1 %2 2 PRODUCTIE 1426 7 150 78 191 1000 1000 0")
                               .arg(ad.join(QLatin1Char(' ')), ad.at(5))))
        << s.toStdString();
    EXPECT_EQ(c.totalBrut(), 1235993);
    // 1235993 x 0.5 % = 6179.965
    EXPECT_EQ(linie(printed.at(2).at(0), QStringLiteral("Fond")), QStringLiteral("Fond somaj 0.5 % = 6180"));
}

TEST_F(SumeSeparate, SignatureFooterOfTheSheets)
{
    // Two signatories of the statements: each cell is 130 div 2 = 65 characters wide; the
    // first's function of 70 characters is cut to 65; the last reads "Intocmit".
    db().exec(QStringLiteral("update personal set functia = $1 where id = $2"), {QString(70, QLatin1Char('F')), ciobanu});
    db().exec(QStringLiteral("insert into responsabili (idpers, declaratie) values ($1, 0), ($2, 0), ($1, 1)"), {ciobanu, albu});
    deschideLuna(true);
    TqrStatPrime stat(*dm, *extra);
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {gol}, arata(QStringLiteral("semnatari")));
    const PaginaPdf &p = printed.at(0).at(0);
    EXPECT_NE(cauta(p, QString(65, QLatin1Char('F')) + QStringLiteral("Intocmit")), nullptr) << tot(printed.at(0)).toStdString();
    const Cuvant *ciob = cauta(p, QStringLiteral("CIOBANU"));
    const Cuvant *alb = cauta(p, QStringLiteral("ALBU"));
    ASSERT_TRUE(ciob && alb);
    EXPECT_NEAR(ciob->loc.left(), Margine, 0.7);
    // The fixed pitch as printed: the width of "CIOBANU" over its 7 characters.
    EXPECT_NEAR(alb->loc.left() - ciob->loc.left(), 65 * ciob->loc.width() / 7, 0.3);
    EXPECT_NEAR(alb->loc.center().y(), ciob->loc.center().y(), 0.3);
    // Dots as long as each name: "CIOBANU ION" and "ALBU ION".
    EXPECT_NE(cauta(p, QString(11, QLatin1Char('.'))), nullptr);
    EXPECT_NE(cauta(p, QString(8, QLatin1Char('.'))), nullptr);
    EXPECT_TRUE(tot(printed.at(0)).contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));

    // A closing text of four lines prints instead, whatever the signatories.
    textStat("Vazut si verificat,\r\nDIRECTOR ECONOMIC\r\nPOPESCU ANA\r\n__________\r\n");
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {gol}, arata(QStringLiteral("text")));
    const QString t = tot(printed.at(1));
    EXPECT_TRUE(t.contains(QStringLiteral("Vazut si verificat, DIRECTOR ECONOMIC POPESCU ANA __________"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Certificam")));
    EXPECT_FALSE(t.contains(QStringLiteral("CIOBANU")));

    // One empty line is a text too: the certifying sentence and the three lines print empty.
    textStat("\r\n");
    TiparesteStatePrime(*dm, *extra, stat, FelStatPrime::Prime, {gol}, arata(QStringLiteral("gol")));
    const QString e = tot(printed.at(2));
    EXPECT_FALSE(e.contains(QStringLiteral("Certificam")));
    EXPECT_FALSE(e.contains(QStringLiteral("Intocmit")));
    EXPECT_FALSE(e.contains(QStringLiteral("CIOBANU")));
    EXPECT_TRUE(e.contains(QStringLiteral("Total: 0 0 0 0 0 0 0 0 Pagina 1"))) << e.toStdString();
}

TEST_F(SumeSeparate, IncentiveSlipsOnlyForTaxedIncentives)
{
    const int dragomir = angajat(productie, QStringLiteral("DRAGOMIR"), 900);
    db().exec(QStringLiteral("update personal set platesteimpozit = false where id = $1"), {dragomir});
    db().exec(QStringLiteral("update salarizare set stimulente = 500 where idpers = $1"), {dragomir});
    // BALAN's incentive was paid apart: 1426 at 0.5, 10.5, 5.5 and a tax of 16, stored with the row.
    db().exec(QStringLiteral("update salarizare set stimulente = 1426, stimulente_somaj = 7, stimulente_cas = 150, "
                             "stimulente_sanatate = 78, stimulente_impozit = 191 where idpers = $1"),
              {balan});
    db().exec(QStringLiteral("update salarizare set stimulente = 1234567 where idpers = $1"), {ciobanu});
    deschideLuna(true);
    TqrFluturasStimulente f(*dm, *extra);
    TiparesteFluturasiStimulente(*dm, *extra, f, {productie, administrativ, gol}, arata(QStringLiteral("fluturasi")));
    ASSERT_EQ(printed.size(), 3);

    // DRAGOMIR's incentive bears no tax: no slip.
    const QString p = tot(printed.at(0));
    EXPECT_TRUE(p.contains(QStringLiteral("BALAN ION")));
    EXPECT_FALSE(p.contains(QStringLiteral("DRAGOMIR"))) << p.toStdString();
    EXPECT_EQ(p.count(QStringLiteral("Decupati aici")), 1);
    EXPECT_TRUE(p.contains(QStringLiteral("Stimulente Sanatate Impozit Rest de plata Stimulente pe card 1,426 78 191 1000 0")))
        << p.toStdString();

    // The incentive and the health contribution with the thousands separator, the rest as they are.
    const QString a = tot(printed.at(1));
    const zv::db::PgResult r = db().exec(QStringLiteral("select stimulente_sanatate, stimulente_impozit, stimulente_nete from "
                                                        "calcul_stat_stimulente($1, 1, 2011) where idpers = $2"),
                                         {administrativ, ciobanu});
    const qint64 sanatate = r.text(0, 0).toLongLong();
    const QString impozit = valoareOr(r.text(0, 1)), net = valoareOr(r.text(0, 2));
    ASSERT_GT(net.toLongLong(), 1000);
    EXPECT_TRUE(a.contains(QStringLiteral("ALFA Ianuarie 2011 Nume CIOBANU ION Marca Functia"))) << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("1,234,567 %1,%2 %3 %4 0")
                               .arg(sanatate / 1000)
                               .arg(sanatate % 1000, 3, 10, QLatin1Char('0'))
                               .arg(impozit, net)))
        << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("DIRECTOR")));

    // A section where nobody's incentive is taxed prints an empty page.
    ASSERT_EQ(printed.at(2).size(), 1);
    EXPECT_TRUE(printed.at(2).at(0).isEmpty()) << tot(printed.at(2)).toStdString();

    EXPECT_FALSE(extra->qStatStimulente.filtered());
    EXPECT_TRUE(extra->qStatStimulente.filter().isEmpty());
}

} // namespace
