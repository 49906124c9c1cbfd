// The writers of the hand-off files decl100.txt, op.txt and fv.txt against golden files that the
// printers' reader tests read back.
#include "handofffixtures.h"

#include <gtest/gtest.h>

using namespace zv::budget;
using namespace zv::test::handoff;

namespace {

// Compares the text of each hand-off file with a stored golden copy, byte for byte. A test builds
// the declaration or order, lets a writer turn it into lines, checks the lines whose values need
// explaining, and then passes the whole list on for encoding and comparison. Lines have meaning by
// position: a declaration has 18 opening lines, seven for each written row and nine closing ones,
// so a missing value must leave an empty line or every later index would shift.
void expectGolden(const QString &name, const QStringList &lines)
{
    const QByteArray bytes = TextFisier(lines);
    // The bytes are kept before the comparison, so the output is there to inspect when the two
    // differ.
    keepOutput(QStringLiteral("HandOffWriters"), name, bytes);
    EXPECT_EQ(bytes, golden(name)) << name.toStdString();
}

TEST(HandOffWriters, Decl100Form100)
{
    DeclaratiePredare d;
    d.fel = FelDeclaratie::D100;
    d.luna = 3;
    d.an = 2009;
    d.randuri = {rand("02", "20010101XX-103", "Imp.pe profit datorat de PJ romane", 300, 250, 0, 0),
                 rand("06", "20120101XX-710", "Imp.la titeiul din prod.interna", 100, 250, 0, 0),
                 rand("07", "20030102XX-602", "Imp.pe ven.din salarii", 0, 0, 0, 0, true),
                 rand("08", "20030111XX-611", "Imp.pe ven.din drepturi de prop.intelectuala", 0, 0, 0, 45),
                 rand("09", "20030115XX-615", "Imp.pe ven.din expertiza contab./teh. si activ.jud./extrajud.", 0, 0, 0, 0)};
    d.semnatarNume = QStringLiteral("Popescu Ion");
    d.semnatarFunctie = QStringLiteral("Director economic");
    const QStringList l = LiniiDecl100(firmaBucuresti(), d);
    // Four of the five rows are written. Row 09 has no amounts and no nil mark and is left out;
    // row 07 stays for its mark and row 08 for its 45 to recover.
    ASSERT_EQ(l.size(), 18 + 4 * 7 + 9);
    EXPECT_EQ(l[2], "RO");
    EXPECT_EQ(l[4], QString::fromUtf8("S.C. Ţăran's Prod S.R.L."));
    EXPECT_EQ(l[5], "3");      // the sector instead of the county
    EXPECT_EQ(l[7], " ");      // an empty street
    EXPECT_EQ(l[14], "");      // fax
    // 300, 0, 300 and 100, 250, 250: control 600 + 600, total 550.
    EXPECT_EQ(l.mid(18, 7), QStringList({"##103--Imp.pe profit datorat de PJ romane", "300", "0", "300", "0",
                                        "20010101XX", "10103010309250409100039"}));
    EXPECT_EQ(l.mid(25, 5), QStringList({"##710--Imp.la titeiul din prod.interna", "100", "250", "250", "0"}));
    // The 45 to recover does not enter the control sum, although its row is written.
    EXPECT_EQ(l[l.size() - 7], "1200");
    // The total adds the amounts to pay, 300 + 250.
    EXPECT_EQ(l[l.size() - 2], "550");
    EXPECT_EQ(l.last(), "100");
    expectGolden(QStringLiteral("decl100-100.txt"), l);
}

TEST(HandOffWriters, Decl100Form102PersonWithoutSignatory)
{
    DeclaratiePredare d;
    d.fel = FelDeclaratie::D102;
    d.luna = 12;
    d.an = 2010;
    d.randuri = {rand("02", "2220030102-413", "CAS - someri", 0, 300, 0, 0),
                 rand("25", "51141012XX-944", "Contrib.pt.finant.unor ch.de san.pt.bauturi alcool din achiz./import", 10, 0, 10, 0),
                 rand("26", "51141012XX-944", "CAS Sanatate - ajutor social familie (venit minim garantat)", 20, 0, 20, 0),
                 rand("27", "5502XXXXXX-419", "CAS individ. - pt.ven.de natura profesionala (altele decat salarii)", 0, 0, 0, 0)};
    const QStringList l = LiniiDecl100(persoanaCluj(), d);
    // Row 02 has just a deductible amount and is still written here, while the electronic form 102
    // leaves such a row out. Row 27 is empty and is dropped.
    ASSERT_EQ(l.size(), 18 + 3 * 7 + 9);
    EXPECT_EQ(l[2], "");                  // a person's code: no "RO"
    EXPECT_EQ(l[4], "P.F. Ionescu Maria "); // no suffix word
    EXPECT_EQ(l[5], "Cluj");
    EXPECT_EQ(l[24], "10413011210250111200026");
    // The numbers are seven lines apart: 24 for the first row, then 31 and 38.
    EXPECT_EQ(l[31], l[38]);              // both rows of code 944 carry the same number
    EXPECT_EQ(l[39], "");                 // no signatory: empty lines, not missing ones
    EXPECT_EQ(l[40], "");
    EXPECT_EQ(l[41], "360");              // 300 + 10 + 10 + 20 + 20
    // 10 + 20 to pay; the 300 deductible counts in the control sum but not here.
    EXPECT_EQ(l[46], "30");
    EXPECT_EQ(l.last(), "102");
    expectGolden(QStringLiteral("decl100-102.txt"), l);
}

TEST(HandOffWriters, Decl100ReductionsBefore2009)
{
    DeclaratiePredare d;
    d.fel = FelDeclaratie::Diminuari;
    d.luna = 12;
    d.an = 2008;
    // Turns the control off for ordinary rows. The reductions row below keeps its control 45 all
    // the same, with suffix 0000.
    d.evidentaCuControl = false;
    d.neplatitorTva = true;
    d.diminuari = 1500;
    d.semnatarNume = QStringLiteral("Popescu Ion");
    d.semnatarFunctie = QStringLiteral("Director economic");
    const QStringList l = LiniiDecl100(firmaBucuresti(), d);
    // The single block comes from the diminuari amount; the list of rows is empty.
    ASSERT_EQ(l.size(), 18 + 7 + 9);
    EXPECT_EQ(l[2], ""); // not registered for VAT
    EXPECT_EQ(l.mid(18, 7), QStringList({"##960--Varsaminte din reducerea drepturilor salariale", "1500", "0", "1500", "0",
                                        "20360120XX", "10960011208250109000045"}));
    // 1500 due, 0 deductible and 1500 to pay add up to 3000.
    EXPECT_EQ(l[27], "3000");
    EXPECT_EQ(l[32], "1500");
    EXPECT_EQ(l.last(), "109");
    expectGolden(QStringLiteral("decl100-109.txt"), l);
}

TEST(HandOffWriters, Decl100EmptyTable)
{
    DeclaratiePredare d;
    d.luna = 12;
    d.an = 2008;
    d.evidentaCuControl = false;
    d.randuri = {rand("01", "20010102XX-102", "x", 0, 0, 0, 0), rand("02", "20010101XX-103", "y", 0, 250, 700, 0)};
    const QStringList l = LiniiDecl100(firmaIasi(), d);
    // Neither row is written: the second has amounts to deduct and to pay, but nothing due,
    // nothing to recover and no nil mark.
    ASSERT_EQ(l.size(), 27);
    EXPECT_EQ(l[4], " alfa serv S.A."); // "Altele": no prefix word
    // The sums cover written rows alone; otherwise row 02 would bring 250 + 700 = 950 here.
    EXPECT_EQ(l[20], "0");
    EXPECT_EQ(l[25], "0");
    expectGolden(QStringLiteral("decl100-gol.txt"), l);
}

TEST(HandOffWriters, PaymentOrderAndDepositSlip1250)
{
    const QStringList op = LiniiOp(firmaBucuresti(), ordinBugetStat());
    ASSERT_EQ(op.size(), 17);
    EXPECT_EQ(op[1], "1250");
    EXPECT_EQ(op[2], "una mie douasutecincizeci lei");
    EXPECT_EQ(op[3], QString::fromUtf8("S.C. Ţăran's Prod S.R.L."));
    // An empty street leaves its blanks between the fixed words of the address.
    EXPECT_EQ(op[5], "Bucuresti,str.  ,nr 12 bl.A sc.2 ap.14, sect 3");
    EXPECT_EQ(op[7], "RNCBROBU");
    EXPECT_EQ(op[8], "BCR - Unirii");
    EXPECT_EQ(op[10], "1234567");
    EXPECT_EQ(op[14], "");
    EXPECT_EQ(op[16], "25/01/2011"); // paid in the next month
    expectGolden(QStringLiteral("op-1250.txt"), op);

    const QStringList fv = LiniiFv(firmaBucuresti(), ordinBugetStat());
    ASSERT_EQ(fv.size(), 12);
    EXPECT_EQ(fv[1], "1250");
    // The slip carries the bare company name, without the legal form words that the payment order
    // adds.
    EXPECT_EQ(fv[3], QString::fromUtf8("Ţăran's Prod"));
    EXPECT_EQ(fv[11], "25/12/2010"); // the slip keeps the row's date
    expectGolden(QStringLiteral("fv-1250.txt"), fv);
}

TEST(HandOffWriters, PaymentOrderAndDepositSlip125050)
{
    const QStringList op = LiniiOp(firmaIasi(), ordinAsigurari());
    EXPECT_EQ(op[1], "1250.50");
    EXPECT_EQ(op[2], "una mie douasutecincizeci lei si cincizeci bani");
    EXPECT_EQ(op[3], " alfa serv S.A.");
    EXPECT_EQ(op[5], "Iasi,str. Palat,nr  , Iasi");
    EXPECT_EQ(op[6], "");      // no account
    // A missing bank code leaves a blank before the fixed ending, so the line is not empty.
    EXPECT_EQ(op[7], " ROBU");
    EXPECT_EQ(op[8], "BCR -  "); // no branch
    EXPECT_EQ(op[13], " ");    // no bank name
    // For this order both papers carry the same date, unlike the state budget order above.
    EXPECT_EQ(op[16], "25/03/2011");
    expectGolden(QStringLiteral("op-125050.txt"), op);

    const QStringList fv = LiniiFv(firmaIasi(), ordinAsigurari());
    EXPECT_EQ(fv[1], "1250.50");
    EXPECT_EQ(fv[9], " ");
    EXPECT_EQ(fv[11], "25/03/2011");
    expectGolden(QStringLiteral("fv-125050.txt"), fv);
}

TEST(HandOffWriters, LegalFormWords)
{
    EXPECT_EQ(CuvantPrefix(1), "S.C.");
    EXPECT_EQ(CuvantPrefix(13), "Banca");
    // The words are numbered from 1, so 0 and the first number past the prefix list give an empty
    // text instead of failing.
    EXPECT_EQ(CuvantPrefix(0), "");
    EXPECT_EQ(CuvantPrefix(14), "");
    EXPECT_EQ(CuvantSufix(5), "S.C.A.");
    EXPECT_EQ(CuvantSufix(0), "");
}

} // namespace
