/*
 * Ties plain Qt widgets to a dataset through the signals of its DataSource: a table whose current
 * row and the dataset's record follow each other, and a combo box that shows and stores a coded
 * field. Dataset signals update the widget and the user's choice goes back to the dataset, without
 * the two directions setting each other off. The widget is the context of each connection, so the
 * connections end with it.
 */
#include "formhelpers.h"

#include <datasetmodel.h>
#include <dataset.h>

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

namespace zv::personnel {

QTableView *datasetList(zv::data::DataSource *source, const QStringList &fields, QWidget *parent)
{
    auto *view = new QTableView(parent);
    auto *model = new zv::data::DataSetModel(source, view);
    model->readOnly = true;
    model->setColumns(fields);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    if (!source)
        return view;
    auto follow = [view, model] {
        zv::data::DataSet *d = model->dataSet();
        // Records count from 1 and model rows from 0, so record 5 is row 4; a record number of 0
        // selects nothing.
        if (d && d->isActive() && d->recNo() > 0)
            view->setCurrentIndex(model->index(d->recNo() - 1, 0));
    };
    QObject::connect(source, &zv::data::DataSource::scrolled, view, follow);
    QObject::connect(source, &zv::data::DataSource::dataSetChanged, view, follow);
    // Has to follow setModel, which gives the view a new selection model.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model](const QModelIndex &current) {
                         // When `follow` moved the row, the record is already the current one and
                         // the comparison ends the loop. Outside Browse the dataset stays where it
                         // is, so choosing a row does not leave a record being edited.
                         zv::data::DataSet *d = model->dataSet();
                         if (d && current.isValid() && d->recNo() != current.row() + 1
                             && d->state() == zv::data::DataSetState::Browse)
                             d->setRecNo(current.row() + 1);
                     });
    return view;
}

void bindValueCombo(QComboBox *combo, zv::data::DataSource *source, const QString &field, const QList<ListItem> &items)
{
    for (const ListItem &item : items)
        combo->addItem(item.caption, item.value);
    if (!source)
        return;
    auto show = [combo, source, field] {
        zv::data::DataSet *d = source->dataSet();
        if (!d || !d->isActive() || d->isEmpty() || !d->findField(field)) {
            combo->setCurrentIndex(-1);
            return;
        }
        const QVariant v = (*d)[field].value();
        // A value that matches none of the items makes findData return -1, which shows an empty
        // combo.
        combo->setCurrentIndex(v.isValid() ? combo->findData(v.toInt()) : -1);
    };
    QObject::connect(source, &zv::data::DataSource::scrolled, combo, show);
    QObject::connect(source, &zv::data::DataSource::dataSetChanged, combo, show);
    QObject::connect(source, &zv::data::DataSource::recordChanged, combo, show);
    QObject::connect(source, &zv::data::DataSource::stateChanged, combo, show);
    // `activated` comes only from a user's choice, so setCurrentIndex in `show` does not write
    // back to the field.
    QObject::connect(combo, &QComboBox::activated, combo, [combo, source, field](int i) {
        zv::data::DataSet *d = source->dataSet();
        if (!d || !d->isActive() || d->isEmpty())
            return;
        if (d->state() == zv::data::DataSetState::Browse)
            d->edit();
        (*d)[field].setValue(combo->itemData(i));
    });
    // The source may already stand on a record, for which no signal would come.
    show();
}

} // namespace zv::personnel
