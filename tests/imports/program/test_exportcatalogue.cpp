// The payroll export's catalogue in an installation whose program folder the clerk cannot write:
// the clerk's choice of fields is kept in his own copy of it in the settings folder, made from
// the shipped one, and the shipped one is left as it was.
#include <importsprogram.h>

#include <uextra_dm.h>
#include <udm.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExportCatalogue, TheClerksChoiceIsKeptInHisSettingsFolderNotInTheProgramsFolder)
{
    QTemporaryDir installed, settings;
    const QString shipped = QDir(installed.path()).filePath(QStringLiteral("Data/export.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped).absolutePath()));
    const QByteArray catalogue = "[Configurari]\r\nc1=marca\r\n[Denumiri]\r\nc1=Marca\r\n[Valori]\r\nc1=0\r\n";
    {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(catalogue);
    }
    QFile::setPermissions(shipped, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray defaultsBefore = qgetenv("ZOVIRAV_DEFAULTS_DIR"), configBefore = qgetenv("ZOVIRAV_CONFIG_DIR");
    qputenv("ZOVIRAV_DEFAULTS_DIR", installed.path().toLocal8Bit());
    qputenv("ZOVIRAV_CONFIG_DIR", settings.path().toLocal8Bit());

    Tdm dm;
    Textra_dm extra(dm);
    const QString own = QDir(settings.path()).filePath(QStringLiteral("export.ini"));
    {
        zv::imports::ImportsProgram program(dm, extra);
        EXPECT_EQ(program.exportIni, own);
        EXPECT_EQ(contents(own), catalogue);
        EXPECT_TRUE(QFileInfo(own).isWritable());
    }
    // the clerk's choice stays his on the next start; the shipped catalogue is not read again
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Valori]\r\nc1=1\r\n");
    }
    {
        zv::imports::ImportsProgram program(dm, extra);
        EXPECT_EQ(contents(program.exportIni), QByteArray("[Valori]\r\nc1=1\r\n"));
    }
    EXPECT_EQ(contents(shipped), catalogue);
    qputenv("ZOVIRAV_DEFAULTS_DIR", defaultsBefore);
    qputenv("ZOVIRAV_CONFIG_DIR", configBefore);
}

} // namespace
