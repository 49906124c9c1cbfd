/*
 * Shows the disease codes and lets one be picked by double click or Enter. The caller sets urgente
 * before showing the window, showEvent opens the matching list, and the choice is handed back as
 * the current row of the shared table, with the dialog's result telling whether it counts.
 */
#include "tfselcoduriboli.h"

#include <certificat.h>
#include <pickergrid.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QKeyEvent>
#include <QLineEdit>

TfSelCoduriBoli *fSelCoduriBoli = nullptr;

TfSelCoduriBoli::TfSelCoduriBoli(Tdm &dm, QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint), m_dm(&dm)
{
    setObjectName(QStringLiteral("fSelCoduriBoli"));
    setWindowTitle(QStringLiteral("Selectare cod boala"));
    setFixedSize(620, 480);
    dbg = addPickerGrid(this, &m_dm->sCoduriBoli, {QStringLiteral("cod"), QStringLiteral("denumire")},
                        {QStringLiteral("Cod"), QStringLiteral("Denumire")});
    connect(dbg, &QTableView::doubleClicked, this, [this] { done(mrOk); });
}

void TfSelCoduriBoli::showEvent(QShowEvent *event)
{
    // Runs at every showing, since one picker serves both lists and urgente may have changed since
    // the last time.
    zv::timesheet::rules::deschideCoduriBoli(*m_dm, urgente);
    zv::widgets::LookDialog::showEvent(event);
    dbg->setFocus();
}

bool TfSelCoduriBoli::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            done(mrOk);
            return true;
        case Qt::Key_Escape:
            done(mrCancel);
            return true;
        default:
            break;
        }
    }
    return zv::widgets::LookDialog::eventFilter(watched, event);
}
