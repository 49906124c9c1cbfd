// The note-type editor and the share dialog offscreen: a type added and changed, deleted with its
// shares after the question, the keys of the grid and the fields; a share bounded by the others.
#include "companyfixture.h"

#include <unote.h>

#include <messageboxes.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zv::budget;

namespace {

// Fixture for the two note dialogs: it supplies the company through a function and answers their
// message boxes from script, which has to outlive boxes.
class NoteScreens : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        // Builds the result from the fixture's current company at every call, so a dialog can ask
        // for it again at any time.
        firma = [this] { return std::optional<zv::core::Company>(*company); };
    }
    void TearDown() override { boxes.reset(); }

    std::function<std::optional<zv::core::Company>()> firma;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace

TEST_F(NoteScreens, NoteTypes)
{
    TfNotePravik f(firma);
    f.show();
    QApplication::processEvents();
    QTest::keyClick(f.dbg_note, Qt::Key_Insert);
    // While a type is being entered, the fields in Panel2 are open and Panel1 is locked; the two
    // are not enabled together.
    EXPECT_TRUE(f.Panel2->isEnabled());
    EXPECT_FALSE(f.Panel1->isEnabled());
    QTest::keyClicks(f.DBEdit1, QStringLiteral("P"));
    // Enter in the code field moves on to the name, and Enter in the name field saves, so a type
    // can be entered without the mouse.
    QTest::keyClick(f.DBEdit1, Qt::Key_Return);
    QTest::keyClicks(f.DBEdit2, QStringLiteral("PRODUCTIE"));
    QTest::keyClick(f.DBEdit2, Qt::Key_Return); // De acord
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where cod = 'P' and denumire = 'PRODUCTIE'").arg(t("note"))), 1);
    ASSERT_EQ(f.dbg_note->rowCount(), 1);
    // Esc in a field cancels
    f.jx1Click();
    f.DBEdit1->setText(QStringLiteral("X"));
    QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note"))), 1);
    // deleting asks, and takes the shares with it
    const qlonglong id = db().scalar(QStringLiteral("select id from %1").arg(t("note"))).toLongLong();
    // Gives the type a dependent share, so that the deletion has something to take with it.
    db().exec(QStringLiteral("insert into %1 (idpers, idnota, procent) values (1, $1, 60)").arg(t("persoane_note")), {id});
    // The answer is queued before the key press because the question is asked and answered within
    // keyClick.
    script.answer(zv::ui::Answer::Cancel);
    f.dbg_note->selectRow(0);
    QTest::keyClick(f.dbg_note, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note"))), 1);
    script.answer(zv::ui::Answer::Ok);
    QTest::keyClick(f.dbg_note, Qt::Key_Delete);
    // The question appears at both attempts; the first, cancelled, left the type in place.
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Stergeti ?"), QStringLiteral("Stergeti ?")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("persoane_note"))), 0);
}

TEST_F(NoteScreens, ShareBoundedByTheOthers)
{
    const qint64 a = SalveazaTipNota(*company, 0, QStringLiteral("A"), QStringLiteral("ACTIVITATE A"));
    const qint64 b = SalveazaTipNota(*company, 0, QStringLiteral("B"), QStringLiteral("ACTIVITATE B"));
    const qint64 saizeci = SalveazaCota(*company, {0, 7, a, Decimal(60)});
    SalveazaCota(*company, {0, 7, b, Decimal(30)});
    TfRepartizareNote d(firma);
    ASSERT_TRUE(d.pregateste({0, 7, b, Decimal(100)}));
    // The limit is 100 less the person's other shares: 100 - (60 + 30) = 10. Id 0 means a new
    // share, so both stored shares count as others.
    EXPECT_DOUBLE_EQ(d.JvDBSpinEdit1->maximum(), 10);
    EXPECT_DOUBLE_EQ(d.JvDBSpinEdit1->value(), 10); // the preset 100 within the rest
    ASSERT_TRUE(d.pregateste({saizeci, 7, a, Decimal(60)}));
    // When a stored share is edited, its own 60 is left out of the sum: 100 - 30 = 70.
    EXPECT_DOUBLE_EQ(d.JvDBSpinEdit1->maximum(), 70);
    EXPECT_DOUBLE_EQ(d.JvDBSpinEdit1->value(), 60);
    d.JvDBSpinEdit1->setValue(70);
    // cota() carries the id of the share being edited, so the row of 60 is changed to 70 and no
    // other is added.
    SalveazaCota(*company, d.cota());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where procent = 70").arg(t("persoane_note"))), 1);
    EXPECT_FALSE(d.pregateste({0, 7, a, Decimal(100)})); // 70 + 30: no room for a new share
}
