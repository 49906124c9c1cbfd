// The printers' readers of the golden hand-off files, the barcode texts and sizes.
#include <predare.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::formprinters;

namespace {

// Reads one golden file, each line cut to maxChars. The check is an EXPECT because a fatal gtest
// assertion can't be used in a function that returns a value; a missing file therefore gives an
// empty list, and the size checks of the callers stop their tests.
QStringList golden(const char *name, int maxChars)
{
    const auto lines = citesteLinii(QDir(QStringLiteral(GOLDEN_DIR)).filePath(QString::fromLatin1(name)), maxChars);
    EXPECT_TRUE(lines.has_value()) << name;
    return lines.value_or(QStringList());
}

TEST(HandOffReaders, Decl100Form100)
{
    const Declaratie d = citesteDeclaratia(golden("decl100-100.txt", 1022));
    EXPECT_EQ(d.tip, 100);
    EXPECT_EQ(d.luna, "03");
    EXPECT_EQ(d.anul, "2009");
    EXPECT_EQ(d.ro, "RO");
    EXPECT_EQ(d.cui, "1234567");
    EXPECT_EQ(d.den, QString::fromUtf8("S.C. Ţăran's Prod S.R.L."));
    EXPECT_EQ(d.dom, "3 Bucuresti NR. 12 BL. A SC. 2 AP. 14 030167"); // no " STR. " for the empty street
    EXPECT_EQ(d.tel, "0212223344");
    ASSERT_EQ(d.obligatii.size(), 4);
    const Obligatie &o = d.obligatii[1];
    EXPECT_EQ(o.deno, "710--Imp.la titeiul din prod.interna");
    // The code is cut from the evidence number and not from the name: characters 3 to 5 of
    // 10710010309250409100043 are 710.
    EXPECT_EQ(o.cod, "710");
    EXPECT_EQ(o.datorata, "100");
    EXPECT_EQ(o.deductibila, "250");
    EXPECT_EQ(o.deplata, "250");
    EXPECT_EQ(o.derecuperat, "0");
    EXPECT_EQ(o.codbugetar, "20120101XX");
    EXPECT_EQ(o.nrevidenta, "10710010309250409100043");
    EXPECT_EQ(d.obligatii[3].derecuperat, "45");
    EXPECT_EQ(d.semnatarNume, "Popescu Ion");
    EXPECT_EQ(d.semnatarFunctie, "Director economic");
    EXPECT_EQ(d.sumaControl, "1200)");
    // The total is a line of the file, not a sum made by the reader. In this file it agrees with
    // the amounts to pay: 300 + 250 + 0 + 0 = 550.
    EXPECT_EQ(d.totalPlata, "550");
    // The header holds type, fiscal code, month and year; each obligation then adds its code,
    // evidence number and the four amounts in the order due, deductible, to pay, to recover. A
    // star closes the header and each obligation, and quotes enclose the whole.
    EXPECT_EQ(textCodBareDeclaratie(d),
              "\"100,1234567,03,2009*103,10103010309250409100039,300,0,300,0*710,10710010309250409100043,100,250,250,0*"
              "602,10602010309250409100043,0,0,0,0*611,10611010309250409100043,0,0,0,45*\"");
}

TEST(HandOffReaders, Decl100Form102AndReductions)
{
    const Declaratie d = citesteDeclaratia(golden("decl100-102.txt", 1022));
    EXPECT_EQ(d.tip, 102);
    EXPECT_EQ(d.ro, "");
    EXPECT_EQ(d.dom, "Cluj");
    EXPECT_EQ(d.tel, "");
    ASSERT_EQ(d.obligatii.size(), 3);
    EXPECT_EQ(d.semnatarNume, "");
    EXPECT_EQ(d.totalPlata, "30");
    EXPECT_TRUE(textCodBareDeclaratie(d).startsWith("\"102,1800101123456,12,2010*413,10413011210250111200026,0,300,0,0*"));
    EXPECT_TRUE(textCodBareDeclaratie(d).endsWith(",20,0,20,0*\""));

    const Declaratie r = citesteDeclaratia(golden("decl100-109.txt", 1022));
    EXPECT_EQ(r.tip, 109);
    ASSERT_EQ(r.obligatii.size(), 1);
    EXPECT_EQ(r.obligatii[0].deno, "960--Varsaminte din reducerea drepturilor salariale");
    // Type 109 is kept in the structure but written as 100 in the barcode text, unlike 102 above,
    // which keeps its own number.
    EXPECT_TRUE(textCodBareDeclaratie(r).startsWith("\"100,"));

    const Declaratie gol = citesteDeclaratia(golden("decl100-gol.txt", 1022));
    EXPECT_TRUE(gol.obligatii.isEmpty());
    EXPECT_EQ(gol.den, " alfa serv S.A.");
    EXPECT_EQ(gol.tel, " office@alfa.ro"); // the empty phone and fax left out, the e-mail keeps its prefix
    EXPECT_EQ(textCodBareDeclaratie(gol), "\"100,987654,12,2008*\"");
}

TEST(HandOffReaders, Decl100OddLines)
{
    // Amounts that are not whole numbers read as 0; a type line that is not a number gives 100;
    // missing lines read as empty.
    QStringList l;
    // An obligation block can only start after the 18 header lines. The block is the marked name
    // line, four amounts, the budget code and the evidence number; the signatory's lines follow
    // it.
    for (int i = 0; i < 18; ++i)
        l << QString();
    l << "##602--x" << "12.5" << " 7 " << "abc" << "-3" << " 20030102XX " << " 1060201030925040910004 ";
    l << "Ion" << "Sef" << "19" << "0" << "0" << "0" << "0" << "4" << "10x";
    const Declaratie d = citesteDeclaratia(l);
    EXPECT_EQ(d.tip, 100);
    ASSERT_EQ(d.obligatii.size(), 1);
    EXPECT_EQ(d.obligatii[0].datorata, "0");
    EXPECT_EQ(d.obligatii[0].deductibila, "7");
    EXPECT_EQ(d.obligatii[0].deplata, "0");
    EXPECT_EQ(d.obligatii[0].derecuperat, "-3");
    EXPECT_EQ(d.obligatii[0].cod, "060"); // characters 3 to 5 of the line as read, its blank counted
    EXPECT_EQ(d.totalPlata, "4");

    // Twenty lines end just after the first amount of the block. The obligation still counts, and
    // the total is an empty text, not "0".
    const Declaratie scurt = citesteDeclaratia(l.mid(0, 20));
    EXPECT_EQ(scurt.obligatii.size(), 1);
    EXPECT_EQ(scurt.totalPlata, "");
}

TEST(BarcodeSize, Boundaries)
{
    // Neighbouring rows hold the last length of one size and the first of the next. Columns and
    // level move separately: from 133 to 134 only the level rises, from 186 to 187 only the
    // columns, and from 752 to 753 both.
    const struct {
        int l, coloane, nivel;
    } cazuri[] = {{0, 4, 1},     {75, 4, 1},    {76, 5, 1},    {126, 5, 1},   {127, 6, 1},   {133, 6, 1},
                  {134, 6, 2},   {186, 6, 2},   {187, 7, 2},   {413, 9, 2},   {414, 9, 3},   {416, 9, 3},
                  {417, 10, 3},  {752, 12, 3},  {753, 13, 4},  {1015, 14, 4}, {1016, 15, 4}, {1101, 15, 4}};
    for (const auto &c : cazuri) {
        const auto m = marimeCodDeclaratie(c.l);
        ASSERT_TRUE(m.has_value()) << c.l;
        EXPECT_EQ(m->coloane, c.coloane) << c.l;
        EXPECT_EQ(m->nivel, c.nivel) << c.l;
    }
    // 1101 is the longest text with a size; past it the function returns no value, so a caller has
    // to test the result before using it.
    EXPECT_FALSE(marimeCodDeclaratie(1102).has_value());
    EXPECT_FALSE(marimeCodDeclaratie(5000).has_value());
}

TEST(DueDate, FromTheEvidenceNumber)
{
    // Characters 12 to 17 are the date as day, month and two-digit year: 250111 gives 25/01/2011.
    // Blanks around the number don't shift these positions.
    EXPECT_EQ(scadenta("10602011210250111100025"), "25/01/2011");
    EXPECT_EQ(scadenta(" 106020112082501090000 "), "25/01/2009");
    // The six date characters are all present here, yet a number this short is refused as a whole.
    EXPECT_EQ(scadenta("106020112082501090"), ""); // 18 characters
    EXPECT_EQ(scadenta(""), "");
}

TEST(UpperCase, LettersAtoZOnly)
{
    EXPECT_EQ(majuscule(QString::fromUtf8("ţăran's prod îş 1-a")), QString::fromUtf8("ţăRAN'S PROD îş 1-A"));
}

TEST(HandOffReaders, DepositSlip)
{
    const QStringList v = valoriFoaieVarsamant(golden("fv-1250.txt", 510));
    ASSERT_EQ(v.size(), 12);
    EXPECT_EQ(v[0], "42");
    EXPECT_EQ(v[1], "1250");
    EXPECT_EQ(v[2], "una mie douasutecincizeci lei");
    EXPECT_EQ(v[3], QString::fromUtf8("Ţăran's Prod"));
    EXPECT_EQ(v[11], "25/12/2010");
    // Texts stand between # signs, while amounts, fiscal codes and the date are bare. An empty
    // text leaves ## and an empty bare field leaves nothing between its commas. The amount in
    // words isn't carried.
    EXPECT_EQ(textCodBareFoaie(v),
              QString::fromUtf8("\"#42#,1250,#Ţăran's Prod#,1234567,#Bucuresti,str.  ,nr 12 bl.A sc.2 ap.14, sect 3#,##,##,"
                                "#Bugetul de Stat#,1234567,#RO07TREZ12320470101XXXXX#,#TREZROBU#,,"
                                "#Sume incasate pt.BS in contul unic in curs de distribuire#,25/12/2010\""));

    const QStringList b = valoriFoaieVarsamant(golden("fv-125050.txt", 510));
    EXPECT_EQ(b[1], "1250.50");
    EXPECT_EQ(b[9], ""); // the blank bank name trimmed

    // Leading blanks of the payer stay, those of the amount go; an 11-line file leaves the date empty.
    const QStringList e = valoriFoaieVarsamant({"7", "  10", "zece lei", "  Firma", "1", "a", "b", "1", "i", "l", "x"});
    EXPECT_EQ(e[1], "10");
    EXPECT_EQ(e[3], "  Firma");
    EXPECT_EQ(e[11], "");
    EXPECT_TRUE(textCodBareFoaie(e).endsWith(",\""));
    EXPECT_TRUE(textCodBareFoaie(e).contains("#  Firma#"));
}

TEST(HandOffReaders, PaymentOrder)
{
    const QStringList v = valoriOrdinPlata(golden("op-125050.txt", 510));
    ASSERT_EQ(v.size(), 17);
    EXPECT_EQ(v[1], "1250.50");
    EXPECT_EQ(v[3], " ALFA SERV S.A.");
    EXPECT_EQ(v[5], "IASI,STR. PALAT,NR  , IASI");
    EXPECT_EQ(v[6], "");
    EXPECT_EQ(v[7], "ROBU");
    // The trailing blanks of this value are kept, and it doesn't appear in the barcode text below.
    EXPECT_EQ(v[8], "BCR -  ");
    EXPECT_EQ(v[13], " ");
    EXPECT_EQ(v[14], "");
    EXPECT_EQ(v[16], "25/03/2011");
    EXPECT_EQ(textCodBareOrdin(v),
              "\"#43#,1250.50,# ALFA SERV S.A.#,987654,#IASI,STR. PALAT,NR  , IASI#,##,#ROBU#,"
              "#BUG.ASIG.SOC.DE STAT SI FD.SPE#,987654,#RO08TREZ1235502XXXXXXXXX#,#TREZROBU#,,"
              "#Disponibil al BAS si BFS in curs de distribuire#,25/03/2011\"");

    const QStringList a = valoriOrdinPlata(golden("op-1250.txt", 510));
    EXPECT_EQ(a[3], QString::fromUtf8("S.C. ŢăRAN'S PROD S.R.L."));
    EXPECT_EQ(a[16], "25/01/2011");
    EXPECT_EQ(notaSubsol(QString(137, QLatin1Char('x'))), "(27)");
}

TEST(HandOffReaders, LineEndsLengthsAndMissingFile)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xDE because a hex escape takes in every hex digit that follows,
    // and the "a" of "ara" is one. The byte stands for Ţ in the files' single-byte code page, and
    // the last line has no line end.
    f.write("a\r\n" + QByteArray(600, 'b') + "\r\n\xDE" "ara\r\nlast");
    f.close();
    const auto l = citesteLinii(f.fileName(), 510);
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->size(), 4);
    EXPECT_EQ(l->at(0), "a");
    // The 90 characters past the limit are dropped; they don't become a line of their own, or the
    // list would have more than four entries.
    EXPECT_EQ(l->at(1).size(), 510);
    EXPECT_EQ(l->at(2), QString::fromUtf8("Ţara"));
    EXPECT_EQ(l->at(3), "last");
    EXPECT_FALSE(citesteLinii(dir.filePath("missing.txt"), 510).has_value());
}

} // namespace
