// The export of a report's rows: target names, the text and CSV files against golden files,
// and the workbook read back from its zip container.
#include <reportexport.h>
#include <rowsource.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

using namespace zv::preview;
using zv::report::FieldInfo;
using zv::report::MemoryRowSource;

namespace {

/// A dataset whose floating-point columns show two decimals, as the payroll queries' do.
class TwoDecimals : public MemoryRowSource {
public:
    using MemoryRowSource::MemoryRowSource;
    // Null floats and the other column types fall through to the base class. 1234.5 becomes
    // "1234.50", while value() still gives the plain number.
    QString text(int index) const override
    {
        const QVariant v = value(index);
        if (field(index).isFloat() && !v.isNull())
            return QString::number(v.toDouble(), 'f', 2);
        return MemoryRowSource::text(index);
    }
};

// The rows mix the awkward cases: a column without a title, a null, negative numbers, and texts
// with points, of which "1.5" could be mistaken for a number.
TwoDecimals statRows()
{
    TwoDecimals rows({{"marca", "Marca", QMetaType::Int}, {"nume"}, {"salbrut", "Salariul brut", QMetaType::Double},
                      {"obs", "Obs"}});
    rows.addRow({12, "POPESCU ION", 1234.5, "a.b.c"});
    rows.addRow({7, "IONESCU", 1000.0, QVariant()});
    rows.addRow({-3, "A.B.", -0.25, "1.5"});
    return rows;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The uncompressed content of one member of a zip file, empty when it is missing.
QByteArray zipMember(const QByteArray &zip, const QByteArray &name)
{
    // Zip numbers are stored low byte first. The uchar casts keep bytes above 127 from turning
    // negative: 0x10 0x27 reads as 0x2710, which is 10000.
    auto u16 = [&](qsizetype at) { return quint16(uchar(zip[at]) | uchar(zip[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at) | quint32(u16(at + 2)) << 16); };
    // The closing record lies at the end of the archive, so the search runs backwards; it gives
    // the number of entries and the start of the central directory.
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        return {};
    qsizetype at = qsizetype(u32(eocd + 16));
    for (int i = 0, n = u16(eocd + 10); i < n; ++i) {
        const quint16 method = u16(at + 10), nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32);
        const quint32 csize = u32(at + 20), usize = u32(at + 24), local = u32(at + 42);
        if (zip.mid(at + 46, nameLen) == name) {
            // The local header repeats the name and has an extra field of its own, whose length
            // may differ from the directory's, so both lengths are read here again. With the
            // header at 0, a 20-byte name and no extra field, the data starts at 50.
            const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
            QByteArray in = zip.mid(data, csize);
            // Method 0 means stored without compression; whatever else comes is inflated as
            // deflate data.
            if (method == 0)
                return in;
            // The buffer has the full size given by the directory, so a single inflate call with
            // Z_FINISH can complete the member.
            QByteArray out(qsizetype(usize), '\0');
            z_stream z{};
            // Negative window bits select raw deflate, since zip members carry no zlib header or
            // checksum.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef *>(in.data());
            z.avail_in = uInt(in.size());
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return out;
        }
        // A directory entry is 46 fixed bytes followed by its name, extra field and comment;
        // leaving one out would misplace the following entries.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return {};
}

} // namespace

TEST(exportTargetName, CutsTheExtensionOfTheFileNameOnly)
{
    // A point in a folder name is no extension, behind either kind of slash, and of several points
    // in the file name the last one counts: stat.iunie.txt becomes stat.iunie.csv.
    const std::tuple<const char *, ExportType, const char *> cases[] = {
        {"C:\\liste\\stat.dat", ExportType::Csv, "C:\\liste\\stat.csv"},
        {"C:\\liste.2024\\stat", ExportType::Workbook, "C:\\liste.2024\\stat.xlsx"},
        {"/home/ana/liste.2024/stat", ExportType::Text, "/home/ana/liste.2024/stat.txt"},
        {"/tmp/stat.iunie.txt", ExportType::Csv, "/tmp/stat.iunie.csv"},
        {"stat", ExportType::Text, "stat.txt"},
        {"/home/ana/stat.iunie.xlsx", ExportType::Pdf, "/home/ana/stat.iunie.pdf"},
    };
    for (const auto &[chosen, type, expected] : cases)
        EXPECT_EQ(exportTargetName(QString::fromLatin1(chosen), type), QString::fromLatin1(expected)) << chosen;
}

TEST(writeTextExport, TextAndCsvFilesAsTheGoldenFiles)
{
    QTemporaryDir dir;
    for (const auto &[sep, name] : {std::pair{QChar(u'\t'), "stat.txt"}, std::pair{QChar(u';'), "stat.csv"}}) {
        TwoDecimals rows = statRows();
        const QString out = dir.filePath(QString::fromLatin1(name));
        writeTextExport(rows, out, sep);
        EXPECT_EQ(readFile(out), readFile(QStringLiteral(GOLDEN_DIR "/") + QString::fromLatin1(name))) << name;
        EXPECT_TRUE(rows.eof()); // left past its last row
    }
}

TEST(writeTextExport, EmptyAndClosedDatasets)
{
    QTemporaryDir dir;
    TwoDecimals rows = statRows();
    rows.clearRows();
    writeTextExport(rows, dir.filePath("empty.csv"), u';');
    EXPECT_EQ(readFile(dir.filePath("empty.csv")), readFile(QStringLiteral(GOLDEN_DIR "/empty.csv")));

    TwoDecimals closed = statRows();
    closed.setOpen(false);
    // The export opens a closed dataset by itself and leaves it open; the four lines are the
    // header and the three rows.
    const QStringList lines = exportLines(closed, u';');
    EXPECT_EQ(lines.size(), 4);
    EXPECT_TRUE(closed.isOpen());

    // A text file that cannot be written throws, whereas writeWorkbook below reports the same
    // failure by returning false.
    EXPECT_THROW(writeTextExport(closed, QStringLiteral("/nonexistent-folder/x.txt"), u'\t'), ExportError);
}

TEST(writeWorkbook, AWorkbookWithHeaderAndRows)
{
    QTemporaryDir dir;
    TwoDecimals rows = statRows();
    const QString out = dir.filePath("stat.xlsx");
    ASSERT_TRUE(writeWorkbook(rows, out));
    const QByteArray zip = readFile(out);
    ASSERT_TRUE(zip.startsWith("PK"));
    const QByteArray strings = zipMember(zip, "xl/sharedStrings.xml");
    const QByteArray sheet = zipMember(zip, "xl/worksheets/sheet1.xml");
    // The "1.5" of the Obs column must be among the shared strings: a text that looks like a
    // number stays text.
    for (const char *s : {"Marca", "nume", "Salariul brut", "Obs", "POPESCU ION", "a.b.c", "1.5"})
        EXPECT_TRUE(strings.contains(s)) << s;
    // Number cells hold the raw value and not the text() of the dataset, which would be "1234.50".
    EXPECT_TRUE(sheet.contains("<v>1234.5</v>")) << sheet.constData();
    EXPECT_TRUE(sheet.contains("<v>-3</v>"));
    EXPECT_FALSE(writeWorkbook(rows, QStringLiteral("/nonexistent-folder/x.xlsx")));
}
