// The printed forms: the golden hand-off files through each printer's work, rendered to PDF and
// read back with pdftotext, the barcode decoded from a page image by ZXingReader.
#include <outsidereaders.h>
#include <exporter.h>
#include <pdf417.h>
#include <scratchdb.h>
#include <tiparire.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace zv::formprinters;

namespace {

/// True when the text holds `expected`, runs of blanks and line ends counted as one blank.
bool has(const QString &text, const char *expected)
{
    // pdftotext -layout pads columns with blanks and breaks lines where the page does, so both
    // sides are reduced before comparing; an expected text may thus run over a line end.
    return text.simplified().contains(QString::fromUtf8(expected).simplified());
}

// Each test works in a temporary folder of its own: hand over a file, let the printer's pregateste
// function read it and fill the report, then check the PDF text and the barcode against the text
// that function gave back.
class Forms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    /// Copies a golden file into the working folder under the printer's name for it.
    void handOff(const char *golden, const char *name)
    {
        // The printers look for a fixed name in the folder, so the golden file is renamed on the
        // way. An old target is removed first because QFile::copy does not overwrite.
        const QString target = dir.filePath(QString::fromLatin1(name));
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(GOLDEN_DIR)).filePath(QString::fromLatin1(golden)), target));
    }

    /// The report as PDF, read back with pdftotext -layout; a copy is kept under ZOVIRAV_TEST_OUTPUT.
    QString pdfText(zv::report::Report &r, const QString &name)
    {
        // Prepares the report, which decode() does not do for itself; the tests therefore call
        // pdfText before decode on the same report.
        r.prepare();
        const QString pdf = dir.filePath(name + ".pdf");
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
        // returns the text.
        EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
        keep(pdf);
        return zv::test::pdfText(pdf);
    }

    /// The bytes of the barcode ZXingReader finds on the report's last page.
    QByteArray decode(zv::report::Report &r, const QString &name)
    {
        const QString png = dir.filePath(name + ".png");
        // Pages count from 0, hence the last is pageCount() - 1.
        EXPECT_TRUE(zv::report::renderPage(r, r.pageCount() - 1, 400).save(png));
        keep(png);
        QProcess p;
        // ZXingReader must be on the PATH. With -bytes it gives the raw content of the code, which
        // is compared with octetiCod(text) without any guess about the character set.
        p.start("ZXingReader", {"-format", "PDF417", "-bytes", png});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput();
    }

    // Saves a copy for looking at later, since the temporary folder goes away with the test.
    // Without ZOVIRAV_TEST_OUTPUT it does nothing; a copy from an earlier run is replaced.
    void keep(const QString &path)
    {
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (root.isEmpty())
            return;
        QDir(root).mkpath("FormPrinters");
        const QString target = QDir(root).filePath("FormPrinters/" + QFileInfo(path).fileName());
        QFile::remove(target);
        QFile::copy(path, target);
    }

    QTemporaryDir dir;
};

// Checks one declaration three ways: the printed labels and amounts, the name with its diacritics,
// and the barcode, which must hold exactly the text returned in `text`.
TEST_F(Forms, DeclarationForm100)
{
    handOff("decl100-100.txt", "decl100.txt");
    Tqr100 qr;
    QString text;
    ASSERT_TRUE(pregatesteDeclaratia(qr, dir.path(), "12345", &text));
    const QString pdf = pdfText(qr, "decl100-100");
    for (const char *expected :
         {"DECLARATIE", "PRIVIND OBLIGATIILE DE PLATA LA BUGETUL DE STAT", "I. Impozite si taxe care se platesc in contul unic",
          "1234567", "602--Imp.pe ven.din salarii", "1.1.Impozit minim", "2.De plata", "3. De recuperat", "25/04/2009",
          "(Suma de control : 1200)", "I.Total obligatii care se platesc in contul unic", "550", "Popescu Ion",
          "(Cod de identificare fiscala 1234567 )", "Numar de operator de date cu caracter personal 12345",
          "Cod 14.13.01.99/bs   v. 1.0.2/ 2010", "3 Bucuresti NR. 12 BL. A SC. 2 AP. 14 030167"})
        EXPECT_TRUE(has(pdf, expected)) << expected;
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("S.C. Ţăran's Prod S.R.L.")));
    // The notice stands in for the barcode when the text is too long; here the text fits.
    EXPECT_FALSE(pdf.contains("INFORMATIA NU POATE FI CRIPTATA"));
    EXPECT_EQ(decode(qr, "decl100-100"), octetiCod(text));
}

TEST_F(Forms, DeclarationForm102HidesToRecover)
{
    handOff("decl100-102.txt", "decl100.txt");
    Tqr100 qr;
    QString text;
    ASSERT_TRUE(pregatesteDeclaratia(qr, dir.path(), "", &text));
    const QString pdf = pdfText(qr, "decl100-102");
    for (const char *expected : {"BUGETELE ASIGURARILOR SOCIALE SI FONDURILOR SPECIALE", "2.Deductibila", "3.De plata (1-2)",
                                 "5502XXXXXX", "Total obligatii de plata la BASFS", "Cod 14.13.01.40     v. 1.0.2/ 2010",
                                 "25/01/2011"})
        EXPECT_TRUE(has(pdf, expected)) << expected;
    // The column printed on form 100 must be gone here, not just left empty.
    EXPECT_FALSE(pdf.contains("De recuperat"));
    EXPECT_EQ(decode(qr, "decl100-102"), octetiCod(text));
}

// Covers the second section, for obligations outside the single account, and the table that
// pregatesteDeclaratia leaves behind in wos.dat.
TEST_F(Forms, DeclarationReductionsAndScratchTable)
{
    handOff("decl100-109.txt", "decl100.txt");
    Tqr100 qr;
    ASSERT_TRUE(pregatesteDeclaratia(qr, dir.path(), ""));
    const QString pdf = pdfText(qr, "decl100-109");
    for (const char *expected : {"II. Impozite si taxe care nu se platesc in contul unic", "De restituit", "20360120XX",
                                 "II.Total obligatii care nu se platesc in contul unic"})
        EXPECT_TRUE(has(pdf, expected)) << expected;

    // The scratch table, read with SQLite itself.
    sqlite3 *db = nullptr;
    // Opened with plain SQLite and not through ScratchDb, so an error shared by its writing and
    // reading would still show.
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath("wos.dat").toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT deno, deplata, nrevidenta FROM decl_date", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "960--Varsaminte din reducerea drepturilor salariale");
    // column_text converts whatever type is stored, so the amount can be compared as text.
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), "1500");
    // A second step must find nothing: the declaration has a single obligation.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // The statement is finalized before the close, because sqlite3_close refuses while one is
    // still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(Forms, DeclarationWithoutObligationsAndApostropheKept)
{
    handOff("decl100-gol.txt", "decl100.txt");
    Tqr100 qr;
    QString text;
    ASSERT_TRUE(pregatesteDeclaratia(qr, dir.path(), "", &text));
    // The quotation marks belong to the barcode text itself; with no obligations only the heading
    // fields and the closing star remain.
    EXPECT_EQ(text, "\"100,987654,12,2008*\"");
    EXPECT_EQ(qr.rows.rowCount(), 0);
    const QString pdf = pdfText(qr, "decl100-gol");
    EXPECT_TRUE(has(pdf, "(Suma de control : 0)"));
    // With no rows the table heading is not printed either.
    EXPECT_FALSE(pdf.contains("Denumire creant"));

    // A name with an apostrophe is stored unchanged; the table is emptied on every run.
    ScratchDb scratch(QDir(dir.path()).filePath("wos.dat"));
    Obligatie o;
    o.deno = "602--O'Brien";
    // Two rows and then one: reading back a single row proves that scrie() replaces the content
    // and does not add to it.
    scratch.scrie({o, o});
    scratch.scrie({o});
    zv::report::MemoryRowSource rows;
    scratch.citeste(rows);
    ASSERT_EQ(rows.rowCount(), 1);
    rows.first();
    EXPECT_EQ(rows.value(0).toString(), "602--O'Brien");
}

// Builds a hand-off file by hand: 18 heading lines, 27 records of 7 lines and 9 closing lines.
TEST_F(Forms, DeclarationTooLongForABarcodePrintsTheNotice)
{
    QStringList l;
    for (int i = 0; i < 18; ++i)
        l << "1";
    // Each record adds 45 characters to the barcode text: 27 of them pass 1101.
    for (int i = 0; i < 27; ++i)
        l << "##602--Imp.pe ven.din salarii" << "1000" << "0" << "1000" << "0" << "20030102XX" << "10602010309250409100043";
    l << "" << "" << "0" << "0" << "0" << "0" << "0" << "0" << "100";
    QFile f(dir.filePath("decl100.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(l.join("\r\n").toLatin1() + "\r\n");
    // Closed before the printer opens the same path, so that the buffered lines are on disk.
    f.close();
    Tqr100 qr;
    QString text;
    ASSERT_TRUE(pregatesteDeclaratia(qr, dir.path(), "", &text));
    // 27 x 45 = 1215 characters from the records alone. The check guards the test's own premise:
    // 1101 is the longest text that still gets a barcode.
    ASSERT_GE(text.size(), 1102);
    EXPECT_TRUE(has(pdfText(qr, "decl100-lung"), "INFORMATIA NU POATE FI CRIPTATA IN COD DE BARE"));
}

// The folder is left empty on purpose; the three functions must report this by returning false.
TEST_F(Forms, MissingHandOffFileEndsWithoutAWord)
{
    Tqr100 qr;
    Tqfv qfv;
    Tqorop qorop;
    EXPECT_FALSE(pregatesteDeclaratia(qr, dir.path(), ""));
    EXPECT_FALSE(pregatesteFoaia(qfv, dir.path(), false));
    EXPECT_FALSE(pregatesteOrdinul(qorop, dir.path(), false));
}

// The same slip once and twice in one PDF, told apart by counting texts that occur once per copy.
// The hand-off file is placed once for both rounds, so preparing a slip must leave it in the
// folder.
TEST_F(Forms, DepositSlipOneOrTwoCopies)
{
    handOff("fv-1250.txt", "fv.txt");
    for (bool single : {true, false}) {
        // A new report per round, so nothing of the single copy carries over into the double one.
        Tqfv qfv;
        QString text;
        ASSERT_TRUE(pregatesteFoaia(qfv, dir.path(), single, &text));
        const QString name = single ? "fv-1250-1" : "fv-1250-2";
        const QString pdf = pdfText(qfv, name);
        EXPECT_EQ(pdf.count(QString::fromUtf8("Foaie de varsamânt")), single ? 1 : 2);
        EXPECT_EQ(pdf.count("una mie douasutecincizeci lei"), single ? 1 : 2);
        for (const char *expected : {"Nr.", "42", "PLATITI", "1250", "LEI , adica", "Bugetul de Stat", "25/12/2010",
                                     "RO07TREZ12320470101XXXXX", "Trezoreria Sector 3", "v.1.0.5"})
            EXPECT_TRUE(has(pdf, expected)) << expected;
        // The slip prints a fifth of the barcode text's length, rounded down: 203 characters would
        // give (40).
        EXPECT_TRUE(pdf.contains(QStringLiteral("(%1)").arg(text.size() / 5)));
        // The barcode is compared for the single copy, where the page should yield the bytes of
        // one code.
        if (single) {
            EXPECT_EQ(decode(qfv, name), octetiCod(text));
        }
    }
}

// Works as the deposit slip test does: op.txt is handed over once and read in both rounds, and the
// title is counted to tell one copy from two.
TEST_F(Forms, PaymentOrderOneOrTwoCopies)
{
    handOff("op-125050.txt", "op.txt");
    for (bool single : {true, false}) {
        Tqorop qorop;
        QString text;
        ASSERT_TRUE(pregatesteOrdinul(qorop, dir.path(), single, &text));
        const QString name = single ? "op-125050-1" : "op-125050-2";
        const QString pdf = pdfText(qorop, name);
        EXPECT_EQ(pdf.count("ORDIN DE PLATA"), single ? 1 : 2);
        for (const char *expected : {"1250.50", "ALFA SERV S.A.", "IASI,STR. PALAT,NR  , IASI", "ROBU", "BCR -", "NORMAL",
                                     "URGENT", "L.S", "Data debitarii :", "25/03/2011", "v.2008", "Cod IBAN platitor"})
            EXPECT_TRUE(has(pdf, expected)) << expected;
        if (single) {
            EXPECT_EQ(decode(qorop, name), octetiCod(text));
        }
    }
}

TEST_F(Forms, PaymentOrderWithDiacriticsDecodes)
{
    handOff("op-1250.txt", "op.txt");
    Tqorop qorop;
    QString text;
    ASSERT_TRUE(pregatesteOrdinul(qorop, dir.path(), true, &text));
    // The # signs separate the fields of the barcode text. The name is followed through the text,
    // the page and the decoded code, with the small ă among capitals kept in the first two as
    // expected here.
    EXPECT_TRUE(text.contains(QString::fromUtf8("#S.C. ŢăRAN'S PROD S.R.L.#")));
    EXPECT_TRUE(pdfText(qorop, "op-1250-1").contains(QString::fromUtf8("S.C. ŢăRAN'S PROD S.R.L.")));
    EXPECT_EQ(decode(qorop, "op-1250-1"), octetiCod(text));
}

// Takes lengths from 75 up to 1101, the longest that gets a barcode, with the neighbours 133/134
// and 413/414 in between. For each one the chosen columns and level must leave room for the data,
// otherwise the drawing comes back null.
TEST(Pdf417, EveryObligformSizeEncodes)
{
    for (int l : {75, 133, 134, 413, 414, 1101}) {
        const auto m = marimeCodDeclaratie(l);
        // There may be no size for a length, so this is checked before `m` is used.
        ASSERT_TRUE(m);
        QString error;
        EXPECT_FALSE(deseneazaPdf417(QByteArray(l, '7'), m->coloane, m->nivel, &error).isNull()) << l << error.toStdString();
    }
}

} // namespace
