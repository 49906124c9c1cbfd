/*
 * Shows a table of the company's other periods and closes with a result code for Enter or Escape.
 * Each showing runs the query again, so `luniUlterioare` must be set before the dialog is
 * executed. Table rows and `qManevra2` rows share one order, which lets `chosen()` index the
 * result directly.
 */
#include "sellunaprecedenta.h"

#include "prevmonth.h"
#include "session.h"

#include <dberror.h>
#include <messageboxes.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::shell {

TfSelLunaPrecedenta::TfSelLunaPrecedenta(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("fSelLunaPrecedenta"));
    setWindowTitle(QStringLiteral("Selectare luna precedenta"));
    resize(646, 436);
    dbg = new QTableWidget(0, 5, this);
    dbg->setHorizontalHeaderLabels({QStringLiteral("Denumire firma"), QStringLiteral("Schema lucru"), QStringLiteral("cui"),
                                    QStringLiteral("luna"), QStringLiteral("anul")});
    const int widths[] = {319, 101, 92, 42, 45};
    for (int i = 0; i < 5; ++i)
        dbg->setColumnWidth(i, widths[i]);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->verticalHeader()->hide();
    // The table holds the focus, so the filter sees Enter and Escape before the table handles
    // them.
    dbg->installEventFilter(this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(dbg);
}

int TfSelLunaPrecedenta::chosen() const { return dbg->currentRow(); }

void TfSelLunaPrecedenta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const CompanyRow &c = m_session.dm.firma;
    try {
        qManevra2 = selectOtherPeriods(m_session.db, c.cui, c.luna, c.anul, luniUlterioare);
    } catch (const zv::db::DbError &err) {
        zv::ui::showError(err.message());
        // After a failed query the old rows are dropped, so the table comes up empty and Enter
        // cannot pick a stale one.
        qManevra2 = {};
    }
    // An empty result has no handle, and its rows are not counted.
    const int n = qManevra2.handle() ? qManevra2.rowCount() : 0;
    dbg->setRowCount(n);
    // Field names in the order of the column headings; both lists must change together.
    const char *cols[] = {"numefirma", "nume", "cui", "luna", "anul"};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 5; ++k)
            dbg->setItem(i, k, new QTableWidgetItem(qManevra2.text(i, QString::fromLatin1(cols[k]))));
    if (n > 0)
        dbg->selectRow(0);
    dbg->setFocus();
}

bool TfSelLunaPrecedenta::eventFilter(QObject *o, QEvent *e)
{
    if (o == dbg && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // 1 equals `QDialog::Accepted`; 2 is neither Accepted nor Rejected and tells the
            // caller that nothing was chosen, also when the list is empty.
            done(dbg->rowCount() > 0 ? 1 : 2);
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(2);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zv::shell
