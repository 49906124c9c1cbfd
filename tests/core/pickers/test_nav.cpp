// The record bar over a small table: enabled buttons per state, the events of each action in
// order, the two delete questions, errors of "De acord", leaving the editor and the layout.
#include <unav.h>

#include <dataset.h>
#include <messageboxes.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using zv::data::DataSetState;

namespace {

/// An editor form that counts its own resize events.
class Editor : public QDialog {
public:
    // Counts only the resizes that reach this class's own override; LayoutAndTheFormsResize
    // compares it before and after the bar is attached.
    int ownResizes = 0;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        ++ownResizes;
        QDialog::resizeEvent(e);
    }
};

// Runs the bar on a real table, so its effect can be checked both in the dataset state and in the
// rows stored. The table is created once for the suite and refilled before each test.
class Nav : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // The rejected row test depends on `not null`: it is what makes the database refuse the
        // post.
        db().exec("create table sectii (id serial primary key, denumire varchar(50) not null)");
    }

    void SetUp() override
    {
        DbTest::SetUp();
        // Restarting the identity gives the two rows the same ids in each test. The row counts
        // expected below (3 after an insert, 1 after a delete) start from these two.
        db().exec("truncate sectii restart identity");
        db().exec("insert into sectii (denumire) values ('PRODUCTIE'), ('ADMINISTRATIE')");
        // The table is only configured here. Each test opens it itself, because the first one also
        // checks the bar over a closed table.
        t.setConnection(&db());
        t.setTableName("public.sectii");
        form.resize(600, 300);
        new QVBoxLayout(&form);
    }

    // The flags come in button order: Adauga, Sterge, Modifica, De acord, Renunta, Inapoi.
    std::vector<bool> enabled() const
    {
        std::vector<bool> e;
        for (QPushButton *b : nav->Butoane)
            e.push_back(b->isEnabled());
        return e;
    }

    /// Records the events in the order they fire.
    void trace()
    {
        // `rec` builds one handler per event. The handler keeps only the pointer to the name,
        // which is enough because the names are string literals.
        auto rec = [this](const char *name) { return [this, name](QObject *) { events << name; }; };
        nav->OnActualizare = rec("Actualizare");
        nav->OnInainte = rec("Inainte");
        nav->OnDupaEditare = rec("DupaEditare");
        nav->OnDupaSalvare = rec("DupaSalvare");
        nav->OnInainteDeAcord = rec("InainteDeAcord");
        nav->OnDupaDeAcord = rec("DupaDeAcord");
    }

    int rows() { return db().exec("select count(*) from sectii").value(0, 0).toInt(); }

    zv::data::Table t;
    Editor form;
    TNav *nav = nullptr;
    QStringList events;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(Nav, ButtonsFollowTheDatasetState)
{
    nav = new TNav(&form, nullptr, &t, Qt::AlignTop, 50);
    const QStringList captions{"Adauga", "Sterge", "Modifica", "De acord", "Renunta", "Inapoi [ESC]"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nav->Butoane[size_t(i)]->text(), captions[i]);
        EXPECT_EQ(nav->Butoane[size_t(i)]->property("Tag").toInt(), i);
    }
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false})); // closed

    // The rows are changed by plain SQL while the table is closed, so the next open reads the new
    // content; the buttons are then updated by an explicit call.
    db().exec("delete from sectii");
    t.open();
    nav->ActualizeazaButoane();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false, true})); // empty

    t.close();
    db().exec("insert into sectii (denumire) values ('X')");
    t.open();
    nav->ActualizeazaButoane();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false, false, true}));

    // `Apasa` takes the button's index: 0 is "Adauga" and puts the dataset in Insert, 4 is
    // "Renunta" and brings it back to Browse, 2 is "Modifica" and starts Edit.
    nav->Apasa(0);
    EXPECT_EQ(t.state(), DataSetState::Insert);
    EXPECT_TRUE(nav->Adaugare);
    EXPECT_FALSE(nav->Modificare);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true, true, false}));
    nav->Apasa(4);
    EXPECT_EQ(t.state(), DataSetState::Browse);
    nav->Apasa(2);
    EXPECT_EQ(t.state(), DataSetState::Edit);
    EXPECT_TRUE(nav->Modificare);
    EXPECT_FALSE(nav->Adaugare);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true, true, false}));
    nav->Apasa(0); // disabled: nothing
    EXPECT_EQ(t.state(), DataSetState::Edit);
    nav->Apasa(4);

    nav->setNavigator(true);
    EXPECT_FALSE(nav->Butoane[4]->isEnabled());
}

TEST_F(Nav, EventsInOrderAndTheRowsWritten)
{
    t.open();
    nav = new TNav(&form, nullptr, &t, Qt::AlignTop, 50);
    trace();
    // Starting an insert fires three events: "Inainte" first, then "DupaEditare", and
    // "Actualizare" once the buttons are due for the new state.
    nav->Apasa(0);
    EXPECT_EQ(events, (QStringList{"Inainte", "DupaEditare", "Actualizare"}));
    t["denumire"].setValue("TRANSPORT");
    events.clear();
    nav->Apasa(3);
    EXPECT_EQ(events, (QStringList{"InainteDeAcord", "DupaDeAcord", "DupaSalvare", "Actualizare"}));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(nav->UltimulButon, 3);

    // "De acord" on a browsing dataset posts nothing but tells the editor all the same.
    events.clear();
    // Called directly because button 3 is disabled while browsing and `Apasa` ignores a disabled
    // button.
    nav->DeAcord();
    EXPECT_EQ(events, (QStringList{"InainteDeAcord", "DupaDeAcord", "DupaSalvare", "Actualizare"}));
    EXPECT_EQ(rows(), 3);

    // A rejected row: the editor goes back to editing, the error is shown, the row stays in edit.
    nav->Apasa(2);
    t["denumire"].setValue(QVariant()); // not null
    events.clear();
    nav->Apasa(3);
    // The failed post stops the chain after "InainteDeAcord": no "DupaDeAcord", "DupaSalvare" or
    // "Actualizare" follows. "Inainte" fires instead, as it does when editing begins.
    EXPECT_EQ(events, (QStringList{"InainteDeAcord", "Inainte"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].type, zv::ui::MsgType::Error);
    EXPECT_EQ(t.state(), DataSetState::Edit);
    // Giving up the rejected row returns to Browse, which "Modifica" needs in order to be enabled
    // for the next case.
    nav->Renunta();
    EXPECT_EQ(t.state(), DataSetState::Browse);

    // An error of the editor's own check before the post.
    nav->OnInainteDeAcord = [](QObject *) { throw std::runtime_error("Denumirea exista deja!"); };
    // The handler assigned above replaces the recording one and throws before anything is posted.
    // The bar must catch the exception, show its text as the message and leave the row in Edit.
    nav->Apasa(2);
    boxes.clear();
    nav->Apasa(3);
    EXPECT_EQ(boxes.texts(), QStringList{"Denumirea exista deja!"});
    EXPECT_EQ(t.state(), DataSetState::Edit);
}

TEST_F(Nav, DeleteAsksTwice)
{
    t.open();
    nav = new TNav(&form, nullptr, &t, Qt::AlignTop, 50);
    trace();
    using zv::ui::Answer;
    // Each case pairs the answers given with the rows left. The cases share the table, so the
    // order matters: the first two leave both rows and only the last, with Ok twice, takes one
    // away.
    const std::vector<std::pair<std::vector<Answer>, int>> cases = {
        {{Answer::Cancel}, 2}, {{Answer::Ok, Answer::Cancel}, 2}, {{Answer::Ok, Answer::Ok}, 1}};
    for (const auto &[answers, left] : cases) {
        boxes.clear();
        events.clear();
        // The answers are queued before the press, since both questions are asked inside `Apasa`.
        // Comparing the number of boxes with the number of answers proves that a Cancel on the
        // first question prevents the second.
        for (Answer a : answers)
            boxes.answer(a);
        nav->Apasa(1);
        EXPECT_EQ(rows(), left);
        ASSERT_EQ(boxes.shown().size(), answers.size());
        EXPECT_EQ(boxes.shown()[0].title, "ATENTIE!");
        EXPECT_EQ(boxes.shown()[0].text, "Doriti stergerea inregistrarii curente?");
        EXPECT_EQ(boxes.shown()[0].buttons, zv::ui::Ok | zv::ui::Cancel);
        if (answers.size() > 1) {
            EXPECT_EQ(boxes.shown()[1].text, "SIGUR ?");
        }
        // The events are the same whether the row was deleted or the user cancelled, so a handler
        // of "DupaSalvare" cannot take it as proof of a deletion.
        EXPECT_EQ(events, (QStringList{"Inainte", "DupaSalvare", "Actualizare"}));
    }
}

TEST_F(Nav, LeavingTheEditor)
{
    t.open();
    nav = new TNav(&form, nullptr, &t, Qt::AlignTop, 50);
    form.show();
    int back = 0;
    // With a handler set, "Inapoi" only calls it, passing the bar as sender, and the form stays
    // open. Without one, the bar closes the form itself. The handler refers to the local `back`,
    // so it must not be called after this test ends.
    nav->OnInapoi = [&](QObject *sender) {
        ++back;
        EXPECT_EQ(sender, nav);
    };
    nav->Butoane[5]->click();
    EXPECT_EQ(back, 1);
    EXPECT_TRUE(form.isVisible());
    nav->OnInapoi = nullptr;
    nav->Apasa(5);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(nav->UltimulButon, 5);
}

TEST_F(Nav, LayoutAndTheFormsResize)
{
    // `host` is a child of `form` but lives on the stack; it is destroyed first and leaves its
    // parent, so the form never tries to delete it.
    QWidget host(&form);
    host.setFixedWidth(503);
    form.layout()->addWidget(&host);
    form.show();
    // Taken after the show, so the resizes of the first layout are not counted against the bar.
    const int before = form.ownResizes;
    nav = new TNav(&form, &host, &t, Qt::AlignTop, 50);
    EXPECT_EQ(nav->Panou->width(), 503);
    EXPECT_EQ(nav->Panou->height(), 50);
    // Five buttons share the upper half and the last one fills the lower: 503 / 5 gives 100 each,
    // the fifth takes the remaining 3 pixels as well (103), and 50 / 2 gives a height of 25.
    const int lefts[] = {0, 100, 200, 300, 400, 0}, widths[] = {100, 100, 100, 100, 103, 503},
              tops[] = {0, 0, 0, 0, 0, 25};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nav->Butoane[size_t(i)]->x(), lefts[i]) << i;
        EXPECT_EQ(nav->Butoane[size_t(i)]->width(), widths[i]) << i;
        EXPECT_EQ(nav->Butoane[size_t(i)]->y(), tops[i]) << i;
        EXPECT_EQ(nav->Butoane[size_t(i)]->height(), 25) << i;
    }
    host.setFixedWidth(612);
    form.resize(700, 320);
    // The new geometry arrives through events. For 612 the share is 122, so the fifth button
    // starts at 4 * 122 = 488 and takes 612 - 488 = 124.
    QApplication::processEvents();
    EXPECT_EQ(nav->Butoane[4]->x(), 488);
    EXPECT_EQ(nav->Butoane[4]->width(), 124);
    EXPECT_EQ(nav->Butoane[5]->width(), 612);
    EXPECT_EQ(form.ownResizes, before); // the bar took over the form's resize
}

TEST_F(Nav, TabbingOntoDeAcordPosts)
{
    t.open();
    nav = new TNav(&form, nullptr, &t, Qt::AlignTop, 50);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    nav->Apasa(0);
    t["denumire"].setValue("PAZA");
    // Focus goes to "Renunta" first, which must not post: the count is still 2. Only the Backtab
    // onto "De acord" writes the row, without a click or Enter, and the count becomes 3.
    nav->Butoane[4]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows(), 2);
    QTest::keyClick(nav->Butoane[4], Qt::Key_Backtab); // from "Renunta" back onto "De acord"
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(t.state(), DataSetState::Browse);
}
