// The transfer record in viramente.dbf: written from a computation's state into a copy of the
// shipped working file, read back by python3-dbfread (no code shared with the writer), copied into
// the chosen folder once whatever the separator, never into the working copy's own folder.
#include <salvare.h>
#include <viramente.h>

#include <dbftable.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

// Checks a transfer record once it is on disk and again once it is handed over as a file. SetUp
// gives each test its own temporary folder with a writable copy of the template and a table object
// pointed at it. The tests turn a state into named values with InregistrareViramente, store them
// with ScrieViramente, and compare what a Python process reports as JSON with the figures put in.
// CopiazaViramente works on the stored file, so the record is written before the copying is tried.
class Salvare : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QFile::copy does not create folders, so Data must exist before the template is copied
        // into it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
        copie = dir.filePath(QStringLiteral("Data/viramente.dbf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEMPLATE_DBF), copie));
        // QFile::copy carries the source's permissions over; a read-only template would otherwise
        // give a copy that cannot be opened for writing.
        QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
        tabel.setDatabaseName(dir.filePath(QStringLiteral("Data")));
        tabel.setTableName(QStringLiteral("viramente.dbf"));
    }

    /// The file as python3-dbfread reads it: the field names and the records.
    static QJsonObject citeste(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import dbfread, json, sys\n"
                                "t = dbfread.DBF(sys.argv[1])\n"
                                "print(json.dumps({'campuri': [[f.name, f.type, f.length] for f in t.fields],"
                                " 'inregistrari': [dict(r) for r in t]}))"),
                 path});
        // ASSERT needs a void function, so a failure in this helper is only recorded and the
        // caller goes on with whatever was read.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Output that is not JSON gives an empty object, so after a failed reader the callers see
        // 0 fields and 0 records instead of stale data.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // Keeps the written file beyond the life of the temporary folder, but only when
    // ZOVIRAV_TEST_OUTPUT names a place for it; otherwise it does nothing.
    static void pastreaza(const QString &path, const QString &name)
    {
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (root.isEmpty())
            return;
        QDir(root).mkpath(QStringLiteral("Salvare"));
        const QString target = QDir(root).filePath(QStringLiteral("Salvare/") + name);
        // QFile::copy refuses an existing target, so the file kept by an earlier run has to go
        // first.
        QFile::remove(target);
        QFile::copy(path, target);
    }

    QTemporaryDir dir;
    QString copie;
    zv::dbase::DbfTable tabel;
};

// The figures are picked so that derived fields differ from their inputs: 5100 - 4000 - 500 leaves
// 600 for ALTE_DR, and 25 + 5 gives 30 for SOM_ANG.
StareViramente stare()
{
    StareViramente s;
    s.an = 2011;
    s.luna = 3;
    s.totalIncadrare = Decimal(4000);
    s.totalOdihna = Decimal(500);
    s.totalBrut = Decimal(5100);
    s.bazaSomaj1 = Decimal(3000);
    s.bazaCas = {Decimal(10), Decimal(20), Decimal(4970)};
    s.somajSalariati = Decimal(25);
    s.somajColaboratori = Decimal(5);
    s.handicap.fond = 670;
    return s;
}

} // namespace

TEST_F(Salvare, TheRecordReadBackByAnIndependentReader)
{
    // The first and fourth card sums are the two ends of the signed 32-bit range, so a field too
    // narrow for the digits or the minus sign would show in the values read back.
    const SumeCard card{Decimal(2147483647), Decimal(0), Decimal(0), Decimal::fromString(u"-2147483648"), Decimal(0)};
    const QMap<QString, qint64> valori = InregistrareViramente(stare(), card);
    ScrieViramente(tabel, valori);
    ScrieViramente(tabel, valori); // a second save leaves one record
    pastreaza(copie, QStringLiteral("viramente.dbf"));

    const QJsonObject f = citeste(copie);
    const QJsonArray campuri = f.value("campuri").toArray();
    // The 38 names of CampuriViramente plus the leading ID column.
    ASSERT_EQ(campuri.size(), 39);
    EXPECT_EQ(campuri.at(0).toArray().at(0).toString(), "ID");
    EXPECT_EQ(campuri.at(0).toArray().at(1).toString(), "C");
    // Names are compared position by position, shifted by one for ID, so a change in column order
    // fails as well as a missing column.
    for (int i = 0; i < 38; ++i) {
        EXPECT_EQ(campuri.at(i + 1).toArray().at(0).toString(), CampuriViramente().at(i));
        EXPECT_EQ(campuri.at(i + 1).toArray().at(1).toString(), "N");
    }
    const QJsonArray inregistrari = f.value("inregistrari").toArray();
    ASSERT_EQ(inregistrari.size(), 1);
    const QJsonObject r = inregistrari.at(0).toObject();
    EXPECT_EQ(r.value("DUD_INCADR").toInteger(), 4000);
    EXPECT_EQ(r.value("ALTE_DR").toInteger(), 600);
    EXPECT_EQ(r.value("BAZACAS3").toInteger(), 4970);
    EXPECT_EQ(r.value("SOM_ANG").toInteger(), 30);
    EXPECT_EQ(r.value("BAZAHANDIC").toInteger(), 670);
    EXPECT_EQ(r.value("CARD_LICH").toInteger(), 2147483647);
    EXPECT_EQ(r.value("CARD_S13").toInteger(), -2147483648LL);
    // RETINERI is a column of the table but has no entry in the values, so it must stay blank
    // rather than become 0.
    EXPECT_TRUE(r.value("RETINERI").isNull());
    for (auto it = valori.begin(); it != valori.end(); ++it)
        EXPECT_EQ(r.value(it.key()).toInteger(), it.value()) << qPrintable(it.key());
}

TEST_F(Salvare, CopiedIntoTheChosenFolderOnly)
{
    ScrieViramente(tabel, InregistrareViramente(stare(), {}));
    QTemporaryDir folder;
    // A file under this name, whatever its content, has to be gone from the chosen folder after
    // the copy.
    QFile vechi(QDir(folder.path()).filePath(QStringLiteral("ret_v.dbf")));
    ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
    vechi.write("altceva");
    vechi.close();
    // The second round finds the viramente.dbf of the first already in place, so it also checks
    // that an existing copy is replaced.
    for (const QString &cale : {folder.path() + QLatin1Char('/'), folder.path()}) {
        EXPECT_EQ(CopiazaViramente(copie, cale), RezultatCopiere::Copiat) << qPrintable(cale);
        EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("ret_v.dbf"))));
        QFile a(copie), b(QDir(folder.path()).filePath(QStringLiteral("viramente.dbf")));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
    EXPECT_EQ(citeste(QDir(folder.path()).filePath(QStringLiteral("viramente.dbf"))).value("inregistrari").toArray().size(), 1);
    // the working copy's own folder is refused and the working copy stays
    EXPECT_EQ(CopiazaViramente(copie, dir.filePath(QStringLiteral("Data")) + QLatin1Char('/')),
              RezultatCopiere::FolderulCopieiDeLucru);
    // Reading the record again after the refusal shows that the source was neither removed nor
    // emptied on the way.
    EXPECT_EQ(citeste(copie).value("inregistrari").toArray().size(), 1);
    // a folder that does not exist: the copy fails and says why
    QString eroare;
    EXPECT_EQ(CopiazaViramente(copie, folder.path() + QStringLiteral("/lipsa"), &eroare), RezultatCopiere::EroareCopiere);
    EXPECT_FALSE(eroare.isEmpty());
}
