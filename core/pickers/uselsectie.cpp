/*
 * Lets the user pick a section from a grid and prepares the pay query for it. The chosen row
 * travels through shared state in dm, not through a return value: showing the dialog moves the
 * table to its first row, Enter or a double click reopens qSalarizare for the current row, and
 * closing ends in done. The table has to be open beforehand, otherwise a pick only cancels.
 */
#include "uselsectie.h"

#include <datasetmodel.h>
#include <udm.h>
#include <vextorgrid.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

TfSelSectie *fSelSectie = nullptr;

namespace {

// Held in a function-local static, so it is constructed on first use and setSectionEditor can be
// called even during another file's static initialisation.
std::function<QString(const QString &)> &sectionEditor()
{
    static std::function<QString(const QString &)> editor;
    return editor;
}

} // namespace

void TfSelSectie::setSectionEditor(std::function<QString(const QString &)> selecteaza)
{
    sectionEditor() = std::move(selecteaza);
}

TfSelSectie::TfSelSectie(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fSelSectie"));
    setWindowTitle(QStringLiteral("Selectare sectie"));
    setFixedSize(239, 542);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows); // whole-row selection
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->verticalHeader()->hide();
    dbg->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbg);
    dbg->setDataSource(&dm->sSectii);
    dbg->dataModel()->readOnly = true;
    dbg->dataModel()->setColumns({QStringLiteral("denumire")});
    dbg->installEventFilter(this);
    connect(dbg, &QTableView::doubleClicked, this, [this] { dbgDblClick(); });
}

void TfSelSectie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (dm->tSectii.isActive())
        dm->tSectii.first();
    dbg->setFocus();
}

void TfSelSectie::dbgDblClick()
{
    zv::data::Table &s = dm->tSectii;
    // Without a row to pick, as when the table is closed or its filter matches nothing, the pick
    // counts as a cancel and qSalarizare is left as it was.
    const bool rows = s.isActive() && !s.isEmpty();
    if (rows) {
        dm->qSalarizare.close();
        dm->qSalarizare.setParam(QStringLiteral("idsectie"), s[QStringLiteral("id")].value());
        dm->qSalarizare.open();
    }
    done(rows ? QDialog::Accepted : QDialog::Rejected);
}

bool TfSelSectie::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dbgDblClick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Insert:
            if (sectionEditor())
                sectionEditor()(QString());
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfSelSectie::done(int result)
{
    // The chosen section stays the current row once the filter is gone.
    zv::data::Table &s = dm->tSectii;
    // The position is taken before the filter goes, since removing it can change which rows are
    // there and which one is current. -1 marks a closed table, for which nothing is restored.
    const int chosen = s.isActive() ? s.bookmark() : -1;
    s.setFilter(QString());
    s.setFiltered(false);
    if (chosen >= 0)
        s.gotoBookmark(chosen);
    QDialog::done(result);
}
