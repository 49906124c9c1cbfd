/*
 * Lays out the single grid that fills a picker dialog and hands it back, leaving the dialog to
 * decide what its keys do.
 */
#include "pickergrid.h"

#include <dataset.h>
#include <datasetmodel.h>
#include <vextorgrid.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

VextorGrid *addPickerGrid(QWidget *dialog, zv::data::DataSource *source, const QStringList &fields,
                          const QStringList &captions)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *dbg = new VextorGrid(dialog);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->verticalHeader()->hide();
    dbg->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbg);
    dbg->setDataSource(source);
    dbg->dataModel()->readOnly = true;
    dbg->dataModel()->setColumns(fields, captions);
    // The dialog's eventFilter sees each key press before the grid does, so whatever it does not
    // consume must be passed on for the grid to navigate.
    dbg->installEventFilter(dialog);
    return dbg;
}
