#include "widgetinputprompts.h"

#include <QApplication>
#include <QInputDialog>

namespace zv::ui {

std::optional<QString> WidgetInputPrompts::ask(const InputPrompt &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), prompt.caption, prompt.prompt,
                                               QLineEdit::Normal, prompt.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace zv::ui
