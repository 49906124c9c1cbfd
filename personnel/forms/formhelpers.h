#pragma once

#include <employeerecord.h>

#include <QList>
#include <QStringList>

class QComboBox;
class QTableView;
class QWidget;

namespace zv::data {
class DataSource;
}

namespace zv::personnel {

/// A read-only list of `fields` over a data source whose current row follows the dataset's,
/// both ways.
QTableView *datasetList(zv::data::DataSource *source, const QStringList &fields, QWidget *parent);

/// A combo of `items` bound to an integer `field` of the source: it shows the item of the field's
/// value and a choice stores the item's value (putting the dataset into edit when it browses).
void bindValueCombo(QComboBox *combo, zv::data::DataSource *source, const QString &field, const QList<ListItem> &items);

} // namespace zv::personnel
