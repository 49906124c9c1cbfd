// The time-clock database's connection: the string the settings give, the failure on a missing
// or non-Access file through mdbtools, and a second call keeping the open connection.
#include <inifile.h>
#include <pontajceas.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv::imports;

namespace {

/// A source that opens whatever it is given and counts the openings.
class FakeSource : public SursaPontaj {
public:
    int openings = 0;
    QString path;
    bool open = false;
    // Keeps the last path and the number of openings, which is how the tests tell a kept
    // connection from a reopened one.
    bool deschide(const QString &p) override
    {
        ++openings;
        path = p;
        return open = true;
    }
    bool deschisa() const override { return open; }
    void inchide() override { open = false; }
    QStringList sedii() override { return {}; }
    QList<RandPontaj> randuri(const QString &, const QDate &, const QDate &) override { return {}; }
};

// Opening for writing empties the file first, so a second call replaces the settings instead of
// adding to them. The file is closed when f goes out of scope, before the caller reads it back.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(TimeClock, TheConnectionStringFromTheSettings)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("app.ini"));
    // No settings file exists yet, so the path falls back to Prezenta.mdb.
    EXPECT_EQ(SirConectarePrezenta(CaleRisultati(IniFile(ini))),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Prezenta.mdb;Persist Security Info=False"));
    write(ini, "[Configurari]\r\nRisultati=D:\\Pontaj\\date 2010.mdb\r\n");
    const QString s = SirConectarePrezenta(CaleRisultati(IniFile(ini)));
    EXPECT_EQ(s, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\Pontaj\\date 2010.mdb;Persist Security Info=False"));
    // The path is taken back out of the string whole, with its backslashes and the blank in the
    // name.
    EXPECT_EQ(CaleDinSirConectare(s), QStringLiteral("D:\\Pontaj\\date 2010.mdb"));
}

TEST(TimeClock, AMissingOrNonAccessFileFailsToConnect)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("app.ini"));
    // An empty array stands for no file at all: the former one is removed and nothing is written
    // in its place.
    for (const QByteArray &file : {QByteArray(), QByteArray("this is no Access database, only text\r\n")}) {
        const QString mdb = dir.filePath(QStringLiteral("pontaj.mdb"));
        QFile::remove(mdb);
        if (!file.isEmpty())
            write(mdb, file.repeated(200));
        write(ini, "[Configurari]\r\nRisultati=" + mdb.toUtf8() + "\r\n");
        ConexiunePontaj c;
        QStringList shown;
        c.ConecteazaPrezenta(ini, [&shown](const QString &t) { shown << t; });
        EXPECT_EQ(shown, QStringList{"Conectarea a esuat!"});
        // The source exists even after a failed connection; without this stop the next line would
        // follow a null pointer.
        ASSERT_TRUE(c.sursa);
        EXPECT_FALSE(c.sursa->deschisa());
    }
}

TEST(TimeClock, ASecondCallKeepsTheOpenConnection)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("app.ini"));
    write(ini, "[Configurari]\r\nRisultati=unu.mdb\r\n");
    ConexiunePontaj c;
    auto fake = std::make_unique<FakeSource>();
    // The plain pointer is taken before the move, because c owns the source afterwards; it stays
    // valid as long as c keeps that source.
    FakeSource *source = fake.get();
    c.sursa = std::move(fake);
    QStringList shown;
    c.ConecteazaPrezenta(ini, [&shown](const QString &t) { shown << t; });
    write(ini, "[Configurari]\r\nRisultati=doi.mdb\r\n");
    // The source reports itself open, so it is not opened again and still holds unu.mdb, yet the
    // connection string is rebuilt from the changed settings and names doi.mdb.
    c.ConecteazaPrezenta(ini, [&shown](const QString &t) { shown << t; });
    EXPECT_EQ(shown, QStringList{});
    EXPECT_EQ(source->openings, 1);
    EXPECT_EQ(source->path, QStringLiteral("unu.mdb"));
    EXPECT_EQ(CaleDinSirConectare(c.sirConectare), QStringLiteral("doi.mdb")); // counts from the next opening
}

} // namespace
