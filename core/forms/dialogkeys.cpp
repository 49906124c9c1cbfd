#include "dialogkeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace zv::core {

FieldKeys::FieldKeys(QWidget *dialog, std::function<void()> onEscape)
    : QObject(dialog), m_dialog(dialog), m_onEscape(std::move(onEscape))
{
}

void FieldKeys::watch(QWidget *field, std::function<bool()> onEnter)
{
    field->installEventFilter(this);
    m_fields.append({field, std::move(onEnter)});
}

bool FieldKeys::takesFocus(const QWidget *w) const
{
    return w->isVisibleTo(m_dialog) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool FieldKeys::isField(const QWidget *w) const
{
    for (const auto &entry : m_fields)
        if (entry.first == w || entry.first->isAncestorOf(w))
            return true;
    return false;
}

bool FieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        if (m_onEscape)
            m_onEscape();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (const auto &[field, onEnter] : m_fields) {
        if (field != watched)
            continue;
        if (onEnter && onEnter())
            return true;
        // Skip what cannot take the focus (labels, hidden or disabled controls).
        QWidget *next = field->nextInFocusChain();
        while (next != field && !takesFocus(next))
            next = next->nextInFocusChain();
        if (m_onLast) {
            // The last field in the order of the window's focus chain (which runs round once
            // from the window itself).
            QWidget *last = nullptr;
            for (QWidget *w = m_dialog->nextInFocusChain(); w && w != m_dialog; w = w->nextInFocusChain())
                if (takesFocus(w) && isField(w))
                    last = w;
            if (last && (last == field || field->isAncestorOf(last))) {
                field->clearFocus();  // the field is left first (a lookup stores its choice)
                m_onLast();
                return true;
            }
        }
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace zv::core
