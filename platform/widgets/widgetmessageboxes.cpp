/*
 * Shows the program's messages as modal Qt boxes with its own button captions, and finds and
 * centres on the window they belong to. One table ties each button flag to its Qt button, its
 * answer and its caption; `show` walks it to build the box and again to turn the result into an
 * answer. The owner search and the centring are also open to other dialogs.
 */
#include "widgetmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace zv::ui {

namespace {

struct ButtonMap {
    Button ours;
    QMessageBox::StandardButton qt;
    Answer answer;
    const char *caption;  ///< the program's own text of the button
};

// A button missing here would be neither shown nor translated into an answer.
constexpr ButtonMap kButtons[] = {
    {Yes, QMessageBox::Yes, Answer::Yes, "&Da"},
    {No, QMessageBox::No, Answer::No, "&Nu"},
    {Ok, QMessageBox::Ok, Answer::Ok, "OK"},
    {Cancel, QMessageBox::Cancel, Answer::Cancel, "Renunta"},
    {Abort, QMessageBox::Abort, Answer::Abort, "Abandoneaza"},
    {Retry, QMessageBox::Retry, Answer::Retry, "Reincearca"},
    {Ignore, QMessageBox::Ignore, Answer::Ignore, "Ignora"},
    {All, QMessageBox::YesToAll, Answer::All, "Da la &toate"},
};

/// A message box over the centre of its window: placed once its size is final (a message box
/// sizes itself when shown), before it appears.
class CentredBox : public QMessageBox {
public:
    explicit CentredBox(QWidget *owner) : QMessageBox(owner), m_owner(owner) {}

protected:
    void showEvent(QShowEvent *e) override
    {
        // The base class fixes the box's size here, and the centring needs that size, so it must
        // run first.
        QMessageBox::showEvent(e);
        centreOnOwner(this, m_owner);
    }

private:
    QWidget *m_owner;
};

} // namespace

QWidget *messageOwner()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    // No window has the focus (the program is behind another one): the last visible window.
    QWidget *owner = nullptr;
    // Tooltips and popups are passed over because they vanish by themselves and cannot own a
    // dialog.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && (w->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip
            && (w->windowFlags() & Qt::WindowType_Mask) != Qt::Popup)
            owner = w;
    return owner;
}

void centreOnOwner(QWidget *window, QWidget *owner)
{
    QRect area;
    if (owner && owner->isVisible())
        area = owner->window()->frameGeometry();
    else if (const QScreen *screen = window->screen())
        area = screen->availableGeometry();
    // With neither a visible owner nor a screen there is nothing to centre on, and the window
    // stays where it is.
    if (area.isEmpty())
        return;
    QRect r(QPoint(0, 0), window->frameGeometry().size());
    r.moveCenter(area.center());
    if (const QScreen *screen = owner ? owner->screen() : window->screen()) {
        const QRect screenArea = screen->availableGeometry();
        // Keeps the window on the screen when its owner lies partly outside. On a screen from 0 to
        // 1919 a window 400 wide may start at 1520 at most. The inner `max` keeps the upper bound
        // from falling below the lower one when the window is wider than the screen, so its left
        // edge stays visible.
        r.moveLeft(std::clamp(r.left(), screenArea.left(), std::max(screenArea.left(), screenArea.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() - r.height() + 1)));
    }
    window->move(r.topLeft());
}

Answer WidgetMessageBoxes::show(const Message &message)
{
    QWidget *owner = messageOwner();
    CentredBox box(owner);
    switch (message.type) {
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgType::Custom: break;
    }
    box.setWindowTitle(message.title.isEmpty() ? QApplication::applicationDisplayName() : message.title);
    box.setText(message.text);
    QMessageBox::StandardButtons buttons;
    for (const ButtonMap &b : kButtons)
        if (message.buttons & b.ours)
            buttons |= b.qt;
    // A message that names no known button still gets OK, so the box can be closed.
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    for (const ButtonMap &b : kButtons)
        if (QAbstractButton *button = box.button(b.qt))
            button->setText(QString::fromUtf8(b.caption));
    // A warning asking Yes or No confirms a loss (a deletion, a company's data): Enter answers No.
    if (message.type == MsgType::Warning && (message.buttons & Yes) && (message.buttons & No))
        box.setDefaultButton(QMessageBox::No);
    // Runs after the warning rule, so a default button the message names, if it is among those
    // shown, replaces No.
    for (const ButtonMap &b : kButtons)
        if (message.defaultButton == b.ours && (message.buttons & b.ours))
            box.setDefaultButton(b.qt);
    const int result = box.exec();
    for (const ButtonMap &b : kButtons)
        if (result == b.qt)
            return b.answer;
    // Reached when the result matches no row of the table, as when OK was added above for a
    // message without buttons, no: the answer then comes from the message's own buttons.
    return defaultAnswer(message.buttons);
}

} // namespace zv::ui
