/*
 * Drives the deduction and bonus dialog, the education dialog and the dependant dialog with
 * simulated keys and clicks, on datasets opened over a test company's tables. The fixture seeds
 * the lookup rows, then opens the datasets and their data sources as named children of one parent
 * object, from which the dialogs are built. A test first puts a row into append or edit, then
 * shows the dialog and works its fields. The dialog answers through result(), 1 for accepted and 2
 * for cancelled, and the test itself then posts or cancels the row and often reads the stored
 * values back with SQL.
 */
#include "companyfixture.h"

#include <forms/tfcoasigurati.h>
#include <forms/tfprocentspor.h>
#include <forms/tfstudii.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zv::personnel;
using zv::data::DataSet;

namespace {

class PersonnelForms : public zv::test::CompanyTest {
protected:
    // The base SetUp has to run first, because db() and t() are used right after it. Lookup rows
    // are inserted before the datasets open, so that open() already reads them.
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'CHIRIE'), (2, 'SINDICAT')").arg(t("retineri")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'NOAPTE'), (2, 'VECHIME')").arg(t("sporuri")));
        // Each entry gives the dataset's object name, its table and the data source's object name.
        // Only the first spells out std::tuple: the list's element type is deduced from it and the
        // plain braces convert to that type.
        for (auto [name, table, source] :
             {std::tuple{"tPersoaneRetineri", "persoaneretineri", "sPersoaneRetineri"},
              {"tPersoaneSporuri", "persoanesporuri", "sPersoaneSporuri"}, {"tRetineri", "retineri", "sRetineri"},
              {"tSporuri", "sporuri", "sSporuri"}, {"tStudii", "studii", "sStudii"},
              {"tCoasigurati", "coasigurati", "sCoasigurati"}, {"tLocalitati", "localitati", "sLocalitati"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            // Deductions and bonuses are ordered by name, the rest by id.
            d->setSortedFields(table == QLatin1String("retineri") || table == QLatin1String("sporuri") ? "denumire" : "id");
            if (table == QLatin1String("localitati"))
                db().exec(QStringLiteral("insert into %1 (id, nume) values (1, 'ARAD'), (2, 'BRASOV')").arg(t("localitati")));
            d->open();
            auto *s = new zv::data::DataSource(d, &dm);
            s->setObjectName(QString::fromLatin1(source));
        }
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    // The result of findChild is dereferenced at once, so the name must be one of the dataset
    // names given in SetUp.
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }

    QObject dm;
    // Read through a lambda on each call, so a test can change it between two showings of the same
    // dialog.
    int salaryType = 0;
};

// One dialog serves both passes. With type 0 the check box is hidden and showing the dialog clears
// the flag; with type 3 the box is visible and the flag survives.
TEST_F(PersonnelForms, DeductionRowWithoutPostalOrderOutsideSalaryTypeThree)
{
    TfProcentSpor dialog(dm, [this] { return salaryType; });
    DataSet &rows = d("tPersoaneRetineri");
    for (int type : {0, 3}) {
        salaryType = type;
        rows.append();
        rows["idpers"].setValue(7);
        rows["luna"].setValue(1);
        rows["anul"].setValue(2011);
        // Set to true in both passes, so that the false expected for type 0 can only come from the
        // dialog.
        rows["mandat"].setValue(true);
        dialog.pentruRetineri = true;
        dialog.cuAlegere = true;
        dialog.show();
        EXPECT_TRUE(dialog.DBLookupComboBox1->isVisible());
        EXPECT_EQ(dialog.Label4->text(), "Retineri:");
        EXPECT_FALSE(dialog.DBEdit3->isVisible());
        EXPECT_EQ(dialog.DBCheckBox1->isVisible(), type == 3);
        EXPECT_EQ(rows["mandat"].asBoolean(), type == 3);
        const int sindicat = dialog.DBLookupComboBox1->findText("SINDICAT");
        // Setting the index from code does not make Qt emit activated, which is kept for user
        // interaction, so the signal is emitted by hand afterwards.
        dialog.DBLookupComboBox1->setCurrentIndex(sindicat);
        emit dialog.DBLookupComboBox1->activated(sindicat);  // as the user's choice
        dialog.DBEdit2->selectAll();
        QTest::keyClicks(dialog.DBEdit2, "25.5");
        QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);  // Enter in "Suma:" ends a deduction
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_FALSE(dialog.isVisible());
        rows.post();
        // SINDICAT was seeded with id 2, and the typed 25.5 comes back as 25.50 because the column
        // keeps two decimals.
        auto r = db().exec(QStringLiteral("select idretinere, suma::text, mandat from %1 where id = $1").arg(t("persoaneretineri")),
                           {rows["id"].value()});
        EXPECT_EQ(r.text(0, 0), "2");
        EXPECT_EQ(r.text(0, 1), "25.50");
        EXPECT_EQ(r.text(0, 2), type == 3 ? "t" : "f");
    }
}

// A new deduction or bonus confirmed with its amount but no type chosen is refused with a message
// and the dialog stays for the choice (the bonus was dropped without a word); chosen, it ends.
TEST_F(PersonnelForms, ANewRowWithoutItsTypeIsRefusedUntilItIsChosen)
{
    zv::ui::ScriptedMessageBoxes boxes;
    // While this object lives the messages are collected in boxes, where the test can count and
    // read them.
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    const struct {
        bool deduction;
        // The field said holds only the beginning of the expected message, hence the startsWith
        // below.
        const char *rows, *type, *said;
    } cases[] = {{true, "tPersoaneRetineri", "CHIRIE", "Retineri: alegeti"}, {false, "tPersoaneSporuri", "NOAPTE", "Sporuri: alegeti"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        boxes.clear();
        DataSet &rows = d(c.rows);
        rows.append();
        rows["idpers"].setValue(7);
        rows["luna"].setValue(1);
        rows["anul"].setValue(2011);
        TfProcentSpor dialog(dm, [] { return 0; });
        dialog.pentruRetineri = c.deduction;
        dialog.cuAlegere = true;
        dialog.show();
        // The field whose Enter confirms the dialog: the amount for a deduction, the date for a
        // bonus.
        QLineEdit *last = c.deduction ? dialog.DBEdit2 : dialog.DBEdit3;
        dialog.DBEdit2->setFocus();
        QTest::keyClicks(dialog.DBEdit2, "100");
        QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);
        if (!c.deduction)
            QTest::keyClick(last, Qt::Key_Return);  // on from the bonus's date
        // This stops the test if no message came, since the next line reads the first one.
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QLatin1String(c.said))) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
        const int i = dialog.DBLookupComboBox1->findText(QLatin1String(c.type));
        dialog.DBLookupComboBox1->setCurrentIndex(i);
        emit dialog.DBLookupComboBox1->activated(i);
        // The same Enter that was refused now succeeds, and the message count staying at 1 shows
        // that no second warning came.
        QTest::keyClick(last, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(boxes.texts().size(), 1);
        rows.cancel();
    }
}

// "Data acordarii:" of a bonus is typed as clerks write dates; Enter on it ends the dialog.
TEST_F(PersonnelForms, TheBonusDateIsTypedAsClerksWriteIt)
{
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent) values (7, 2, 1, 2011, 10)")
                  .arg(t("persoanesporuri")));
    DataSet &rows = d("tPersoaneSporuri");
    // The row was inserted by SQL after the dataset had been opened in SetUp, so it must be read
    // again before locate can find it.
    rows.refresh();
    ASSERT_TRUE(rows.locate("idpers;idspor;luna;anul", {7, 2, 1, 2011}));
    rows.edit();
    TfProcentSpor dialog(dm, [] { return 0; });
    dialog.pentruRetineri = false;
    dialog.cuAlegere = false;
    dialog.show();
    dialog.DBEdit3->setFocus();
    dialog.DBEdit3->selectAll();
    // The day comes first: 5.1.2011 must be stored as 2011-01-05, while a month-first reading
    // would give 2011-05-01.
    QTest::keyClicks(dialog.DBEdit3, "5.1.2011");
    QTest::keyClick(dialog.DBEdit3, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    rows.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select datamodificarii::text from %1 where idpers = 7 and idspor = 2")
                              .arg(t("persoanesporuri"))).toString(),
              "2011-01-05");
}

// With cuAlegere false the type is shown as text instead of being offered in the combo box, and
// the label and check box that go with a choice stay hidden.
TEST_F(PersonnelForms, ExistingBonusRowNamesItsOwnType)
{
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent) values (7, 2, 1, 2011, 10)")
                  .arg(t("persoanesporuri")));
    DataSet &rows = d("tPersoaneSporuri");
    rows.refresh();
    ASSERT_TRUE(rows.locate("idpers;idspor;luna;anul", {7, 2, 1, 2011}));
    d("tSporuri").first();  // the bonus list stands on NOAPTE
    rows.edit();
    TfProcentSpor dialog(dm, [] { return 0; });
    dialog.pentruRetineri = false;
    dialog.cuAlegere = false;
    dialog.show();
    // The row has idspor 2, which is VECHIME. A name taken from the bonus list's current row would
    // read NOAPTE.
    EXPECT_EQ(dialog.spor->text(), "VECHIME");
    EXPECT_TRUE(dialog.spor->isVisible());
    EXPECT_FALSE(dialog.DBLookupComboBox1->isVisible());
    EXPECT_FALSE(dialog.Label4->isVisible());
    EXPECT_TRUE(dialog.DBEdit3->isVisible());
    EXPECT_FALSE(dialog.DBCheckBox1->isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.DBEdit1);
    QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);  // Enter in "Suma:" goes on to the date
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.DBEdit3);
    QTest::keyClick(dialog.DBEdit3, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    rows.cancel();
}

// The same dialog is shown twice, once cancelled with Escape and once accepted with every field
// empty, to prove that it demands no field and that the second showing sets a fresh result.
TEST_F(PersonnelForms, EducationDialogEndsWithOkOrCancel)
{
    DataSet &rows = d("tStudii");
    TfStudii dialog(dm.findChild<zv::data::DataSource *>("sStudii"));
    rows.append();
    rows["idpers"].setValue(7);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.DBEdit4);
    QTest::keyClicks(dialog.DBEdit4, "LICEUL TEORETIC");
    QTest::keyClick(dialog.DBEdit4, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.DBEdit2);
    QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);
    QTest::keyClick(dialog.DBEdit3, Qt::Key_Escape);  // Esc in "Promotia"
    EXPECT_EQ(dialog.result(), 2);
    rows.cancel();

    rows.append();
    dialog.show();
    QTest::mouseClick(dialog.JvXPButton1, Qt::LeftButton);  // every field empty
    EXPECT_EQ(dialog.result(), 1);
    rows.post();
    // Only the second row was posted; the first, cancelled one must leave nothing behind, so the
    // count is 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("studii"))), 1);
}

TEST_F(PersonnelForms, DependantDialogWarnsOfAWrongCnpAndNeedsASurname)
{
    DataSet &rows = d("tCoasigurati");
    QStringList warnings;
    // The check accepts a single number, and warnings go into a list instead of a message box. The
    // number typed below differs from the accepted one in its last digit.
    TfCoasigurati dialog(dm, [](const QString &cnp) { return cnp == "1800101221144"; },
                         [&](const QString &m) { warnings.append(m); });
    rows.append();
    rows["idpers"].setValue(7);
    // Type 2 is displayed as "Copii". Choosing index 0 later stores type 1, so the stored value is
    // not the combo index.
    rows["tip"].setValue(2);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.DBEdit1);
    EXPECT_EQ(dialog.JvDBComboBox1->currentText(), "Copii");
    QTest::keyClicks(dialog.DBEdit1, "   ");
    QTest::mouseClick(dialog.JvXPButton1, Qt::LeftButton);  // blanks only: the dialog stays
    EXPECT_TRUE(dialog.isVisible());
    // Selecting everything makes the typed surname replace the blanks instead of following them.
    dialog.DBEdit1->selectAll();
    QTest::keyClicks(dialog.DBEdit1, "POP");
    QTest::keyClicks(dialog.DBEdit3, "1800101221145");
    QTest::keyClick(dialog.DBEdit3, Qt::Key_Return);
    EXPECT_EQ(warnings, QStringList{"CNP eronat !!!"});
    EXPECT_EQ(dialog.focusWidget(), dialog.ZANBOAutoCompletitionEdit1);  // and on it goes
    // BRASOV was seeded with id 2, the idlocalitate expected in the stored row.
    const int brasov = dialog.ZANBOAutoCompletitionEdit1->findText("BRASOV");
    dialog.ZANBOAutoCompletitionEdit1->setCurrentIndex(brasov);
    emit dialog.ZANBOAutoCompletitionEdit1->activated(brasov);
    dialog.JvDBComboBox1->setCurrentIndex(0);
    emit dialog.JvDBComboBox1->activated(0);
    QTest::mouseClick(dialog.JvXPButton1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    rows.post();
    auto r = db().exec(QStringLiteral("select nume, cnp, idlocalitate, tip, esteinintretinere from %1").arg(t("coasigurati")));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "POP");
    EXPECT_EQ(r.text(0, 1), "1800101221145");  // accepted after the warning
    EXPECT_EQ(r.text(0, 2), "2");
    EXPECT_EQ(r.text(0, 3), "1");

    rows.edit();
    dialog.show();
    QTest::keyClick(dialog.strada, Qt::Key_Escape);  // Esc in any field cancels the row
    EXPECT_EQ(dialog.result(), 2);
    rows.cancel();
}

} // namespace
