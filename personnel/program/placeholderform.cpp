#include "placeholderform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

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
