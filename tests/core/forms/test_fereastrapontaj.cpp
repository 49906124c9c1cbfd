/*
 * Exercises FereastraPontaj through a small subclass that counts confirmations, cancellations and
 * show preparations and records each mode change. ModEditare() switches between browsing and
 * editing, and the base class calls back into the subclass for the captions and the enabling of
 * controls. The modal tests arm whenShown() before execBrowsing() or execOnEmployee(), since those
 * calls block until the check has run and rejected the window.
 */
#include <fereastrapontaj.h>

#include <lookdialog.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::core::FereastraPontaj;

namespace {

// A window of the family: a list, a panel of two fields and a confirm button.
class Fereastra : public FereastraPontaj {
public:
    Fereastra()
    {
        auto *layout = new QVBoxLayout(this);
        list = new QLineEdit(this);
        panel = new QWidget(this);
        auto *p = new QVBoxLayout(panel);
        first = new QLineEdit(panel);
        second = new QLineEdit(panel);
        confirm = new QPushButton(QStringLiteral("&De acord (F12)"), panel);
        p->addWidget(first);
        p->addWidget(second);
        p->addWidget(confirm);
        layout->addWidget(list);
        layout->addWidget(panel);
        setConfirmButton(confirm);
        // Enter and Esc are sent to these two fields in the tests, so both are put under the key
        // handling.
        keys().watch(first);
        keys().watch(second);
        // Esc in a field arrives here; leaving the editing mode is this handler's own doing,
        // besides the count.
        escape = [this] { ++cancelled; ModEditare(false); };
        // Appended to the editing caption, which gives "Operatii acord pentru : POP ION".
        employeeName = [] { return QStringLiteral("POP ION"); };
        connect(confirm, &QPushButton::clicked, this, [this] { ++confirmed; });
    }

    QLineEdit *list, *first, *second;
    QWidget *panel;
    QPushButton *confirm;
    int confirmed = 0, cancelled = 0, prepared = 0;
    QList<bool> modes;

protected:
    void prepareShow() override { ++prepared; }
    QString browsingCaption() const override { return QStringLiteral("Operatii acord"); }
    QString editingCaption() const override { return QStringLiteral("Operatii acord pentru : "); }
    void modeChanged(bool editing) override
    {
        modes.append(editing);
        // Enabling comes before the focus below, because a disabled widget cannot take it.
        panel->setEnabled(editing);
        list->setEnabled(!editing);
        // Hidden while browsing, which is what keeps F12 from confirming there.
        confirm->setVisible(editing);
        (editing ? static_cast<QWidget *>(first) : list)->setFocus();
    }
};

class FereastraPontajTest : public ::testing::Test {
protected:
    void SetUp() override { zv::widgets::dialogLook().valoareAlpha = 255; }

    // Runs `check` on the window once it is shown modally, then closes it.
    static void whenShown(Fereastra &w, std::function<void()> check)
    {
        // The window and the test's locals are captured by reference; they outlive the call
        // because the modal loop runs inside the test body.
        QTimer::singleShot(0, &w, [&w, check] {
            QApplication::processEvents();
            check();
            w.reject();
        });
    }
};

TEST_F(FereastraPontajTest, EditingEnablesThePanelAndNamesTheEmployee)
{
    Fereastra w;
    w.show();
    w.ModEditare(true);
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Operatii acord pentru : POP ION"));
    EXPECT_TRUE(w.panel->isEnabled());
    EXPECT_FALSE(w.list->isEnabled());
    w.ModEditare(false);
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Operatii acord"));
    EXPECT_FALSE(w.panel->isEnabled());
    EXPECT_TRUE(w.list->isEnabled());
}

TEST_F(FereastraPontajTest, OpenedFromTheActionsMenuStartsEditingOnlyThatTime)
{
    Fereastra w;
    bool started = false;
    whenShown(w, [&] {
        // Read while the window is open, since the mode is of interest only then.
        started = w.editing();
        EXPECT_TRUE(w.startsOnEmployee());
    });
    w.execOnEmployee();
    EXPECT_TRUE(started);
    // The request is used up by one showing, so the next opening browses.
    EXPECT_FALSE(w.startsOnEmployee());

    // `started` is still true from the first showing, so the expectation below also fails if this
    // check never runs.
    whenShown(w, [&] { started = w.editing(); });
    w.execBrowsing();
    EXPECT_FALSE(started);
    // One preparation for each of the two showings.
    EXPECT_EQ(w.prepared, 2);
    // the show work ran before each first mode
    EXPECT_EQ(w.modes, (QList<bool>{true, false}));
}

TEST_F(FereastraPontajTest, F12ConfirmsOnlyWhileTheButtonIsEnabledAndVisible)
{
    Fereastra w;
    whenShown(w, [&] {
        QTest::keyClick(w.list, Qt::Key_F12);  // browsing: the button is hidden
        EXPECT_EQ(w.confirmed, 0);
        w.ModEditare(true);
        QTest::keyClick(w.first, Qt::Key_F12);
        EXPECT_EQ(w.confirmed, 1);
        // The button stays visible here, so this covers the disabled state alone.
        w.confirm->setEnabled(false);
        QTest::keyClick(w.first, Qt::Key_F12);
        EXPECT_EQ(w.confirmed, 1);
    });
    w.execBrowsing();
}

TEST_F(FereastraPontajTest, EnterMovesToTheNextFieldAndEscCancels)
{
    Fereastra w;
    whenShown(w, [&] {
        w.ModEditare(true);
        // hasFocus() is true only in the active window.
        w.activateWindow();
        w.first->setFocus();
        QTest::keyClick(w.first, Qt::Key_Return);
        EXPECT_TRUE(w.second->hasFocus());
        QTest::keyClick(w.second, Qt::Key_Escape);
        EXPECT_EQ(w.cancelled, 1);
        EXPECT_FALSE(w.editing());
    });
    w.execBrowsing();
}

} // namespace
