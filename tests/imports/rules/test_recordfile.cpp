// The older programs' record files: field decoding as tables, the records of a file (an empty
// file, whole records, a trailing partial record), a file found whatever its letter case.
#include "recordlayouts.h"

#include <recordfile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::imports::records;

namespace {

TEST(RecordFields, Texts)
{
    // A CodePage left at its defaults decodes as CP852, which the case with the five Romanian
    // letters depends on.
    const CodePage cp;
    // Literals holding a NUL carry an explicit length, since a QByteArray built from the pointer
    // alone would stop there. The text ends at the first zero byte, so "AB  \0xx" gives "AB  "
    // without the "xx".
    const struct {
        QByteArray bytes;
        int offset, length;
        bool trimmed;
        QString expected;
    } cases[] = {
        {QByteArray("ABCDEF"), 0, 4, false, QStringLiteral("ABCD")},          // no NUL: all the field's bytes
        {QByteArray("\0BCD", 4), 0, 4, false, QString()},                     // NUL first
        {QByteArray("AB  \0xx", 7), 0, 7, false, QStringLiteral("AB  ")},     // trailing blanks kept
        {QByteArray(" \tAB \x01", 6), 0, 6, true, QStringLiteral("AB")},      // trimmed: codes 32 and below
        {QByteArray("\xad\xee\xc7\x8c\x83", 5), 0, 5, false, QStringLiteral("şţăîâ")}, // CP852
        {QByteArray("XYZ"), 1, 10, false, QStringLiteral("YZ")},              // past the record: zero bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(Fields(c.bytes, cp).text(c.offset, c.length, c.trimmed), c.expected) << c.bytes.toHex().constData();
    // Byte 0xba is ş in windows-1250 but not in CP852, so this fails if the page's name is
    // ignored.
    CodePage latin;
    latin.name = "windows-1250";
    EXPECT_EQ(Fields(QByteArray("\xba", 1), latin).text(0, 1), QStringLiteral("ş"));
}

TEST(RecordFields, Numbers)
{
    const CodePage cp;
    // Little-endian: the bytes 10 27 00 00 from offset 2 make 0x2710, which is 10000. Offset 6 has
    // only 80 7f left, and two zeros complete the int32.
    const QByteArray b("\xff\xff\x10\x27\x00\x00\x80\x7f", 8);
    const Fields f(b, cp);
    EXPECT_EQ(f.int16(0), -1);
    EXPECT_EQ(f.int32(2), 10000);
    EXPECT_EQ(f.int8(6), -128);
    EXPECT_EQ(f.uint8(6), 128);
    EXPECT_EQ(f.int32(6), 0x7f80); // beyond the record: zero bytes
    QByteArray d;
    {
        // QDataStream writes big-endian doubles by default, so both settings matter: the double
        // fills bytes 0 to 7 and the float bytes 8 to 11.
        QDataStream s(&d, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s << 1234.99;
        s.setFloatingPointPrecision(QDataStream::SinglePrecision);
        s << 7.9f;
    }
    EXPECT_EQ(*truncated(Fields(d, cp).float64(0)), 1234);
    EXPECT_EQ(*truncated(Fields(d, cp).float32(8)), 7);
    // The cut goes toward zero: -12.9 gives -12, where a floor would give -13. NaN and 1e300 have
    // no qlonglong value and give nullopt.
    const struct {
        double v;
        std::optional<qlonglong> t;
    } cuts[] = {{12.9, 12}, {-12.9, -12}, {0.0, 0}, {std::nan(""), std::nullopt}, {1e300, std::nullopt}};
    for (const auto &c : cuts)
        EXPECT_EQ(truncated(c.v), c.t) << c.v;
    // All thirteen digits must come out; a general format of six digits would switch to an
    // exponent.
    EXPECT_EQ(generalText(1800101226701.0), QStringLiteral("1800101226701"));
    EXPECT_EQ(generalText(0.0), QStringLiteral("0"));
}

TEST(RecordFields, DateTexts)
{
    // Day, month and year are taken by position: two characters, two more after a skipped one,
    // then the rest after another. `numbers` says only that the parts are digits, so 31.02.2005
    // has it true with an invalid date.
    const struct {
        const char *text;
        bool numbers;
        QDate date;
    } cases[] = {
        {"05.11.1998", true, QDate(1998, 11, 5)},
        {"05/11/1998", true, QDate(1998, 11, 5)}, // the separators are not read
        {"5/11/1998", false, QDate()},             // parts "5/", "1/", "998"
        {"31.02.2005", true, QDate()},             // no calendar date
        {"00.00.0000", true, QDate()},
        {"", false, QDate()},
        {"05.11.19", true, QDate(19, 11, 5)},      // a shorter text gives shorter parts
    };
    for (const auto &c : cases) {
        const DateText d = dateText(QByteArray(c.text));
        EXPECT_EQ(d.numbers, c.numbers) << c.text;
        EXPECT_EQ(d.date, c.date) << c.text;
    }
    EXPECT_EQ(wholeNumber("-12"), -12);
    EXPECT_EQ(wholeNumber(" 1"), std::nullopt);
    EXPECT_EQ(wholeNumber(""), std::nullopt);
}

TEST(RecordFiles, RecordsOfAFile)
{
    QTemporaryDir dir;
    zv::test::layouts::writeBytes(dir.path(), QStringLiteral("EMPTY.SAT"), {});
    zv::test::layouts::writeBytes(dir.path(), QStringLiteral("personal.sat"), QByteArray(5730, 'a'));
    // 573 x 2 + 100 = 1246 bytes: two whole records and 100 bytes left over.
    zv::test::layouts::writeBytes(dir.path(), QStringLiteral("part.sat"), QByteArray(573 * 2 + 100, 'b'));
    const std::optional<RecordFile> empty = RecordFile::open(dir.path(), QStringLiteral("empty.sat")); // found in another case
    // An empty file still gives a RecordFile; the empty optional is kept for a file that is not
    // there.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count(573), 0);
    EXPECT_EQ(RecordFile::open(dir.path(), QStringLiteral("PERSONAL.SAT"))->count(573), 10);
    const RecordFile part = RecordFile::require(dir.path(), QStringLiteral("part.sat"));
    EXPECT_EQ(part.count(573), 2); // the partial record is ignored
    // Records are numbered from 0, so 1 is the last whole one and 2 is out of range.
    EXPECT_EQ(part.record(1, 573).size(), 573);
    EXPECT_THROW(part.record(2, 573), std::out_of_range);
    EXPECT_FALSE(RecordFile::open(dir.path(), QStringLiteral("ff1.sat")));
    try {
        RecordFile::require(dir.path(), QStringLiteral("ff1.sat"));
        FAIL();
    } catch (const RecordError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nu pot deschide %1 !").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("ff1.sat")))));
    }
}

TEST(RecordFiles, ARecordFileThatIsALinkToADeviceIsRefusedUnread)
{
    QTemporaryDir dir;
    // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
    // contents.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("personal.sat"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("banci.sat")));
    for (const char *name : {"personal.sat", "banci.sat"}) {
        try {
            // Both names exist, so open must throw here instead of returning the empty optional of
            // a missing file.
            RecordFile::open(dir.path(), QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const RecordError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("nu este un fisier obisnuit"))) << e.message().toStdString();
        }
    }
}

} // namespace
