// The 13th salary's sheet, payslips and summary rendered to PDF and read back with pdftotext:
// every amount printed equals its row of the server function, the totals equal the sums of the
// rows, one preview per ticked section, and the employer's contributions of the summary.
#include "../payrollfixture.h"

#include <qrdud13.h>

#include <QRegularExpression>

using namespace zv::payroll;
using zv::rtl::Decimal;

namespace {

// Prints the three documents of the 13th salary for December 2011 and holds them against the rows
// of the server functions that compute them. SetUp creates three sections with five employees and
// opens the month, so the tests start with dm and extra ready. Sheets and payslips are checked by
// section; the summary is checked by its lines, its totals and the bases of the employer's
// contributions. Tests that change parametri afterwards reopen the table in dm, while changes to
// dud13 are picked up by the next printing.
class Dud13Documente : public zv::test::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        parametri(12, 2011);
        for (const char *n : {"PRODUCTIE", "BIROURI", "DEPOZIT"})
            sectii << sectie(QString::fromLatin1(n));
        // Three employees in the first section, one in each of the others; the 13th salary paid in December.
        const struct { int s; const char *nume; int tarifar, brut; bool functionar; int grupa; } a[] = {
            {0, "ANA", 2000, 1234, false, 3}, {0, "BOGDAN", 3000, 1500, false, 1}, {0, "CRISTI", 1000, 7, false, 2},
            {1, "DAN", 2500, 2000, true, 3}, {2, "ELENA", 1800, 999, false, 3}};
        // The order of this array fixes the indexes used later: ids[1] is BOGDAN, ids[3] is DAN,
        // the one civil servant, who is alone in sectii[1].
        for (const auto &e : a) {
            const int id = angajat(sectii[e.s], QString::fromLatin1(e.nume), e.tarifar, 12, 2011);
            db().exec(QStringLiteral("update personal set efunctionarpublic = $2, grupamunca = $3 where id = $1"),
                      {id, e.functionar, e.grupa});
            db().exec(QStringLiteral("insert into dud13 (idpers, an, luna, anul, suma_bruta) values ($1, 2011, 12, 2011, $2)"),
                      {id, e.brut});
            ids << id;
        }
        const int banca = db().scalar(QStringLiteral("insert into banci (denumire) values ('ING') returning id")).toInt();
        // BOGDAN alone gets a part on the card, 500, so the card column holds an amount that can
        // be told from the zeros of the others.
        db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumasal13) values ($1, 12, 2011, $2, 500)"),
                  {ids[1], banca});
        deschide(12, 2011);
    }

    /// The words on the line of `word` (same baseline, within 1 mm), left to right.
    static QStringList linia(const zv::test::PaginaPdf &page, const QString &word)
    {
        // A word that is not on the page gives an empty list, which the size checks in the tests
        // turn into a failure.
        const zv::test::Cuvant *c = cauta(page, word);
        if (!c)
            return {};
        return textIn(page, QRectF(0, c->loc.center().y() - 1, 1000, 2)).split(QLatin1Char(' '));
    }

    QList<int> sectii, ids;
};

// The columns stand in the order in which they are printed, so one index k serves for the column,
// the word on the line and the running total.
const char *const kSume[] = {"suma_bruta", "somaj", "pensii", "sanatate", "impozit", "card", "rest_fara_card"};

TEST_F(Dud13Documente, OneSheetPerTickedSectionWithItsRowsAndTotals)
{
    TqrStatDud13 r(*dm, *extra);
    TiparesteStatDud13(*dm, *extra, r, sectii, arata(QStringLiteral("statdud13")));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_FALSE(extra->qStat_Dud13.isActive());
    const char *nume[] = {"PRODUCTIE", "BIROURI", "DEPOZIT"};
    for (int s = 0; s < 3; ++s) {
        const zv::test::PaginaPdf &page = printed[s][0];
        const QString text = tot(printed[s]);
        EXPECT_TRUE(text.contains(QLatin1String(nume[s]))) << s;
        EXPECT_TRUE(text.contains(QStringLiteral("Stat de plata salariul13")));
        // The label and the number may come back from the PDF as one word or as two.
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina:1")) || text.contains(QStringLiteral("Pagina: 1")));
        const zv::db::PgResult rows = db().exec(QStringLiteral("select * from calcul_stat_dud13($1, 12, 2011)"), {sectii[s]});
        // Without this check an empty result would skip the loop below and compare no line at all.
        ASSERT_GT(rows.rowCount(), 0);
        std::array<Decimal, 7> total{};
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QStringList l = linia(page, rows.text(i, QStringLiteral("nume")));
            ASSERT_GE(l.size(), 11) << l.join(' ').toStdString();
            EXPECT_EQ(l[0], QString::number(i + 1)); // numbered from 1 in each sheet
            for (int k = 0; k < 7; ++k) {
                const QString v = rows.text(i, QString::fromLatin1(kSume[k]));
                // The seven amounts stand just before the last word. On a line of 11 words k = 0
                // is word 3 and k = 6 is word 9, with word 10 left out.
                EXPECT_EQ(l[l.size() - 8 + k], valoareOr(v)) << kSume[k] << " " << l.join(' ').toStdString();
                total[size_t(k)] += Decimal::fromString(v);
            }
        }
        const QStringList t = linia(page, QStringLiteral("TOTAL"));
        // The word TOTAL and seven amounts, with nothing after them.
        ASSERT_EQ(t.size(), 8) << t.join(' ').toStdString();
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(t[1 + k], zv::reports::FormatGeneral(total[size_t(k)])) << kSume[k];
    }
    // Third from the end is the card column: size - 8 + 5.
    EXPECT_EQ(linia(printed[0][0], QStringLiteral("BOGDAN")).at(linia(printed[0][0], QStringLiteral("BOGDAN")).size() - 3), "500");
}

TEST_F(Dud13Documente, PayslipsWithThePeriodAndTheMask)
{
    // Made large enough to need two group separators on the payslip; this is DAN, so it shows in
    // the second printing.
    db().exec(QStringLiteral("update dud13 set suma_bruta = 1234567 where idpers = $1"), {ids[3]});
    TqrFluturasDud13 r(*dm, *extra);
    TiparesteFluturasiDud13(*dm, *extra, r, {sectii[0], sectii[1]}, arata(QStringLiteral("fluturasdud13")));
    ASSERT_EQ(printed.size(), 2);
    const QString a = tot(printed[0]), b = tot(printed[1]);
    // The word stands once on each payslip, so it counts the employees of the section.
    EXPECT_EQ(a.count(QStringLiteral("Decupati")), 3);
    EXPECT_EQ(a.count(dm->numeLuni[12] + QStringLiteral(" 2011")), 3);
    // With an empty month name the count above would look for " 2011" alone and prove nothing
    // about the month.
    EXPECT_FALSE(dm->numeLuni[12].isEmpty());
    // Either separator is accepted between the groups, and the word boundaries keep the number
    // from matching inside a longer one.
    EXPECT_TRUE(b.contains(QRegularExpression(QStringLiteral("\\b1[,.]234[,.]567\\b")))) << b.toStdString();
    const zv::db::PgResult rows = db().exec(QStringLiteral("select * from calcul_stat_dud13($1, 12, 2011)"), {sectii[1]});
    for (const char *c : {"somaj", "sanatate", "impozit", "rest_fara_card", "card"})
        EXPECT_TRUE(b.contains(valoareOr(rows.text(0, QString::fromLatin1(c))))) << c;
}

TEST_F(Dud13Documente, TheSummaryBySectionAndTheEmployersContributions)
{
    // Contracts 1234 + 1500 + 7 + 999 = 3740, civil servants 2000; groups 1: 1500, 2: 7, 3: the rest.
    TqrCentralizator_dud13 r(*dm, *extra);
    TiparesteCentralizatorDud13(*dm, *extra, r, arata(QStringLiteral("centralizatordud13")));
    ASSERT_EQ(printed.size(), 1);
    // The printing fills these fields. Each of the two divisions adds up to the same 5740: 3740 +
    // 2000 by kind of employment, and 1500 + 7 + 4233 by group, where 4233 = 1234 + 2000 + 999.
    EXPECT_EQ(r.brutContracte, 3740);
    EXPECT_EQ(r.brutFunctionari, 2000);
    EXPECT_EQ(r.brutGrupa1, 1500);
    EXPECT_EQ(r.brutGrupa2, 7);
    EXPECT_EQ(r.brutGrupa3, 4233);
    const zv::test::PaginaPdf &page = printed[0][0];
    const zv::db::PgResult rows = db().exec(QStringLiteral("select * from calcul_centralizator_dud13(12, 2011)"));
    ASSERT_EQ(rows.rowCount(), 3);
    std::array<Decimal, 7> total{};
    for (int i = 0; i < 3; ++i) {
        const QStringList l = linia(page, rows.text(i, QStringLiteral("nume")));
        ASSERT_EQ(l.size(), 9) << l.join(' ').toStdString();
        for (int k = 0; k < 7; ++k) {
            // Two words come before the amounts here, and nothing follows them, which is why the
            // line has exactly 9 words.
            EXPECT_EQ(l[2 + k], valoareOr(rows.text(i, QString::fromLatin1(kSume[k])))) << kSume[k];
            total[size_t(k)] += Decimal::fromString(rows.text(i, QString::fromLatin1(kSume[k])));
        }
        // each section's line is the sum of its sheet
        EXPECT_EQ(rows.text(i, QStringLiteral("suma_bruta")),
                  db().scalar(QStringLiteral("select sum(suma_bruta)::text from calcul_stat_dud13($1, 12, 2011)"),
                              {rows.text(i, QStringLiteral("idsectie")).toInt()}).toString());
    }
    const QStringList t = linia(page, QStringLiteral("TOTAL"));
    ASSERT_EQ(t.size(), 8);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(t[1 + k], zv::reports::FormatGeneral(total[size_t(k)]));
    // Unemployment 0.5 % of 3740 = 18.7; civil servants (0.5 + 0.25) % of 2000 = 15; health 5.2 % of 5740 = 298.48.
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Viramente unitate:")));
    const QStringList som = linia(page, QStringLiteral("(0.5%)x"));
    // The rate, the base and the rounded amount are checked together; 18.7 is printed as 19.
    EXPECT_TRUE(som.join(' ').contains(QStringLiteral("(0.5%)x 3740= 19"))) << som.join(' ').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(0.75%)x 2000= 15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(5.2%)= 298"))) << text.toStdString();
    // Group 1's base is BOGDAN's 1500 alone, and 30.8 % of it is exactly 462.
    EXPECT_TRUE(text.contains(QStringLiteral("(30.8%)x 1500= 462")));
}

TEST_F(Dud13Documente, ARateBeforeABaseEndsInTimesAndARateWithoutOneInEquals)
{
    // After this the ten rates in the table below all differ, so a rate in its brackets points to
    // one label and cannot be mistaken for another's.
    db().exec(QStringLiteral("update parametri set procentcci = 0.85, procentcomisionitm = 0.21, procentfambp = 0.4,"
                             " procentcasgrupa1 = 40.8, procentcasgrupa2 = 35.8 where luna = 12 and anul = 2011"));
    // The table was opened by SetUp, before the update, and has to be read again for the new rates
    // to be used.
    dm->tParametrii.close();
    dm->tParametrii.open();
    TqrCentralizator_dud13 r(*dm, *extra);
    TiparesteCentralizatorDud13(*dm, *extra, r, arata(QStringLiteral("procente")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    const struct { const char *label, *rate; bool cuBaza; } cases[] = {
        {"ProcSom1", "0.5", true},   {"ProcSom2", "0.75", true},  {"ProcCas1", "40.8", true},
        {"ProcCas2", "35.8", true},  {"ProcCas3", "20.8", true},  {"ProcSan", "5.2", false},
        {"ProcCCI", "0.85", false},  {"ProcITM", "0.21", false},  {"ProcGarantare", "0.25", false},
        {"ProcFAMBP", "0.4", false},
    };
    for (const auto &c : cases) {
        // Only %1 is replaced by arg(); the second percent sign stays, giving for example
        // "(0.5%)".
        const QString rate = QStringLiteral("(%1%)").arg(QLatin1String(c.rate));
        const QString expected = rate + (c.cuBaza ? QStringLiteral("x") : QStringLiteral("="));
        // The opposite ending is looked for as well, so a rate printed twice with different
        // endings also fails.
        const QString wrong = rate + (c.cuBaza ? QStringLiteral("=") : QStringLiteral("x"));
        EXPECT_TRUE(text.contains(expected)) << c.label << " " << text.toStdString();
        EXPECT_FALSE(text.contains(wrong)) << c.label;
    }
}

TEST_F(Dud13Documente, TheEmployersAmountsRoundHalfUp)
{
    ProcenteDud13 p;
    p.somaj = Decimal::fromString(u"0.5");
    p.garantare = Decimal::fromString(u"0.25");
    p.sanatate = Decimal::fromString(u"5.2");
    // som1 and gar are charged on the contracts, som2 on the civil servants at 0.5 + 0.25, and san
    // on both together: 5.2 % of 14345 is 745.94. The base 100 tells the roundings apart, because
    // rounding half to even would turn 0.5 into 0.
    const struct { qint64 contracte, functionari; qint64 som1, som2, gar, san; } cases[] = {
        {12345, 2000, 62, 15, 31, 746}, // 61.725, 15, 30.8625, 745.94
        {100, 0, 1, 0, 0, 5},           // 0.5 rounds up; 0.25 down
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // The three bases by group are zero because the amounts checked here do not depend on
        // them.
        const ViramenteDud13 v = CalculViramenteDud13({c.contracte, c.functionari, 0, 0, 0}, p);
        EXPECT_EQ(v.somaj1, c.som1) << c.contracte;
        EXPECT_EQ(v.somaj2, c.som2) << c.contracte;
        EXPECT_EQ(v.garantare, c.gar) << c.contracte;
        EXPECT_EQ(v.sanatate, c.san) << c.contracte;
    }
}

TEST_F(Dud13Documente, AMonthWithoutParametersChargesNothing)
{
    // Done after SetUp has opened the month, so the reopening below leaves the table without a
    // row.
    db().exec(QStringLiteral("delete from parametri"));
    dm->tParametrii.close();
    dm->tParametrii.open();
    TqrCentralizator_dud13 r(*dm, *extra);
    TiparesteCentralizatorDud13(*dm, *extra, r, arata(QStringLiteral("faraparametri")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    // The base is still summed from the employees; the missing rate is printed as 0 and makes the
    // amount 0.
    EXPECT_TRUE(text.contains(QStringLiteral("(0%)x 3740= 0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("(0.5%)x")));
}

} // namespace
