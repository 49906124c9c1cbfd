/*
 * Edits four text fields of one education row and ends with 1 or 2, leaving the row's edit state
 * to the caller. The fields are bound once in the constructor to the source, and showEvent reloads
 * their values each time, so the same dialog can serve another row later.
 */
#include "tfstudii.h"

#include <dialogkeys.h>

#include <databinder.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

TfStudii::TfStudii(zv::data::DataSource *sStudii, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fStudii"));
    setWindowTitle(QStringLiteral("Studii"));
    grup = new QGroupBox(QStringLiteral("Studii"), this);
    auto *form = new QFormLayout(grup);
    // The numbers in the names do not follow the screen: DBEdit4 comes first and DBEdit1 last.
    DBEdit4 = new QLineEdit(grup);
    DBEdit2 = new QLineEdit(grup);
    DBEdit3 = new QLineEdit(grup);
    DBEdit1 = new QLineEdit(grup);
    form->addRow(QStringLiteral("Denumire"), DBEdit4);
    form->addRow(QStringLiteral("Specializare"), DBEdit2);
    form->addRow(QStringLiteral("Promotia"), DBEdit3);
    form->addRow(QStringLiteral("Localitate"), DBEdit1);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    // Keeps Enter in a field from clicking a button, since the field keys are handled by FieldKeys
    // below.
    JvXPButton1->setAutoDefault(false);
    JvXPButton2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(JvXPButton1);
    buttons->addWidget(JvXPButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grup);
    layout->addLayout(buttons);

    m_binder->bind(DBEdit4, sStudii, QStringLiteral("nume"));
    m_binder->bind(DBEdit2, sStudii, QStringLiteral("specializare"));
    m_binder->bind(DBEdit3, sStudii, QStringLiteral("promotia"));
    m_binder->bind(DBEdit1, sStudii, QStringLiteral("localitate"));

    auto *keys = new zv::core::FieldKeys(this, [this] { done(2); });
    // The list is in screen order, from Denumire to Localitate. No field gets a handler of its
    // own, so ending with 1 is wired to the accept button alone.
    for (QLineEdit *e : {DBEdit4, DBEdit2, DBEdit3, DBEdit1})
        keys->watch(e);
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { done(1); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { done(2); });
}

void TfStudii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The current row may have changed since the last show, so the values are reloaded before the
    // first field gets the focus.
    m_binder->refreshAll();
    DBEdit4->setFocus();
}

void TfStudii::keyPressEvent(QKeyEvent *event)
{
    // Ends with 2 like the cancel button; QDialog's own Escape would give 0.
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(event);
}

} // namespace zv::personnel
