/*
 * Runs salveazaFiseFiscale against a small company in the test database and checks what it
 * returns, the text file it writes and the rows it stores in ff. SetUp builds the company,
 * optiuni() leads the save to a temporary folder, and kFirma, kPop and kIon hold the records
 * expected for exactly that data, so a change to the fixture has to be carried into them. The
 * tests then change one thing at a time, such as a pay row, an address, the folder answer or the
 * write step, and check what a refused or failed save leaves behind. For two saves at once, a
 * second process runs the kOtherClerk role and is held in the middle of its save.
 */
#include "companyfixture.h"
#include "secondclerk.h"

#include <rules/dec210.h>
#include <rules/salvarefise.h>

#include <seedtexts.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace zv::taxsheets;

namespace {

QString rep(const char *s, int n) { return QString::fromLatin1(s).repeated(n); }

// The other clerk: saves the sheets into ZOVIRAV_TEST_FOLDER, paused once its sheets are built.
const zv::test::ClerkRole kOtherClerk("tax-sheets-save", [] {
    zv::db::PgConnection db;
    // Code 4 tells a failed connection apart from a save that did not succeed, which ends with 1.
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 12, 2009);
    OptiuniSalvare o;
    o.alegeDosar = [] { return std::optional<QString>(qEnvironmentVariable("ZOVIRAV_TEST_FOLDER")); };
    // The progress callback runs inside the save, so pausing in it holds the save half done. The
    // text has to match the one the two-clerks test passes to waitFor().
    o.progres = [](int, int) { zv::test::pauseHere("sheets built"); };
    const RezultatSalvare r = salveazaFiseFiscale(c, o);
    // The parent process reads this output and looks for the success message in it.
    std::printf("%s\n", qPrintable(r.mesaj));
    return r.stare == StareSalvare::Salvat ? 0 : 1;
});

class Salvare : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        // Run once for the whole suite, while SetUp refills public.scheme_zovirav for each test.
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(12, 2009);
        // This table lies in public, outside the company's own schema, so it is emptied here
        // before the row with id 1 goes in again.
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The blanks around the fiscal code are deliberate: the records and the file name must
        // both show 123456 without them.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, judet, localitate, strada, nr,"
                                 " telefon, luna, anul) values (1, 'zovirav0001', 'ALFA SRL', ' 123456 ', 'Cluj', 'Dej',"
                                 " 'Florilor', '3', '0264111222', 12, 2009)"));
        // The county and the town give the "Cluj, Dej" at the start of POPESCU's address. ZAHARIA
        // gets no town, so both places stay empty in kIon.
        const qlonglong judet = db().scalar(QStringLiteral("insert into %1 (nume) values ('Cluj') returning id").arg(t("judete"))).toLongLong();
        const qlonglong loc = db().scalar(QStringLiteral("insert into %1 (nume, idjudet) values ('Dej', $1) returning id")
                                              .arg(t("localitati")), {judet}).toLongLong();
        const qlonglong s = addSection("PRODUCTIE");
        // Filed at the main job, hired on 1 March 2009, with two dependants and two pay rows.
        pop = addEmployee(s, "POPESCU");
        // The first name begins with U+0218, a letter Windows-1250 lacks, so the save has to write
        // a substitute for it.
        db().exec(QStringLiteral("update %1 set prenume = $2, cnp = '1800101221144', idlocalitate = $3, strada = 'Lalelelor',"
                                 " nr = '3', dataangajarii = '2009-03-01', arefunctiedebaza = true where id = $1").arg(t("personal")),
                  {pop, QString::fromUtf8("\u0218TEFAN"), loc});
        // The first dependant has no dates and is marked from the hire month, March to December,
        // which is ten marks. The second is marked from June to August, three marks after five
        // empty months.
        db().exec(QStringLiteral("insert into %1 (idpers, cnp, startintretinere, stopintretinere) values"
                                 " ($1, '2900101220011', null, null), ($1, '5000101220022', '2009-06-01', '2009-08-31')")
                      .arg(t("coasigurati")), {pop});
        // The other deductions are 0 in March and -10 in April. In kPop the third amount is empty
        // in both months and in the total, so neither a zero nor a negative sum appears as a
        // number.
        for (int luna : {3, 4})
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit)"
                                     " values ($1, $2, 2009, 1500, 250, $3, 1000, 160)").arg(t("salarizare")),
                      {pop, luna, luna == 3 ? 0 : -10});
        // a pay row of another year is not the sheet's
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb) values ($1, 3, 2010, 999)").arg(t("salarizare")), {pop});
        // Filed outside the main job, income type 2, no pay row.
        ion = addEmployee(s, "ZAHARIA");
        // The hire date lies in the year on purpose: a sheet outside the main job must still leave
        // both date fields empty, as kIon does.
        db().exec(QStringLiteral("update %1 set cnp = '2800101221155', arefunctiedebaza = false, tipvenitff2 = 2,"
                                 " dataangajarii = '2009-05-05' where id = $1").arg(t("personal")), {ion});
        // Files no sheet.
        const qlonglong nu = addEmployee(s, "MARIN");
        db().exec(QStringLiteral("update %1 set sedepuneff = false where id = $1").arg(t("personal")), {nu});
    }

    OptiuniSalvare optiuni()
    {
        OptiuniSalvare o;
        // The lambda holds the fixture and reads pick when the save asks, so a test may change
        // pick after making the options.
        o.alegeDosar = [this]() -> std::optional<QString> {
            if (!pick)
                return std::nullopt;
            return dir.path();
        };
        return o;
    }

    QString path() const { return dir.filePath(QStringLiteral("210_2009_123456.txt")); }

    // A file that is missing or can't be opened reads as empty, so a comparison with golden() then
    // fails with a plain difference.
    QByteArray file() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Counts the company row too: the fixture gives 3, one company row and two sheets.
    qlonglong ffRows() { return count(QStringLiteral("select count(*) from %1").arg(t("ff"))); }

    // Parses the written file with a separate Python script, so that a mistake in the layout is
    // not hidden by sharing code with the writer. If the script fails, the array comes back empty
    // and the caller's size check stops the test.
    QJsonArray readBack()
    {
        QProcess p;
        p.start(QStringLiteral("python3"), {QStringLiteral(READER_SCRIPT), path()});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }

    qlonglong pop = 0, ion = 0;
    // GoogleTest makes a new fixture object for each test, so each starts with an empty folder,
    // while repeated saves within one test meet the same file.
    QTemporaryDir dir;
    bool pick = true;
};

// The three records worked out by hand from the fixture, each followed by 0A 0D 0A.
const QString kFirma = QStringLiteral("0,123456,#ALFA SRL#,#Cluj, Dej, Florilor, nr 3, bl , sc , et , ap , cod , tel 0264111222, mail #,")
                       + rep("##,", 9) + ",," + rep("," "##,##,##,##,##,##,##,##,##,##,##,##,", 8) + rep(",", 64);
// A record has 184 fields: 4 for kind, code, name and address, 9 marks, 2 dates, 8 dependants of
// 13 fields (code and twelve months), and 13 groups of 5 amounts, the last being the totals. 4 + 9
// + 2 + 104 + 65 = 184. The ten commas before the first 1500 are January and February, and the
// totals are twice one month: 3000, 500, 2000 and 320.
const QString kPop = QStringLiteral("1,1800101221144,#POPESCU \u0218TEFAN#,#Cluj, Dej, str Lalelelor, nr 3, bl , sc , et , ap , cod    #,")
                     + rep("##,", 9) + "01/03/2009,," + "2900101220011,##,##," + rep("#X#,", 10) + "5000101220022,"
                     + rep("##,", 5) + rep("#X#,", 3) + rep("##,", 4) + rep("," "##,##,##,##,##,##,##,##,##,##,##,##,", 6)
                     + ",,,,,,,,,," + "1500,250,,1000,160," + "1500,250,,1000,160," + rep(",,,,,", 8) + "3000,500,,2000,320";
// Income type 2 puts its mark in the eighth field, index 7, after two empty marks and the one for
// type 1. With no dependants and no pay rows, the remaining fields are empty; 64 commas at the end
// separate 65 amounts.
const QString kIon = QStringLiteral("2,2800101221155,#ZAHARIA ION#,#, , str , nr , bl , sc , et , ap , cod    #,##,##,##,#X#,")
                     + rep("##,", 5) + ",," + rep("," "##,##,##,##,##,##,##,##,##,##,##,##,", 8) + rep(",", 64);

// Builds the expected bytes, with the terminator after the last record as well.
QByteArray golden(std::initializer_list<QString> lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        // the name's S with a comma below is written as the S with a cedilla, 0xAA in Windows-1250
        QByteArray b = l.toLatin1();
        // toLatin1() turns a letter outside Latin-1 into a question mark, and each of those
        // becomes 0xAA here. An expected line must therefore hold no real question mark and no
        // other letter beyond Latin-1.
        b.replace('?', '\xAA');
        out += b + "\n\r\n";
    }
    return out;
}

TEST_F(Salvare, WritesTheFileByteForByteAndStoresTheSameRowsInFf)
{
    const RezultatSalvare r = salveazaFiseFiscale(*company, optiuni());
    ASSERT_EQ(r.stare, StareSalvare::Salvat) << r.mesaj.toStdString();
    EXPECT_EQ(r.mesaj, "Salvare incheiata cu succes!");
    EXPECT_EQ(r.fise, 2);
    EXPECT_EQ(r.fisier, path());
    EXPECT_EQ(file(), golden({kFirma, kPop, kIon}));

    // the reader of its own sees 184 fields in every record and the fixture's values
    const QJsonArray recs = readBack();
    ASSERT_EQ(recs.size(), 3);
    const QJsonArray p = recs[1].toArray();
    // U+015E, the cedilla letter, is what 0xAA decodes to in Windows-1250, so the name read back
    // differs from the one in the database.
    EXPECT_EQ(p[2].toString(), QString::fromUtf8("POPESCU \u015ETEFAN"));
    EXPECT_EQ(p[13].toString(), "01/03/2009");
    EXPECT_EQ(p[15].toString(), "2900101220011");
    // The dependant's code is at index 15 and month m at 15 + m, so 18 is March. The second
    // dependant starts 13 fields later, at 28, and 34 is its June.
    EXPECT_EQ(p[15 + 3].toString(), "X");
    EXPECT_EQ(p[28 + 6].toString(), "X");
    // Amounts start at index 119, five to a month, so March's gross is at 119 + 2 * 5 = 129. The
    // last total, the tax, is at 119 + 12 * 5 + 4 = 183.
    EXPECT_EQ(p[119 + 10].toString(), "1500");
    EXPECT_EQ(p[183].toString(), "320");
    EXPECT_EQ(recs[2].toArray()[7].toString(), "X"); // tv2

    // ff holds the company row first, then the sheets in name order; the months as the pay rows hold them
    EXPECT_EQ(ffRows(), 3);
    const zv::db::PgResult ff = db().exec(QStringLiteral("select tip, cod::text, vbrut_3, venit_3, impozit_3, impozit_13,"
                                                         " vbrut_1, data_angaj::text from %1 order by id").arg(t("ff")));
    // The three kinds joined in id order: company 0, main job 1, outside the main job 2.
    EXPECT_EQ(ff.text(0, 0) + ff.text(1, 0) + ff.text(2, 0), "012");
    EXPECT_EQ(ff.text(0, 1), "123456");
    const zv::db::PgResult s = db().exec(QStringLiteral("select round(tb), round(venitdebaza), round(impozit) from %1"
                                                        " where idpers = $1 and anul = 2009 and luna = 3").arg(t("salarizare")), {pop});
    EXPECT_EQ(ff.text(1, 2), s.text(0, 0));
    EXPECT_EQ(ff.text(1, 3), s.text(0, 1));
    EXPECT_EQ(ff.text(1, 4), s.text(0, 2));
    // Suffix 13 is the year's total: 160 for March and 160 for April.
    EXPECT_EQ(ff.text(1, 5), "320");
    // A month without a pay row is stored as NULL, not as 0.
    EXPECT_TRUE(ff.isNull(1, 6));
    EXPECT_EQ(ff.text(1, 7), "2009-03-01");
    // no work table is left on the connection
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_tables where tablename = 'dec210'")), 0);
}

TEST_F(Salvare, TheCompanyRowMarksACorrectionOfTheTaxSheets)
{
    db().exec(QStringLiteral("insert into %1 (idpers, rectfiscala) values ($1, false)").arg(t("rectificari")), {pop});
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    EXPECT_EQ(db().scalar(QStringLiteral("select rectif from %1 where tip = 0").arg(t("ff"))).toString(), "");
    // Two marked rows for one employee, beside the unmarked one, must still give a single X and no
    // doubled rows.
    db().exec(QStringLiteral("insert into %1 (idpers, rectfiscala) values ($1, true), ($1, true)").arg(t("rectificari")), {pop});
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    EXPECT_EQ(db().scalar(QStringLiteral("select rectif from %1 where tip = 0").arg(t("ff"))).toString(), "X");
    EXPECT_TRUE(file().startsWith(("0,123456,#ALFA SRL#,#Cluj, Dej, Florilor, nr 3, bl , sc , et , ap , cod , tel 0264111222,"
                                   " mail #,#X#,##,")));
    // saving twice leaves the rows of the second save only
    EXPECT_EQ(ffRows(), 3);
}

TEST_F(Salvare, TheFileNameTakesTheYearAndTheDigitsOfTheFiscalCode)
{
    EXPECT_EQ(numeFisier210(2009, " 123456 "), "210_2009_123456.txt");
    EXPECT_EQ(numeFisier210(2009, "\t123456\r\n"), "210_2009_123456.txt");
    // Only blanks at the ends are dropped; a space between digits, a letter or an empty code
    // yields no file name.
    for (const char *bad : {"RO123456", "123 456", "", "12345x"})
        EXPECT_FALSE(numeFisier210(2009, QString::fromLatin1(bad))) << bad;

    // a code with a letter refuses the save before anything is stored
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    const QByteArray before = file();
    db().exec(QStringLiteral("update public.scheme_zovirav set cui = 'RO123456'"));
    // With April gone, a save that got as far as storing would turn the total from 3000 into 1500,
    // so the 3000 checked below proves ff was left alone.
    db().exec(QStringLiteral("delete from %1 where luna = 4").arg(t("salarizare")));
    const RezultatSalvare r = salveazaFiseFiscale(*company, optiuni());
    EXPECT_EQ(r.stare, StareSalvare::Refuzat);
    EXPECT_TRUE(r.mesaj.contains("RO123456")) << r.mesaj.toStdString();
    EXPECT_EQ(file(), before);
    EXPECT_EQ(db().scalar(QStringLiteral("select vbrut_13 from %1 where tip = 1").arg(t("ff"))).toString(), "3000");
}

TEST_F(Salvare, AFieldMarkOrALineBreakInANameRefusesTheSaveNamingTheEmployee)
{
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    const QByteArray before = file();
    // The hash encloses text fields and line breaks end a record, so any of the three would break
    // the layout for a reader.
    for (const char *strada : {"Lalelelor #3", "Lalelelor\n3", "Lalelelor\r3"}) {
        db().exec(QStringLiteral("update %1 set strada = $2 where id = $1").arg(t("personal")), {pop, QString::fromLatin1(strada)});
        const RezultatSalvare r = salveazaFiseFiscale(*company, optiuni());
        EXPECT_EQ(r.stare, StareSalvare::Refuzat) << strada;
        EXPECT_TRUE(r.mesaj.contains(QString::fromUtf8("POPESCU \u0218TEFAN"))) << r.mesaj.toStdString();
        EXPECT_EQ(file(), before);
        EXPECT_EQ(ffRows(), 3);
        EXPECT_EQ(db().scalar(QStringLiteral("select adresa from %1 where tip = 1").arg(t("ff"))).toString(),
                  "Cluj, Dej, str Lalelelor, nr 3, bl , sc , et , ap , cod    ");
    }
    // a letter that Windows-1250 lacks
    db().exec(QStringLiteral("update %1 set strada = 'Lalelelor' where id = $1").arg(t("personal")), {pop});
    // The street is put right first, so that only ZAHARIA's name can cause this refusal.
    db().exec(QStringLiteral("update %1 set nume = $2 where id = $1").arg(t("personal")), {ion, QString::fromUtf8("ZAHARIA\u4e00")});
    const RezultatSalvare r = salveazaFiseFiscale(*company, optiuni());
    EXPECT_EQ(r.stare, StareSalvare::Refuzat);
    EXPECT_TRUE(r.mesaj.contains("ZAHARIA")) << r.mesaj.toStdString();
    EXPECT_EQ(file(), before);
}

// Giving no folder is not a failure: the rows stay in ff, and the empty message leaves nothing to
// report.
TEST_F(Salvare, CancellingTheFolderKeepsTheSavedSheetsAndWritesNoFile)
{
    pick = false;
    const RezultatSalvare r = salveazaFiseFiscale(*company, optiuni());
    EXPECT_EQ(r.stare, StareSalvare::FaraDosar);
    EXPECT_TRUE(r.mesaj.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(ffRows(), 3);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Salvare, AFailedWriteLeavesTheEarlierFileWholeAndFfAsItWas)
{
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    const QByteArray before = file();
    // overwriting without a question
    db().exec(QStringLiteral("update %1 set tb = 1700 where idpers = $1 and luna = 3").arg(t("salarizare")), {pop});
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    const QByteArray second = file();
    EXPECT_NE(second, before);
    // The second save has 1700 for March and 1500 for April, hence 3200.
    EXPECT_TRUE(second.contains("3200,500,,2000,320\n\r\n"));

    db().exec(QStringLiteral("update %1 set tb = 1900 where idpers = $1 and luna = 3").arg(t("salarizare")), {pop});
    OptiuniSalvare o = optiuni();
    // Stands in for a disk that fails midway: half of the bytes are written, then failure is
    // reported.
    o.scrie = [](QIODevice &f, const QByteArray &bytes) {
        f.write(bytes.left(bytes.size() / 2));
        return false;
    };
    const RezultatSalvare r = salveazaFiseFiscale(*company, o);
    EXPECT_EQ(r.stare, StareSalvare::EroareFisier);
    EXPECT_FALSE(r.mesaj.isEmpty());
    EXPECT_EQ(file(), second);
    // The failed save had 1900 + 1500 = 3400 to store. The total still reads 3200, so a failed
    // write also undoes the rows, unlike a cancelled folder choice, which keeps them.
    EXPECT_EQ(db().scalar(QStringLiteral("select vbrut_13 from %1 where tip = 1").arg(t("ff"))).toString(), "3200");
    // The half-written output must not stay in the folder under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"210_2009_123456.txt"});
}

TEST_F(Salvare, TwoClerksSavingAtOnceStoreAndWriteEverySheetOnce)
{
    QTemporaryDir hers;
    zv::test::SecondClerk other("tax-sheets-save", database().name(), QStringLiteral("ana@post2"),
                                {QStringLiteral("ZOVIRAV_TEST_FOLDER=") + hers.path()});
    // Her save has to be under way before this clerk's starts, or there would be nothing to refuse
    // it.
    ASSERT_TRUE(other.waitFor("sheets built")) << other.output().toStdString();
    // while her save runs, this clerk's is refused, naming her, before anything is written
    bool asked = false;
    OptiuniSalvare o = optiuni();
    o.alegeDosar = [&] {
        asked = true;
        return std::optional<QString>(dir.path());
    };
    const RezultatSalvare r = salveazaFiseFiscale(*company, o);
    EXPECT_EQ(r.stare, StareSalvare::Refuzat);
    EXPECT_TRUE(r.mesaj.contains(QStringLiteral("ana@post2"))) << r.mesaj.toStdString();
    EXPECT_TRUE(r.mesaj.contains(QStringLiteral("Incercati din nou"))) << r.mesaj.toStdString();
    // The folder question comes before the refusal, so the clerk has already answered it when the
    // message appears.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(path()));
    // Released only after the refusal has been checked, since that depends on her save still
    // running.
    other.go();
    ASSERT_TRUE(other.finish()) << other.output().toStdString();
    EXPECT_TRUE(other.output().contains("Salvare incheiata cu succes!"));
    QFile f(hers.filePath(QStringLiteral("210_2009_123456.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), golden({kFirma, kPop, kIon}));
    EXPECT_EQ(ffRows(), 3);
    // her save done, this clerk's goes through: every sheet once again
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    EXPECT_EQ(ffRows(), 3);
    EXPECT_EQ(file(), golden({kFirma, kPop, kIon}));
}

TEST_F(Salvare, TheFolderIsAskedWithNoTransactionOpen)
{
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    for (bool chosen : {true, false}) {
        OptiuniSalvare o = optiuni();
        // Starts as true so that the test also fails if the callback is never called.
        bool inTransaction = true;
        o.alegeDosar = [&] {
            inTransaction = db().inTransaction();
            return chosen ? std::optional<QString>(dir.path()) : std::nullopt;
        };
        const RezultatSalvare r = salveazaFiseFiscale(*company, o);
        EXPECT_EQ(r.stare, chosen ? StareSalvare::Salvat : StareSalvare::FaraDosar);
        EXPECT_FALSE(inTransaction);
        EXPECT_EQ(ffRows(), 3);
    }
}

TEST_F(Salvare, NoFilerLeavesTheCompanyRowAlone)
{
    // No where clause: every employee becomes a non-filer, and the save still succeeds with the
    // company record alone.
    db().exec(QStringLiteral("update %1 set sedepuneff = false").arg(t("personal")));
    ASSERT_EQ(salveazaFiseFiscale(*company, optiuni()).stare, StareSalvare::Salvat);
    EXPECT_EQ(ffRows(), 1);
    EXPECT_EQ(file(), golden({kFirma}));
}

TEST_F(Salvare, TheWorkTableHasItsColumnsAndALeftOverOneDoesNotBlock)
{
    pregatesteDec210(db());
    db().exec(QStringLiteral("insert into pg_temp.dec210 (tip) values (1)"));
    // The second call meets a table that already holds a row and must leave an empty one.
    pregatesteDec210(db());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_temp.dec210")), 0);
    // The 184 fields of a record and one leading column, which the comparison below skips in both
    // tables.
    EXPECT_EQ(count(QStringLiteral("select count(*) from information_schema.columns where table_name = 'dec210'")), 185);
    // ff has the same columns after its key, in the same order
    const QString ffCols = db().scalar(QStringLiteral("select string_agg(column_name || ' ' || data_type, ',' order by ordinal_position)"
                                                      " from information_schema.columns where table_schema = 'zovirav0001'"
                                                      " and table_name = 'ff' and ordinal_position > 1")).toString();
    const QString decCols = db().scalar(QStringLiteral("select string_agg(column_name || ' ' || data_type, ',' order by ordinal_position)"
                                                       " from information_schema.columns where table_name = 'dec210'"
                                                       " and ordinal_position > 1")).toString();
    // The names and types are joined in column order, so a swapped pair of columns fails here as
    // well as a missing one.
    EXPECT_EQ(ffCols, decCols);
    // A temporary table lives as long as its session, so it is dropped here and not left for a
    // later test to find.
    stergeDec210(db());
}

} // namespace
