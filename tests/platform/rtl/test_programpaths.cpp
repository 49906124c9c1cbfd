// The program's three places and the log for support.

#include <programpaths.h>
#include <supportlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the missing folders first and replaces what the file held. The file closes on return, so
// a read that follows sees the whole text. A failed open ends this helper but not the test that
// called it.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that can't be opened gives "<missing>", which a comparison can tell from an empty file.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/// Points the three places at folders of a scratch folder, the defaults read-only.
class ProgramPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Taken before the variables are replaced. The order, defaults, config, data, is the one
        // TearDown relies on when it indexes the list.
        saved = {qgetenv("ZOVIRAV_DEFAULTS_DIR"), qgetenv("ZOVIRAV_CONFIG_DIR"), qgetenv("ZOVIRAV_DATA_DIR")};
        qputenv("ZOVIRAV_DEFAULTS_DIR", QFile::encodeName(root.filePath("share")));
        qputenv("ZOVIRAV_CONFIG_DIR", QFile::encodeName(root.filePath("config")));
        qputenv("ZOVIRAV_DATA_DIR", QFile::encodeName(root.filePath("data")));
        write(root.filePath("share/app.ini"), "[General]\nimplicit=1\n");
        write(root.filePath("share/zovirav.xml"), "<setari/>");
        write(root.filePath("share/Data/viramente.dbf"), "dbf");
        // Permissions are set last, once the contents are written. Read-only defaults let the
        // tests prove that a copy does not inherit the restriction.
        QFile::setPermissions(root.filePath("share/app.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(root.filePath("share/Data/viramente.dbf"), QFile::ReadOwner);
    }
    void TearDown() override
    {
        // Ends logging while the scratch folder still exists; the folder goes later, when the
        // fixture is destroyed.
        zv::rtl::startSupportLog(QString());
        qputenv("ZOVIRAV_DEFAULTS_DIR", saved[0]);
        qputenv("ZOVIRAV_CONFIG_DIR", saved[1]);
        qputenv("ZOVIRAV_DATA_DIR", saved[2]);
    }
    QTemporaryDir root;
    std::vector<QByteArray> saved;
};

TEST_F(ProgramPaths, FirstStartCopiesTheDefaultsWritableAndNeverOverwritesTheUsersFile)
{
    // Asking for the path is what makes the copy: the config folder has no app.ini before this
    // call.
    const QString ini = zv::rtl::settingsFile("app.ini");
    EXPECT_EQ(ini, root.filePath("config/app.ini"));
    EXPECT_EQ(read(ini), "[General]\nimplicit=1\n");
    EXPECT_TRUE(QFileInfo(ini).isWritable());
    // Stands for the user's own change; the next call must return this text and not the default
    // again.
    write(ini, "[General]\nal meu=2\n");
    write(root.filePath("share/app.ini.new"), "x");
    EXPECT_EQ(read(zv::rtl::settingsFile("app.ini")), "[General]\nal meu=2\n");
    EXPECT_EQ(read(root.filePath("share/app.ini")), "[General]\nimplicit=1\n");

    // A working copy lands in the data folder, writable, the default untouched.
    const QString dbf = zv::rtl::dataFile("Data/viramente.dbf", true);
    // The subfolder of the relative name is kept below the data folder.
    EXPECT_EQ(dbf, root.filePath("data/Data/viramente.dbf"));
    EXPECT_EQ(read(dbf), "dbf");
    EXPECT_TRUE(QFileInfo(dbf).isWritable());
    // A file the defaults lack is only given its folder.
    EXPECT_FALSE(QFileInfo::exists(zv::rtl::dataFile("Backup/a.dud")));
    // Asking for a file without a default still creates its parent folder, so the caller can write
    // there directly.
    EXPECT_TRUE(QFileInfo(root.filePath("data/Backup")).isDir());
    EXPECT_EQ(zv::rtl::documentsFolder(), root.filePath("data/Documente"));
    EXPECT_TRUE(QFileInfo(zv::rtl::documentsFolder()).isDir());
}

TEST_F(ProgramPaths, TheDefaultsAreTheInstallsShareFolderOrTheProgramsOwn)
{
    // With the override gone, the lookup falls through to the folders around the program. TearDown
    // puts the variable back.
    qunsetenv("ZOVIRAV_DEFAULTS_DIR");
    // The test program runs from the build folder: no share/zovirav beside it.
    EXPECT_EQ(zv::rtl::defaultsFolder(), QCoreApplication::applicationDirPath());
    qunsetenv("ZOVIRAV_CONFIG_DIR");
    qunsetenv("ZOVIRAV_DATA_DIR");
    // Without overrides the XDG base folders decide, and the program adds its own "zovirav" folder
    // below them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("xdgconfig")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("xdgdata")));
    EXPECT_EQ(zv::rtl::settingsFolder(), root.filePath("xdgconfig/zovirav"));
    EXPECT_EQ(zv::rtl::dataFolder(), root.filePath("xdgdata/zovirav"));
    // TearDown covers just the three ZOVIRAV variables, so these two are removed here.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(ProgramPaths, TheLogKeepsErrorsAndQtWarningsWithoutSecretsAndRotates)
{
    const QString log = root.filePath("data/zovirav.log");
    // The second argument is the size in bytes at which the log rotates, kept small so that a
    // short loop reaches it.
    zv::rtl::startSupportLog(log, 2000);
    zv::rtl::logLine("INFO", "Conectare host=127.0.0.1 user=gestiune password=Secret1 dbname=norvale");
    // A line break inside a message is followed by four spaces in the log, so the second line
    // can't be taken for a new entry.
    zv::rtl::logLine("SQL", "ERROR: relation \"x\" does not exist\nLINE 1: select");
    // Goes through Qt's own message output, not logLine, and must still land in the log.
    qWarning("avertisment de test %d", 7);
    const QString text = QString::fromUtf8(read(log));
    EXPECT_TRUE(text.contains("INFO: Conectare host=127.0.0.1 user=gestiune password=*** dbname=norvale")) << text.toStdString();
    EXPECT_FALSE(text.contains("Secret1"));
    EXPECT_TRUE(text.contains("SQL: ERROR: relation \"x\" does not exist\n    LINE 1: select")) << text.toStdString();
    EXPECT_TRUE(text.contains("QT avertisment: avertisment de test 7")) << text.toStdString();

    // What is masked is the value after the key: up to the next space, or the whole quoted text
    // when it starts with a quote. The key may be in capitals or the tail of a longer name, and
    // text without a key comes back unchanged.
    const struct { const char *in, *out; } secrets[] = {
        {"PGPASSWORD=abc pg_dump", "PGPASSWORD=*** pg_dump"},
        {"parola: 'a b c' ramane", "parola: *** ramane"},
        {"ZOVIRAV_GESTIUNE_PASSWORD=x1", "ZOVIRAV_GESTIUNE_PASSWORD=***"},
        {"fara secrete aici", "fara secrete aici"},
    };
    for (const auto &c : secrets)
        EXPECT_EQ(zv::rtl::withoutSecrets(c.in), c.out) << c.in;

    // The messages alone come to 2870 bytes (10 of 47 and 50 of 48), so the limit of 2000 is
    // passed and a rotation must happen.
    for (int i = 0; i < 60; ++i)
        zv::rtl::logLine("INFO", QString("rand %1 ").arg(i) + QString(40, 'x'));
    EXPECT_TRUE(QFileInfo::exists(log + ".1"));
    EXPECT_LE(QFileInfo(log).size(), 2000);
    EXPECT_LE(QFileInfo(log + ".1").size(), 2200);
    // The newest line belongs in the current file, not in the rotated one.
    EXPECT_TRUE(QString::fromUtf8(read(log)).contains("rand 59"));
}

} // namespace
