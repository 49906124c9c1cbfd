// The number prompt: what it shows for each mode and how it answers typed values and keys.
#include <ucerevaloare.h>

#include <messageboxes.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives one real dialog through its keyboard and buttons, with message boxes scripted so that no
// box waits for a user. `scoped` keeps a pointer to `boxes`, so it must stay declared after it and
// is destroyed first.
class CereValoare : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both callbacks read the fixture's fields at the moment of the call, so a test can change
        // `month` between two shows without assigning them again.
        f.zileLucratoare = [this] { return workingDays; };
        f.lunaLucru = [this] { return month; };
    }

    void showWith(int ceZile, int ceLuna, bool ceZileLucratoare)
    {
        f.ceZile = ceZile;
        f.ceLuna = ceLuna;
        f.ceZileLucratoare = ceZileLucratoare;
        // -1 is neither Accepted (1) nor Rejected (0), so an answer left from the previous show
        // cannot pass for the new one.
        f.setResult(-1);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    /// Types `text` over the edit's content and presses Enter.
    void enter(const QString &text)
    {
        f.Edit1->selectAll();
        QTest::keyClicks(f.Edit1, text);
        // Clicking the keys of an empty string types nothing and would leave the selected text in
        // place, so the edit is cleared by hand.
        if (text.isEmpty())
            f.Edit1->clear();
        QTest::keyClick(f.Edit1, Qt::Key_Return);
    }

    TfCereValoare f;
    int workingDays = 21, month = 5;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(CereValoare, TitlesAndStartingTexts)
{
    struct Case {
        int ceZile, ceLuna;
        bool ceZileLucratoare;
        int month;
        const char *title, *text;
    };
    // The month prompt starts from the month before the working one: 5 gives 4, and 1 gives 0.
    // Working days win when the leave mode is set as well. The rows share one dialog, so the last
    // one relies on a month row just before it for its title.
    const Case cases[] = {
        {0, 0, true, 5, "Numar zile lucrate", "21"},
        {1, 0, false, 5, "Numar zile concediu odihna", "0"},
        {1, 0, true, 5, "Numar zile lucrate", "21"},
        {0, 1, false, 5, "Luna pana la care se face preluare", "4"},
        {0, 1, false, 1, "Luna pana la care se face preluare", "0"},
        {0, 0, false, 5, "Luna pana la care se face preluare", "0"}, // no mode: the title stays
    };
    for (const Case &c : cases) {
        month = c.month;
        showWith(c.ceZile, c.ceLuna, c.ceZileLucratoare);
        EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.title)) << c.title << c.ceZile << c.ceLuna;
        EXPECT_EQ(f.Edit1->text(), QString::fromLatin1(c.text)) << c.title;
        EXPECT_EQ(f.focusWidget(), f.Edit1);
        f.hide();
    }
}

TEST_F(CereValoare, EnteredValues)
{
    struct Case {
        int ceZile, ceLuna;
        bool ceZileLucratoare;
        const char *typed;
        bool accepted;
        int valoare;
        QStringList messages;
    };
    const QString numeric = QStringLiteral("Introduceti o valoare numerica!");
    const QString wrong = QStringLiteral("Valoare incorecta!");
    // With 21 working days, 21 passes and 22 is refused, but `valoare` takes the refused number
    // too. Text that is not a number leaves -1; in month mode that also falls outside 1 to 12,
    // hence two messages. A negative number of days is refused silently, a negative month with a
    // message.
    const Case cases[] = {
        {0, 0, true, "21", true, 21, {}},
        {0, 0, true, "22", false, 22, {wrong}},
        {0, 0, true, "-3", false, -3, {}},
        {0, 0, true, "abc", false, -1, {numeric}},
        {0, 0, true, "", false, -1, {numeric}},
        {1, 0, false, "0", true, 0, {}},
        {1, 0, false, "22", false, 22, {wrong}},
        {2, 0, false, "40", true, 40, {}}, // leave mode other than 1 has no upper bound
        {0, 1, false, "1", true, 1, {}},
        {0, 1, false, "12", true, 12, {}},
        {0, 1, false, "0", false, 0, {wrong}},
        {0, 1, false, "13", false, 13, {wrong}},
        {0, 1, false, "-2", false, -2, {wrong}},
        {0, 1, false, "x", false, -1, {numeric, wrong}},
        {0, 2, false, "13", true, 13, {}},
    };
    for (const Case &c : cases) {
        showWith(c.ceZile, c.ceLuna, c.ceZileLucratoare);
        // Cleared after the show, so that each row is compared only with the messages its own
        // Enter brought up.
        boxes.clear();
        enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(f.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(f.isVisible(), !c.accepted) << c.typed;
        EXPECT_EQ(f.valoare, c.valoare) << c.typed;
        EXPECT_EQ(boxes.texts(), c.messages) << c.typed;
        f.hide();
    }
}

TEST_F(CereValoare, CancelKeepsTheLastValue)
{
    showWith(0, 0, true);
    enter("25"); // refused, but written
    EXPECT_EQ(f.valoare, 25);
    QTest::keyClick(f.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(f.valoare, 25);

    showWith(0, 0, true);
    f.j4->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(f.valoare, 25);

    // Each show fills the edit again from the working days, so the 25 refused earlier does not
    // come back and the button accepts 21.
    showWith(0, 0, true);
    f.JvXPButton3->click(); // "21" from the working days
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.valoare, 21);
}
