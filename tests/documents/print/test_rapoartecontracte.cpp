// The contract pay sheet and payslips and the staffing tables, written as PDF and read back by
// pdftotext.

#include "../contractsfixture.h"

#include <contracte.h>
#include <qrcontracte.h>
#include <qrstatefunctii.h>

#include <QRegularExpression>

using namespace zv::documents;
using zv::rtl::Decimal;

namespace {

// Prints reports from two sources. The contract pay sheet and payslips read people stored in the
// test database by persoana(), while the staffing tables take rows made by hand with randuri() or
// filled in directly. Either way umple() loads the report, pdf() prints it, and the checks search
// the text that comes back.
class ContractReports : public zv::test::ContractsTest {
protected:
    // Adds a contract and its pay for January 2011 and returns the contract's id. A null sectie
    // leaves the person outside any section. The flags are fixed: no unemployment contribution,
    // pension and health owed, tax 16%. The net figures expected below depend on them.
    qlonglong persoana(const QString &nume, const QVariant &sectie, int venit, int card = 0)
    {
        const qlonglong id = db().scalar(QStringLiteral("insert into dda (nume, prenume, cnp, tip, idsectie, platestesomaj,"
                                                        " platestepensie, platestesanatate, procentimpozit) values"
                                                        " ($1, 'ION', '1800101226701', 1, $2, false, true, true, 16) returning id"),
                                         {nume, sectie})
                               .toLongLong();
        db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, zile, venit, suma_card) values ($1, 1, 2011, 1, $2, $3)"),
                  {id, venit, card});
        return id;
    }
    static int count(const QString &page, const QString &text) { return int(page.count(text)); }
};

/// A statement's rows made by hand.
Randuri randuri(const QStringList &coloane, const QList<QList<QVariant>> &r)
{
    // Values go with columns by position, so every row must list them in the order of coloane.
    Randuri x;
    x.coloane = coloane;
    x.randuri = r;
    return x;
}

} // namespace

TEST_F(ContractReports, ThePaySheetListsTheMonthTotalsItAndNamesTheSection)
{
    parametri();
    const qlonglong cultura = db().scalar(QStringLiteral("insert into sectii_conventii (denumire) values ('CULTURA') returning id")).toLongLong();
    persoana(QStringLiteral("POPA"), cultura, 1000, 300);
    persoana(QStringLiteral("ZAHARIA"), QVariant(), 2000);

    TqrStat_dda stat;
    // std::nullopt asks for the people of all sections, those without one included. The empty last
    // argument is the section's name, and with it empty the sheet prints no "Sectia:" line.
    stat.umple(RanduriStatDda(*company, std::nullopt), QStringLiteral("SC ALFA SRL"), QStringLiteral("Ianuarie - 2011"), QString());
    QStringList pages = pdf(stat, QStringLiteral("stat_dda"));
    ASSERT_EQ(pages.size(), 1);
    QString t = pages[0];
    for (const char *w : {"SC ALFA SRL", "Stat plata", "Ianuarie - 2011", "Venit brut", "Rest casierie", "POPA ION", "ZAHARIA ION",
                          "TOTAL", "Pagina 1", "Certificam corectitudinea si exactitatea datelor,"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w;
    EXPECT_FALSE(t.contains(QStringLiteral("Sectia:")));
    // 1000 and 2000 less pension 10.5% and health 5.5%, tax 16% of the gross: 680 and 1360
    EXPECT_TRUE(t.contains(QStringLiteral("3000"))) << t.toStdString();
    // The nets added up: 1000 - 105 - 55 - 160 = 680 and twice that, 1360, make 2040. Neither
    // person has this figure, so it has to come from the total.
    EXPECT_TRUE(t.contains(QStringLiteral("2040")));
    EXPECT_TRUE(t.contains(QStringLiteral(" 300")));  // the card total

    // The same report is filled a second time, so umple() must replace the earlier rows. ZAHARIA,
    // who has no section, would otherwise still be printed.
    stat.umple(RanduriStatDda(*company, cultura), QStringLiteral("SC ALFA SRL"), QStringLiteral("Ianuarie - 2011"),
               QStringLiteral("CULTURA"));
    t = pdf(stat, QStringLiteral("stat_dda_sectie")).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("Sectia: CULTURA")));
    EXPECT_TRUE(t.contains(QStringLiteral("POPA ION")));
    EXPECT_FALSE(t.contains(QStringLiteral("ZAHARIA")));

    TqrFlut_dda flut;
    flut.umple(RanduriStatDda(*company, std::nullopt), QStringLiteral("SC ALFA SRL"), QStringLiteral("Ianuarie - 2011"));
    t = pdf(flut, QStringLiteral("flut_dda")).join(QString());
    // One payslip per person. ZAHARIA has nothing on the card, yet the label is expected on both
    // slips, so a zero amount does not remove its line.
    EXPECT_EQ(count(t, QStringLiteral("Suma virata pe card")), 2);
    EXPECT_EQ(count(t, QStringLiteral("Nume si prenume")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("ZAHARIA ION")));
    EXPECT_FALSE(t.contains(QStringLiteral("Rest casierie")));
}

TEST_F(ContractReports, AnEmptyMonthPrintsTheHeadingsZeroTotalsAndAnEmptyPayslipReport)
{
    // No person is added, so the statement returns no rows and the report has to print from its
    // headings and totals alone.
    parametri();
    TqrStat_dda stat;
    stat.umple(RanduriStatDda(*company, std::nullopt), QStringLiteral("SC ALFA SRL"), QStringLiteral("Ianuarie - 2011"), QString());
    const QString t = pdf(stat, QStringLiteral("stat_dda_gol")).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("Venit brut")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina 1")));
    // The totals of an empty month are printed as zeros, not left blank. The bound is a minimum
    // because other text on the page can also hold a zero after a space.
    EXPECT_GE(t.count(QStringLiteral(" 0")), 9);
    TqrFlut_dda flut;
    flut.umple(RanduriStatDda(*company, std::nullopt), QString(), QString());
    EXPECT_FALSE(pdf(flut, QStringLiteral("flut_dda_gol")).join(QString()).contains(QStringLiteral("Nume si prenume")));
}

TEST_F(ContractReports, ThePostsTableDropsTheFractionOfEachLinesFund)
{
    const QStringList c{"den", "tip", "studii", "transa", "totalocupate", "totalplora", "totalcumul", "totalvacante", "dud_ref"};
    TqrStatInvatamantPosturi r;
    // Both lines have the same function and type and differ in their transa, so they share one
    // "TOTAL PROFESOR".
    r.umple(randuri(c, {{"PROFESOR", 1, "S", "DEBUTANT", "0.50", "0", "0", "0", "1105"},
                        {"PROFESOR", 1, "S", "GRAD I", "1.00", "0", "0", "0", "1300"}}),
            QStringLiteral("SCOALA ALFA"));
    const QString t = pdf(r, QStringLiteral("posturi")).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("552"))) << "0.5 x 1105 = 552.5";
    // 553 is what rounding would print in place of dropping the fraction.
    EXPECT_FALSE(t.contains(QStringLiteral("553")));
    EXPECT_TRUE(t.contains(QStringLiteral("1852")));  // the function's fund: 552 + 1300
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL PROFESOR")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL Personal didactic")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL GENERAL")));
    // The occupied posts keep their fraction, unlike the funds: 0.50 + 1.00 = 1.5.
    EXPECT_TRUE(t.contains(QStringLiteral("1.5")));
}

TEST_F(ContractReports, TheAnnexPrintsADashForTheShareWithoutNewBaseSalaries)
{
    const QStringList c{"numesiprenume", "functia", "nouabaza", "nouldoctor", "brut2010", "compensatie"};
    TqrAnexaInspectorat r;
    r.umple(randuri(c, {{"ANA ION", "PROFESOR", "1250", "100", "1350", "20"}}));
    QString t = pdf(r, QStringLiteral("anexa")).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("ANUL 2009 luna decembrie")));
    EXPECT_TRUE(t.contains(QStringLiteral("11=1+12+")));  // "11=1+12+ 13+14 ..+17" on two lines of its box
    EXPECT_TRUE(t.contains(QStringLiteral("13+14 ..+17")));
    EXPECT_TRUE(t.contains(QStringLiteral("1370")));  // column 19: brut2010 and the compensation
    // The share is nouldoctor over nouabaza: 100 / 1250 = 8%. The pattern allows any white space,
    // since pdftotext chooses the gaps and line breaks between the pieces of a cell.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("8\\s+% din\\s+1250"))));
    // With a base of 0 there is nothing to divide by, and the share is printed as a dash.
    r.umple(randuri(c, {{"ANA ION", "PROFESOR", "0", "0", "0", "0"}}));
    t = pdf(r, QStringLiteral("anexa_fara_baza")).join(QString());
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("-\\s+% din\\s+0")))) << t.toStdString();
}

TEST_F(ContractReports, TheSchoolTablePrintsItsHeadingsOncePerPageAndAddsTheBaseSalary)
{
    QStringList c{"tipcadru", "tip_personal", "nume", "prenume", "functie", "postocupat", "postplora", "postcumul", "tarifar"};
    // The order matters: the nine allowances that count in the base come first and spor6 and spor7
    // last, so the loop below gives the nine the values 1 to 256 and the other two 512 and 1024.
    const QStringList spor{"spor1", "spor2", "spor3", "spor4", "spor5", "spor8", "spor10", "difsimultan", "difrural", "spor6", "spor7"};
    c << spor;
    QList<QList<QVariant>> rows;
    // Seventy people are enough to run past the first page, which the check on repeated headings
    // needs.
    for (int i = 0; i < 70; ++i) {
        QList<QVariant> row{1, "Personal didactic", QStringLiteral("NUME%1").arg(i, 2, 10, QLatin1Char('0')), "ION", "PROFESOR",
                            "1", "0", "0", "1000"};
        // Each allowance is a different power of two, so a sum shows exactly which ones went into
        // it: 1000 + 511 = 1511 for the nine, while spor6 taken in by mistake would give 2023.
        int v = 1;
        for (int k = 0; k < spor.size(); ++k, v *= 2)
            row << QString::number(v);
        rows << row;
    }
    TqrStatFunctiiInvatamant r;
    r.umple(randuri(c, rows), QStringLiteral("SCOALA ALFA"), 2011);
    const QStringList pages = pdf(r, QStringLiteral("stat_invatamant"));
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pages[p].count(QStringLiteral("Numele initiala tatalui")), 1) << "page " << p + 1;
    // the base: the grid salary with the nine allowances it includes (1 to 256), not spor6 and spor7
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1511")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("TOTAL GENERAL")));
    // The grand total runs over all pages, not just the last: 1511 x 70 = 105770.
    EXPECT_TRUE(pages.last().contains(QString::number(1511 * 70)));
}

TEST_F(ContractReports, TheHospitalTableLaysOutEveryTypeAndGivesTheSameTotalsOnEachRun)
{
    StatSpitale s;
    // Twenty-one types, S01 to S21, of which only the first is ticked as part of the base salary.
    for (int i = 1; i <= 21; ++i)
        s.tipuri << TipSpor{i, QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), i == 1};
    for (int e = 0; e < 3; ++e) {
        RandSpital r;
        r.idsectie = 1;
        r.sectie = QStringLiteral("CHIRURGIE");
        r.nume = QStringLiteral("MEDIC %1").arg(e);
        r.tarifar = Decimal(1000);
        for (int i = 1; i <= 21; ++i)
            if (e < 2)
                r.sporuri.insert(i, SumaSpor{i == 21 ? Decimal(10) : Decimal(), i == 21 ? 1 : 0, Decimal(8), Decimal(i)});
        s.randuri << r;
    }
    TqrStatFunctiiSpitale r;
    r.umple(s, QStringLiteral("SPITAL"));
    const QString first = pdf(r, QStringLiteral("spitale")).join(QString());
    // Printed again without another umple(), so each run must start its totals from zero.
    const QString second = pdf(r, QStringLiteral("spitale2")).join(QString());
    // the same pages but for the minute they were printed at, which the second may have reached
    const QRegularExpression listat(QStringLiteral("Listat la [0-9.]+ [0-9:]+"));
    // replace() changes the string it is called on, hence the copies.
    EXPECT_EQ(QString(first).replace(listat, QString()), QString(second).replace(listat, QString()));
    // Two employees with 21 each. Totals carried over from the first run would make it 84.
    EXPECT_EQ(r.totaluriSporuri().value(21), Decimal(42));
    // each employee: 1000 and 1 + ... + 21 = 231; base: 1000 and the ticked S01
    EXPECT_EQ(r.totalGeneral(), Decimal(1231 * 2 + 1000));
    EXPECT_TRUE(first.contains(QStringLiteral("1231")));
    EXPECT_TRUE(first.contains(QStringLiteral("1001")));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("S21 \\(10% pt\\. 8 ore\\)\\s+21"))));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("S21\\s+42"))));
    EXPECT_TRUE(first.contains(QString::number(1231 * 2 + 1000)));
    EXPECT_TRUE(first.contains(QStringLiteral("Sectia")));
    EXPECT_TRUE(first.contains(QStringLiteral("CHIRURGIE")));
}
