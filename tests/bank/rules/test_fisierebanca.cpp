// The bank files: every text layout against its golden file byte for byte, the edge cases of the
// amounts and the empty lists, the refusals, the files and their copies in "rez", and the dBase
// layouts read back by python3-dbfread, which shares no code with the writer.
#include <fisierebanca.h>

#include <dbffile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace zv::bank;
using zv::rtl::Decimal;

namespace {

// Both directories come from the build as string literals, which QStringLiteral requires.
const QString kGolden = QStringLiteral(GOLDEN_DIR);
const QString kTemplates = QStringLiteral(TEMPLATE_DIR);

// Builds one row of a list. The staff number is derived from the last character of nrCont, so
// "NR2" gives "102", which the dBase test reads back.
RandTransfer rand(const QString &nume, const QString &cnp, const QString &cont, const QString &nrCont, const char *suma)
{
    RandTransfer r;
    r.nume = nume;
    r.cnp = cnp;
    r.cont = cont;
    r.nrCont = nrCont;
    r.marca = QStringLiteral("10") + nrCont.right(1);
    r.conventie = QStringLiteral("RO49COLECTOR");
    r.idsectie = 1;
    r.idbanca = 3;
    r.suma = Decimal::fromString(QString::fromLatin1(suma));
    return r;
}

/// Three rows: a plain one, one with Romanian letters (a comma below among them) and no CNP, and
/// a negative amount.
ListaTransfer treiRanduri()
{
    ListaTransfer l;
    l.textPlata = QStringLiteral("Plata lichidare");
    // The amounts add up to 2664.50, and 1234.50 is a tie for the whole-lei rule, so these rows
    // test rounding as well.
    l.randuri << rand(QStringLiteral("POPESCU ION"), QStringLiteral("1800101226701"), QStringLiteral("RO12CARD0001"), QStringLiteral("NR1"), "1500")
              << rand(QStringLiteral("ŢĂRANU ȘTEFAN"), QString(), QStringLiteral("RO12CARD0002"), QStringLiteral("NR2"), "1234.50")
              << rand(QStringLiteral("IONESCU MARIA"), QStringLiteral("2900101226702"), QStringLiteral("RO12CARD0003"), QStringLiteral("NR3"), "-70");
    return l;
}

// Common export settings. The percentage is filled in, but a test that wants the commission has to
// set comision itself. The two dates differ, the 5th for the funding and the 15th for the pay day,
// so a layout using the wrong one is noticed.
DateExport date(int tip)
{
    DateExport d;
    d.tipRaportare = tip;
    d.contBanca = QStringLiteral("RO49COLECTOR");
    d.codois = QStringLiteral("OI1");
    d.procent = Decimal(1);
    d.cui = QStringLiteral("1234567");
    d.ziuaLichidarii = 15;
    d.luna = 3;
    d.anul = 2013;
    d.numeLuna = QStringLiteral("Martie");
    d.dataAlimentarii = QDate(2013, 3, 5);
    d.textPlata = QStringLiteral("Plata lichidare");
    return d;
}

QByteArray citesteFisier(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which the test of the
    // empty lists relies on.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps a copy of a produced file for inspection, only when ZOVIRAV_TEST_OUTPUT names a folder.
void pastreaza(const QString &path)
{
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    QDir(root).mkpath(QStringLiteral("Bank"));
    const QString target = QDir(root).filePath(QStringLiteral("Bank/") + QFileInfo(path).fileName());
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(target);
    QFile::copy(path, target);
}

/// The records of a dBase file as python3-dbfread reads them (values as text, by field name).
QJsonArray citesteDbf(const QString &path)
{
    QProcess p;
    // The path is passed as an argument and not pasted into the script, so it needs no quoting.
    // Strict decoding makes a byte outside the file's declared code page an error, which shows as
    // a non-zero exit code.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict', lowernames=True)\n"
                            "print(json.dumps([{k: (None if v is None else str(v)) for k, v in r.items()} for r in t]))"),
             path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // If the script failed, its output is no valid JSON and the array comes back empty, so the
    // size checks fail as well.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Gives each test an empty folder that is deleted with the fixture. The exports write there and
// take their dBase templates from kTemplates.
class FisiereBanca : public ::testing::Test {
protected:
    QString exporta(const ListaTransfer &l, const DateExport &d) { return ExportaDischeta(l, d, dir.path(), kTemplates); }
    QString fisier(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(FisiereBanca, EveryTextLayoutAsItsGoldenFile)
{
    const struct { int tip; const char *golden, *fisier; } cases[] = {
        {1, "tip01.txt", "carduri.txt"}, {2, "tip02.txt", "cec.txt"},     {3, "tip03.txt", "zz.txt"},
        {8, "tip08.txt", "carduri.txt"}, {12, "tip12.txt", "banca.txt"},  {13, "tip13.txt", "almalpha.txt"},
        {14, "tip14.txt", "banca.txt"},  {15, "tip15.txt", "banca.txt"},  {16, "tip16.txt", "banca.txt"},
        {17, "tip17.txt", "zovirav.txt"},
    };
    // Several layouts write to the same file name, banca.txt for four of them, so each result is
    // compared before the next export replaces it.
    for (const auto &c : cases) {
        ASSERT_EQ(FelulFisierului(c.tip), FelFisier::Text);
        const QString name = QString::fromLatin1(c.fisier);
        EXPECT_EQ(NumeFisier(c.tip, QString()), name);
        EXPECT_EQ(exporta(treiRanduri(), date(c.tip)), "Salvarea incheiata cu succes!") << c.tip;
        const QByteArray expected = citesteFisier(QDir(kGolden).filePath(QString::fromLatin1(c.golden)));
        EXPECT_EQ(citesteFisier(fisier(name)), expected) << "layout " << c.tip;
        EXPECT_EQ(citesteFisier(fisier(QStringLiteral("rez/") + name)), expected) << "layout " << c.tip;
        // Copied under the golden file's name first, since kept files that share a name would
        // overwrite each other.
        QFile::copy(fisier(name), dir.filePath(QString::fromLatin1(c.golden)));
        pastreaza(dir.filePath(QString::fromLatin1(c.golden)));
    }
}

TEST_F(FisiereBanca, AmountsOfSingleRows)
{
    ListaTransfer l;
    l.randuri << rand(QStringLiteral("MARE"), QStringLiteral("1"), QStringLiteral("C1"), QStringLiteral("N1"), "1500")
              << rand(QStringLiteral("FOARTE MARE"), QStringLiteral("2"), QStringLiteral("C2"), QStringLiteral("N2"), "1234567");
    const QStringList l15 = LiniiText(l, date(15));
    // The amount is in bani without a decimal point, so 1500 becomes 150000, filled with zeros on
    // the left. The width is not constant: 14 characters here, 15 for the larger amount.
    EXPECT_EQ(l15.at(0).section(QLatin1Char(';'), 4, 4), "00000000150000");
    EXPECT_EQ(l15.at(1).section(QLatin1Char(';'), 4, 4), "000000123456700");
    // This layout has no separators, so the spaces after the account and after the name are part
    // of the line.
    EXPECT_EQ(LiniiText(l, date(13)).at(0), "RO49COLECTORC1     1500.00MARE                     ");

    // Layout 3 keeps bani: 1000.10 at 0.5 % is 5.0005, 5.00 in bani.
    ListaTransfer bani;
    // The blanks and the tab around the account are there to be removed: the expected line starts
    // with the bare RO12BANI.
    bani.randuri << rand(QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("  RO12BANI \t"), QStringLiteral("N"), "1000.10");
    DateExport d3 = date(3);
    d3.comision = true;
    d3.procent = Decimal::fromString(u"0.5");
    EXPECT_EQ(LiniiText(bani, d3), QStringList{"RO12BANI,1005.10"});

    // The whole-lei rule with the commission: 1234 at 1 % gains 12, -70 stays.
    ListaTransfer c;
    c.randuri << rand(QStringLiteral("X"), QStringLiteral("4"), QStringLiteral("C4"), QStringLiteral("N4"), "1234")
              << rand(QStringLiteral("Y"), QStringLiteral("5"), QStringLiteral("C5"), QStringLiteral("N5"), "-70");
    DateExport d8 = date(8);
    d8.comision = true;
    // The payment text comes from the export settings, as this list has none of its own. The
    // commission of 12.34 counts as 12, and the negative row gets none.
    EXPECT_EQ(LiniiText(c, d8), (QStringList{"C4;1246;X;Plata lichidare;4;", "C5;-70;Y;Plata lichidare;5;"}));
}

TEST_F(FisiereBanca, EmptyListsWriteTheirFixedLinesOnly)
{
    const ListaTransfer gol;
    EXPECT_EQ(LiniiText(gol, date(1)), QStringList{"Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2"});
    // Day and month are written without leading zeros. With no rows the closing line still gives 1
    // as the number of records, and a total of 0.
    EXPECT_EQ(LiniiText(gol, date(14)),
              (QStringList{"\"HEADER\" \"1234567\" \"RO49COLECTOR\" \"5/3/2013\"", "\"Nr.inregistrari\" 1 \"TOTAL\"    0"}));
    for (int tip : {3, 8, 12, 15, 16}) {
        EXPECT_EQ(exporta(gol, date(tip)), "Salvarea incheiata cu succes!");
        // An empty list still creates the file, with a length of zero; a file that was not written
        // would read as "<missing>".
        EXPECT_EQ(citesteFisier(fisier(NumeFisier(tip, QString()))), QByteArray()) << tip;
    }
}

TEST_F(FisiereBanca, TypesWithoutAFileWriteNothing)
{
    // 9 is a known layout that has no file, while 0, 18 and -1 are outside the table. All of them
    // give an empty message, neither success nor error.
    for (int tip : {0, 9, 18, -1}) {
        EXPECT_EQ(FelulFisierului(tip), FelFisier::Niciunul);
        EXPECT_EQ(exporta(treiRanduri(), date(tip)), QString());
    }
    // The "rez" folder must not appear either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Each layout is one row: a report type once, a text layout with its line writer and no template,
// a dBase layout with its template (shipped in Data/) and its table writer, each with its file.
TEST_F(FisiereBanca, EveryLayoutIsOneWholeRowOfTheTable)
{
    QList<int> numere;
    // Taken by reference, because the row's address is compared below.
    for (const FormatBanca &f : FormateBanca()) {
        SCOPED_TRACE(f.numar);
        EXPECT_FALSE(numere.contains(f.numar));
        numere << f.numar;
        EXPECT_FALSE(f.denumire.isEmpty());
        // The lookup has to return the row of the table itself, not a copy of it.
        EXPECT_EQ(FormatulBancii(f.numar), &f);
        switch (f.fel) {
        case FelFisier::Text:
            EXPECT_TRUE(f.linii && !f.tabel && f.sablon.isEmpty());
            EXPECT_TRUE(f.fisier.endsWith(QLatin1String(".txt"))) << f.fisier.toStdString();
            break;
        case FelFisier::Dbf:
            EXPECT_TRUE(f.tabel && !f.linii);
            EXPECT_TRUE(f.fisier.endsWith(QLatin1String(".dbf"))) << f.fisier.toStdString();
            // The template must exist among the shipped files, or the layout would fail only when
            // someone exports with it.
            EXPECT_TRUE(QFileInfo::exists(zv::dbase::findTableFile(kTemplates, f.sablon))) << f.sablon.toStdString();
            break;
        case FelFisier::Niciunul:
            EXPECT_TRUE(!f.linii && !f.tabel && f.fisier.isEmpty() && f.sablon.isEmpty());
            break;
        }
    }
    for (int tip = 1; tip <= 17; ++tip)
        EXPECT_TRUE(numere.contains(tip)) << tip; // the layouts the banks' rows may hold
    EXPECT_EQ(FormatulBancii(0), nullptr);
    EXPECT_EQ(FormatulBancii(18), nullptr);
}

TEST_F(FisiereBanca, AReExportReplacesBothFiles)
{
    EXPECT_EQ(exporta(treiRanduri(), date(8)), "Salvarea incheiata cu succes!");
    ListaTransfer unu;
    // One row after three: a file that was appended to, or not cut to its new length, would still
    // show the old lines.
    unu.randuri << treiRanduri().randuri.first();
    EXPECT_EQ(exporta(unu, date(8)), "Salvarea incheiata cu succes!");
    const QByteArray one = "RO12CARD0001;1500;POPESCU ION;Plata lichidare;1800101226701;\r\n";
    EXPECT_EQ(citesteFisier(fisier(QStringLiteral("carduri.txt"))), one);
    EXPECT_EQ(citesteFisier(fisier(QStringLiteral("rez/carduri.txt"))), one);
}

TEST_F(FisiereBanca, TheCopyInRezFailingIsReportedOnce)
{
    QFile blocker(fisier(QStringLiteral("rez")));
    // A plain file named "rez" makes it impossible to create the folder of that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QString m = exporta(treiRanduri(), date(2));
    EXPECT_TRUE(m.startsWith(QStringLiteral("Salvarea nu poate fi efectuata!\n"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("succes")));
    // Only the copy failed; the main file is already written in full.
    EXPECT_EQ(citesteFisier(fisier(QStringLiteral("cec.txt"))), citesteFisier(QDir(kGolden).filePath(QStringLiteral("tip02.txt"))));
}

TEST_F(FisiereBanca, TextsThatWouldChangeTheFileAreRefused)
{
    // Each case puts into a text the very character its layout depends on: a separator, a quote or
    // a line end. The one for type 8 would otherwise add a whole payment line of its own. Type 10
    // is a dBase layout and refuses a control character.
    const struct { int tip; const char *nume, *cont; } cases[] = {
        {2, "POP;ESCU", "C"}, {1, "POP\tESCU", "C"}, {12, "POP\"ESCU", "C"}, {17, "POP~ESCU", "C"},
        {3, "POPESCU", "RO,12"}, {8, "POPESCU\r\nRO99HACK;99999;X;Y;Z", "C"}, {13, "POPESCU\n", "C"}, {10, "POP\x01", "C"},
    };
    for (const auto &c : cases) {
        ListaTransfer l = treiRanduri();
        // The bad row is the second, so the message has to name that one and not the first,
        // POPESCU ION.
        l.randuri[1].nume = QString::fromLatin1(c.nume);
        l.randuri[1].cont = QString::fromLatin1(c.cont);
        const QString m = exporta(l, date(c.tip));
        EXPECT_TRUE(m.startsWith(QStringLiteral("Fisierul nu a fost scris"))) << c.tip << " " << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("POP"))) << c.tip;
        EXPECT_FALSE(m.contains(QStringLiteral("POPESCU ION"))) << c.tip;
        // The message shows the text without its line break.
        EXPECT_FALSE(m.contains(QLatin1Char('\r'))) << c.tip;
    }
    // The whole list is checked before a file is opened, so a refusal leaves the folder empty.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A separator of another layout is only text.
    ListaTransfer l = treiRanduri();
    // Layout 1 separates its columns with tabs, so a semicolon in a name does no harm there.
    l.randuri[0].nume = QStringLiteral("POP;ESCU");
    EXPECT_EQ(exporta(l, date(1)), "Salvarea incheiata cu succes!");
}

TEST_F(FisiereBanca, ColumnsTheWorkPointShapeLacks)
{
    ListaTransfer l = treiRanduri();
    // Lists of this shape lack columns that layouts 17 and 11 write, so those two are refused
    // before a file exists. Layout 1 manages without them.
    l.forma = FormaLista::PunctLucru;
    EXPECT_TRUE(exporta(l, date(17)).startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")));
    EXPECT_TRUE(exporta(l, date(11)).startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")));
    EXPECT_FALSE(QFileInfo::exists(fisier(QStringLiteral("zovirav.txt"))));
    EXPECT_FALSE(QFileInfo::exists(fisier(QStringLiteral("RO49COLECTOR.dbf"))));
    EXPECT_EQ(exporta(l, date(1)), "Salvarea incheiata cu succes!");
}

TEST_F(FisiereBanca, TypeElevenFileNameFromTheBanksAccount)
{
    EXPECT_EQ(NumeFisier(11, QStringLiteral("12345")), "12345.dbf");
    EXPECT_EQ(NumeFisier(11, QStringLiteral("RO_49-A")), "RO_49-A.dbf");
    EXPECT_EQ(NumeFisier(11, QString()), "brd.dbf");
    // The account becomes a file name, so letters, digits, "_" and "-" pass, as above, while dots,
    // slashes, colons, spaces and letters outside ASCII are refused.
    for (const char *bad : {"../x", "a/b", "..", "a b", "x.y", "c:\\z", "ș"})
        EXPECT_THROW(NumeFisier(11, QString::fromUtf8(bad)), ExportError) << bad;
    DateExport d = date(11);
    d.contBanca = QStringLiteral("../../evil");
    // The export catches the error that NumeFisier throws and returns it as a message.
    EXPECT_TRUE(exporta(treiRanduri(), d).startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(FisiereBanca, DbaseLayoutsReadBackIndependently)
{
    // Read before the exports and compared after them: layout 10 starts from this template and
    // must leave it unchanged.
    const auto sablonInainte = citesteFisier(QDir(kTemplates).filePath(QStringLiteral("raiff.dbf")));
    ListaTransfer l = treiRanduri();
    l.randuri[0].suma = Decimal(1500);
    {
        SCOPED_TRACE("type 10 twice: the second export alone");
        // The dBase layouts word their success message differently from the text ones.
        EXPECT_EQ(exporta(l, date(10)), "Salvarea s-a incheiat cu succes!");
        ListaTransfer doi;
        doi.randuri << l.randuri.at(0);
        EXPECT_EQ(exporta(doi, date(10)), "Salvarea s-a incheiat cu succes!");
        const QJsonArray r = citesteDbf(fisier(QStringLiteral("banca.dbf")));
        ASSERT_EQ(r.size(), 1);
        // This layout stores bani, so 1500 lei is written as 150000. The single record shows that
        // the second export did not add to the first.
        EXPECT_EQ(r[0][QStringLiteral("suma")].toString(), "150000");
        EXPECT_EQ(r[0][QStringLiteral("cont")].toString(), "RO12CARD0001");
        EXPECT_EQ(r[0][QStringLiteral("nume")].toString(), "POPESCU ION");
        EXPECT_EQ(citesteFisier(QDir(kTemplates).filePath(QStringLiteral("raiff.dbf"))), sablonInainte);
        pastreaza(fisier(QStringLiteral("banca.dbf")));
    }
    {
        SCOPED_TRACE("type 4: the total record first, D for a negative row");
        EXPECT_EQ(exporta(l, date(4)), "Salvarea s-a incheiat cu succes!");
        const QJsonArray r = citesteDbf(fisier(QStringLiteral("fcard.dbf")));
        // One total record and the three rows.
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0][QStringLiteral("codois")].toString(), "OI1");
        EXPECT_EQ(r[0][QStringLiteral("contap")].toString(), "000000000000");
        // 1500 + 1234.50 - 70 is 2664.50, stored as 2664 whole lei.
        EXPECT_EQ(r[0][QStringLiteral("suma")].toString(), "2664");
        EXPECT_EQ(r[0][QStringLiteral("datval")].toString(), "20130305");
        EXPECT_EQ(r[0][QStringLiteral("dbcr")].toString(), "C");
        EXPECT_EQ(r[2][QStringLiteral("contap")].toString(), "RO12CARD0002");
        EXPECT_EQ(r[2][QStringLiteral("suma")].toString(), "1234");
        EXPECT_EQ(r[2][QStringLiteral("cnp")].toString(), "");
        EXPECT_EQ(r[2][QStringLiteral("marca")].toString(), "102");
        EXPECT_EQ(r[2][QStringLiteral("contpe")].toString(), "000000000000");
        EXPECT_EQ(r[3][QStringLiteral("dbcr")].toString(), "D");
        // The debit row keeps its minus sign besides the D.
        EXPECT_EQ(r[3][QStringLiteral("suma")].toString(), "-70");
        pastreaza(fisier(QStringLiteral("fcard.dbf")));
        // Without rows the total record is still written, with a sum of 0 and marked C.
        EXPECT_EQ(exporta(ListaTransfer(), date(4)), "Salvarea s-a incheiat cu succes!");
        const QJsonArray gol = citesteDbf(fisier(QStringLiteral("fcard.dbf")));
        ASSERT_EQ(gol.size(), 1);
        EXPECT_EQ(gol[0][QStringLiteral("suma")].toString(), "0");
        EXPECT_EQ(gol[0][QStringLiteral("dbcr")].toString(), "C");
    }
    {
        SCOPED_TRACE("types 5, 6, 7 and 11, Romanian letters in Windows-1250");
        EXPECT_EQ(exporta(l, date(5)), "Salvarea s-a incheiat cu succes!");
        QJsonArray r = citesteDbf(fisier(QStringLiteral("tiriac.dbf")));
        ASSERT_EQ(r.size(), 3);
        // Windows-1250 has no S with a comma below, so the writer puts the cedilla form in its
        // place; the other letters come back as they were.
        EXPECT_EQ(r[1][QStringLiteral("nume")].toString(), QStringLiteral("ŢĂRANU ŞTEFAN"));
        EXPECT_EQ(r[1][QStringLiteral("explicatie")].toString(), "Plata lichidare  Martie 2013");
        EXPECT_EQ(r[1][QStringLiteral("cont_iban")].toString(), "RO12CARD0002");
        EXPECT_EQ(exporta(l, date(6)), "Salvarea s-a incheiat cu succes!");
        r = citesteDbf(fisier(QStringLiteral("transilv.dbf")));
        EXPECT_EQ(r[2][QStringLiteral("suma")].toString(), "-70");
        EXPECT_EQ(r[0][QStringLiteral("numepren")].toString(), "POPESCU ION");
        EXPECT_EQ(exporta(l, date(7)), "Salvarea s-a incheiat cu succes!");
        r = citesteDbf(fisier(QStringLiteral("bankpost.dbf")));
        // Built from the pay day with the month and year of the list, not from the funding date of
        // 5 March.
        EXPECT_EQ(r[0][QStringLiteral("datalichid")].toString(), "15/3/2013");
        EXPECT_EQ(r[0][QStringLiteral("contcard")].toString(), "RO12CARD0001");
        DateExport d11 = date(11);
        d11.contBanca = QStringLiteral("12345");
        EXPECT_EQ(exporta(l, d11), "Salvarea s-a incheiat cu succes!");
        r = citesteDbf(fisier(QStringLiteral("12345.dbf")));
        ASSERT_EQ(r.size(), 3);
        // The convention comes from the row, while the file name comes from the bank's account,
        // here 12345.
        EXPECT_EQ(r[0][QStringLiteral("id_conv")].toString(), "RO49COLECTOR");
        EXPECT_EQ(r[0][QStringLiteral("id_client")].toString(), "NR1");
        EXPECT_EQ(r[0][QStringLiteral("nume_pren")].toString(), "POPESCU ION");
        EXPECT_EQ(r[0][QStringLiteral("suma")].toString(), "1500");
        d11.contBanca.clear();
        EXPECT_EQ(exporta(l, d11), "Salvarea s-a incheiat cu succes!");
        EXPECT_EQ(citesteDbf(fisier(QStringLiteral("brd.dbf"))).size(), 3);
    }
    {
        SCOPED_TRACE("type 7 with a pay day April does not have");
        DateExport d = date(7);
        d.luna = 4;
        // An impossible date such as 31 April stops the export and is not moved to a neighbouring
        // day; the 30th then goes through.
        d.ziuaLichidarii = 31;
        EXPECT_TRUE(exporta(l, d).startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")));
        d.ziuaLichidarii = 30;
        EXPECT_EQ(exporta(l, d), "Salvarea s-a incheiat cu succes!");
    }
    {
        SCOPED_TRACE("a text longer than its field stops the export");
        ListaTransfer lung = l;
        // An account cut to fit its field would be a different account, so a text of 40 characters
        // ends in an error and is not shortened.
        lung.randuri[0].cont = QString(40, QLatin1Char('9'));
        EXPECT_TRUE(exporta(lung, date(10)).startsWith(QStringLiteral("Salvarea nu poate fi efectuata!")));
    }
}

} // namespace
