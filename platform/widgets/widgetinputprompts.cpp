/*
 * Asks for one line of text in a modal dialog centred on the window that `messageOwner` finds.
 */
#include "widgetinputprompts.h"

#include "widgetmessageboxes.h"

#include <QApplication>
#include <QInputDialog>

namespace zv::ui {

std::optional<QString> WidgetInputPrompts::ask(const InputPrompt &prompt)
{
    QWidget *owner = messageOwner();
    QInputDialog dialog(owner);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(prompt.caption);
    dialog.setLabelText(prompt.prompt);
    dialog.setTextValue(prompt.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Renunta"));
    dialog.adjustSize();
    // Centring uses the present size, so `adjustSize` has to come first.
    centreOnOwner(&dialog, owner);
    // Cancel gives no value, which differs from an empty text accepted with OK.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace zv::ui
