// The declaration templates and the save, read back by python3-dbfread, which shares no code
// with the writer.
#include <dbf/fisieredbf.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace zv::declarations;
using zv::dbase::DbfField;

namespace {

// Both folders arrive as macros that the build has to define as quoted string literals, because
// QStringLiteral accepts nothing else. The templates are only read here; what a save writes goes
// to a temporary folder.
const QString kTemplates = QStringLiteral(TEMPLATE_DIR);
const QString kLayouts = QStringLiteral(LAYOUT_DIR);

/// The file as python3-dbfread reads it: the header's version and code page, the fields and
/// the records (values as text).
QJsonObject citeste(const QString &path)
{
    // Python gets its arguments as a list, with no shell between, so a path with spaces needs no
    // quoting and arrives as sys.argv[1]. Strict decoding turns a byte outside the code page into
    // an exception and so into a non-zero exit code. A blank value becomes JSON null and any other
    // value its str() text, which lets the tests tell a blank field from "0".
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                            "print(json.dumps({'versiune': t.header.dbversion, 'cod': t.header.language_driver,"
                            " 'codec': t.encoding,"
                            " 'campuri': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],"
                            " 'inregistrari': [[None if v is None else str(v) for v in r.values()] for r in t]}))"),
             path});
    // The exit code means something only once the process has ended. Neither check stops the test:
    // after a failed read the function returns an empty object, and the callers' size checks fail
    // next.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A layout that cannot be opened is reported, but the parser still runs, on an empty text; callers
// compare the list's size before they index it.
QList<DbfField> macheta(const QString &name)
{
    QFile f(QDir(kLayouts).filePath(name + QStringLiteral(".txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return citesteMacheta(QString::fromUtf8(f.readAll()));
}

// A file that cannot be opened reads as empty, so two equal results prove a file unchanged only
// where it is known to exist.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps a copy of a saved file beyond the life of the temporary folder, for looking at by hand. It
// does nothing unless the environment variable names a folder.
void pastreaza(const QString &path)
{
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    QDir(root).mkpath(QStringLiteral("FisiereDeclaratii"));
    const QString target = QDir(root).filePath(QStringLiteral("FisiereDeclaratii/") + QFileInfo(path).fileName());
    // QFile::copy refuses to overwrite, so without the removal the copy of an earlier run would
    // stay.
    QFile::remove(target);
    QFile::copy(path, target);
}

TEST(DeclarationTemplates, HoldTheLayoutsFieldsInOrder)
{
    const struct {
        const char *name;
        int fields;
        QList<QPair<int, QString>> at;  // 1-based positions that other files' readers rely on
    } cases[] = {
        {"cap1", 19, {{1, "LN"}, {15, "REC"}, {19, "TASCA"}}},
        {"cap2", 63, {{24, "FS1"}, {53, "SUB17BRES"}, {57, "REC"}}},
        {"a11", 38, {{7, "NUME"}, {29, "NUMEANT"}, {38, "NRZ_CFP"}}},
        {"a12", 100, {{11, "NRM"}, {21, "NRF"}, {35, "CAAMBP"}, {48, "NRCAZB"}, {70, "SUMAR"}, {73, "PCAMBP"}, {100, "CONTR_CM"}}},
    };
    for (const auto &c : cases) {
        const QString path = QDir(kTemplates).filePath(QString::fromLatin1(c.name) + QStringLiteral(".dbf"));
        const QJsonObject t = citeste(path);
        EXPECT_EQ(t["versiune"].toInt(), 3) << c.name;  // dBase III
        EXPECT_EQ(t["cod"].toInt(), 0xC8) << c.name;    // Windows-1250
        EXPECT_EQ(t["inregistrari"].toArray().size(), 0) << c.name;
        const QJsonArray fields = t["campuri"].toArray();
        const QList<DbfField> layout = macheta(QString::fromLatin1(c.name));
        // Both sizes are asserted, not just expected, because the loop below indexes the two lists
        // up to c.fields.
        ASSERT_EQ(fields.size(), c.fields) << c.name;
        ASSERT_EQ(layout.size(), c.fields) << c.name;
        for (int i = 0; i < c.fields; ++i) {
            const QJsonArray f = fields[i].toArray();
            EXPECT_EQ(f[0].toString(), layout[i].name) << c.name << i;
            EXPECT_EQ(f[1].toString(), QString(QLatin1Char(layout[i].type))) << c.name << i;
            EXPECT_EQ(f[2].toInt(), layout[i].width) << c.name << i;
            EXPECT_EQ(f[3].toInt(), layout[i].decimals) << c.name << i;
        }
        // The table counts from 1 and the JSON array from 0: PCAMBP at 73 is index 72, the same
        // field whose type and width are checked on a12 below.
        for (const auto &[position, name] : c.at)
            EXPECT_EQ(fields[position - 1].toArray()[0].toString(), name) << c.name;
    }
    const QList<DbfField> a12 = macheta("a12");
    EXPECT_EQ(a12[72].type, 'N');
    EXPECT_EQ(a12[72].width, 5);
    EXPECT_EQ(a12[72].decimals, 3);
}

// Each faulty line is put third, after a comment and a good field, so "Linia 3" also proves that
// comment lines are counted.
TEST(DeclarationLayouts, AFaultyLineIsNamed)
{
    // In turn: an unknown type, a missing width, two decimals in a width of two, decimals on a
    // character field, a name of 14 characters where dBase allows 10, and a width of zero.
    for (const char *line : {"LN X 2 0", "LN N", "LN N 2 2", "NUME C 30 1", "NUMEFOARTELUNG C 3", "LN N 0"}) {
        try {
            citesteMacheta(QStringLiteral("# comment\nAD N 4 0\n") + QString::fromLatin1(line));
            // Reached only when the parser accepts the line. ADD_FAILURE lets the loop go on, so
            // one run reports every line wrongly accepted.
            ADD_FAILURE() << line;
        } catch (const zv::dbase::DbfError &e) {
            EXPECT_TRUE(e.message().startsWith("Linia 3 a machetei este incorecta")) << e.message().toStdString();
        }
    }
}

// GoogleTest builds the fixture anew for each test, so every test starts with an empty output
// folder, which QTemporaryDir deletes afterwards. The two helpers cover the two ways of filling a
// file: rows of values by field position, and one record by column name.
class DeclarationSave : public ::testing::Test {
protected:
    FisierDeclaratie persoane(QList<QVariantList> rows)
    {
        FisierDeclaratie f;
        f.nume = QStringLiteral("cap1.dbf");
        f.randuri = std::move(rows);
        return f;
    }
    FisierDeclaratie angajator(QStringList columns, QVariantList values)
    {
        FisierDeclaratie f;
        f.nume = QStringLiteral("cap2.dbf");
        f.coloane = std::move(columns);
        f.valori = std::move(values);
        // With this flag a column that has no field in the template makes the save throw. The
        // pension file in the last test leaves the flag alone and has such a column skipped.
        f.toateColoanele = true;
        return f;
    }
    QString out(const char *name) { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(DeclarationSave, FillsThePersonFileByPositionAndTheEmployerFileByName)
{
    // Taken before the save, to be compared at the end with the template's bytes after it.
    const QByteArray before = bytes(QDir(kTemplates).filePath("cap1.dbf"));
    // The first row has 20 values for the 19 fields of cap1: the last one, 99, has no field, and
    // index 18 must still read 0. The second row stops after six values, which leaves the
    // remaining fields blank. The personal codes carry LL because 13 digits do not fit a 32-bit
    // int.
    FisierDeclaratie people = persoane({
        {3, 2011, 18547290, QVariant(), QString::fromUtf8("ŞTEFĂNESCU ŢĂRANU IOANA MARIA-ALEXANDRA"), 1800101221144LL, QVariant(),
         "1", 168, 160, 8, 1500, 75, 1, " ", 0, 0, 0, 0, 99},
        {3, 2011, 18547290, QVariant(), "POP ION", 2800101221145LL},
    });
    // the employer code rule: an 8-digit fiscal code stays, the personal code field gets 0
    people.reguli = [](zv::dbase::DbfFile &file, int record) { file.setValue(record, file.fieldIndex("CNPA"), 0); };
    // The names are given mostly in lower case while the template has them in capitals, so the
    // match must ignore case. fs1 has to land at position 24, index 23, and sub17bres at position
    // 53, index 52.
    salveazaDeclaratie(kTemplates, dir.path(),
                       {people, angajator({"ld", "AD", "den", "fs1", "sub17bres", "tara"}, {3, 2011, "ALFA", 123456789012345LL, 7, "RO"})});
    const QJsonObject one = citeste(out("cap1.dbf"));
    pastreaza(out("cap1.dbf"));
    pastreaza(out("cap2.dbf"));
    const QJsonArray records = one["inregistrari"].toArray();
    ASSERT_EQ(records.size(), 2);
    const QJsonArray r = records[0].toArray();
    EXPECT_EQ(r[0].toString(), "3");
    EXPECT_EQ(r[2].toString(), "18547290");
    // The row gave a null here, so the 0 is the work of the rule set above; index 6, also given a
    // null and touched by no rule, stays blank.
    EXPECT_EQ(r[3].toString(), "0");
    // The cut counts characters, not UTF-8 bytes: the expected text is 30 characters long but
    // takes 34 bytes in UTF-8, since Ş, Ţ and the two Ă take two each. Windows-1250 stores each of
    // them in one byte.
    EXPECT_EQ(r[4].toString(), QString::fromUtf8("ŞTEFĂNESCU ŢĂRANU IOANA MARIA-")) << "cut to the 30 characters of NUME";
    EXPECT_EQ(r[5].toString(), "1800101221144") << "13 digits, none lost";
    EXPECT_TRUE(r[6].isNull());
    EXPECT_EQ(r[7].toString(), "1");
    EXPECT_EQ(r[12].toString(), "75");
    EXPECT_EQ(r[18].toString(), "0");
    EXPECT_EQ(records[1].toArray()[5].toString(), "2800101221145");
    EXPECT_TRUE(records[1].toArray()[8].isNull());

    const QJsonArray two = citeste(out("cap2.dbf"))["inregistrari"].toArray();
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].toArray()[0].toString(), "3");
    EXPECT_EQ(two[0].toArray()[2].toString(), "ALFA");
    // Fifteen digits, still below 2^53, so the value would survive a double but not a 32-bit int.
    EXPECT_EQ(two[0].toArray()[23].toString(), "123456789012345");
    EXPECT_EQ(two[0].toArray()[52].toString(), "7");
    EXPECT_EQ(two[0].toArray()[57].toString(), "RO");
    // the installed templates are never written
    EXPECT_EQ(bytes(QDir(kTemplates).filePath("cap1.dbf")), before);
}

TEST_F(DeclarationSave, AnEmptyPersonTableGivesAFileWithoutRecordsAndASecondSaveReplaces)
{
    // The first save leaves one person in cap1, so the zero records found after the second show
    // that the file was replaced, neither appended to nor skipped.
    salveazaDeclaratie(kTemplates, dir.path(), {persoane({{3, 2011, 1, 0, "A"}}), angajator({"ld"}, {3})});
    salveazaDeclaratie(kTemplates, dir.path(), {persoane({}), angajator({"ld"}, {4})});
    EXPECT_EQ(citeste(out("cap1.dbf"))["inregistrari"].toArray().size(), 0);
    EXPECT_EQ(citeste(out("cap2.dbf"))["inregistrari"].toArray()[0].toArray()[0].toString(), "4");
    // No working file may stay beside the finished one.
    EXPECT_FALSE(QFile::exists(out("cap1.dbf.nou")));
    // a folder given with its trailing separator
    QDir(dir.path()).mkdir("root");
    salveazaDeclaratie(kTemplates, dir.filePath("root") + QLatin1Char('/'), {persoane({})});
    EXPECT_TRUE(QFile::exists(dir.filePath("root/cap1.dbf")));
}

TEST_F(DeclarationSave, AFailureLeavesTheFoldersEarlierFilesWhole)
{
    salveazaDeclaratie(kTemplates, dir.path(), {persoane({{3, 2011, 1, 0, "A"}}), angajator({"ld"}, {3})});
    // The snapshots are compared once, after all three failed saves. Each failing list starts with
    // a valid cap1 that differs from this one, with person B or with no rows, so a file replaced
    // too early would show.
    const QByteArray one = bytes(out("cap1.dbf")), two = bytes(out("cap2.dbf"));
    // the employer file fails after the person file was written: a month of three digits
    EXPECT_THROW(salveazaDeclaratie(kTemplates, dir.path(), {persoane({{5, 2012, 2, 0, "B"}}), angajator({"ld"}, {123})}),
                 zv::dbase::DbfError);
    // a column without its field
    EXPECT_THROW(salveazaDeclaratie(kTemplates, dir.path(), {persoane({}), angajator({"ld", "nusunt"}, {3, 1})}),
                 zv::dbase::DbfError);
    // a template that is not installed
    FisierDeclaratie missing = persoane({});
    // The uninstalled template comes second in the list, after a person file that could have been
    // saved.
    missing.nume = "lipsa.dbf";
    EXPECT_THROW(salveazaDeclaratie(kTemplates, dir.path(), {persoane({}), missing}), zv::dbase::DbfError);
    EXPECT_EQ(bytes(out("cap1.dbf")), one);
    EXPECT_EQ(bytes(out("cap2.dbf")), two);

    // the pension employer file passes over a column without its field
    FisierDeclaratie a12;
    a12.nume = "a12.dbf";
    // Skipping "nusunt" must also skip its value 1; otherwise pcambp would receive the wrong value
    // from the parallel list.
    a12.coloane = {"an", "ln", "nusunt", "pcambp"};
    a12.valori = {2011, 3, 1, QStringLiteral("0.150")};
    salveazaDeclaratie(kTemplates, dir.path(), {a12});
    const QJsonArray r = citeste(out("a12.dbf"))["inregistrari"].toArray()[0].toArray();
    EXPECT_EQ(r[0].toString(), "2011");
    // The text "0.150" goes into a numeric field of width 5 with 3 decimals, and the reader
    // returns it as a number, so the last zero is gone.
    EXPECT_EQ(r[72].toString(), "0.15");
}

} // namespace
