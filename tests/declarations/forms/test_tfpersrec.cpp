/*
 * Drives the window that lists employees on one side and the persons with a correction on the
 * other, over two open tables that share one parent object. A test plays the user by replacing
 * showRecord, which receives the record dialog and returns 1 after a save or 0 after a cancel.
 * b1Click opens that dialog for the current employee, and JvXPButton1Click removes the current
 * correction. Rows changed by direct SQL reach the window after a refresh() of the table
 * concerned.
 */
#include "companyfixture.h"

#include <corrections/corrections.h>
#include <forms/tfpersrec.h>
#include <forms/tfrectificativa.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vextorgrid.h>

using namespace zv::declarations;
using zv::data::DataSet;

namespace {

class TfPersRecForm : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        section = addSection("SECTIA 1");
        pop = addEmployee(section, "POP");
        for (auto [name, table, source] :
             {std::tuple{"tPersonal", "personal", "sPersonal"}, {"tRec", "rectificari", "sRec"}}) {
            // The object names matter: d() finds the tables by them under 'dm', the object the
            // form is built on.
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        form = std::make_unique<TfPersRec>(dm, [this] { return std::optional<zv::core::Company>(*company); });
    }
    void TearDown() override
    {
        // The form goes before the tables and sources it was built on.
        form.reset();
        qDeleteAll(dm.children());
    }

    // The name must be one set in SetUp, since the result of the search is dereferenced at once.
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    qlonglong rows() { return count(QStringLiteral("select count(*) from %1").arg(t("rectificari"))); }

    QObject dm;
    qlonglong section = 0, pop = 0;
    std::unique_ptr<TfPersRec> form;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(TfPersRecForm, AddingThenCancellingLeavesNoRow)
{
    for (bool escape : {false, true}) {
        form->showRecord = [escape](TfRectificativa &r) {
            r.show();
            // The tick changes the new record first, so the cancel has something to discard. Both
            // ways out, Escape and the button, must leave neither a stored row nor a pending one.
            r.DBCheckBox1->click();
            if (escape)
                QTest::keyClick(r.DBEdit1, Qt::Key_Escape);
            else
                r.b1->click();
            return 0;
        };
        form->b1Click();
        EXPECT_EQ(rows(), 0) << escape;
        EXPECT_TRUE(d("tRec").isEmpty()) << escape;
    }
}

TEST_F(TfPersRecForm, TheSamePersonTwiceEditsOneRowWithTheNameRefreshed)
{
    form->showRecord = [](TfRectificativa &r) {
        r.show();
        QTest::keyClicks(r.DBEdit1, "popescu");
        r.JvDBComboBox1->setCurrentIndex(3);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it.
        emit r.JvDBComboBox1->activated(3);
        r.DBCheckBox2->click();
        r.JvXPButton1->click();
        return 1;
    };
    form->b1Click();
    db().exec(QStringLiteral("update %1 set nume = 'POPA'").arg(t("personal")));
    // The new name was written by SQL; the form would otherwise still work with the old one.
    d("tPersonal").refresh();
    form->showRecord = [](TfRectificativa &r) {
        r.show();
        EXPECT_EQ(r.DBEdit1->text(), "POPESCU");
        EXPECT_EQ(r.JvDBComboBox1->currentIndex(), 3);
        r.DBCheckBox1->click();
        r.JvXPButton1->click();
        return 1;
    };
    form->b1Click();
    const zv::db::PgResult r = db().exec(
        QStringLiteral("select idpers, nume, numevechi, tipm, rectsomaj, rectpensii, rectsanatate from %1").arg(t("rectificari")));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0).toLongLong(), pop);
    // Reopening takes the person's current name but keeps the typed old name, which was stored in
    // capitals. The ticks add up: one was set in the first pass and one in the second.
    EXPECT_EQ(r.text(0, 1), "POPA ION");
    EXPECT_EQ(r.text(0, 2), "POPESCU");
    EXPECT_EQ(r.text(0, 3), "C");
    EXPECT_EQ(r.text(0, 4), "t");
    EXPECT_EQ(r.text(0, 5), "t");
    EXPECT_EQ(r.text(0, 6), "f");
    EXPECT_EQ(d("tRec").recordCount(), 1);
}

TEST_F(TfPersRecForm, AtLeastOneDeclarationMustBeTicked)
{
    bool stayed = false;
    form->showRecord = [&](TfRectificativa &r) {
        r.show();
        r.JvXPButton1->click();
        stayed = r.isVisible();
        EXPECT_EQ(boxes.texts(), QStringList{"Bifati cel putin o declaratie pentru rectificare!"});
        // The refused save leaves the insert pending, so the same dialog can still be completed.
        EXPECT_EQ(d("tRec").state(), zv::data::DataSetState::Insert);
        r.DBCheckBox3->click();  // the health declaration alone is enough
        r.JvXPButton1->click();
        return 1;
    };
    form->b1Click();
    // Checked outside the dialog function, so the test also fails if that function never ran.
    EXPECT_TRUE(stayed);
    EXPECT_EQ(rows(), 1);
}

TEST_F(TfPersRecForm, TheCertificatePickerFollowsTheSickLeaveTick)
{
    db().exec(QStringLiteral("insert into %1 (idpers, rectconcedii, rectsomaj) values ($1, true, true)").arg(t("rectificari")), {pop});
    d("tRec").refresh();
    int picked = 0;
    // Counts the calls in place of opening the certificate picker.
    form->fRectificativa->alegeConcedii = [&] { ++picked; };
    form->showRecord = [&](TfRectificativa &r) {
        r.show();
        EXPECT_TRUE(r.JvXPButton2->isEnabled());
        r.JvXPButton2->click();
        r.DBCheckBox4->click();
        EXPECT_FALSE(r.JvXPButton2->isEnabled());
        r.b1->click();
        return 0;
    };
    form->b1Click();
    EXPECT_EQ(picked, 1);
    // The dialog was cancelled after unticking, so the stored tick is still there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where rectconcedii").arg(t("rectificari"))), 1);

    // a new record opens with the picker disabled
    db().exec(QStringLiteral("delete from %1").arg(t("rectificari")));
    d("tRec").refresh();
    form->showRecord = [](TfRectificativa &r) {
        r.show();
        EXPECT_FALSE(r.JvXPButton2->isEnabled());
        r.b1->click();
        return 0;
    };
    form->b1Click();
}

TEST_F(TfPersRecForm, RemovalClearsThePersonsCertificatesOfEveryMonth)
{
    const qlonglong other = addEmployee(section, "ION");
    const QString cm = t("concediimedicale");
    // One person has certificates in two different months and the other in one, so the removal is
    // tested both across months and across persons.
    for (auto [who, luna] : {std::pair{pop, 1}, {pop, 12}, {other, 1}})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, rectificare, tipm) values ($1, $2, 2011, true, 'M')").arg(cm),
                  {who, luna});
    // an empty right list: nothing happens
    form->JvXPButton1Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where rectificare").arg(cm)), 3);

    for (qlonglong who : {pop, other})
        db().exec(QStringLiteral("insert into %1 (idpers, nume, rectsomaj) values ($1, 'X', true)").arg(t("rectificari")), {who});
    d("tRec").refresh();
    // Removal works on the current row, so the cursor is placed on the right person first.
    ASSERT_TRUE(d("tRec").locate("idpers", pop));
    form->JvXPButton1Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where rectificare and idpers = $1").arg(cm), {pop}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where rectificare and idpers = $1").arg(cm), {other}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("rectificari"))), 1);
    EXPECT_EQ(d("tRec").recordCount(), 1);
}

TEST_F(TfPersRecForm, EnterInTheListsActsAsTheirButtons)
{
    int shown = 0;
    form->showRecord = [&](TfRectificativa &r) {
        ++shown;
        r.DBCheckBox5->click();
        r.JvXPButton1Click();
        return 1;
    };
    form->show();
    QTest::keyClick(form->DBLookupListBox1, Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows(), 1);
    // Enter in the first list opened the dialog and stored a row; in the second list it removes
    // that row.
    QTest::keyClick(form->DBLookupListBox2, Qt::Key_Return);
    EXPECT_EQ(rows(), 0);
}

} // namespace
