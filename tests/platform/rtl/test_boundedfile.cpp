// Files from outside read whole only when they are plain files of a sensible size: a link to a
// device, a folder or a pipe is refused before it is read, and so is a file over the bound.
#include <boundedfile.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zv::rtl;

TEST(BoundedFile, ReadsPlainFilesWithinTheBoundAndRefusesTheRestBeforeReading)
{
    QTemporaryDir dir;
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    {
        QFile f(path("mic.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345678");
    }
    ASSERT_TRUE(QFile::link(path("mic.txt"), path("legatura.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dosar")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("teava")).constData(), 0600), 0);
    const struct {
        const char *name;
        qint64 bound;
        const char *error; ///< empty: read
    } cases[] = {
        {"mic.txt", 8, ""},
        {"legatura.txt", 100, ""},                       // a link to a plain file is that file
        {"mic.txt", 7, "este mai mare de 7 octeti"},
        {"zero.txt", kMegabyte, "nu este un fisier obisnuit"}, // a link to a device
        {"dosar", kMegabyte, "nu este un fisier obisnuit"},
        {"teava", kMegabyte, "nu este un fisier obisnuit"},    // a pipe: never opened, so never waited on
        {"lipsa.txt", kMegabyte, "nu exista"},
    };
    for (const auto &c : cases) {
        const FileRead r = readBoundedFile(path(c.name), c.bound);
        if (*c.error == 0) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
            EXPECT_EQ(r.bytes, QByteArray("12345678")) << c.name;
        } else {
            EXPECT_FALSE(r.ok()) << c.name;
            EXPECT_TRUE(r.bytes.isEmpty()) << c.name;
            EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.error))) << c.name << ": " << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(path(c.name)))) << c.name << ": " << r.error.toStdString();
        }
        EXPECT_EQ(boundedFileError(path(c.name), c.bound), r.error) << c.name;
    }
}
