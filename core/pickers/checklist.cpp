#include "checklist.h"

#include <QKeyEvent>

CheckList::CheckList(QWidget *parent) : QListWidget(parent) {}

void CheckList::addUnchecked(const QString &text)
{
    auto *item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

bool CheckList::isChecked(int row) const
{
    const QListWidgetItem *i = item(row);
    return i && i->checkState() == Qt::Checked;
}

void CheckList::setAll(bool checked)
{
    for (int r = 0; r < count(); ++r)
        item(r)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::keyPressEvent(QKeyEvent *event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onEnter)
            onEnter();
        return;
    case Qt::Key_Escape:
        if (onEscape)
            onEscape();
        return;
    case Qt::Key_Asterisk:
        if (keypad) {
            setAll(true);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (keypad) {
            setAll(false);
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}
