#pragma once

#include <atentie.h>
#include <listitem.h>

#include <dataset.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TZANBOAutoCompletitionEdit;

class QComboBox;
class QTableView;
class QWidget;

namespace zv::data {
class DataSource;
}

namespace zv::core {

/// A read-only list of `fields` over a data source whose current row follows the dataset's,
/// both ways.
QTableView *datasetList(zv::data::DataSource *source, const QStringList &fields, QWidget *parent);

/// A combo of `items` bound to an integer `field` of the source: it shows the item of the field's
/// value and a choice stores the item's value (putting the dataset into edit when it browses).
void bindValueCombo(QComboBox *combo, zv::data::DataSource *source, const QString &field, const QList<ListItem> &items);

/// A lookup combo over an integer key `field` of `source`: its items are the `listField` texts of
/// the rows of a list source, which may be changed while it is bound (whole table while browsing,
/// a restricted query while editing); a choice stores the row's `keyField`.
class LookupCombo : public QObject {
    Q_OBJECT
public:
    LookupCombo(QComboBox *combo, zv::data::DataSource *source, const QString &field, const QString &keyField,
                const QString &listField);
    void setList(zv::data::DataSource *list);
    zv::data::DataSource *list() const { return m_list; }
    /// Lists the rows again and shows the field's value.
    void refresh();

signals:
    /// The user chose an item.
    void chosen();

private:
    QComboBox *m_combo;
    QPointer<zv::data::DataSource> m_source;
    QPointer<zv::data::DataSource> m_list;
    QList<QMetaObject::Connection> m_listLinks;
    QString m_field, m_keyField, m_listField;
    QVariantList m_keys;
    bool m_updating = false;
};

/// A lookup edit was left with a text that is no name of its list: the text is offered to
/// `selecteaza` (the editor of the list, its `Selecteaza`, as the new name), then the edit shows
/// the entry saved under the name it returns (the list on its row), with the caret at the end;
/// with none saved the edit goes back to the record's value.
void offerMissingEntry(TZANBOAutoCompletitionEdit *edit, const std::function<QString(const QString &)> &selecteaza);

} // namespace zv::core
