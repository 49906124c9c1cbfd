/*
 * Tests how a company logo is encoded, chosen and saved. A picture is kept as Base64 text in the
 * sigla and iso columns of the month's row in parametri. TfSigla changes those fields in the
 * dataset tParametrii, which TfInstalareAplicatie shares; that second window opens the first
 * through a callback and decides whether the change is written or dropped. The tests therefore
 * compare two views: the dataset, which shows a change at once, and the database, which shows it
 * after the company data are saved.
 */
#include <tfinstalareaplicatie.h>
#include <tfsigla.h>

#include "../../core/data/companyschema.h"

#include <udm.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zv::admin;

TEST(SiglaText, Rfc4648Vectors)
{
    EXPECT_EQ(siglaText(QByteArray("Man")), QStringLiteral("TWFu")); // 3 bytes: 4 characters
    EXPECT_EQ(siglaText(QByteArray("Many")), QStringLiteral("TWFueQ==")); // 4 bytes: 8, two of padding
    // All bits but two are set, giving the values 63, 63, 59 and 61. The first two are where
    // alphabets differ: "/" here, "_" in the URL variant.
    EXPECT_EQ(siglaText(QByteArray("\xff\xfe\xfd", 3)), QStringLiteral("//79")); // the standard alphabet
    // 100 bytes need 34 groups of three, the last one padded, and 34 times 4 is 136. A line break
    // would make it longer.
    EXPECT_EQ(siglaText(QByteArray(100, 'x')).size(), 136); // no line breaks
    // Ten bytes become 16 characters, above the limit of 10 tested next, so the text is decoded.
    EXPECT_EQ(siglaBytes(siglaText(QByteArray("Many bytes"))), QByteArray("Many bytes"));
    EXPECT_TRUE(siglaBytes(QStringLiteral("TWFueQ==")).isEmpty()); // 10 characters or fewer: no picture
}

namespace {

class CompanyLogo : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().tryExec(schemaseed::schemeZoviravText());
        // A column that is already there makes this statement fail, and the result of tryExec is
        // not checked, so both cases are accepted.
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("delete from zovirav0001.parametri"));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values (1, 'zovirav0001', 'ALFA', 3, 2012)"));
        // Both logos start as the same red picture, so a change to one of them alone is easy to
        // tell.
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, sigla, iso) values (3, 2012, $1, $1)"),
                  {siglaText(bitmap(Qt::red))});
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->idFirma = QStringLiteral("1");
        dm->anul = 2012;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("id"), 1));
        zv::ui::setMessageBoxes(&boxes);
        // The pictures to choose, in a folder other than the current one.
        ASSERT_TRUE(bitmapFile(QStringLiteral("albastru.bmp"), Qt::blue));
        // The name ends in .bmp but the content is plain text, so a check of the extension alone
        // would accept it.
        QFile text(files.filePath(QStringLiteral("nota.bmp")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("nu este o imagine");
    }
    void TearDown() override
    {
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    static QByteArray bitmap(Qt::GlobalColor color)
    {
        // A small picture of one colour encodes to the same bytes on each call, which lets the
        // tests compare pictures by their text.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }
    bool bitmapFile(const QString &name, Qt::GlobalColor color)
    {
        QFile f(files.filePath(name));
        // The file is flushed and closed when f goes out of scope, before a test reads it.
        return f.open(QIODevice::WriteOnly) && f.write(bitmap(color)) > 0;
    }
    QString stored(const char *column)
    {
        // Reads the table itself, not the dataset, so an edit that has not been posted is not seen
        // here.
        return db().scalar(QStringLiteral("select coalesce(%1, '') from zovirav0001.parametri").arg(QLatin1String(column))).toString();
    }

    QTemporaryDir dir, files;
    std::unique_ptr<Tdm> dm;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(CompanyLogo, LoadedAndClearedInTheMonthRowSavedByTheCompanyData)
{
    // The file dialog is replaced by a function returning this variable, captured by reference.
    // Empty stands for a cancelled dialog.
    QString chosen;
    TfSigla sigla(dm->tParametrii, [&](QWidget *) { return chosen; });
    InstalareServices services;
    // The windows are declared in this order so that sigla outlives company, whose button calls it
    // through the captured reference.
    services.sigla = [&] { sigla.show(); };
    TfInstalareAplicatie company(*dm, services);
    const QString red = siglaText(bitmap(Qt::red)), blue = siglaText(bitmap(Qt::blue));
    const QString folder = QDir::currentPath();

    company.show();
    company.Sigla->click();
    EXPECT_FALSE(sigla.sigla->pixmap().isNull());
    EXPECT_FALSE(sigla.iso->pixmap().isNull());
    // Cancelling the file dialog changes nothing; a file that is no bitmap is refused.
    sigla.b4Click();
    chosen = files.filePath(QStringLiteral("nota.bmp"));
    sigla.b4->click();
    // One text for two attempts: the cancelled dialog before it asked and reported nothing.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Fisierul ales nu este o imagine bitmap.")}));
    EXPECT_EQ(dm->tParametrii[QStringLiteral("sigla")].asString(), red);
    // A bitmap from another folder: its bytes whole, the current folder unchanged.
    chosen = files.filePath(QStringLiteral("albastru.bmp"));
    sigla.b4Click();
    EXPECT_EQ(dm->tParametrii[QStringLiteral("sigla")].asString(), blue);
    EXPECT_EQ(QDir::currentPath(), folder);
    // "Fara imagine" under the certification logo clears that one only.
    sigla.JvXPButton2Click();
    EXPECT_TRUE(sigla.iso->pixmap().isNull());
    EXPECT_EQ(dm->tParametrii[QStringLiteral("iso")].asString(), QString());
    sigla.j4->click();
    EXPECT_FALSE(sigla.isVisible());
    // Nothing is written until the company data are saved.
    EXPECT_EQ(stored("sigla"), red);
    EXPECT_EQ(stored("iso"), red);
    // Saving the company data posts the month's row, and with it the changes made in the logo
    // window.
    EXPECT_TRUE(company.jvx3Click());
    EXPECT_EQ(stored("sigla"), blue);
    EXPECT_EQ(stored("iso"), QString());
}

// The logo is replaced, then cleared, and its window accepted, but cancelling the company data
// must still bring the red one back.
TEST_F(CompanyLogo, CancellingTheCompanyDataDropsTheNewLogo)
{
    TfSigla sigla(dm->tParametrii, [&](QWidget *) { return files.filePath(QStringLiteral("albastru.bmp")); });
    InstalareServices services;
    services.sigla = [&] { sigla.show(); };
    TfInstalareAplicatie company(*dm, services);
    company.show();
    company.Sigla->click();
    sigla.b4Click();
    sigla.b5Click();
    EXPECT_TRUE(sigla.sigla->pixmap().isNull());
    sigla.accept();
    company.j4Click();
    const QString red = siglaText(bitmap(Qt::red));
    EXPECT_EQ(stored("sigla"), red);
    // Another form saving the month's row later writes nothing of it either.
    dm->tParametrii.edit();
    // An edit and post without a change would write whatever was left in the row, so the stored
    // logo proves that the cancel emptied it of both changes.
    dm->tParametrii.post();
    EXPECT_EQ(stored("sigla"), red);
    EXPECT_EQ(dm->tParametrii[QStringLiteral("sigla")].asString(), red);
}
