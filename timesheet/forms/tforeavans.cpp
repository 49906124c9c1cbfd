/*
 * Asks for one whole number, either advance hours or a realisation percentage, depending on
 * `procentRealizari`. The caller sets that flag, runs the dialog and, after OK, takes the number
 * from `valoare`.
 */
#include "tforeavans.h"

#include <messageboxes.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zv::timesheet {

TfOreAvans::TfOreAvans(QWidget *parent) : LookDialog(parent)
{
    setObjectName(QStringLiteral("fOreAvans"));
    setWindowTitle(QStringLiteral("Ore avans"));
    auto *layout = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Ore avans"), this);
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    Edit1->installEventFilter(this);
}

// `toInt` gives 0 for text that is not a whole number; after OK this cannot happen, since Enter
// has checked the same text.
int TfOreAvans::valoare() const
{
    return Edit1->text().trimmed().toInt();
}

void TfOreAvans::showEvent(QShowEvent *event)
{
    Label1->setText(procentRealizari ? QStringLiteral("Procent realizari") : QStringLiteral("Ore avans"));
    // Each showing starts from a selected 0, so the first digit typed replaces it and no number is
    // left from the previous use.
    Edit1->setText(QStringLiteral("0"));
    Edit1->selectAll();
    LookDialog::showEvent(event);
    Edit1->setFocus();
}

bool TfOreAvans::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the success flag matters here: "12" closes with OK, while "12,5" or an empty
            // box shows the error and keeps the dialog open.
            bool ok = false;
            Edit1->text().trimmed().toInt(&ok);
            if (ok)
                done(mrOk);
            else
                zv::ui::showError(QStringLiteral("Valoare erontata !"));
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::timesheet
