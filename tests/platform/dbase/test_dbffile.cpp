/*
 * Checks dBase files at two levels: the record file, whose fields are addressed by record and
 * field index, and the table on top of it, with a cursor, named fields, a filter and edits that
 * are posted. Most tests write a small file in a temporary directory, let go of it, and open it
 * again so that what they compare has been through the disk. Errors are expected as DbfError,
 * after which a table must still be closed and able to open a good file. Deleted records show the
 * difference between the levels: the file still counts them, the table does not.
 */
#include <dbffile.h>
#include <dbftable.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::dbase;

namespace {

// The order matters, as the tests address these fields by index, 0 for LUNA to 6 for ACTIV. The
// widths add up to 43.
QList<DbfField> minLayout()
{
    return {{QStringLiteral("LUNA"), 'N', 2, 0},      {QStringLiteral("ANUL"), 'N', 4, 0},
            {QStringLiteral("MARCA"), 'C', 10, 0},    {QStringLiteral("MIN_ACORD"), 'N', 10, 2},
            {QStringLiteral("RANDAMENT"), 'F', 8, 2}, {QStringLiteral("DATA"), 'D', 8, 0},
            {QStringLiteral("ACTIV"), 'L', 1, 0}};
}

class DbfTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name = QStringLiteral("min.dbf")) const { return dir.filePath(name); }

    /// A min.dbf of three records: March and April 2010.
    void writeSample(const QString &name = QStringLiteral("min.dbf"))
    {
        DbfFile f = DbfFile::create(path(name), minLayout());
        // The values stand in the order of minLayout. An invalid QVariant leaves its field empty,
        // which is how the second record gets no DATA and the third no ACTIV.
        const QVariantList rows[] = {
            {3, 2010, QStringLiteral("12"), 1500.5, 95.25, QDate(2010, 3, 31), true},
            {3, 2010, QStringLiteral("A7"), 20.0, 80.0, QVariant(), false},
            {4, 2010, QStringLiteral("12"), 10.0, 100.0, QDate(2010, 4, 30), QVariant()},
        };
        for (const QVariantList &values : rows) {
            const int r = f.appendRecord();
            for (int i = 0; i < values.size(); ++i)
                f.setValue(r, i, values[i]);
        }
        f.flush();
    }

    // Each test runs on its own fixture object and so gets its own directory, removed with its
    // files when the object goes.
    QTemporaryDir dir;
};

TEST_F(DbfTest, RoundTripKeepsTypesWidthsAndTexts)
{
    {
        // The enclosing block ends this object's life before the file is opened again, so the
        // values checked below are read back and not remembered.
        DbfFile f = DbfFile::create(path(), minLayout());
        EXPECT_EQ(f.languageDriver(), 0xC8);
        const int r = f.appendRecord();
        f.setValue(r, 0, 3);
        f.setValue(r, 1, 2010);
        f.setValue(r, 2, QStringLiteral("Ştefănescu"));
        // The field has two decimals, so this is rounded on writing and reads back as 1234.57.
        f.setValue(r, 3, 1234.567);
        f.setValue(r, 4, QStringLiteral("95.5"));
        f.setValue(r, 5, QDate(2010, 3, 31));
        f.setValue(r, 6, true);
        // Nothing is set in this record; it shows that a new record starts with empty fields and
        // not with zeros or false.
        const int empty = f.appendRecord();
        EXPECT_EQ(empty, 1);
        f.flush();
    }
    DbfFile f = DbfFile::open(path(), true);
    ASSERT_EQ(f.fields().size(), 7);
    EXPECT_EQ(f.fields()[3].name, "MIN_ACORD");
    EXPECT_EQ(f.fields()[3].type, 'N');
    EXPECT_EQ(f.fields()[3].width, 10);
    EXPECT_EQ(f.fields()[3].decimals, 2);
    EXPECT_EQ(f.fields()[4].type, 'F');
    ASSERT_EQ(f.recordCount(), 2);
    EXPECT_EQ(f.value(0, 0), QVariant(qlonglong(3)));
    EXPECT_EQ(f.value(0, 2).toString(), QStringLiteral("Ştefănescu"));
    EXPECT_DOUBLE_EQ(f.value(0, 3).toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(f.value(0, 4).toDouble(), 95.5);
    EXPECT_EQ(f.value(0, 5).toDate(), QDate(2010, 3, 31));
    EXPECT_EQ(f.value(0, 6), QVariant(true));
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(f.value(1, i).isValid()) << "field " << i << " of the appended record is empty";

    // The bytes are those of dBase III: Windows 1250 texts, numbers right-aligned.
    QFile raw(path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(uchar(bytes[0]), 0x03);
    // In Windows 1250 Ş is the single byte 0xAA and ă is 0xE3, so the name takes ten bytes and
    // just fills MARCA.
    EXPECT_TRUE(bytes.contains(QByteArray("\xaa" "tef\xe3nescu")));
    // The seven characters of 1234.57 are padded with three blanks to the width of 10.
    EXPECT_TRUE(bytes.contains(QByteArray("   1234.57")));
    EXPECT_EQ(bytes.back(), '\x1a');
}

TEST_F(DbfTest, NumbersMustFitTheirWidth)
{
    DbfFile f = DbfFile::create(path(), {{QStringLiteral("SUMA"), 'N', 5, 0}, {QStringLiteral("PROC"), 'N', 6, 2},
                                         {QStringLiteral("NUME"), 'C', 4, 0}});
    const int r = f.appendRecord();
    struct Case { int field; QVariant value; bool fits; QVariant back; };
    // The width counts the sign and the decimal point: -9999 fills the five places of SUMA and
    // -10000 needs six; 999.99 fills the six of PROC and 1000.00 needs seven. Numbers are rounded
    // to the field's decimals first, so 12.6 becomes 13. A text too long is cut to its width
    // instead of being refused.
    const Case cases[] = {
        {0, 99999, true, qlonglong(99999)},  {0, 100000, false, {}},   {0, -9999, true, qlonglong(-9999)},
        {0, -10000, false, {}},              {0, 12.6, true, qlonglong(13)},
        {1, 999.99, true, 999.99},           {1, 1000.0, false, {}},  {1, -0.001, true, 0.0},
        {1, QStringLiteral("x"), false, {}},
        {2, QStringLiteral("ABCDEF"), true, QStringLiteral("ABCD")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        if (!c.fits) {
            EXPECT_THROW(f.setValue(r, c.field, c.value), DbfError);
            continue;
        }
        f.setValue(r, c.field, c.value);
        EXPECT_EQ(f.value(r, c.field), c.back);
    }
}

TEST_F(DbfTest, MissingFileIsAnErrorAndTheTableStaysClosed)
{
    EXPECT_THROW(DbfFile::open(path(QStringLiteral("nu.dbf"))), DbfError);
    DbfTable t;
    t.setDatabaseName(dir.path());
    t.setTableName(QStringLiteral("min.dbf"));
    EXPECT_THROW(t.open(), DbfError);
    EXPECT_FALSE(t.isActive());
    // a file that is no dBase table
    QFile junk(path());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // These eleven bytes are fewer than the 32 that a dBase header starts with.
    junk.write("not a table");
    junk.close();
    EXPECT_THROW(t.open(), DbfError);
    EXPECT_FALSE(t.isActive());
}

TEST_F(DbfTest, AHeaderClaimingMoreRecordsThanTheFileHoldsIsRefusedNamingTheFile)
{
    writeSample();
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The record count is kept at offset 4 as four bytes, lowest first, so the bytes below
        // read as 0x7fffffff.
        ASSERT_TRUE(f.seek(4));
        const char count[4] = {char(0xff), char(0xff), char(0xff), char(0x7f)}; // 2^31 - 1
        ASSERT_EQ(f.write(count, 4), 4);
    }
    DbfTable t;
    t.setDatabaseName(dir.path());
    t.setTableName(QStringLiteral("min.dbf"));
    // A try block takes the place of EXPECT_THROW because the message is examined too: it must
    // name the full path and the count claimed.
    try {
        t.open();
        ADD_FAILURE() << "opened";
    } catch (const DbfError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path()))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("2147483647"))) << e.message().toStdString();
    }
    EXPECT_FALSE(t.isActive());
    // the same file with its true count opens again
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        const char count[4] = {3, 0, 0, 0};
        ASSERT_EQ(f.write(count, 4), 4);
    }
    // The same table object is used again, so the refused opening must have left nothing behind
    // that hinders this one.
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(DbfTest, TableReadsFieldsByNameAndFilters)
{
    writeSample(QStringLiteral("MIN.DBF")); // written where names have no letter case
    DbfTable t;
    t.setDatabaseName(dir.path());
    t.setTableName(QStringLiteral("min.dbf"));
    t.open();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t["marca"].asString(), "12");
    EXPECT_EQ(t["luna"].asInteger(), 3);
    EXPECT_DOUBLE_EQ(t["min_acord"].asFloat(), 1500.5);
    EXPECT_EQ(t["data"].asDate(), QDate(2010, 3, 31));
    EXPECT_TRUE(t["activ"].asBoolean());
    // This is the width of the field, not the length of the text, which is 2.
    EXPECT_EQ(t["marca"].size(), 10);

    t.setFilter(QStringLiteral("luna = 3 and anul = 2010"));
    t.setFiltered(true);
    QStringList marci;
    for (t.first(); !t.eof(); t.next())
        marci << t["marca"].asString();
    EXPECT_EQ(marci, (QStringList{"12", "A7"}));
    // The count follows the filter: two of the three records are of March.
    EXPECT_EQ(t.recordCount(), 2);
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 3);
    // Field names are joined by semicolons and the values follow in the same order. Marca 12
    // occurs in the first and the third record; luna 4 picks the third, whose values are read
    // next.
    EXPECT_TRUE(t.locate(QStringLiteral("marca;luna"), {QStringLiteral("12"), 4}));
    EXPECT_DOUBLE_EQ(t["randament"].asFloat(), 100.0);
    EXPECT_TRUE(t["activ"].isNull());
}

TEST_F(DbfTest, EditAppendAndDeleteReachTheFile)
{
    writeSample();
    DbfTable t;
    t.setDatabaseName(dir.path());
    t.setTableName(QStringLiteral("min.dbf"));
    t.open();
    // No move is needed before this, as opening leaves the cursor on the first record.
    t.edit();
    t["min_acord"].setValue(7.25);
    t.post();
    t.append();
    t["luna"].setValue(5);
    t["anul"].setValue(2010);
    t["marca"].setValue(QStringLiteral("99"));
    t.post();
    t.locate(QStringLiteral("marca"), QStringLiteral("A7"));
    // Removing only marks the record: it keeps its place in the file, so the records after it keep
    // their index.
    t.remove();
    // a value that does not fit fails the post and leaves the file as it was
    t.append();
    // LUNA is two characters wide, so 123 is refused, and only when the record is posted.
    t["luna"].setValue(123);
    EXPECT_THROW(t.post(), DbfError);
    t.cancel();
    t.close();

    DbfFile f = DbfFile::open(path(), true);
    // Three sample records, the one posted with marca 99, and the place taken by the refused one,
    // which is marked deleted. Of these five the table shows three, as records 1 and 4 are
    // deleted.
    ASSERT_EQ(f.recordCount(), 5);
    EXPECT_DOUBLE_EQ(f.value(0, 3).toDouble(), 7.25);
    EXPECT_TRUE(f.isDeleted(1));
    EXPECT_EQ(f.value(3, 2).toString(), "99");
    EXPECT_TRUE(f.isDeleted(4)) << "the refused record is not left in the file";

    t.open();
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_FALSE(t.locate(QStringLiteral("marca"), QStringLiteral("A7")));
}

TEST_F(DbfTest, EmptyThenAppendLeavesOneRecordAndTheLayout)
{
    writeSample();
    // The size of a file with the same layout and no records, measured after closing it, serves as
    // the yardstick for the emptied table.
    const qint64 headerSize = [&] {
        DbfFile f = DbfFile::create(path(QStringLiteral("gol.dbf")), minLayout());
        f.close();
        return QFileInfo(path(QStringLiteral("gol.dbf"))).size();
    }();
    DbfTable t;
    t.setDatabaseName(dir.path());
    t.setTableName(QStringLiteral("min.dbf"));
    t.open();
    t.emptyTable();
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(QFileInfo(path()).size(), headerSize);
    t.append();
    t["luna"].setValue(6);
    t["marca"].setValue(QStringLiteral("1"));
    t.post();
    t.close();
    t.emptyTable(); // closed: stays closed
    EXPECT_FALSE(t.isActive());
    t.open();
    EXPECT_EQ(t.recordCount(), 0);
    t.append();
    t["luna"].setValue(7);
    t.post();
    t.close();

    DbfFile f = DbfFile::open(path(), true);
    ASSERT_EQ(f.recordCount(), 1);
    EXPECT_EQ(f.value(0, 0).toInt(), 7);
    EXPECT_EQ(f.fields().size(), minLayout().size());
    // One byte for the deletion mark in front of the fields, then their widths: 1 + 43 = 44.
    int recordLength = 1;
    for (const DbfField &d : f.fields())
        recordLength += d.width;
    // Exactly one record's length more than an empty file, so neither the sample rows nor the
    // record with luna 6 still take up room.
    EXPECT_EQ(QFileInfo(path()).size(), headerSize + recordLength);
}

} // namespace
