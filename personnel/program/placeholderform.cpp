/*
 * Supplies a simple dialog that stands in for a window, and the test that tells such dialogs from
 * real windows. A caption is looked up by object name in a table that is empty here, so a form
 * made without its own caption shows its object name instead. Its button rejects the dialog, as
 * Esc does.
 */
#include "placeholderform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

const QList<StandIn> &standIns()
{
    static const QList<StandIn> table = {
        // every window of the menus is built: none stands in
    };
    return table;
}

QString standInCaption(const QString &objectName)
{
    for (const StandIn &s : standIns())
        if (objectName == QLatin1String(s.objectName))
            return QString::fromLatin1(s.caption);
    return {};
}

bool isStandIn(const QWidget *window)
{
    if (!window)
        return false;
    if (qobject_cast<const PlaceholderForm *>(window))
        return true;
    // Compares the exact class: a QDialog subclass with its own Q_OBJECT has another meta-object
    // and counts as a real window.
    return window->metaObject() == &QDialog::staticMetaObject;
}

PlaceholderForm::PlaceholderForm(const QString &objectName, QWidget *parent)
    : PlaceholderForm(objectName, standInCaption(objectName).isEmpty() ? objectName : standInCaption(objectName), parent)
{
}

PlaceholderForm::PlaceholderForm(const QString &objectName, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(caption, this);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(16);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *close = new QPushButton(QStringLiteral("Inapoi [ESC]"), this);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace zv::personnel
