// The Univ layouts against the payroll engine's functions, read back from their PDF: the sheet of
// each section (every amount its column, the totals the sums of the lines, the bonus and deduction
// lines of each employee and none for a row without one), the payslips, the summary and the A3
// grand total, and the printing functions putting back what they changed.
#include "reportsfixture.h"

#include <coloaneuniv.h>
#include <qruniv.h>

#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::Cuvant;
using zv::test::PaginaPdf;

namespace {

// Design units per millimetre: a geometry divided by this can be compared with positions read from
// the PDF, so 128 units are about 33.9 mm.
constexpr double U = 3.78;
// Left page margin in millimetres. Only horizontal positions add it; vertical ones are measured
// from a word found on the page.
constexpr double Margine = 12.7;

// Fixture for January 2011 with two sections and three employees, whose bonuses, deductions and
// sick leave differ enough that an amount printed on the wrong row or line shows up. The tests
// compute the expected figures from the server's functions and compare them with the text found
// inside each cell's rectangle.
class Univ : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(productie, QStringLiteral("BALAN"), 1000, 1, 2011, 1, QStringLiteral("CONTABIL SEF"));
        ciobanu = angajat(administrativ, QStringLiteral("CIOBANU"), 1500, 1, 2011, 0, QStringLiteral("DIRECTOR"));
        // The 8 paid leave hours matter for the bonus lines: the sheet adds them to the 168 hours
        // worked and passes 176, while the payslip passes 168.
        db().exec(QStringLiteral("update salarizare set suma_st = 100, cs_st = false, zile_st = 2, zilecmu = 3, "
                                 "zilecmriscu = 2, ore_invoire_retribuite = 8 where idpers = $1"),
                  {albu});
        db().exec(QStringLiteral("update salarizare set avans = 100 where idpers = $1"), {balan});
        // Sick leave of BALAN: an ordinary one and the care of a sick child.
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecma, sumacma) values "
                                 "($1, 1, 2011, '01', 3, 200), ($1, 1, 2011, '09', 2, 120)"),
                  {balan});
        // One bonus type for each way of calculating used here: modcalcul 0 is a plain percentage,
        // 1 a percentage for a number of hours, 2 a fixed amount. The two deductions are likewise
        // one percentage and one fixed sum.
        db().exec(QStringLiteral(
            "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'GARDA', false, 1), "
            "(83, 'FIX', false, 2);"
            "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
            "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false)"));
        // ALBU gets 10% VECHIME and 25% GARDA for 42 hours, BALAN only the fixed 150 of FIX. Each
        // therefore lacks a type the other has, which lets the tests check a type printed without
        // figures.
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 81, 1, 2011, 10, 0, 0), ($1, 82, 1, 2011, 25, 0, 42), ($2, 83, 1, 2011, 0, 150, 0)"),
                  {albu, balan});
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 1, 2011, 20, 0), ($1, 62, 1, 2011, 0, 40)"),
                  {albu});
    }

    // Turns a cell's design rectangle into millimetres on the page, given the top of its band. It
    // is widened by 0.3 at each side and by 0.6 upwards, but the bottom edge stays put, so the row
    // beneath is not caught: a cell at 17 units, 17 high, is read from 3.9 to 9.0 mm under the
    // top.
    static QRectF box(const QRectF &g, double top)
    {
        return {Margine + g.left() / U - 0.3, top + g.top() / U - 0.6, g.width() / U + 0.6, g.height() / U + 0.6};
    }

    /// The top of an employee's band, from the name's place (`sus` design units under the top).
    static double susBanda(const PaginaPdf &page, const QString &nume, double sus)
    {
        // The search is by name, so a name must identify its employee's band on the page. EXPECT
        // does not stop the test, hence the fallback to 0 instead of reading through a null
        // pointer.
        const Cuvant *w = cauta(page, nume);
        EXPECT_NE(w, nullptr) << nume.toStdString();
        return w ? w->loc.top() - sus / U - 0.4 : 0;
    }

    /// The server's bonus and deduction amounts of an employee, for the hours given.
    QString spor(int idpers, int ore, int tarifar, int idspor)
    {
        // The employee's own calcul_stat row feeds calcul_sporuri, while the hours come from the
        // caller because sheet and payslip pass different ones. The sum with coalesce gives "0"
        // rather than no row when the employee lacks the bonus.
        return val(QStringLiteral("select coalesce(sum(s.sumastat), 0)::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, "
                                  "calcul_sporuri($1, 1, 2011, $2::numeric, c.orepezi::numeric, $3::numeric, c.baza2009::integer, "
                                  "c.sumaacord::numeric) s "
                                  "where s.idspor = $4"),
                   {idpers, ore, tarifar, idspor});
    }

    // Keys of the rows inserted by SetUp, used as parameters of the server's functions and to pick
    // the sections to print.
    int productie = 0, administrativ = 0, albu = 0, balan = 0, ciobanu = 0;
};

TEST_F(Univ, SheetAmountsAreTheirColumnsTotalsTheSumsAndEachEmployeeHisOwnLines)
{
    // A row whose employee key is 0 follows BALAN's: it must not print his lines.
    angajat(productie, QStringLiteral("ZAHARIA"), 800);
    db().exec(QStringLiteral("update parametri set text = 'Vazut director'"));
    deschide();
    // The query is wrapped rather than rewritten, so the layout still receives the same columns.
    // "select * from " is exactly 14 characters, which is why the prefix is asserted before
    // mid(14) cuts it off.
    const QString text = extra->qCalcul.sql();
    ASSERT_TRUE(text.startsWith(QStringLiteral("select * from ")));
    // jsonb_populate_record copies the row and replaces only the fields present in the JSON:
    // ZAHARIA gets idpers 0, while the empty object leaves the other rows as they were.
    extra->qCalcul.setSql(QStringLiteral("select (jsonb_populate_record(c, case when c.nume = 'ZAHARIA' then "
                                         "'{\"idpers\": 0}'::jsonb else '{}'::jsonb end)).* from ") +
                          text.mid(14) + QStringLiteral(" c"));
    TqrStatLichidareUnivA3 stat(*dm, *extra);
    TiparesteStatePlataUniv(*dm, *extra, stat, {productie, administrativ}, true, arata(QStringLiteral("univ-stat")));
    ASSERT_EQ(printed.size(), 2);
    const QList<Celula> celule = CeluleUnivIdentitate(false, true) + CeluleUnivStat(true);
    for (int s = 0; s < 2; ++s) {
        const QList<PaginaPdf> &pages = printed.at(s);
        // A section may run over several pages, so each lookup finds the page by a word on it. The
        // explicit return type avoids copying the page; the reference points into `printed`, so
        // nothing may be printed while it is in use.
        const auto paginaCu = [&](const QString &cuvant) -> const PaginaPdf & {
            for (const PaginaPdf &p : pages)
                if (cauta(p, cuvant))
                    return p;
            ADD_FAILURE() << cuvant.toStdString();
            return pages.first();
        };
        const QList<QMap<QString, QString>> rows = randuri(s == 0 ? productie : administrativ);
        // ZAHARIA, added by this test, makes three rows in PRODUCTIE; ADMINISTRATIV has CIOBANU
        // alone.
        ASSERT_EQ(rows.size(), s == 0 ? 3 : 1);
        // Totals are kept as Decimal by cell key and formatted only when compared, so they add the
        // values themselves and not their printed text.
        QHash<QString, Decimal> totaluri;
        for (const auto &row : rows) {
            const PaginaPdf &page = paginaCu(row.value(QStringLiteral("nume")));
            // The name stands 2 design units under the top of the sheet's band; on the payslip it
            // is 15.
            const double top = susBanda(page, row.value(QStringLiteral("nume")), 2);
            for (const Celula &c : celule) {
                totaluri[c.cheie] += valoareRand(row, c.campuri);
                EXPECT_EQ(textIn(page, box(TqrStatLichidareUnivA3::locCelula(c.cheie), top)),
                          FormatGeneral(valoareRand(row, c.campuri)))
                    << c.cheie.toStdString() << " " << row.value(QStringLiteral("nume")).toStdString();
            }
        }
        // The totals under the last employee, in the summary band's grid.
        const PaginaPdf &page = paginaCu(QStringLiteral("Miute"));
        const Cuvant *t = cauta(page, QStringLiteral("Miute"));
        ASSERT_NE(t, nullptr);
        // "Miute" lies five rows of 17 units plus 2 under the top of the summary band: 87 units,
        // about 23 mm, are taken off to reach it.
        const double sus = t->loc.top() - (2 + 5 * 17) / U - 0.4;
        // Only the cells whose key begins with "u" are checked in the totals grid. The hours
        // worked, a3r2, are checked by their caption further down.
        for (const Celula &c : celule)
            if (c.cheie.startsWith(QLatin1Char('u')))
                EXPECT_EQ(textIn(page, box(TqrStatLichidareUnivA3::locCelula(c.cheie), sus)), FormatGeneral(totaluri[c.cheie]))
                    << c.cheie.toStdString();
        // The local variable hides the fixture's function of the same name even in its own
        // initializer, so the call has to be qualified.
        const QString tot = ReportsTest::tot(printed.at(s));
        EXPECT_TRUE(tot.contains(QStringLiteral("Total ore lucrate ") + FormatGeneral(totaluri[QStringLiteral("a3r2")])));
        EXPECT_TRUE(tot.contains(QStringLiteral("Vazut director"))) << tot.toStdString();
        EXPECT_TRUE(tot.contains(QStringLiteral("cod ITM 22")));
        EXPECT_TRUE(tot.contains(QStringLiteral("Sal. incadrare")));
        EXPECT_TRUE(tot.contains(QStringLiteral("Debit luna prec.")));
    }
    EXPECT_TRUE(tot(printed.at(0)).contains(QStringLiteral("Total PRODUCTIE")));
    // "Suma CMA" without the sick-child care, which has its own line.
    const QMap<QString, QString> b = randStat(balan);
    // A field name with a leading minus is subtracted: 320 of sick pay less 120 for the child's
    // care leaves 200.
    EXPECT_EQ(FormatGeneral(valoareRand(b, {QStringLiteral("suma_cma"), QStringLiteral("-suma_ingrijire_copil")})),
              QStringLiteral("200"));
    EXPECT_EQ(b.value(QStringLiteral("suma_ingrijire_copil")).toDouble(), 120);

    // The lines: the types in name order, those of the employee with their figures, the sheet's
    // hours with the paid leave hours added.
    const PaginaPdf &page = printed.at(0).first();
    const auto linie = [&](const QString &nume, int k) {
        for (const PaginaPdf &p : printed.at(0))
            if (cauta(p, nume))
                return textIn(p, box(stat.item(QStringLiteral("ql%1").arg(k))->geometry(), susBanda(p, nume, 2)));
        return QStringLiteral("<none>");
    };
    // ALBU has no FIX bonus, yet the type keeps its line, with the name and no figures. That holds
    // the other types in the same place for each employee.
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 11), QStringLiteral("FIX"));
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 12), QStringLiteral("GARDA (25% pt. 42 ore) ") + spor(albu, 176, 700, 82));
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 13), QStringLiteral("VECHIME (10%) ") + spor(albu, 176, 700, 81));
    // There are three bonus types, so the fourth line stays blank.
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 14), QString());
    const QString poprire = val(
        QStringLiteral("select r.sumastat::text from calcul_stat(-1, 1, 2011, $1, 0, 1) c, calcul_retineri($1, 1, 2011, "
                       "c.salnet, 700, c.salbaza, c.salbrut, c.salnet, 0, true, false) r where r.idretinere = 61"),
        {albu});
    // Guards the next comparison: a deduction of zero would make it prove little.
    EXPECT_NE(poprire, QStringLiteral("0"));
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 51), QStringLiteral("POPRIRE (20%) ") + poprire);
    // Deductions do not follow name order: POPRIRE, with the lower id and prioritate, precedes
    // CHIRIE.
    EXPECT_EQ(linie(QStringLiteral("ALBU"), 52), QStringLiteral("CHIRIE 40"));
    EXPECT_EQ(linie(QStringLiteral("BALAN"), 11), QStringLiteral("FIX 150"));
    EXPECT_EQ(linie(QStringLiteral("BALAN"), 13), QStringLiteral("VECHIME"));
    // With the key 0 even the type names are absent, unlike an employee who merely lacks a bonus.
    for (int k : {11, 12, 13, 51, 52})
        EXPECT_EQ(linie(QStringLiteral("ZAHARIA"), k), QString()) << k;
    // The band is as high as three bonus types and two deduction types need: 128 units.
    EXPECT_NEAR(susBanda(page, QStringLiteral("BALAN"), 2) - susBanda(page, QStringLiteral("ALBU"), 2), 128 / U, 0.3);
}

TEST_F(Univ, PayslipsRepeatTheSheetsFiguresWithAllTypesUnderTheBox)
{
    deschide();
    TqrFluturasLichidateUniv f(*dm, *extra);
    TiparesteFluturasiUniv(*dm, *extra, f, {productie, administrativ}, {}, arata(QStringLiteral("univ-fluturas")));
    ASSERT_EQ(printed.size(), 2);
    const PaginaPdf &page = printed.at(0).first();
    const QList<Celula> celule = CeluleUnivIdentitate(true, true) + CeluleUnivFluturas();
    // Both employees belong to PRODUCTIE, and their payslips are expected on its first page.
    for (int id : {albu, balan}) {
        const QMap<QString, QString> row = randStat(id);
        const double top = susBanda(page, row.value(QStringLiteral("nume")), 15);
        for (const Celula &c : celule) {
            // Each cell has two items on the payslip: "v_" plus the key holds the value, "h_" plus
            // the key its heading. Both are checked at their own place.
            QRectF g = f.item(QStringLiteral("v_") + c.cheie)->geometry();
            EXPECT_EQ(textIn(page, box(g, top)), FormatGeneral(valoareRand(row, c.campuri)))
                << c.cheie.toStdString() << " " << row.value(QStringLiteral("nume")).toStdString();
            EXPECT_EQ(textIn(page, box(f.item(QStringLiteral("h_") + c.cheie)->geometry(), top)), c.titlu) << c.cheie.toStdString();
        }
    }
    // Three bonus types and two deduction types: two rows of lines, 280 units a payslip.
    EXPECT_NEAR(susBanda(page, QStringLiteral("BALAN"), 15) - susBanda(page, QStringLiteral("ALBU"), 15), 280 / U, 0.3);
    const QString t = tot(printed.at(0));
    // The payslip passes the hours worked as they are.
    EXPECT_TRUE(t.contains(QStringLiteral("VECHIME (10%) ") + spor(albu, 168, 700, 81))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CHIRIE 40")));
    EXPECT_TRUE(t.contains(QStringLiteral("Decupati aici")));
    EXPECT_TRUE(t.contains(QStringLiteral("Ianuarie - 2011")));
    EXPECT_TRUE(t.contains(QStringLiteral("Semnatura ........................")));
    EXPECT_TRUE(tot(printed.at(1)).contains(QStringLiteral("1081"))); // CIOBANU's net pay of the worked example
}

TEST_F(Univ, SummaryAndA3TotalEqualTheSumOfAllSheets)
{
    deschide();
    // The expected totals come from the rows of both sections, not from the summary function, so
    // the two calculations check each other.
    QList<QMap<QString, QString>> toate = randuri(productie) + randuri(administrativ);
    TqrCentralizatorLichidareUnivA3 c(*dm, *extra);
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("univ-centralizator")));
    ASSERT_EQ(printed.size(), 1);
    const PaginaPdf &page = printed.at(0).first();
    const Cuvant *total = cauta(page, QStringLiteral("TOTAL"));
    ASSERT_NE(total, nullptr);
    const double sus = total->loc.top() - 2 / U - 0.4;
    for (const Celula &x : CeluleUnivCentralizator(true)) {
        Decimal suma;
        for (const auto &r : toate)
            suma += valoareRand(r, x.campuri);
        // The summary shares the sheet's grid, so the sheet's locCelula also gives the places of
        // its cells.
        EXPECT_EQ(textIn(page, box(TqrStatLichidareUnivA3::locCelula(x.cheie), sus)), FormatGeneral(suma)) << x.cheie.toStdString();
    }
    const QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("Numar salariati: 3"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CMU: 5")));
    EXPECT_TRUE(t.contains(QStringLiteral("Centralizator state lichidare")));
    // Each group's line is its row of the summary function.
    const zv::db::PgResult g = db().exec(QStringLiteral("select nume, salnet::text, restplata::text from "
                                                        "calcul_centralizator(1, 2011, false, 0) order by nume"));
    ASSERT_EQ(g.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Lines are found by the group's name, so the order in which the report prints the groups
        // does not matter.
        const double top = susBanda(page, g.text(i, 0), 2);
        EXPECT_EQ(textIn(page, box(TqrStatLichidareUnivA3::locCelula(QStringLiteral("u8r4")), top)), valoareOr(g.text(i, 1)));
        EXPECT_EQ(textIn(page, box(TqrStatLichidareUnivA3::locCelula(QStringLiteral("u10r2")), top)), valoareOr(g.text(i, 2)));
    }

    // Without restplata_pozitiv the debit rows are gone.
    db().exec(QStringLiteral("update parametri set restplata_pozitiv = false"));
    // The table is reopened to read the changed row, then set again on January 2011, the month
    // being printed.
    dm->tParametrii.close();
    dm->tParametrii.open();
    ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {1, 2011}));
    // Emptied so that the next document is at index 0 again.
    printed.clear();
    TiparesteCentralizator(*dm, *extra, c, FelCentralizator::General, {}, arata(QStringLiteral("univ-centralizator-fara")));
    EXPECT_FALSE(tot(printed.at(0)).contains(QStringLiteral("Debit")));

    TqrStatLichidareUnivA3Total a3(*dm, *extra);
    printed.clear();
    TiparesteTotalGeneral(*dm, a3, arata(QStringLiteral("univ-total-a3")));
    const QString ta = tot(printed.at(0));
    // Either order of the section names is accepted.
    EXPECT_TRUE(ta.contains(QStringLiteral("TOTAL GENERAL STATE PRODUCTIE ADMINISTRATIV")) ||
                ta.contains(QStringLiteral("TOTAL GENERAL STATE ADMINISTRATIV PRODUCTIE")))
        << ta.toStdString();
    for (const Celula &x : CeluleUnivTotalA3()) {
        Decimal suma;
        for (const auto &r : toate)
            suma += valoareRand(r, x.campuri);
        // The layout's own accumulated total is compared as an exact Decimal; on the page only the
        // cell's title is looked for.
        EXPECT_TRUE(a3.total(x.cheie) == suma) << x.cheie.toStdString();
        // The search works word by word, so only the first word of a title is used.
        const Cuvant *titlu = cauta(printed.at(0).first(), x.titlu.section(QLatin1Char(' '), 0, 0));
        ASSERT_NE(titlu, nullptr) << x.titlu.toStdString();
    }
    // Only BALAN has FIX and only ALBU has CHIRIE, so the grand totals equal their single amounts.
    EXPECT_TRUE(ta.contains(QStringLiteral("FIX 150"))) << ta.toStdString();
    EXPECT_TRUE(ta.contains(QStringLiteral("CHIRIE 40")));
}

TEST_F(Univ, ThePrintingFunctionsPutBackTheirQueriesAfterAFailure)
{
    deschide();
    const QString text = extra->qCalcul.sql();
    const QString centralizator = extra->qCentralizator.sql();
    // The table stands on ADMINISTRATIV, while printing starts with PRODUCTIE, so a cursor left
    // where printing moved it can be noticed.
    ASSERT_TRUE(dm->tSectii.locate(QStringLiteral("id"), administrativ));
    TqrStatLichidareUnivA3 stat(*dm, *extra);
    TqrCentralizatorLichidareUnivA3 c(*dm, *extra);
    // Prepares the report before throwing, so the failure comes after the printing function has
    // changed its query and handed over the report.
    const auto esueaza = [](zv::report::Report &r) {
        r.prepare();
        throw std::runtime_error("preview failed");
    };
    // The exception must reach the caller as well: restoring the state may not swallow it.
    EXPECT_THROW(TiparesteStatePlataUniv(*dm, *extra, stat, {productie, administrativ}, false, esueaza), std::runtime_error);
    EXPECT_EQ(extra->qCalcul.sql(), text);
    EXPECT_FALSE(extra->qCalcul.isActive());
    EXPECT_EQ(dm->tSectii[QStringLiteral("id")].asInteger(), administrativ);
    // The selective summary is printed for one section, unlike the general one above, which gets
    // an empty list; its query must also come back unchanged and closed.
    EXPECT_THROW(TiparesteCentralizator(*dm, *extra, c, FelCentralizator::Selectiv, {productie}, esueaza), std::runtime_error);
    EXPECT_EQ(extra->qCentralizator.sql(), centralizator);
    EXPECT_FALSE(extra->qCentralizator.isActive());
}

} // namespace
