/*
 * Walks the working days calendar window through adding, changing and deleting months in one long
 * test over a real database. The steps build on each other: each one relies on the rows and the
 * cursor position left by the one before. The window lists months from newest to oldest, while the
 * fixture's calendar() lists the stored rows by id, so the two orders differ. Edits go through a
 * panel that is enabled only during an insert or a change.
 */
#include <tfzile.h>

#include "../../core/data/companyschema.h"

#include <udm.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <testdatabase.h>
#include <vextorgrid.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;

namespace {

// Gives each test three stored months and a window already shown. TearDown destroys the form
// before the Tdm, since the form works on a dataset that the Tdm owns.
class WorkingDays : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().tryExec(schemaseed::zileLucratoareText());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("truncate public.zilelucratoare restart identity"));
        // The months are deliberately out of order: ids 1 to 3 are January 2011, February 2011 and
        // December 2010, while the window has to show February 2011 first.
        db().exec(QStringLiteral("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (1, 2011, 20), (2, 2011, 20), (12, 2010, 22)"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 2);
        zv::ui::setMessageBoxes(&boxes);
        form = std::make_unique<TfZile>(dm->tzilelucratoare);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    // All stored rows as year/month=days in order of id, read over the fixture's connection and
    // independent of what the window shows.
    QString calendar()
    {
        return db().scalar(QStringLiteral("select string_agg(anul || '/' || luna || '=' || zilelucratoare, ' ' order by id)"
                                          " from public.zilelucratoare")).toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfZile> form;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(WorkingDays, NewestFirstAddChangeDelete)
{
    TfZile &f = *form;
    EXPECT_EQ(f.qry.recordCount(), 3);
    EXPECT_EQ(f.ve1->text() + "/" + f.ve2->text() + "=" + f.ve3->text(), QStringLiteral("2011/2=20"));
    EXPECT_FALSE(f.panel->isEnabled());
    // Insert in the grid adds; a month that has a row gets a second one.
    QTest::keyClick(f.dbg, Qt::Key_Insert);
    EXPECT_TRUE(f.panel->isEnabled());
    EXPECT_FALSE(f.j1->isEnabled());
    EXPECT_TRUE(f.ve1->text().isEmpty());
    f.ve1->setText(QStringLiteral("2011"));
    f.ve2->setText(QStringLiteral("2"));
    f.ve3->setText(QStringLiteral("19"));
    f.j3Click();
    // The new row comes last because it has the highest id; the existing 2011/2=20 is left as it
    // was.
    EXPECT_EQ(calendar(), QStringLiteral("2011/1=20 2011/2=20 2010/12=22 2011/2=19"));
    EXPECT_FALSE(f.panel->isEnabled());
    // Enter changes the days only; the cursor stays on its row number after the save.
    f.qry.setRecNo(3);
    QTest::keyClick(f.dbg, Qt::Key_Return);
    EXPECT_FALSE(f.ve1->isEnabled());
    EXPECT_FALSE(f.ve2->isEnabled());
    f.ve3->setText(QStringLiteral("21"));
    f.j3Click();
    EXPECT_EQ(f.qry.recNo(), 3);
    EXPECT_EQ(f.qry[QStringLiteral("zilelucratoare")].asString(), QStringLiteral("21"));
    // An empty box stops the save with a message; the row stays in edit.
    f.j6Click();
    f.ve3->clear();
    f.j3->click();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("'' is not a valid integer value"));
    EXPECT_TRUE(f.panel->isEnabled());
    f.j5Click();
    // Delete: Cancel deletes nothing and the list goes back to its first row; OK deletes.
    boxes.clear();
    f.qry.setRecNo(2);
    boxes.answer(zv::ui::Answer::Cancel);
    QTest::keyClick(f.dbg, Qt::Key_Delete);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Doriti stergere?")}));
    EXPECT_EQ(f.qry.recNo(), 1);
    EXPECT_EQ(f.qry.recordCount(), 4);
    // Four rows remain after the cancelled deletion, and the order puts December 2010 last.
    f.qry.setRecNo(4); // December 2010, the oldest
    boxes.answer(zv::ui::Answer::Ok);
    f.j2Click();
    EXPECT_EQ(f.qry.recordCount(), 3);
    EXPECT_FALSE(calendar().contains(QLatin1String("2010/12")));
    // A row deleted by another user meanwhile: nothing else changes or goes.
    db().exec(QStringLiteral("delete from public.zilelucratoare where luna = 1"));
    f.qry.setRecNo(f.qry.recordCount());
    boxes.clear();
    f.j2Click();
    // The only text is the notice, without the deletion question, so the row's existence is
    // checked before the user is asked.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Luna aleasa nu mai exista in calendar.")}));
    // Both February rows survive: the failed deletion must not fall on a neighbouring row.
    EXPECT_EQ(calendar(), QStringLiteral("2011/2=20 2011/2=19"));
    QTest::keyClick(f.dbg, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
