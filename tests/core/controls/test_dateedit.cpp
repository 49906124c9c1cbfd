// The date field: what a clerk types, what it shows, Enter and a refused date.

#include <dateedit.h>

#include <messageboxes.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::controls::DateEdit;
using zv::controls::parseDateText;

namespace {

// valid and date are separate because an empty text is accepted and still gives a null date, the
// same date a refused text gives.
struct DateCase {
    const char *typed;
    bool valid;
    QDate date;
};

// Delivers the key straight to the widget, then lets queued events run so that their effects are
// in place for the checks. The event carries no text, so it suits keys such as Return but would
// not type a letter into a line edit.
void press(QWidget *w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::processEvents();
}

} // namespace

TEST(DateText, ReadsTheWaysClerksWriteADate)
{
    // A fixed day keeps the two-digit years stable whenever the test runs. From 2026 the window is
    // 1946 to 2045, so 46 reads as 1946 and 45 as 2045.
    const QDate today(2026, 12, 17);
    const DateCase cases[] = {
        {"05.01.2009", true, QDate(2009, 1, 5)},
        {"5.1.2009", true, QDate(2009, 1, 5)},
        {"05/01/2009", true, QDate(2009, 1, 5)},
        {"5-1-2009", true, QDate(2009, 1, 5)},
        {"05012009", true, QDate(2009, 1, 5)},
        {"050109", true, QDate(2009, 1, 5)},
        {"05.01.09", true, QDate(2009, 1, 5)},
        {"31.12.46", true, QDate(1946, 12, 31)},   // 80 years back at most
        {"01.01.45", true, QDate(2045, 1, 1)},     // 19 years ahead at most
        {"  29.02.2012 ", true, QDate(2012, 2, 29)},
        {"", true, QDate()},
        {"   ", true, QDate()},
        {"29.02.2011", false, QDate()},
        {"31.04.2010", false, QDate()},
        {"00.01.2009", false, QDate()},
        {"05.13.2009", false, QDate()},
        {"05.01.209", false, QDate()},
        {"05.01/2009", false, QDate()},
        {"5012009", false, QDate()},
        {"abc", false, QDate()},
        {"01.01.1899", false, QDate()},
    };
    for (const DateCase &c : cases) {
        // The typed text is added to each check, so a failure names its case.
        const auto read = parseDateText(QString::fromLatin1(c.typed), today);
        EXPECT_EQ(read.valid, c.valid) << c.typed;
        EXPECT_EQ(read.date, c.date) << c.typed;
    }
    EXPECT_EQ(zv::controls::dateText(QDate(2009, 1, 5)), QStringLiteral("05.01.2009"));
    EXPECT_EQ(zv::controls::dateText(QDate()), QString());
}

TEST(DateEditField, EnterShowsTheDateAndMovesOnABadDateKeepsTheField)
{
    zv::ui::ScriptedMessageBoxes boxes;
    // Routes message boxes to the scripted object, where the test can read what was shown. boxes
    // is declared first and so outlives this scope.
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *date = new DateEdit(&form);
    // Created after the date field, so it comes next in the tab order and is where Enter should
    // lead.
    auto *next = new QLineEdit(&form);
    layout->addWidget(date);
    layout->addWidget(next);
    form.show();
    // Keyboard focus needs an active window; without one the hasFocus() checks could not hold.
    QApplication::setActiveWindow(&form);
    QList<QDate> edited;
    QObject::connect(date, &DateEdit::dateEdited, [&edited](const QDate &d) { edited << d; });

    date->setFocus();
    QApplication::processEvents();
    date->lineEdit()->setText(QStringLiteral("05.1.09"));
    press(date->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(date->lineEdit()->text(), QStringLiteral("05.01.2009"));
    EXPECT_EQ(date->date(), QDate(2009, 1, 5));
    // Exactly one signal is expected, carrying the date read from the text and not the text
    // itself.
    EXPECT_EQ(edited, QList<QDate>{QDate(2009, 1, 5)});
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(boxes.shown().isEmpty());

    date->setFocus();
    QApplication::processEvents();
    date->lineEdit()->setText(QStringLiteral("31.02.2009"));
    press(date->lineEdit(), Qt::Key_Return);
    // Stops the test here if no box was shown, because first() on an empty list is invalid.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, DateEdit::invalidMessage(QStringLiteral("31.02.2009")));
    EXPECT_TRUE(date->lineEdit()->hasFocus());
    EXPECT_EQ(date->date(), QDate(2009, 1, 5));  // the refused text changed nothing
    EXPECT_EQ(edited.size(), 1);

    // emptied: no date
    date->lineEdit()->clear();
    // Clearing the field is a real edit: it follows the refused text, replaces the kept date of 5
    // January 2009 with a null one and emits a second signal.
    press(date->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(date->date().isValid());
    EXPECT_EQ(edited.size(), 2);
    EXPECT_FALSE(edited.last().isValid());
}

TEST(DateEditField, TheCalendarOpensAtTheFieldsDateOrToday)
{
    DateEdit date;
    EXPECT_EQ(date.calendarStart(), QDate::currentDate());
    // Setting the date from code also fills the text, with no key press or focus involved.
    date.setDate(QDate(2012, 3, 15));
    EXPECT_EQ(date.calendarStart(), QDate(2012, 3, 15));
    EXPECT_EQ(date.lineEdit()->text(), QStringLiteral("15.03.2012"));
}
