/*
 * A list of items with check boxes that the keyboard can tick or clear all at once, handing Enter
 * and Escape to optional callbacks.
 */
#include "checklist.h"

#include <QKeyEvent>

CheckList::CheckList(QWidget *parent) : QListWidget(parent) {}

void CheckList::addUnchecked(const QString &text)
{
    // Giving the list as parent inserts the item, and the list then owns it.
    auto *item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

bool CheckList::isChecked(int row) const
{
    const QListWidgetItem *i = item(row);
    // A row outside the list has no item and counts as unchecked.
    return i && i->checkState() == Qt::Checked;
}

void CheckList::setAll(bool checked)
{
    for (int r = 0; r < count(); ++r)
        item(r)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::keyPressEvent(QKeyEvent *event)
{
    // '*' and '-' of the keypad or of the main keyboard (a laptop has no keypad)
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a callback the key is still consumed and does not reach the base class.
        if (onEnter)
            onEnter();
        return;
    case Qt::Key_Escape:
        if (onEscape)
            onEscape();
        return;
    case Qt::Key_Asterisk:
        setAll(true);
        return;
    case Qt::Key_Minus:
        setAll(false);
        return;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}
