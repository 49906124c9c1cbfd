/*
 * Sends wheel events straight to form controls to check that WheelGuard lets a combo box or spin
 * box change only while it has the focus. The form first gives the focus to a plain line edit and
 * turns the wheel over the others, then focuses the controls one by one and turns it again.
 */
#include <wheelguard.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using zv::core::WheelGuard;

namespace {

// One notch of the wheel over `w`, as the mouse sends it.
void wheel(QWidget *w, int notches)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // Qt counts 120 units of angle to a notch; a negative number turns towards the user, which
    // moves a combo box to its next item.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(WheelGuard, OnlyTheFocusedComboOrSpinBoxTakesTheWheel)
{
    WheelGuard::install();
    WheelGuard::install(); // once is enough
    QScrollArea area;
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    auto *name = new QLineEdit(form);
    auto *kind = new QComboBox(form);
    kind->addItems({QStringLiteral("Salariat"), QStringLiteral("Pensionar"), QStringLiteral("Ucenic")});
    // The middle item, so that a turn in either direction would show as a change.
    kind->setCurrentIndex(1);
    auto *editable = new QComboBox(form);
    editable->setEditable(true);
    editable->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    editable->setCurrentIndex(1);
    auto *hours = new QSpinBox(form);
    hours->setValue(8);
    for (QWidget *w : std::initializer_list<QWidget *>{name, kind, editable, hours})
        layout->addWidget(w);
    area.setWidget(form);
    area.show();
    area.activateWindow();
    // Without an active window the focus checks below would fail whatever the guard does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    name->setFocus();
    QApplication::processEvents();

    // Without the focus: nothing changes, over the box or over its line edit.
    wheel(kind, -1);
    wheel(editable, -1);
    // The inner line edit covers most of an editable box and is what lies under the pointer, so it
    // needs the same protection.
    wheel(editable->lineEdit(), -1);
    wheel(hours, 1);
    wheel(hours->findChild<QLineEdit *>(), 1);
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_EQ(editable->currentIndex(), 1);
    EXPECT_EQ(hours->value(), 8);

    // Focused, each takes it.
    const struct {
        QWidget *w;
        int notches;
    } focused[] = {{kind, -1}, {hours, 1}};
    for (const auto &f : focused) {
        f.w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(f.w->hasFocus());
        wheel(f.w, f.notches);
    }
    // One notch down takes the index from 1 to 2, one notch up the hours from 8 to 9.
    EXPECT_EQ(kind->currentIndex(), 2);
    EXPECT_EQ(hours->value(), 9);
}
