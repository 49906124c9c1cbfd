/*
 * Lays out a dialog of two fields and steers Enter through it: from co to data, and from data to
 * accept, which is also what the button does. Both fields give back plain text; nothing here turns
 * it into a number or a date.
 */
#include "tfzilecm.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zv::documents {

TfZileCM::TfZileCM(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fZileCM"));
    setWindowTitle(QStringLiteral("fZileCM"));
    auto *form = new QFormLayout(this);
    co = new QLineEdit(this);
    co->setObjectName(QStringLiteral("co"));
    data = new QLineEdit(this);
    data->setObjectName(QStringLiteral("data"));
    data->setInputMask(QStringLiteral("99/99/9999;-"));
    b = new QPushButton(QStringLiteral("OK"), this);
    b->setObjectName(QStringLiteral("b"));
    // Without auto-default the dialog does not press this button on Enter, which the event filter
    // handles for the two fields.
    b->setAutoDefault(false);
    form->addRow(QStringLiteral("Zille concediu odihna"), co);
    form->addRow(QStringLiteral("incepand cu data de(zi-luna-an)"), data);
    form->addRow(b);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    co->installEventFilter(this);
    data->installEventFilter(this);
}

bool TfZileCM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == co)
                data->setFocus();
            else
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::documents
