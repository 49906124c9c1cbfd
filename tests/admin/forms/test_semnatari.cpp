/*
 * Tests the lists of signatories and the closing text used by the statistics window. Signatories
 * are rows of responsabili with a kind in declaratie: kind 0 is a list that may repeat a person,
 * kind 1 holds a single one. The functions are checked first on the dataset, then TfTextStat
 * drives them by keyboard. Its text lives in two places, a file that is written on every way of
 * closing tried here and the month's row, which is filled just by the close button.
 */
#include <semnatari.h>
#include <tftextstat.h>

#include "../../core/data/companyschema.h"

#include <udm.h>
#include <uextra_dm.h>

#include <messageboxes.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;

namespace {

class Signatories : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // With the ids restarted, POP, RUS and DAN are persons 1, 2 and 3, as the tests call them.
        db().exec(QStringLiteral("truncate zovirav0001.responsabili, zovirav0001.personal, zovirav0001.parametri restart identity"));
        db().exec(QStringLiteral("insert into zovirav0001.personal (nume, prenume, idsectie) values ('POP', 'ION', 1), ('RUS', 'ANA', 1), ('DAN', 'IOAN', 1)"));
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (3, 2012)"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        // Built on *dm, so it has to exist before both are opened together and has to be destroyed
        // before dm in TearDown.
        extra = std::make_unique<Textra_dm>(*dm);
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        // The window writes its text to the current row of tParametrii, so the dataset must stand
        // on the month in use.
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {3, 2012}));
        zv::ui::setMessageBoxes(&boxes);
    }
    void TearDown() override
    {
        zv::ui::setMessageBoxes(nullptr);
        extra.reset();
        dm.reset();
    }
    QString lists()
    {
        // The coalesce shows a row without a person as "0:-"; without it the null would drop the
        // row from the text unnoticed.
        return db().scalar(QStringLiteral("select string_agg(declaratie || ':' || coalesce(idpers::text, '-'), ' ' order by id)"
                                          " from zovirav0001.responsabili")).toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(Signatories, KindOneReplacedKindZeroDuplicatedOrphansRemoved)
{
    // Kind 1 passes from person 2 to 3 to 1, each call replacing the one before, while the two
    // equal rows of kind 0 both stay.
    addSignatory(dm->tresponsabili, 1, 0);
    addSignatory(dm->tresponsabili, 1, 0); // the same person twice in kind 0
    addSignatory(dm->tresponsabili, 2, 1);
    addSignatory(dm->tresponsabili, 3, 1); // replaces the former responsible person
    addSignatory(dm->tresponsabili, 1, 1);
    EXPECT_EQ(lists(), QStringLiteral("0:1 0:1 1:1"));
    // The person in both kinds: removed from kind 1, kind 0 keeps its rows.
    EXPECT_TRUE(removeSignatory(dm->tresponsabili, 1, 1));
    EXPECT_FALSE(removeSignatory(dm->tresponsabili, 1, 1));
    EXPECT_EQ(lists(), QStringLiteral("0:1 0:1"));
    addSignatory(dm->tresponsabili, QVariant(), 0); // from an empty employee list
    addSignatory(dm->tresponsabili, 3, 0);
    db().exec(QStringLiteral("delete from zovirav0001.personal where id = 3"));
    // The two removed rows are the one added without a person and the one whose person 3 was just
    // deleted.
    EXPECT_EQ(removeOrphanSignatories(zv::core::Company(db(), QStringLiteral("zovirav0001"), 3, 2012)), 2);
    EXPECT_EQ(lists(), QStringLiteral("0:1 0:1"));
}

// A comma becomes a space and an apostrophe disappears, so ", " turns into two spaces and O'Neil
// into ONeil. Line ends are kept as they are.
TEST_F(Signatories, TheCommaAndApostropheRule)
{
    EXPECT_EQ(parametriText(QStringLiteral("Vazut, O'Neil,\r\nDirector")), QStringLiteral("Vazut  ONeil \r\nDirector"));
    EXPECT_EQ(parametriText(QString()), QString());
}

TEST_F(Signatories, TheWindowAddsRemovesAndKeepsTheText)
{
    TfTextStat w(dm->tPersonal, dm->tresponsabili, extra->qTextStat, dm->tParametrii, dir.path());
    w.tipLista = 0;
    // First use: the file is made empty.
    w.show();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("text_stat.txt"))));
    EXPECT_TRUE(w.text->toPlainText().isEmpty());
    EXPECT_EQ(w.DBLookupListBox1->count(), 3);
    EXPECT_FALSE(w.JvgExtSpeedButton1->isEnabled());
    // Insert in the employee list adds the current employee; with the mouse last over the
    // selected list it adds nobody.
    w.DBLookupListBox1->setCurrentRow(1);
    // listaActiva tells which list the mouse was over last, and it decides what Insert does even
    // though the key goes to the employee list both times.
    w.listaActiva = 0;
    QTest::keyClick(w.DBLookupListBox1, Qt::Key_Insert);
    EXPECT_EQ(w.DBLookupListBox2->count(), 1);
    EXPECT_TRUE(w.JvgExtSpeedButton1->isEnabled());
    w.listaActiva = 1;
    QTest::keyClick(w.DBLookupListBox1, Qt::Key_Insert);
    EXPECT_EQ(w.DBLookupListBox2->count(), 1);
    // Delete in the selected list removes; the last one gone disables "<<".
    w.DBLookupListBox2->setCurrentRow(0);
    QTest::keyClick(w.DBLookupListBox2, Qt::Key_Delete);
    EXPECT_EQ(w.DBLookupListBox2->count(), 0);
    EXPECT_FALSE(w.JvgExtSpeedButton1->isEnabled());
    // Esc keeps the text in the file, not in the month's row.
    w.text->setPlainText(QStringLiteral("Vazut, O'Neil"));
    QTest::keyClick(w.DBLookupListBox1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Opened without text mode, so the bytes are compared exactly as stored, line ends included.
    QFile f(dir.filePath(QStringLiteral("text_stat.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Vazut, O'Neil"));
    // Closed here because the same QFile is opened again below, after the window has rewritten the
    // file.
    f.close();
    EXPECT_TRUE(dm->tParametrii[QStringLiteral("text")].isNull());
    // The close button: the file and the month's row, by the comma and apostrophe rule.
    w.show();
    // The month's row is still null, so the text shown again can only come from the file.
    EXPECT_EQ(w.text->toPlainText(), QStringLiteral("Vazut, O'Neil"));
    w.text->setPlainText(QStringLiteral("Vazut,\nDirector D'Or"));
    w.j4Click();
    // The two copies differ on purpose: the row gets the cleaned text with a plain line feed, the
    // file the text as typed with CR LF.
    EXPECT_EQ(dm->tParametrii[QStringLiteral("text")].asString(), QStringLiteral("Vazut \nDirector DOr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Vazut,\r\nDirector D'Or"));
    // Drops an edit of the month's row that is still pending before TearDown destroys dm.
    dm->tParametrii.cancel();
}
