/*
 * Asks for one percentage and turns two keys into the dialog's result: Enter accepts or refuses
 * the text, Escape cancels. The text stays in Edit1, where it can be read after an accept.
 */
#include "tfprocentindexare.h"

#include "indexare.h"

#include <messageboxes.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zv::admin {

TfProcentIndexare::TfProcentIndexare(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fProcentIndexare"));
    setWindowTitle(QStringLiteral("Indexare salarii"));
    auto *layout = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Procent indexare salariu:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
}

void TfProcentIndexare::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts again from 0, selected so that the first key typed replaces it.
    Edit1->setText(QStringLiteral("0"));
    Edit1->selectAll();
    Edit1->setFocus();
}

// A refused text also closes the dialog after the message, so another try means opening it again.
void TfProcentIndexare::Edit1Enter()
{
    if (procentIndexare(Edit1->text())) {
        accept();
        return;
    }
    zv::ui::showMessage(QStringLiteral("Valoare erontata !"));
    reject();
}

// Consuming both keys keeps QDialog from acting on them too.
bool TfProcentIndexare::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1Enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::admin
