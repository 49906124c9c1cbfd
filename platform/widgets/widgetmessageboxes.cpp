#include "widgetmessageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace zv::ui {

namespace {

struct ButtonMap {
    Button ours;
    QMessageBox::StandardButton qt;
    Answer answer;
};

constexpr ButtonMap kButtons[] = {
    {Yes, QMessageBox::Yes, Answer::Yes},       {No, QMessageBox::No, Answer::No},
    {Ok, QMessageBox::Ok, Answer::Ok},          {Cancel, QMessageBox::Cancel, Answer::Cancel},
    {Abort, QMessageBox::Abort, Answer::Abort}, {Retry, QMessageBox::Retry, Answer::Retry},
    {Ignore, QMessageBox::Ignore, Answer::Ignore}, {All, QMessageBox::YesToAll, Answer::All},
};

} // namespace

Answer WidgetMessageBoxes::show(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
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
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    const int result = box.exec();
    for (const ButtonMap &b : kButtons)
        if (result == b.qt)
            return b.answer;
    return defaultAnswer(message.buttons);
}

} // namespace zv::ui
