/*
 * Shows the cost centres in a picker grid and closes with OK on Enter or a double click, or with
 * Cancel on Escape. Insert opens an editor registered from outside through setCostCentreEditor, so
 * this form needs no knowledge of it.
 */
#include "uselcentrecost.h"

#include "pickergrid.h"

#include <uextra_dm.h>
#include <vextorgrid.h>

#include <QKeyEvent>

TfSelCentreCost *fSelCentreCost = nullptr;

namespace {

std::function<void()> &costCentreEditor()
{
    // Created on first use, so registering an editor does not depend on the order in which static
    // objects are built.
    static std::function<void()> editor;
    return editor;
}

} // namespace

void TfSelCentreCost::setCostCentreEditor(std::function<void()> editor)
{
    costCentreEditor() = std::move(editor);
}

TfSelCentreCost::TfSelCentreCost(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fSelCentreCost"));
    setWindowTitle(QStringLiteral("Selectare centru de cost"));
    setFixedSize(300, 420);
    // Takes the address of a member of `extra_dm`, which must therefore exist before this form is
    // built.
    dbg = addPickerGrid(this, &extra_dm->sCentreCost, {QStringLiteral("denumire")});
    connect(dbg, &QTableView::doubleClicked, this, &QDialog::accept);
}

void TfSelCentreCost::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dbg->setFocus();
}

bool TfSelCentreCost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Insert:
            // Without a registered editor the key is still consumed.
            if (costCentreEditor()) {
                costCentreEditor()();
                // Reloads the rows so the grid can show what the editor changed.
                if (extra_dm->tCentreCost.isActive())
                    extra_dm->tCentreCost.refresh();
            }
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
