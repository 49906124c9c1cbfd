// The standard payslips against the payroll engine's functions, read back from their PDF: every
// printed amount is the column it shows, four blocks to a page without detail lines and fewer
// with them, the items of the salary type never left over from an earlier run, and the printing
// function putting the sheet query back.
#include "reportsfixture.h"

#include <qrfluturaslichidare.h>
#include <qrstatlichidare.h>
#include <coloanestat.h>

#include <messageboxes.h>

#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

// Report units in one millimetre. Item geometry is in units and the words of the PDF are placed in
// millimetres, so sizes are divided by U before they are compared: a block of 350 units is 350 /
// 5.29 = 66.2 mm high.
constexpr double U = 5.29;
// Millimetres from the paper's edge to the printed area, both at the left and at the top: the
// first block of a page starts here.
constexpr double Margine = 12.7;

// Two sections with unlike employees, and the means to check a printed block. sus() finds where an
// employee's block starts from the printed name, box() turns an item's geometry into a place on
// the page from that top, and verificaBloc() compares the text found there with the employee's row
// from the engine. The tests still have to call deschide() themselves, after adding their own
// data.
class Fluturas : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"));
        const char *nume[] = {"ALBU", "BALAN", "CRISAN", "DUMITRESCU", "ENE"};
        // Pay goes 700, 900, 1100, 1300, 1500, so neighbouring blocks differ and an amount printed
        // in the wrong block is noticed. The names are in alphabetical order, which makes the
        // index in angajati the place on the payslips too.
        for (int i = 0; i < 5; ++i)
            angajati << angajat(productie, QString::fromLatin1(nume[i]), 700 + 200 * i, 1, 2011, i % 2);
        ciobanu = angajat(administrativ, QStringLiteral("CIOBANU"), 1500);
        // ALBU gets values in the stop, overtime, guard and medical columns, so that those cells
        // have something other than zero to show. There is no month in the condition: the update
        // reaches every pay row the employee has.
        db().exec(QStringLiteral("update salarizare set suma_st = 100, cs_st = false, zile_st = 2, oresup1 = 3, "
                                 "oregarda1 = 4, sumagarda1 = 55, zilecmu = 3, zilecmriscu = 2 where idpers = $1"),
                  {angajati[0]});
        // BALAN has the cs_st box marked, the opposite of ALBU, so both cases go through the
        // engine and onto the page.
        db().exec(QStringLiteral("update salarizare set suma_st = 50, cs_st = true, zile_st = 1 where idpers = $1"),
                  {angajati[1]});
    }

    /// An item's box on the page, for a block whose top is at `top` millimetres.
    static QRectF box(const QRectF &g, double top)
    {
        // The box is 0.2 mm wider at each side and starts 0.5 mm higher, while its lower edge
        // stays in place, so small shifts of the glyphs do not lose a word. An item 52.9 units
        // from the left starts at 12.7 + 10 - 0.2 = 22.5 mm.
        return {Margine + g.left() / U - 0.2, top + g.top() / U - 0.5, g.width() / U + 0.4, g.height() / U + 0.5};
    }

    /// The top of the block of an employee, from the name's place.
    static double sus(const PaginaPdf &page, const QString &nume)
    {
        // The name is printed a little below the block's top, hence the 4 units and 0.5 mm taken
        // off. A missing name is reported as a failure but does not stop the test: 0 is returned,
        // and the checks that follow then look in the wrong place.
        const Cuvant *w = cauta(page, nume);
        EXPECT_NE(w, nullptr) << nume.toStdString();
        return w ? w->loc.top() - 4 / U - 0.5 : 0;
    }

    // Takes the expected values from the engine's row and the layout from f, so f has to be the
    // report that printed the page, still set for the same salary type. The titles are in the
    // items "h_", the amounts in "v_", the hours in "ov_" and the codes in "x_", each followed by
    // the cell's key.
    void verificaBloc(TqrFluturasLichidare &f, const PaginaPdf &page, int idpers, const QString &nume)
    {
        const QMap<QString, QString> r = randStat(idpers);
        const double top = sus(page, nume);
        for (const Celula &c : f.celule()) {
            const QString k = c.cheie;
            // For a hidden cell it is enough that the title's box is empty. Its amount is not
            // compared, since another visible cell may have its text there.
            if (!c.vizibil) {
                EXPECT_EQ(textIn(page, box(f.item(QStringLiteral("h_") + k)->geometry(), top)), QString()) << k.toStdString();
                continue;
            }
            EXPECT_EQ(textIn(page, box(f.item(QStringLiteral("h_") + k)->geometry(), top)), c.titlu) << k.toStdString();
            QRectF g = f.item(QStringLiteral("v_") + k)->geometry();
            QString asteptat = FormatGeneral(valoareRand(r, c.campuri));
            if (!c.ore.isEmpty()) {
                // Hours and amount are read as one text from the joined boxes. The expected text
                // is built from right to left, the amount first, then the bar, then the hours in
                // front: hours 3 and amount 55 give "3", the bar and "55", separated by spaces.
                g = g.united(f.item(QStringLiteral("ov_") + k)->geometry());
                if (!c.bara.isEmpty())
                    asteptat = c.bara + QLatin1Char(' ') + asteptat;
                // With hidden hours the joined box must hold the bar and the amount alone, so
                // hours printed by mistake fail the comparison.
                if (c.oreVizibile)
                    asteptat = FormatGeneral(valoareRand(r, {c.ore})) + QLatin1Char(' ') + asteptat;
            }
            EXPECT_EQ(textIn(page, box(g, top)), asteptat) << k.toStdString() << " " << nume.toStdString();
        }
        // The code cells are worked out again from the month's options in dm, not taken from f, so
        // dm must not be changed between the printing and this check.
        for (const Celula &c : CeluleCoduriFluturas(CeluleFluturas(OptiuniLunii(*dm)))) {
            const QString t = textIn(page, box(f.item(QStringLiteral("x_") + c.cheie)->geometry(), top));
            EXPECT_EQ(t, c.vizibil ? FormatGeneral(valoareRand(r, c.campuri)) : QString()) << c.cheie.toStdString();
        }
    }

    int productie = 0, administrativ = 0, ciobanu = 0;
    QList<int> angajati;
};

TEST_F(Fluturas, FourToAPageEveryAmountItsColumn)
{
    // Opened after the data is in place and before the report is built, which needs both *dm and
    // *extra.
    deschide();
    TqrFluturasLichidare f(*dm, *extra);
    TiparesteFluturasi(*dm, *extra, f, {productie, administrativ}, {}, arata(QStringLiteral("fluturasi")));
    // Each section is a preview of its own, so printed is indexed by section and then by page.
    // These are assertions that stop the test, because the pages are indexed directly below.
    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(printed.at(0).size(), 2);
    ASSERT_EQ(printed.at(1).size(), 1);
    // Blocks of 350 units one under the other, the fifth on the second page.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sus(printed[0][0], QString::fromLatin1(std::array{"ALBU", "BALAN", "CRISAN", "DUMITRESCU"}[i])),
                    Margine + i * 350 / U, 0.8);
    // A fifth block on the first page would start at 12.7 + 4 x 66.16 = 277.35 mm; ENE has to be
    // back at the top margin.
    EXPECT_NEAR(sus(printed[0][1], QStringLiteral("ENE")), Margine, 0.8);
    verificaBloc(f, printed[0][0], angajati[0], QStringLiteral("ALBU"));
    verificaBloc(f, printed[0][0], angajati[1], QStringLiteral("BALAN"));
    verificaBloc(f, printed[0][1], angajati[4], QStringLiteral("ENE"));
    verificaBloc(f, printed[1][0], ciobanu, QStringLiteral("CIOBANU"));
    const QString t = tot(printed.at(1));
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Ianuarie - 2011")));
    EXPECT_TRUE(t.contains(QStringLiteral("Decupati aici")));
    EXPECT_TRUE(t.contains(QStringLiteral("Semnatura ........................................")));
    // The worked example of 1500 lei without dependants: net pay 1081.
    const Cuvant *w = cauta(printed[1][0], QStringLiteral("CIOBANU"));
    ASSERT_NE(w, nullptr);
    // A typed amount, unlike those in verificaBloc(), which come from the engine: it would also
    // catch a mistake that the engine and the payslip share.
    EXPECT_EQ(textIn(printed[1][0], box(f.item(QStringLiteral("v_f4r10"))->geometry(), w->loc.top() - 4 / U - 0.5)),
              QStringLiteral("1081"));
    // Venit brut: ALBU's technical unemployment, its box unmarked, bears contributions in January
    // 2011 (the exemption of OUG 4/2010 ended in December 2010), so it is not added again to the gross.
    EXPECT_EQ(randStat(angajati[0]).value(QStringLiteral("cs_st")), QStringLiteral("t"));
    // suma_st is left out of the expected sum. If the payslip added it, the printed gross would be
    // higher by ALBU's 100.
    EXPECT_EQ(FormatGeneral(valoareRand(randStat(angajati[0]), {QStringLiteral("salbrut"), QStringLiteral("stimulente")})),
              textIn(printed[0][0], box(f.item(QStringLiteral("v_f3r15"))->geometry(), sus(printed[0][0], QStringLiteral("ALBU")))));
    // Running numbers across the section, from 1 again for the next.
    EXPECT_EQ(textIn(printed[0][1], QRectF(Margine, sus(printed[0][1], QStringLiteral("ENE")), 5, 4)), QStringLiteral("5"));
    EXPECT_EQ(textIn(printed[1][0], QRectF(Margine, sus(printed[1][0], QStringLiteral("CIOBANU")), 5, 4)), QStringLiteral("1"));
}

TEST_F(Fluturas, TheSalaryTypesItemsOfEachRunAndNothingLeftOver)
{
    deschide();
    // One report serves all the runs below. A new one for each salary type could not show items
    // left over from the type before.
    TqrFluturasLichidare f(*dm, *extra);
    // The order matters: type 0 comes after 2, 7 and 1, which printed the guard, fund and
    // compensation texts it must not have. The texts are looked for anywhere in the page, so
    // "Garda" in nuAre rules out both "Garda 1" and "Garda2".
    const struct {
        int tip;
        bool diminuari;
        QStringList are, nuAre;
    } cazuri[] = {
        {2, false, {"Garda 1", "Garda2", "Compensatii", "Diminuari L118"}, {"[STP]", "[PLO]", "Suma stop", "Acord"}},
        {7, true, {"Fonduri prorpii", "Contr.buget", "Total fd. prorprii", "Diminuari"}, {"Gratuitati", "[STP]", "L118"}},
        {1, false, {"[PLO]", "Suma pl.ora", "Suma cumul", "Compensatii"}, {"Garda", "Suma stop"}},
        {0, false, {"[STP]", "Suma stop", "Acord", "Gratuitati", "Penalizari"}, {"Compensatii", "Garda", "Fonduri", "Diminuari"}},
        {3, false, {"[STP]", "Stop prod.", "Acord", "Gratuitati", "Compensatii", "Diminuari L118"}, {"Garda", "Suma stop"}},
        {4, false, {"Dif.minim ec.", "Stop prod."}, {"Acord", "Garda"}},
    };
    for (const auto &c : cazuri) {
        tipul(c.tip, c.diminuari);
        // Without this, printed.at(0) would still be the first run's payslip.
        printed.clear();
        TiparesteFluturasi(*dm, *extra, f, {productie}, {angajati[0]}, arata(QStringLiteral("tip%1").arg(c.tip)));
        ASSERT_EQ(printed.size(), 1);
        const QString t = tot(printed.at(0));
        for (const QString &s : c.are)
            EXPECT_TRUE(t.contains(s)) << c.tip << " " << s.toStdString() << "\n" << t.toStdString();
        for (const QString &s : c.nuAre)
            EXPECT_FALSE(t.contains(s)) << c.tip << " " << s.toStdString();
        verificaBloc(f, printed[0][0], angajati[0], QStringLiteral("ALBU"));
    }
}

TEST_F(Fluturas, DetailLinesLengthenTheBlockAndComeFromTheEngine)
{
    // One bonus for each way of calculation: a percentage, a percentage for a number of hours and
    // a fixed sum. The two deductions are likewise one in percent and one fixed.
    db().exec(QStringLiteral(
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'GARDA', false, 1), "
        "(83, 'FIX', false, 2);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false)"));
    // Nobody has these six types, yet R5 is looked for on the page: the detail lines follow the
    // types defined, not the amounts an employee has.
    for (int i = 0; i < 6; ++i)
        db().exec(QStringLiteral("insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, "
                                 "dinavans) values ($1, $2, false, 9, 0, false, false, false)"),
                  {70 + i, QStringLiteral("R%1").arg(i)});
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                             "($1, 81, 1, 2011, 10, 0, 0), ($1, 82, 1, 2011, 25, 0, 42), ($2, 83, 1, 2011, 0, 150, 0)"),
              {angajati[0], angajati[1]});
    db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                             "($1, 61, 1, 2011, 10, 0), ($1, 62, 1, 2011, 0, 40)"),
              {angajati[0]});
    // The advance sets ALBU's plain net pay apart from the pay left after it, so the base of the
    // percentage deduction makes a difference.
    db().exec(QStringLiteral("update salarizare set avans = 100 where idpers = $1"), {angajati[0]});
    deschide();
    dm->detaliiFluturas = true;
    TqrFluturasLichidare f(*dm, *extra);
    TiparesteFluturasi(*dm, *extra, f, {productie}, {}, arata(QStringLiteral("detalii")));
    ASSERT_EQ(printed.size(), 1);
    // 3 bonus and 8 deduction types: r = 4, blocks of 425 units, three to a page.
    ASSERT_EQ(printed.at(0).size(), 2);
    // 425 / 5.29 = 80.3 mm from one block to the next, instead of 66.2 without details. Five
    // employees then make a page of three and one of two.
    EXPECT_NEAR(sus(printed[0][0], QStringLiteral("BALAN")) - sus(printed[0][0], QStringLiteral("ALBU")), 425 / U, 0.5);
    const QString t = tot(printed.at(0));
    // The payslip takes the deductions from the plain net pay.
    const QString poprire = val(
        QStringLiteral("select r.sumastat::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, calcul_retineri($1, 1, 2011, "
                       "c.salnet, 700, c.salbaza, c.salbrut + c.suma_st, c.salnet, 0, true, false) r where r.idretinere = 61"),
        {angajati[0]});
    // With an expected 0 the comparison below would pass even if nothing were withheld.
    EXPECT_NE(poprire, QStringLiteral("0"));
    EXPECT_TRUE(t.contains(QStringLiteral("VECHIME (10%) 70"))) << t.toStdString();
    // 700 / 168 hours x 42 x 25% = 43.75, printed rounded to 44.
    EXPECT_TRUE(t.contains(QStringLiteral("GARDA (25% pt. 42 ore) 44"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("POPRIRE (10%) ") + poprire)) << poprire.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CHIRIE 40")));
    EXPECT_TRUE(t.contains(QStringLiteral("FIX 150")));
    EXPECT_TRUE(t.contains(QStringLiteral("R5")));
}

TEST_F(Fluturas, ChosenEmployeesAndThePrintOnFormsAndTheQueryPutBack)
{
    deschide();
    const QString text = extra->qCalcul.sql();
    dm->fluturasImprimat = true;
    // The answers are used up in order, one for each printing: Ok for the first, Cancel for the
    // second. boxes is declared before scoped and so outlives it.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Cancel);
    TqrFluturasLichidare f(*dm, *extra);
    QList<std::pair<int, QList<int>>> formulare;
    const auto peFormulare = [&](int s, const QList<int> &a) { formulare << std::pair{s, a}; };
    // The employees are given against the alphabetical order, which shows that the forms function
    // receives the list just as it was asked for.
    TiparesteFluturasi(*dm, *extra, f, {productie}, {angajati[3], angajati[1]}, arata(QStringLiteral("alesi")), peFormulare);
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("BALAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("DUMITRESCU")));
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU")));
    ASSERT_EQ(formulare.size(), 1);
    EXPECT_EQ(formulare[0].first, productie);
    EXPECT_EQ(formulare[0].second, (QList<int>{angajati[3], angajati[1]}));
    EXPECT_EQ(extra->qCalcul.sql(), text);
    EXPECT_FALSE(extra->qCalcul.isActive());
    // The second answer (Cancel) prints nothing on forms.
    TiparesteFluturasi(*dm, *extra, f, {productie}, {}, arata(QStringLiteral("toti")), peFormulare);
    // The count stays at 1 from the first run, while the preview itself is still made: all five
    // employees on two pages.
    EXPECT_EQ(formulare.size(), 1);
    EXPECT_EQ(printed.at(1).size(), 2);
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("Listati in format autoimprimat. Imprimanat este pregatita?")));
    for (const zv::ui::Message &m : boxes.shown()) {
        EXPECT_EQ(m.title, "ATENTIE!");
        EXPECT_EQ(m.buttons, zv::ui::Ok | zv::ui::Cancel);
    }

    // prepare() runs first, so the failure comes after the report has worked with the query. Its
    // text has to be put back and the query closed on the way out of the exception as well.
    const auto esueaza = [](zv::report::Report &r) {
        r.prepare();
        throw std::runtime_error("preview failed");
    };
    EXPECT_THROW(TiparesteFluturasi(*dm, *extra, f, {productie}, {angajati[0]}, esueaza), std::runtime_error);
    EXPECT_EQ(extra->qCalcul.sql(), text);
    EXPECT_FALSE(extra->qCalcul.isActive());
}

} // namespace
