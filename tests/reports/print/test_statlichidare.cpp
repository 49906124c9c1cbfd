// The payroll sheet of each section against the payroll engine's functions, read back from its
// PDF with pdftotext: every printed amount is the column it shows, the totals are the sums of the
// lines, the captions follow the month's salary type and nothing of a run carries over.
#include "reportsfixture.h"

#include <interogari.h>
#include <liniiangajat.h>
#include <qrstatlichidare.h>
#include <tiparirerapoarte.h>
#include <coloanestat.h>
#include <reportexport.h>

#include <define.h>

#include <dataset.h>

#include <asteptati.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

constexpr double U = 3.78; // design units per millimetre of the sheet
// The sheet's margin in millimetres. A place on the page is this plus the design units divided by
// U: 378 units from the left edge of the sheet stand at 12.7 + 100 = 112.7 mm.
constexpr double Margine = 12.7;

// Three sections for the three shapes of a sheet: several lines in PRODUCTIE, a single one in
// ADMINISTRATIV and none in GOL. The tests find a band on the page by a word in it, work back to
// the band's top and read each cell by its place, so a right amount in a wrong cell fails too.
class StatLichidare : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"));
        gol = sectie(QStringLiteral("GOL"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(productie, QStringLiteral("BALAN"), 1000, 1, 2011, 1, QStringLiteral("CONTABIL SEF"));
        ciobanu = angajat(administrativ, QStringLiteral("CIOBANU"), 1500, 1, 2011, 0, QStringLiteral("DIRECTOR"));
        // Technical unemployment with its box "platesc contributii sociale" unmarked, and marked.
        db().exec(QStringLiteral("update salarizare set suma_st = 100, cs_st = false, zile_st = 2 where idpers = $1"), {albu});
        db().exec(QStringLiteral("update salarizare set suma_st = 50, cs_st = true, zile_st = 1 where idpers = $1"), {balan});
        // Three signatories of kind '0', the last with an id that belongs to no employee, and one
        // row of kind '1', used by the test of the footer's filter.
        db().exec(QStringLiteral("insert into responsabili (idpers, declaratie) values ($1, '0'), ($2, '0'), (99999, '0'), "
                                 "($1, '1')"),
                  {ciobanu, balan});
    }

    // The text a cell should show. With hours 42, a bar "/" and an amount of 44 it gives "42 /
    // 44"; with the hours hidden but the bar visible, "/ 44"; with cuOre false, the amount alone.
    static QString afisat(const QMap<QString, QString> &rand, const Celula &c, bool cuOre)
    {
        QString t = FormatGeneral(valoareRand(rand, c.campuri));
        if (cuOre && !c.ore.isEmpty() && c.oreVizibile)
            t = FormatGeneral(valoareRand(rand, {c.ore})) + (c.barVizibila ? QStringLiteral(" ") + c.bara : QString()) +
                QStringLiteral(" ") + t;
        else if (!c.ore.isEmpty() && c.barVizibila && cuOre)
            t = c.bara + QStringLiteral(" ") + t;
        return t;
    }

    /// The cell's box on the page for a band whose top is at `top` millimetres.
    static QRectF box(const QString &cheie, double top)
    {
        // The layout is in design units and is divided by U to reach millimetres. The slack is 0.3
        // mm at the left and at the right, but the 0.6 of the height lies wholly above: the lower
        // edge stays the cell's own, so the row beneath is not read with it.
        const QRectF g = TqrStatLichidare::locCelula(cheie);
        return {Margine + g.left() / U - 0.3, top + g.top() / U - 0.6, g.width() / U + 0.6, g.height() / U + 0.6};
    }

    int productie = 0, administrativ = 0, gol = 0, albu = 0, balan = 0, ciobanu = 0;
};

TEST_F(StatLichidare, EveryAmountIsItsColumnAndTheTotalsTheSumsOfTheLines)
{
    deschide();
    TqrStatLichidare stat(*dm, *extra);
    // The true brings the lines with the seat, the CUI and the ITM code into the heading; a print
    // with false, in a later test, has no CUI.
    TiparesteStatePlata(*dm, *extra, stat, {productie, administrativ, gol}, true, arata(QStringLiteral("stat")));
    // One report for each section in the order given, the empty one included.
    ASSERT_EQ(printed.size(), 3);

    const QList<Celula> celule = CeluleStat({0, true, false, true});
    QList<Celula> coduri = CeluleCoduri(celule);
    // Only the number of names is used, as a check on the rows; the names looked for on the page
    // come from the rows themselves.
    const struct {
        int sectie;
        QStringList nume;
    } sectii[] = {{productie, {QStringLiteral("ALBU"), QStringLiteral("BALAN")}},
                  {administrativ, {QStringLiteral("CIOBANU")}},
                  {gol, {}}};
    for (int s = 0; s < 3; ++s) {
        const QList<PaginaPdf> pages = printed.at(s);
        ASSERT_EQ(pages.size(), 1);
        const PaginaPdf &page = pages.first();
        // The expected values are the engine's rows for the section, as text under their column
        // names.
        const QList<QMap<QString, QString>> rows = randuri(sectii[s].sectie);
        ASSERT_EQ(rows.size(), sectii[s].nume.size());
        QHash<QString, Decimal> totaluri, totaluriOre;
        for (int i = 0; i < rows.size(); ++i) {
            const Cuvant *nume = cauta(page, rows[i].value(QStringLiteral("nume")));
            ASSERT_NE(nume, nullptr) << rows[i].value(QStringLiteral("nume")).toStdString();
            // The name stands 2 units under the top of its band, and 0.4 mm more is taken off for
            // the word's own box: a name found at 60 mm gives a band starting at about 59.07.
            const double top = nume->loc.top() - 2 / U - 0.4;
            for (const Celula &c : celule + coduri) {
                // This cell is neither compared on the lines nor added to the totals.
                if (c.cheie == QLatin1String("b11r5"))
                    continue;
                // Added before the check on visibility. That does no harm, as the summary loop
                // skips hidden cells too.
                totaluri[c.cheie] += valoareRand(rows[i], c.campuri);
                if (!c.ore.isEmpty())
                    totaluriOre[c.cheie] += valoareRand(rows[i], {c.ore});
                if (!c.vizibil)
                    continue;
                QRectF b = box(c.cheie, top);
                QString asteptat = afisat(rows[i], c, true);
                // Keys starting with "c" are the code cells: their caption is part of the printed
                // text, and they have no place in the summary band.
                if (c.cheie.startsWith(QLatin1Char('c')))
                    asteptat = c.titlu + QLatin1Char(' ') + asteptat;
                EXPECT_EQ(textIn(page, b), asteptat) << c.cheie.toStdString() << " " << i << " sectia " << s;
            }
            // The number of the line starts from 1 in each section.
            EXPECT_EQ(textIn(page, QRectF(Margine, top, 10, 6)), QString::number(i + 1));
            EXPECT_EQ(textIn(page, QRectF(Margine + 85 / U, top + 42 / U - 0.6, 80 / U, 5.3)), QStringLiteral("168"));
        }
        // The summary band: totals in the same places.
        const Cuvant *lucrate = cauta(page, QStringLiteral("lucrate"));
        ASSERT_NE(lucrate, nullptr);
        const double top = lucrate->loc.top() - 42 / U - 0.4;
        for (const Celula &c : celule) {
            if (!c.vizibil || c.cheie.startsWith(QLatin1Char('c')))
                continue;
            QString t = FormatGeneral(totaluri.value(c.cheie));
            // A cell that totals hours as well shows them first, so hours of 20 and an amount of
            // 300 read "20 / 300".
            if (c.totalOre)
                t = FormatGeneral(totaluriOre.value(c.cheie)) + QStringLiteral(" / ") + t;
            // For GOL nothing was added, and value() gives a default Decimal for each cell: an
            // empty section must print its totals and not leave them blank.
            EXPECT_EQ(textIn(page, box(c.cheie, top)), t) << "total " << c.cheie.toStdString() << " sectia " << s;
        }
        const QString text = tot(pages);
        EXPECT_TRUE(text.contains(QStringLiteral("S.C. ALFA S.R.L."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Stat plata lichidare")));
        EXPECT_TRUE(text.contains(QStringLiteral("Ianuarie - 2011")));
        EXPECT_TRUE(text.contains(QStringLiteral("Sediu: Iasi str. Lunga nr. 3 jud. Iasi")));
        EXPECT_TRUE(text.contains(QStringLiteral("CUI 1234567 Reg.comert J22/1/2000")));
        EXPECT_TRUE(text.contains(QStringLiteral("cod ITM 22")));
        // 336 for PRODUCTIE, 168 for ADMINISTRATIV and 0 for GOL.
        EXPECT_TRUE(text.contains(QStringLiteral("Total ore lucrate %1").arg(168 * rows.size())));
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina: 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Editat cu Stipra Norvale versiunea")));
        EXPECT_FALSE(text.contains(QStringLiteral("stat diferenta")));
        // The date of printing appears only in the later test that sets dataPeListe.
        EXPECT_FALSE(text.contains(QStringLiteral("Listat la")));
        // The footer: three signatory rows, the last one missing, so each takes 43 characters.
        EXPECT_TRUE(text.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));
        // The footer does not depend on the section: CIOBANU and BALAN sign all three sheets,
        // GOL's too, each under the job of his own record.
        EXPECT_TRUE(text.contains(QStringLiteral("DIRECTOR CONTABIL SEF"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CIOBANU ION BALAN ION")));
        EXPECT_FALSE(text.contains(QStringLiteral("Intocmit"))); // the last row's person is missing
    }
    // The worked example of 1500 lei without dependants: net pay 1081, the section's total too.
    const Cuvant *lucrate = cauta(printed[1][0], QStringLiteral("lucrate"));
    // CIOBANU is alone in ADMINISTRATIV, so the total is his net pay. The word needs no check for
    // null here, as the loop above has already required it on this page.
    EXPECT_EQ(textIn(printed[1][0], box(QStringLiteral("b9r5"), lucrate->loc.top() - 42 / U - 0.4)), QStringLiteral("1081"));
    // "Venit brut" adds the technical unemployment only while it bears no contributions: in
    // January 2011, after the exemption of OUG 4/2010, ALBU's (its box unmarked) bears them as
    // BALAN's does, so neither adds it again to the gross that holds it.
    EXPECT_TRUE(db().scalar(QStringLiteral("select cs_st from calcul_stat(-1, 1, 2011, $1, 0, 1)"), {albu}).toBool());
    // plus is what the cell should add over gross and incentives, 0 for both. It reaches the query
    // as $2, so another month's rule can be tested by changing the number here.
    for (const auto &[id, nume, plus] : {std::tuple{albu, "ALBU", 0}, std::tuple{balan, "BALAN", 0}}) {
        const Cuvant *w = cauta(printed[0][0], QString::fromLatin1(nume));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(textIn(printed[0][0], box(QStringLiteral("b7r5"), w->loc.top() - 2 / U - 0.4)),
                  val(QStringLiteral("select (salbrut + stimulente + $2)::text from calcul_stat(-1, 1, 2011, $1, 0, 1)"),
                      {id, plus}))
            << nume;
    }
}

} // namespace

namespace {

TEST_F(StatLichidare, TheInspectoratesSeatLineNamesTheStreetAlwaysAndEachOtherPartWhenGiven)
{
    // The town and the street's label stand in every line; number, block, staircase, flat and
    // county bring their label only when filled in. The texts are compared directly and not
    // through a PDF, so the two blanks of "str.  bloc B1", left by the empty street, count.
    const struct { const char *strada, *nr, *bloc, *scara, *ap, *judet, *line; } cases[] = {
        {"Lunga", "3", "", "", "", "Iasi", "Sediu: Iasi str. Lunga nr. 3 jud. Iasi"},
        {"", "", "B1", "", "", "", "Sediu: Iasi str.  bloc B1"},
        {"Mare", "", "C2", "A", "14", "Iasi", "Sediu: Iasi str. Mare bloc C2 sc. A ap. 14 jud. Iasi"},
        {"", "", "", "", "", "", "Sediu: Iasi str. "},
    };
    deschide();
    for (const auto &c : cases) {
        // There is no condition on the update, so the row located below is sure to have the new
        // address.
        db().exec(QStringLiteral("update public.scheme_zovirav set localitate = 'Iasi', strada = $1, nr = $2, bloc = $3, scara = $4,"
                                 " apartament = $5, judet = $6"),
                  {QString::fromLatin1(c.strada), QString::fromLatin1(c.nr), QString::fromLatin1(c.bloc), QString::fromLatin1(c.scara),
                   QString::fromLatin1(c.ap), QString::fromLatin1(c.judet)});
        // The open table still has the address read before, so it is opened again and put back on
        // the schema's row before the lines are built.
        dm->tMonitor.close();
        dm->tMonitor.open();
        ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001")));
        EXPECT_EQ(LiniiItm(*dm).value(0), QString::fromLatin1(c.line));
    }
}

// One report object goes through types 1, 0, 7 and 3. Each step looks for the captions of its own
// type and for the absence of those the type before it had set, which is what a layout not
// restored would leave behind.
TEST_F(StatLichidare, EachRunStartsFromTheLayoutWhateverTheTypeBefore)
{
    deschide();
    TqrStatLichidare stat(*dm, *extra);
    // Changes the type in the database, reads the parameters again, returns to January 2011 and
    // prints. Reopening loses the place in the table, so the locate has to come before the print.
    const auto tipul = [&](int tip, bool diminuari) {
        db().exec(QStringLiteral("update parametri set tipsalarizare = $1, diminuari = $2"), {tip, diminuari});
        dm->tParametrii.close();
        dm->tParametrii.open();
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {1, 2011}));
        printed.clear();
        TiparesteStatePlata(*dm, *extra, stat, {productie}, false, arata(QStringLiteral("tip%1").arg(tip)));
    };
    tipul(1, false);
    QString t = tot(printed.at(0));
    for (const char *s : {"Sal.grila", "Suma pl.ora", "Ore/sum cumul", "Compensatii", "Dimin. L118(25%)", "MajorareL285(15%)",
                          "[PLO]"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    // "Sal. lucrat" is a caption of type 0, and with the false given to the print there is no CUI
    // line.
    EXPECT_FALSE(t.contains(QStringLiteral("Sal. lucrat")));
    EXPECT_FALSE(t.contains(QStringLiteral("CUI ")));
    tipul(0, false);
    t = tot(printed.at(0));
    for (const char *s : {"Sal.incadrare", "Sal. lucrat", "Stop prod.", "Acord", "Penalizari", "Indemn. CA", "[STP]"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    // These were on the sheet one run earlier, for type 1.
    for (const char *s : {"Sal.grila", "Suma pl.ora", "Compensatii", "Dimin.", "Majorare", "[PLO]"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    tipul(7, true);
    t = tot(printed.at(0));
    for (const char *s : {"Fonduri proprii", "Contr.buget", "Total fd.prorpii", "Diminuari"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    // Type 3 follows 7 on purpose: the columns of funds and "Diminuari" must go, while the L118
    // caption seen under type 1 returns without "Sal.grila".
    tipul(3, false);
    t = tot(printed.at(0));
    for (const char *s : {"Fonduri proprii", "Contr.buget", "Total fd.prorpii", "Diminuari", "Sal.grila"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    EXPECT_TRUE(t.contains(QStringLiteral("Drepturi brute gratuitati")));
    EXPECT_TRUE(t.contains(QStringLiteral("Dimin. L118(25%)")));
}

TEST_F(StatLichidare, DebitsHiddenWithoutRestplataPozitivAndHoursPerDayOfAConsultant)
{
    // Both updates are made before deschide(), so the report sees them from the start.
    db().exec(QStringLiteral("update parametri set restplata_pozitiv = false"));
    db().exec(QStringLiteral("update salarizare set profesorconsultant = true where idpers = $1"), {balan});
    deschide();
    dm->dataPeListe = true;
    TqrStatLichidare stat(*dm, *extra);
    TiparesteStatePlata(*dm, *extra, stat, {productie}, false, arata(QStringLiteral("debite")));
    const PaginaPdf &page = printed.at(0).at(0);
    const QString t = tot(printed.at(0));
    EXPECT_FALSE(t.contains(QStringLiteral("Debit"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));
    // ALBU shows 8 hours per day, and BALAN, marked as consultant, an empty place.
    for (const auto &[nume, ore] : {std::pair{"ALBU", "8"}, std::pair{"BALAN", ""}}) {
        const Cuvant *w = cauta(page, QString::fromLatin1(nume));
        ASSERT_NE(w, nullptr);
        const double top = w->loc.top() - 2 / U - 0.4;
        // The place itself is read, because a missing number cannot be told from the text of the
        // whole page, where another 8 may stand. It is on the same line as the hours worked, 42
        // units down.
        EXPECT_EQ(textIn(page, QRectF(Margine + 170 / U, top + 42 / U - 0.6, 80 / U, 5.3)), QString::fromLatin1(ore)) << nume;
    }
}

TEST_F(StatLichidare, DetailLinesFromTheBonusAndDeductionFunctions)
{
    // One bonus of each way of being given: a percent of the salary, a percent for a number of
    // hours and a fixed sum. Among the deductions one is a percent and one a sum.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'GARDA', false, 1), "
        "(83, 'FIX', false, 2);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false), "
        "(63, 'AVANS RET', false, 3, 0, false, false, true)"));
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                             "($1, 81, 1, 2011, 10, 0, 0), ($1, 82, 1, 2011, 25, 0, 42), ($2, 83, 1, 2011, 0, 150, 0)"),
              {albu, balan});
    db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                             "($1, 61, 1, 2011, 20, 0), ($1, 62, 1, 2011, 0, 40)"),
              {albu});
    // An advance lowers the net the deductions of the sheet are taken from.
    db().exec(QStringLiteral("update salarizare set avans = 100 where idpers = $1"), {albu});
    deschide();
    // Set before the print, as it is what brings the detail lines into the sheet.
    dm->detaliiStat = true;
    TqrStatLichidare stat(*dm, *extra);
    TiparesteStatePlata(*dm, *extra, stat, {productie}, false, arata(QStringLiteral("detalii")));
    const QString t = tot(printed.at(0));
    // The expected deduction is worked out by the engine from the net less the advance, in one
    // query that feeds the row of calcul_stat into calcul_retineri.
    const QString poprire = val(
        QStringLiteral("select r.sumastat::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, calcul_retineri($1, 1, 2011, "
                       "c.salnet - c.avans, 700, c.salbaza, c.salbrut + c.suma_st, c.salnet, 0, true, false) r "
                       "where r.idretinere = 61"),
        {albu});
    const QString vechime = val(QStringLiteral("select sumastat::text from calcul_sporuri($1, 1, 2011, 168, 8, 700, 0, 0) "
                                               "where idspor = 81"),
                                {albu});
    // Ties the engine's answer to a number known by hand, 10 percent of 700, before the same 70 is
    // looked for on the sheet.
    EXPECT_EQ(vechime, QStringLiteral("70"));
    // pdftotext writes the two blanks before an amount as one
    EXPECT_TRUE(t.contains(QStringLiteral("VECHIME (10%) 70"))) << t.toStdString();
    // The 44 agrees with 700 / 168 hours x 42 hours x 25 percent = 43.75, rounded to a whole leu.
    EXPECT_TRUE(t.contains(QStringLiteral("GARDA (25% pt. 42 ore) 44"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("POPRIRE (20%) ") + poprire)) << poprire.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CHIRIE 40")));
    EXPECT_TRUE(t.contains(QStringLiteral("FIX 150"))); // BALAN's fixed sum
    EXPECT_FALSE(t.contains(QStringLiteral("AVANS RET"))); // taken from the advance: not a line of the sheet
    // Guards the check of POPRIRE above: with an amount of 0 the match would say nothing about the
    // net it is taken from.
    EXPECT_NE(poprire, QStringLiteral("0"));
}

TEST_F(StatLichidare, TheFooterFilterIsSetAndPutBackAndTheTextFileReplacesTheSignatories)
{
    deschide();
    // The caller's filter leaves only the row of kind '1', while the footer needs those of kind
    // '0'. The print has to change the filter for itself and then give the caller's back.
    dm->tresponsabili.setFilter(QStringLiteral("declaratie = '1'"));
    dm->tresponsabili.setFiltered(true);
    TqrStatLichidare stat(*dm, *extra);
    TiparesteStatePlata(*dm, *extra, stat, {administrativ}, false, arata(QStringLiteral("filtru")));
    EXPECT_EQ(dm->tresponsabili.filter(), QStringLiteral("declaratie = '1'"));
    EXPECT_TRUE(dm->tresponsabili.filtered());
    // The count shows that the old filter is at work again and not merely that its text was
    // restored: of the four rows only CIOBANU's of kind '1' remains.
    EXPECT_EQ(dm->tresponsabili.recordCount(), 1);
    EXPECT_TRUE(tot(printed.at(0)).contains(QStringLiteral("CIOBANU ION BALAN ION")));

    // Written between two prints of the same report object, so the file has to be looked for at
    // each run.
    QFile f(QDir(folder.path()).filePath(QStringLiteral("text_stat.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line ends are CR LF; read back from the PDF, the three lines come out joined by single
    // blanks.
    f.write("Vazut,\r\nDirector economic\r\nIng. Pop\r\n");
    f.close();
    printed.clear();
    TiparesteStatePlata(*dm, *extra, stat, {administrativ}, false, arata(QStringLiteral("text")));
    const QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("Vazut, Director economic Ing. Pop"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Certificam")));
    EXPECT_FALSE(t.contains(QStringLiteral("CONTABIL SEF")));
}

TEST_F(StatLichidare, TheSheetQueryAndTheSectionArePutBackAfterAFailure)
{
    deschide();
    // The table is left on GOL and the parameter on 77, two marks that printing other sections
    // would overwrite. Both must be found again after the failure.
    ASSERT_TRUE(dm->tSectii.locate(QStringLiteral("id"), gol));
    const QString text = extra->qCalcul.sql();
    extra->qCalcul.setParam(QStringLiteral("idsectie"), 77);
    TqrStatLichidare stat(*dm, *extra);
    int shown = 0;
    // The first section is shown normally and the second fails after prepare(), with the query
    // open and the texts changed: the hardest moment to put things back from.
    const auto esueaza = [&](zv::report::Report &r) {
        r.prepare();
        if (++shown == 2)
            throw std::runtime_error("preview failed");
    };
    // The exception must reach the caller unchanged, and the third section is not begun.
    EXPECT_THROW(TiparesteStatePlata(*dm, *extra, stat, {productie, administrativ, gol}, false, esueaza), std::runtime_error);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(extra->qCalcul.isActive());
    EXPECT_EQ(extra->qCalcul.sql(), text);
    EXPECT_EQ(extra->qCalcul.paramByName(QStringLiteral("idsectie")).value().toInt(), 77);
    EXPECT_EQ(dm->tSectii[QStringLiteral("id")].asInteger(), gol);
}

TEST_F(StatLichidare, SectionsReadTogetherPrintAsEachAloneAndTheLinesAsOneEmployeeAtATime)
{
    // The sections of one print read in one call and shown one after the other through a filter:
    // every word of every page where it stood when each section was printed alone; the bonus and
    // deduction lines read for the whole section as the functions give them one employee at a time.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'GARDA', false, 1);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false)"));
    // With DINU the section has two employees, so lines given to the wrong person can be noticed.
    const int dinu = angajat(administrativ, QStringLiteral("DINU"), 2300, 1, 2011, 2);
    for (int id : {albu, balan, ciobanu, dinu}) {
        // The amounts depend on the id so that they differ between employees: id 8 gets 5 + 1 = 6
        // percent, 8 + 3 = 11 hours and, below, a rent of 30 + 8 = 38.
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 81, 1, 2011, $2, 0, 0), ($1, 82, 1, 2011, 25, 0, $3)"),
                  {id, 5 + id % 7, 8 + id % 5});
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 1, 2011, 15, 0), ($1, 62, 1, 2011, 0, $2)"),
                  {id, 30 + id % 11});
    }
    // The advance separates the two nets tried at the end, before and after advances.
    db().exec(QStringLiteral("update salarizare set avans = 150 where idpers = $1"), {ciobanu});
    deschide();
    dm->detaliiStat = true;
    // GOL stands in the middle: a section without rows must not disturb the one shown after it.
    const QList<int> sectii{administrativ, gol, productie};
    for (int ordonare : {0, 1}) {
        dm->sortareListe = decltype(dm->sortareListe)(ordonare);
        TqrStatLichidare stat(*dm, *extra);
        printed.clear();
        TiparesteStatePlata(*dm, *extra, stat, sectii, false, arata(QStringLiteral("impreuna")));
        // Kept as a copy, since printed is emptied for each section printed alone.
        const QList<QList<PaginaPdf>> impreuna = printed;
        // Neither the filter that shows one section at a time nor the open query may outlive the
        // print.
        EXPECT_FALSE(extra->qCalcul.filtered());
        EXPECT_FALSE(extra->qCalcul.isActive());
        ASSERT_EQ(impreuna.size(), sectii.size());
        for (int i = 0; i < sectii.size(); ++i) {
            printed.clear();
            TiparesteStatePlata(*dm, *extra, stat, {sectii[i]}, false, arata(QStringLiteral("singura")));
            ASSERT_EQ(printed.size(), 1);
            // The sizes are required equal before the words are compared by index, or the loops
            // could read past the shorter list.
            ASSERT_EQ(printed[0].size(), impreuna[i].size()) << i;
            for (int p = 0; p < printed[0].size(); ++p) {
                ASSERT_EQ(printed[0][p].size(), impreuna[i][p].size()) << i << " page " << p;
                for (int w = 0; w < printed[0][p].size(); ++w) {
                    const Cuvant &a = printed[0][p][w], &b = impreuna[i][p][w];
                    EXPECT_EQ(a.text, b.text) << i << " page " << p << " word " << w;
                    // Places are compared directly, without the slack of box(): the two prints
                    // must give the same layout.
                    EXPECT_EQ(a.loc, b.loc) << a.text.toStdString();
                }
            }
        }
    }
    // What printed holds now is PRODUCTIE alone, in the second order. Finding a deduction there
    // shows that the words compared included the detail lines.
    EXPECT_NE(tot(printed.at(0)).indexOf(QStringLiteral("POPRIRE")), -1);

    // The lines of each row read together against those read for the row alone.
    extra->qCalcul.close();
    // The query is opened by hand here, as no print is running, with the parameters a sheet would
    // set.
    extra->qCalcul.setParam(QStringLiteral("idsectie"), administrativ);
    extra->qCalcul.setParam(QStringLiteral("ordonare"), 0);
    extra->qCalcul.open();
    for (NetRetineri net : {NetRetineri::DupaAvansuri, NetRetineri::Net}) {
        DetaliiSectie detalii;
        // Reads the lines of all rows in one go; they are then asked for by the row's number in
        // the query, so the query must stay open with the same rows and order.
        detalii.citeste(*dm, *extra, extra->qCalcul, net);
        ASSERT_TRUE(detalii.citite());
        int randuri = 0;
        for (extra->qCalcul.first(); !extra->qCalcul.eof(); extra->qCalcul.next(), ++randuri) {
            // Turns the lines into text, so that two lists are compared whole and a difference can
            // be read in the test's output.
            const auto la = [](const QList<RandDetaliu> &l) {
                QStringList t;
                for (const RandDetaliu &r : l)
                    t << QStringLiteral("%1 %2 %3 %4 %5").arg(r.id, r.procent.toString(), r.sumastat.toString(),
                                                              QString::number(r.modcalcul), r.nrore);
                return t;
            };
            const int nr = extra->qCalcul.recNo();
            // The function for one employee works on the row the query stands on, which is why the
            // loop moves the query itself.
            EXPECT_EQ(la(detalii.sporuri(nr)), la(SporuriAngajat(*extra, extra->qCalcul)));
            EXPECT_EQ(la(detalii.retineri(nr)), la(RetineriAngajat(*extra, extra->qCalcul, net)));
            // Two lines of each kind for every row, so the equalities above never compare two
            // empty lists.
            EXPECT_EQ(detalii.sporuri(nr).size(), 2);
            EXPECT_EQ(detalii.retineri(nr).size(), 2);
        }
        EXPECT_EQ(randuri, 2);
    }
    extra->qCalcul.close();
}

TEST_F(StatLichidare, ALongSectionsLinesReadInPartsAtOnceAreEachRowsOwnAndATransactionsOnItsConnection)
{
    // 150 employees: the section's lines are read in parts on several connections at once, each
    // row's lines still those the functions give it alone; inside a transaction, what it wrote.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'GARDA', false, 1);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false)"));
    // 147 new employees beside ALBU and BALAN make the 149 rows required below.
    db().exec(QStringLiteral("insert into personal (idsectie, nume, prenume, marca, functia, cnp) "
                             "select $1, 'NUME' || lpad(i::text, 3, '0'), 'ION', 'M' || i, 'MUNCITOR', '1800101226701' "
                             "from generate_series(1, 147) i"),
              {productie});
    // The remainders give rows with different lines: no VECHIME for ids divisible by 5, no GARDA
    // for those divisible by 3, no POPRIRE for those divisible by 4, and CHIRIE for even ids only.
    // An id divisible by 15 has no bonus at all, so empty lists turn up among full ones and a
    // shift of one row would show.
    db().exec(QStringLiteral(
        "insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
        "select id, 1, 2011, 900 + id % 13 * 50, 168 from personal where nume like 'NUME%';"
        "insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
        "select id, 81, 1, 2011, 1 + id % 17, 0, 0 from personal where id % 5 <> 0 "
        "union all select id, 82, 1, 2011, 25, 0, 1 + id % 9 from personal where id % 3 <> 0;"
        "insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
        "select id, 61, 1, 2011, 2 + id % 11, 0 from personal where id % 4 <> 0 "
        "union all select id, 62, 1, 2011, 0, 10 + id % 23 from personal where id % 2 = 0"));
    deschide();
    zv::data::Query &c = extra->qCalcul;
    c.close();
    c.setParam(QStringLiteral("idsectie"), productie);
    c.setParam(QStringLiteral("ordonare"), 0);
    c.open();
    ASSERT_EQ(c.recordCount(), 149);
    const auto la = [](const QList<RandDetaliu> &l) {
        QStringList t;
        for (const RandDetaliu &r : l)
            t << QStringLiteral("%1 %2 %3 %4 %5").arg(r.id, r.procent.toString(), r.sumastat.toString(),
                                                      QString::number(r.modcalcul), r.nrore);
        return t;
    };
    // Every row's lines against those read for it alone; returns the lines of the last row.
    const auto laFel = [&](NetRetineri net) {
        DetaliiSectie detalii;
        detalii.citeste(*dm, *extra, c, net);
        EXPECT_TRUE(detalii.citite());
        int cuLinii = 0;
        QStringList ultimele;
        for (c.first(); !c.eof(); c.next()) {
            const int nr = c.recNo();
            const QStringList sporuri = la(detalii.sporuri(nr)), retineri = la(detalii.retineri(nr));
            EXPECT_EQ(sporuri, la(SporuriAngajat(*extra, c))) << nr;
            EXPECT_EQ(retineri, la(RetineriAngajat(*extra, c, net))) << nr;
            // Counts the rows that have both bonuses and deductions. Only ids divisible by 15 lack
            // one of them, so far more than 100 of the 149 must be counted; the check after the
            // loop keeps the comparison from passing on empty lists.
            cuLinii += !sporuri.isEmpty() && !retineri.isEmpty();
            ultimele = sporuri;
        }
        EXPECT_GT(cuLinii, 100);
        return ultimele;
    };
    for (NetRetineri net : {NetRetineri::DupaAvansuri, NetRetineri::Net})
        laFel(net);
    c.last();
    // The last row of the section, the one whose bonuses laFel() returns.
    const int ultimul = c[QStringLiteral("idpers")].asInteger();
    {
        // What the transaction writes is seen only on its own connection until it is committed.
        // Lines read on other connections would still be the old ones, so the read must stay on
        // this one.
        zv::db::Transaction t(dm->db);
        dm->db.exec(QStringLiteral("delete from zovirav0001.persoanesporuri where idpers = $1"), {ultimul});
        dm->db.exec(QStringLiteral("insert into zovirav0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
                                   "values ($1, 81, 1, 2011, 77, 0, 0)"),
                    {ultimul});
        const QStringList ultimele = laFel(NetRetineri::Net);
        // The two possible bonuses were deleted and one of 77 percent written: a single line
        // proves that both statements were seen.
        ASSERT_EQ(ultimele.size(), 1);
        const QStringList linie = ultimele[0].split(u' ');
        // The fields are in the order la() writes them, the id and then the percent. The percent
        // is compared as a number, since its text may carry decimals.
        EXPECT_EQ(linie.at(0), QStringLiteral("81"));
        EXPECT_EQ(linie.at(1).toDouble(), 77) << ultimele[0].toStdString();
    }
    c.close();
}

// Works on texts alone, so it needs neither the fixture nor a database.
TEST(StatSectii, TheSheetsCallBecomesTheCallOfTheSectionsWhateverWrapsIt)
{
    // In a rewritten call the section becomes a list of sections, month, year and order stay, and
    // the employee's 0 and the closing 1 disappear; whatever stands around the call is kept. An
    // empty answer means that the text is not one to rewrite.
    const struct {
        const char *text, *asteptat;
    } cazuri[] = {
        {"select * from zovirav0001.calcul_stat(:idsectie, 3, 2011, 0, :ordonare, 1)",
         "select * from zovirav0001.calcul_stat_sectii(cast(:sectii as integer[]), 3, 2011, :ordonare)"},
        {"select (f(c)).* from zovirav0001.calcul_stat(:idsectie, 12, 2016, 0, :ordonare, 1) c",
         "select (f(c)).* from zovirav0001.calcul_stat_sectii(cast(:sectii as integer[]), 12, 2016, :ordonare) c"},
        {"select * from zovirav0001.calcul_stat(:idsectie, 3, 2011, 0, :ordonare, 0)", ""}, // the declarations' kind
        {"select * from zovirav0001.calcul_stat(-1, 3, 2011, :idpers, 0, 1)", ""},
        {"select * from zovirav0001.calcul_stat(:idsectie, 3, 2011, 0, :ordonare, 1) a, "
         "zovirav0001.calcul_stat(:idsectie, 3, 2011, 0, :ordonare, 1) b", ""}, // two calls: left alone
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(SqlStatSectiiDin(QLatin1String(c.text)), QLatin1String(c.asteptat)) << c.text;
}


/// Counts the paints of a window.
struct Paints : QObject {
    int count = 0;
    // Returns false so that the window still receives the event: the paints are counted, not
    // stopped.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

TEST_F(StatLichidare, ProgressMovesSectionBySectionTheWaitWindowPaintsAndRenuntaStopsBeforeTheNext)
{
    deschide();
    TqrStatLichidare stat(*dm, *extra);
    zv::controls::TfAsteptati *w = zv::controls::fAsteptati();
    Paints paints;
    w->installEventFilter(&paints);
    // The callback that moves the wait window. It is handed to the second print as it is, while
    // the first one wraps it to record each step.
    const auto fereastra = zv::controls::progresInFereastra(QStringLiteral("Sectia"), true);
    // What was seen at one step: the numbers received, the window's text, the paints so far and
    // whether the event loop had run since the step before. The list is checked after the print.
    struct Pas {
        int facut, total;
        QString ce;
        int picturi;
        bool buclaARulat;
    };
    QList<Pas> pasi;
    // Declared outside the block because the timers keep a reference to it and the last one is
    // posted at the final step.
    bool bucla = false;
    int aratate = 0;
    {
        const zv::controls::ProgressScope scope;
        const bool gata = TiparesteStatePlata(
            *dm, *extra, stat, {productie, administrativ, gol}, false,
            [&](zv::report::Report &r) {
                r.prepare();
                ++aratate;
            },
            [&](int facut, int total, const QString &ce) {
                // Called first, so that the label and the bar read below already show this step;
                // its answer is passed on, as it decides whether the print continues.
                const bool mai = fereastra(facut, total, ce);
                // A timer posted now fires only when the event loop runs again: at the next step.
                pasi.append({facut, total, w->Label2->text(), paints.count, bucla});
                bucla = false;
                QTimer::singleShot(0, [&bucla] { bucla = true; });
                EXPECT_EQ(w->jga1->maximum(), total);
                EXPECT_EQ(w->jga1->value(), facut);
                // Asked relative to the window, so the answer is about the button itself even if
                // the window is not on the screen.
                EXPECT_TRUE(w->renunta->isVisibleTo(w));
                return mai;
            });
        EXPECT_TRUE(gata);
    }
    EXPECT_EQ(aratate, 3);
    // Four steps for three sections: one before each, with 0, 1 and 2 done, and a last one with
    // all 3.
    ASSERT_EQ(pasi.size(), 4);
    const char *texte[] = {"Sectia 1 din 3: PRODUCTIE", "Sectia 2 din 3: ADMINISTRATIV", "Sectia 3 din 3: GOL", "Gata: 3 din 3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pasi[i].facut, i);
        EXPECT_EQ(pasi[i].total, 3);
        EXPECT_EQ(pasi[i].ce, QString::fromLatin1(texte[i]));
        // The first step has none before it to be compared with.
        if (i > 0) {
            EXPECT_GT(pasi[i].picturi, pasi[i - 1].picturi) << i; // painted again at each section
            EXPECT_TRUE(pasi[i].buclaARulat) << i;               // the event loop ran between sections
        }
    }
    // The end of the scope hides the window and resets the bar; a maximum of 0 makes a
    // QProgressBar show movement without a measure.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->jga1->maximum(), 0); // back to the moving bar

    // "Renunta" pressed while the first section is shown: the second is never begun.
    aratate = 0;
    {
        const zv::controls::ProgressScope scope;
        const bool gata = TiparesteStatePlata(
            *dm, *extra, stat, {productie, administrativ, gol}, false,
            [&](zv::report::Report &r) {
                r.prepare();
                ++aratate;
                // The press comes while the section is being shown. It does not break that section
                // off: the print learns of it at the next step, stops there and returns false.
                w->renunta->click();
            },
            fereastra);
        EXPECT_FALSE(gata);
    }
    EXPECT_EQ(aratate, 1);
    // The request is forgotten once the scope ends, or the next print would stop at its first
    // step.
    EXPECT_FALSE(w->renuntat());
    // paints is local to this test, so it is taken off the window before it goes.
    w->removeEventFilter(&paints);
}

} // namespace

TEST_F(StatLichidare, TheWorkbookExportHeadsItsColumnsWithTheCaptionsOfTheSheet)
{
    deschide();
    TqrStatLichidare stat(*dm, *extra);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("stat.xlsx"));
    bool written = false;
    // The workbook is written inside the callback, while the report still has its rows; the print
    // closes the query when it is done.
    TiparesteStatePlata(*dm, *extra, stat, {productie}, false, [&](zv::report::Report &r) {
        r.prepare();
        written = zv::preview::writeWorkbook(*r.rowSource(), file);
    });
    ASSERT_TRUE(written);
    // the first row's strings, read out of the workbook's archive
    QProcess unzip;
    // An xlsx file is a zip archive that keeps its texts in sharedStrings.xml. The unzip program
    // must be installed: if it cannot start, waitForFinished() returns false and the test stops
    // here.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    for (const char *caption : {"Salariul brut", "Impozit", "Sal. net", "Ded.impozit"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(caption)))) << caption << strings.toStdString();
    for (const char *column : {"salbrut", "impozit", "salnet", "deducere"})
        EXPECT_FALSE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(column)))) << column;
    // a column that no cell prints keeps its name
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>idpers</t>"))) << strings.toStdString();
}
