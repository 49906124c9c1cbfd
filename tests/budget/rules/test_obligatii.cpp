// The rules of the declaration of obligations: evidence numbers, amounts in words, treasury
// accounts, the generated payment rows and the electronic declaration's lines and names.
#include <obligatii.h>

#include <gtest/gtest.h>

using namespace zv::budget;

namespace {

// Checks calculations that need no database, comparing their results with values written out in
// full. The smaller rules feed the larger ones: evidence numbers become a field of the declaration
// lines, and treasury accounts become a field of the payment orders. The accounts are also checked
// by a separate remainder calculation, so a mistake in the check digits cannot hide in both
// places. Input that would spoil a number or a file name is refused with ObligatiiError.
struct Evidenta {
    const char *cod;
    int luna, an;
    const char *sufix;
    bool control;
    const char *numar;
};

// The number is "10", the code, "01", month and year, due date, suffix and control. For 602 in
// March 2009 that is 10 602 01 0309 250409 1000, whose digits add up to 43, the last two
// characters. The due date is the 25th of the next month, so December moves into the next year.
TEST(NumarEvidentaPlata, WorkedExamplesDueDatesAndSuffixes)
{
    const Evidenta cazuri[] = {
        {"602", 3, 2009, "1000", true, "10602010309250409100043"},
        {"412", 12, 2010, "2000", true, "10412011210250111200025"},
        // January: due 25 February of the same year.
        {"602", 1, 2011, "1000", true, "10602010111250211100025"},
        // December 2010, form 100: due 25 January 2011.
        {"602", 12, 2010, "1000", true, "10602011210250111100025"},
        // The reductions row: "0000" with the control.
        {"960", 12, 2010, "0000", true, "10960011210250111000031"},
        // Before 2009: "0000" without the control, 21 characters.
        {"602", 12, 2008, "0000", false, "106020112082501090000"},
    };
    for (const Evidenta &c : cazuri) {
        const QString n = NumarEvidentaPlata(c.cod, c.luna, c.an, c.sufix, c.control);
        EXPECT_EQ(n, QString::fromLatin1(c.numar)) << c.cod << " " << c.luna << "/" << c.an;
        // The control adds two characters to the 21 of the bare number.
        EXPECT_EQ(n.size(), c.control ? 23 : 21);
    }
}

// A letter has no digit value to add, so the control cannot be formed and the call throws. Without
// the control the same code is accepted.
TEST(NumarEvidentaPlata, CodeWithLettersRefusesTheControl)
{
    EXPECT_THROW(NumarEvidentaPlata("11X", 3, 2009, "1000", true), ObligatiiError);
    EXPECT_EQ(NumarEvidentaPlata("11X", 3, 2009, "0000", false).size(), 21);
}

// Amounts are given in bani, so 123456 means 1234.56. An empty group of units leaves its separator
// behind, hence the two spaces in "un milion  lei", and zero lei leaves a leading space. The bani
// part is dropped when it is 0. The spaces are part of the expected text.
TEST(SumaInLitere, GoldenTable)
{
    const struct {
        qint64 bani;
        const char *litere;
    } cazuri[] = {
        {123456, "una mie douasutetreizecisipatru lei si cincizecisisase bani"},
        {200000000, "doua milioane  lei"},
        {100000000, "un milion  lei"},
        {2200000, "douazecisidoua mii  lei"},
        {100100, "una mie un lei"},
        {2100, "douazecisiunu lei"},
        {1500, "cincisprezece lei"},
        {11000, "unasutazece lei"},
        {10000, "unasuta lei"},
        {50, " lei si cincizeci bani"},
        {1201, "doisprezece lei si un bani"},
        {123429, "una mie douasutetreizecisipatru lei si douazecisinoua bani"},
        {0, " lei"},
        {99999999999, "nouasutenouazecisinoua milioane nouasutenouazecisinoua mii nouasutenouazecisinoua lei si nouazecisinoua bani"},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(SumaInLitere(zv::rtl::Decimal::fromMantissa(c.bani, 2)), QString::fromLatin1(c.litere)) << c.bani;
}

// The group is three characters wide, filled on the left with blanks or zeros, and a group without
// value gives an empty text. The neuter takes "un" for one but "doua" for two, so it matches
// neither of the other genders throughout.
TEST(GrupInLitere, GendersOfTheUnits)
{
    EXPECT_EQ(GrupInLitere("  2", Masculin), "doi");
    EXPECT_EQ(GrupInLitere("  2", Feminin), "doua");
    EXPECT_EQ(GrupInLitere("  2", Neutru), "doua");
    EXPECT_EQ(GrupInLitere("  1", Neutru), "un");
    EXPECT_EQ(GrupInLitere(" 22", Masculin), "douazecisidoi");
    EXPECT_EQ(GrupInLitere(" 22", Neutru), "douazecisidoua");
    EXPECT_EQ(GrupInLitere("000", Masculin), "");
    EXPECT_EQ(GrupInLitere("   ", Feminin), "");
}

TEST(SumaText, WholeAndWithDecimals)
{
    using zv::rtl::Decimal;
    // A whole amount is written without decimals however it was typed, so 1250 and 1250.00 give
    // the same text; any other amount gets exactly two.
    EXPECT_EQ(SumaText(Decimal(1250)), "1250");
    EXPECT_EQ(SumaText(Decimal::fromString(u"1250.00")), "1250");
    EXPECT_EQ(SumaText(Decimal::fromString(u"1250.5")), "1250.50");
    EXPECT_EQ(SumaText(Decimal::fromString(u"0.05")), "0.05");
    EXPECT_EQ(SumaText(Decimal::fromString(u"-5.5")), "-5.50");
    // Past two decimals the bani are rounded, in the figure and in the words alike.
    EXPECT_EQ(SumaText(Decimal::fromString(u"1234.285")), "1234.29");
    // 28.5 bani become 29. Rounding halves to the even digit would give 28, and the words would
    // then disagree with the figure.
    EXPECT_EQ(SumaInLitere(Decimal::fromString(u"1234.285")), "una mie douasutetreizecisipatru lei si douazecisinoua bani");
}

/// MOD 97-10 over the IBAN moved four characters to the back, with its own letter table and
/// arithmetic in pieces of seven digits.
int mod97(const QString &iban)
{
    // The country letters and check digits go to the end, as the standard check requires.
    const QString r = iban.mid(4) + iban.left(4);
    QString digits;
    for (QChar c : r)
        digits += c.isLetter() ? QString::number(c.unicode() - 'A' + 10) : QString(c);
    qint64 rest = 0;
    while (!digits.isEmpty()) {
        // Putting the remainder in front of the next digits continues the long division.
        // "TREZ123..." starts with 2927143, which leaves 71, so the next piece is 71 followed by
        // seven digits. A piece has at most nine digits and fits easily in 64 bits.
        const QString piece = QString::number(rest) + digits.left(7);
        digits.remove(0, 7);
        rest = piece.toLongLong() % 97;
    }
    return int(rest);
}

TEST(IbanTrezorerie, ExamplesAndIndependentCheck)
{
    const struct {
        int cod;
        const QString &cont;
        const char *iban;
    } cazuri[] = {
        {123, ContBugetStat, "RO07TREZ12320470101XXXXX"},
        {123, ContBugetAsigurari, "RO08TREZ1235502XXXXXXXXX"},
        {1, ContBugetStat, "RO39TREZ00120470101XXXXX"},
    };
    for (const auto &c : cazuri) {
        const QString iban = IbanTrezorerie(c.cod, c.cont);
        EXPECT_EQ(iban, QString::fromLatin1(c.iban));
        EXPECT_EQ(iban.size(), 24);
        // A valid IBAN leaves the remainder 1.
        EXPECT_EQ(mod97(iban), 1) << c.iban;
    }
    // Code 7 has no written-out result; it shows the padding to three digits and relies on the
    // remainder for the rest.
    for (const QString &cont : {ContBugetStat, ContBugetAsigurari}) {
        const QString iban = IbanTrezorerie(7, cont);
        EXPECT_EQ(iban.mid(4, 7), "TREZ007");
        EXPECT_EQ(mod97(iban), 1) << iban.toStdString();
    }
}

TEST(GenereazaOrdine, RowsByTotals)
{
    // The arguments are the totals of forms 100 and 102, the last number used and the treasury
    // code. A zero total gives no order and uses up no number, so the single order is 6.
    auto only102 = GenereazaOrdine(0, 1500, 5, 123);
    ASSERT_EQ(only102.size(), 1);
    EXPECT_EQ(only102[0].numar, "6");
    EXPECT_EQ(only102[0].sumaLei, 1500);
    EXPECT_EQ(only102[0].beneficiar, "BUG.ASIG.SOC.DE STAT SI FD.SPE");
    EXPECT_EQ(only102[0].iban, "RO08TREZ1235502XXXXXXXXX");
    EXPECT_EQ(only102[0].explicatie, "Disponibil al BAS si BFS in curs de distribuire");

    EXPECT_TRUE(GenereazaOrdine(0, 0, 41, 123).isEmpty());

    // The state budget comes first and takes 42, leaving 43 for the social insurance.
    auto both = GenereazaOrdine(900, 1500, 41, 123);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].numar, "42");
    EXPECT_EQ(both[0].beneficiar, "Bugetul de Stat");
    EXPECT_EQ(both[0].iban, "RO07TREZ12320470101XXXXX");
    EXPECT_EQ(both[0].explicatie, "Sume incasate pt.BS in contul unic in curs de distribuire");
    EXPECT_EQ(both[1].numar, "43");

    // No treasury chosen: code 000.
    EXPECT_EQ(GenereazaOrdine(1, 0, 0, 0)[0].iban.mid(4, 7), "TREZ000");
}

// The four amounts are in the order due, deductible, to pay, to recover. The name is the same for
// every row because the electronic lines do not contain it.
RandDeclaratie rand(const char *r, const char *cod, qint64 dat, qint64 ded, qint64 plata, qint64 rec, bool nul = false)
{
    RandDeclaratie x;
    x.rand = r;
    x.cod = cod;
    x.denumire = "o obligatie";
    x.datorata = dat;
    x.deductibila = ded;
    x.plata = plata;
    x.recuperat = rec;
    x.valNul = nul;
    return x;
}

TEST(LiniiDeclaratie, Form100FieldsAndTheReductionsLine)
{
    const QList<RandDeclaratie> randuri = {
        rand("01", "20010102XX-102", 0, 0, 0, 0),        // not reported
        rand("02", "20010101XX-103", 0, 0, 500, 0),      // empty, 0, 500, 0
        rand("04", "20010101XX-105", 100, 250, 0, 7),    // 100, 250, 250
        rand("06", "20120101XX-710", 300, 250, 0, 0),    // 300, 0, 300
        rand("07", "20030102XX-602", 0, 0, 0, 0, true),  // nil-reported
        rand("08", "20030111XX-611", 0, 0, 0, 40),       // only to recover: not reported
    };
    // The last argument is an amount for the reductions, which happens to equal their code 960. It
    // produces a line ahead of the rows, with suffix 0000 and control 49. The fiscal code is
    // trimmed.
    const QStringList l = LiniiDeclaratie(Formular::D100, " 1234567 ", 3, 2009, randuri, 960);
    const QStringList expected = {
        "100,1234567,03,2009,960,10960010309250409000049,960,0,960,0",
        "100,1234567,03,2009,103,10103010309250409100039,,0,500,0",
        "100,1234567,03,2009,105,10105010309250409100041,100,250,250,7",
        "100,1234567,03,2009,710,10710010309250409100043,300,0,300,0",
        "100,1234567,03,2009,602,10602010309250409100043,,0,0,0",
    };
    // In form 100 a due amount of 0 is left empty, as in rows 103 and 602. Row 105 pays the
    // minimum of 250 because it exceeds the 100 due; row 710 owes more than its minimum, so the
    // deductible becomes 0.
    EXPECT_EQ(l, expected);
    EXPECT_TRUE(LiniiDeclaratie(Formular::D100, "1234567", 3, 2009, {}, 0).isEmpty());
}

TEST(LiniiDeclaratie, Form100OverTheSingleDeclarationsRowsSetsOffAsItDoes)
{
    // Rows of the social-insurance account, as the single declaration stores them: the CCI due 88
    // with 88 of certificates set off pays 0 (the file wrote "88,0,88" before); a deductible above
    // the amount due deducts only the amount due; a row of another account keeps the minimum tax.
    struct Caz {
        // Codes starting with 5502 deduct the smaller of the two amounts: 300 and 88 leave 212,
        // while 40 and 95 leave 0.
        RandDeclaratie rand;
        const char *campuri; // due, deductible, to pay
    } cazuri[] = {
        {rand("15", "5502XXXXXX-439", 88, 88, 0, 0), "88,88,0"},
        {rand("15", "5502XXXXXX-439", 300, 88, 0, 0), "300,88,212"},
        {rand("06", "5502XXXXXX-416", 40, 95, 0, 0), "40,40,0"},
        {rand("05", "5502XXXXXX-411", 900, 0, 0, 0), "900,0,900"},
        {rand("05", "5502XXXXXX-411", 900, 100, 500, 0), "900,100,500"}, // an amount typed to pay stays
        {rand("04", "20010101XX-105", 100, 250, 0, 0), "100,250,250"},
    };
    for (const Caz &c : cazuri) {
        const QStringList l = LiniiDeclaratie(Formular::D100, "1234567", 3, 2011, {c.rand});
        ASSERT_EQ(l.size(), 1);
        // Fields are counted from 0, so 6 to 8 are due, deductible and to pay.
        EXPECT_EQ(l[0].section(QLatin1Char(','), 6, 8), QString::fromLatin1(c.campuri)) << c.rand.cod.toStdString();
        // The line and SumeDeclarate100 have to agree, so both are held to the same expected
        // fields.
        const SumeDeclarate s = SumeDeclarate100(c.rand);
        EXPECT_EQ(QStringLiteral("%1,%2,%3").arg(c.rand.datorata).arg(s.deductibila).arg(s.plata),
                  QString::fromLatin1(c.campuri));
    }
}

TEST(LiniiDeclaratie, Form102)
{
    const QList<RandDeclaratie> randuri = {
        rand("01", "22210301XX-412", 1000, 0, 1000, 0),
        rand("02", "2220030102-413", 0, 300, 0, 0),     // only deductible: not written
        rand("03", "2220030402-418", 0, 0, 0, 0, true), // nil-reported
        rand("25", "51141012XX-944", 10, 0, 10, 0),
        rand("26", "51141012XX-944", 20, 0, 20, 0),
    };
    // Unlike form 100, a due amount of 0 is written as 0. The two rows of code 944 stay separate
    // lines with the same evidence number, since the number depends on code and period and not on
    // the row.
    const QStringList l = LiniiDeclaratie(Formular::D102, "1234567", 12, 2010, randuri);
    const QStringList expected = {
        "102,1234567,12,2010,412,10412011210250111200025,1000,0,1000,0",
        "102,1234567,12,2010,418,10418011210250111200031,0,0,0,0",
        "102,1234567,12,2010,944,10944011210250111200035,10,0,10,0",
        "102,1234567,12,2010,944,10944011210250111200035,20,0,20,0",
    };
    EXPECT_EQ(l, expected);
}

TEST(NumeFisierDeclaratie, PersonOrCompanyAndRefusedCodes)
{
    // J stands before a short company code and F before the 13 digits of a person, after trimming.
    EXPECT_EQ(NumeFisierDeclaratie(Formular::D100, 3, 2009, "1234567"), "100_0309_J1234567.txt");
    EXPECT_EQ(NumeFisierDeclaratie(Formular::D102, 12, 2010, " 1800101123456 "), "102_1210_F1800101123456.txt");
    // The code becomes part of a file name, so separators and dots have to be refused. Plain
    // digits are not enough either: 11 of them are refused.
    for (const char *bad : {"", "12/34", "..\\123", "RO123", "12345678901", "123 45", "../../etc"})
        EXPECT_THROW(NumeFisierDeclaratie(Formular::D100, 3, 2009, bad), ObligatiiError) << bad;
}

TEST(TextFisier, CrLfAfterEveryLineInWindows1250)
{
    EXPECT_EQ(TextFisier({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_EQ(TextFisier({}), QByteArray());
    // The literal is split because \xDE followed directly by "a" would be read as one longer
    // hexadecimal escape.
    EXPECT_EQ(TextFisier({QString::fromUtf8("Ţară")}), QByteArray("\xDE" "ar\xE3\r\n"));
}

} // namespace
