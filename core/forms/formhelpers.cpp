/*
 * Ties list views, combos and a lookup edit to datasets. Each binding works in two directions:
 * signals of the data source redraw the control from the current record, and a user's choice moves
 * the dataset or writes the field. The code keeps these directions from feeding each other, by
 * comparing row numbers in `datasetList`, by listening to `activated` in the combos and by the
 * `m_updating` flag in `LookupCombo`. The connections have the control or its helper as context,
 * so they end with it.
 */
#include "formhelpers.h"

#include <zanboautocompletitionedit.h>

#include <datasetmodel.h>
#include <dataset.h>

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

namespace zv::core {

QTableView *datasetList(zv::data::DataSource *source, const QStringList &fields, QWidget *parent)
{
    auto *view = new QTableView(parent);
    // The view owns the model, so the pointers captured below live as long as the connections that
    // use them.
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
        // recNo() counts from 1 and model rows from 0: record 3 is row 2. With no current record
        // the selection is left as it is.
        if (d && d->isActive() && d->recNo() > 0)
            view->setCurrentIndex(model->index(d->recNo() - 1, 0));
    };
    QObject::connect(source, &zv::data::DataSource::scrolled, view, follow);
    QObject::connect(source, &zv::data::DataSource::dataSetChanged, view, follow);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model](const QModelIndex &current) {
                         // A row that is already the dataset's own needs no move, which ends the
                         // round trip started by `follow`. Outside Browse the dataset stays on its
                         // record, so selecting another row does not leave an edit under way.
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
        // Without a record or the field, index -1 leaves the combo with nothing selected instead
        // of the previous record's item.
        if (!d || !d->isActive() || d->isEmpty() || !d->findField(field)) {
            combo->setCurrentIndex(-1);
            return;
        }
        const QVariant v = (*d)[field].value();
        // findData() also gives -1 when no item has the value, so an unlisted number shows as no
        // choice.
        combo->setCurrentIndex(v.isValid() ? combo->findData(v.toInt()) : -1);
    };
    QObject::connect(source, &zv::data::DataSource::scrolled, combo, show);
    QObject::connect(source, &zv::data::DataSource::dataSetChanged, combo, show);
    QObject::connect(source, &zv::data::DataSource::recordChanged, combo, show);
    QObject::connect(source, &zv::data::DataSource::stateChanged, combo, show);
    // `activated` is emitted for the user's choices, not for setCurrentIndex(), so `show` never
    // writes to the field.
    QObject::connect(combo, &QComboBox::activated, combo, [combo, source, field](int i) {
        zv::data::DataSet *d = source->dataSet();
        if (!d || !d->isActive() || d->isEmpty())
            return;
        // A dataset already being edited or inserted into keeps its state and takes the value
        // directly.
        if (d->state() == zv::data::DataSetState::Browse)
            d->edit();
        (*d)[field].setValue(combo->itemData(i));
    });
    // The signals tell of later changes; the record that is already current has to be shown here.
    show();
}

LookupCombo::LookupCombo(QComboBox *combo, zv::data::DataSource *source, const QString &field, const QString &keyField,
                         const QString &listField)
    : QObject(combo), m_combo(combo), m_source(source), m_field(field), m_keyField(keyField), m_listField(listField)
{
    if (source) {
        connect(source, &zv::data::DataSource::scrolled, this, &LookupCombo::refresh);
        connect(source, &zv::data::DataSource::dataSetChanged, this, &LookupCombo::refresh);
        connect(source, &zv::data::DataSource::recordChanged, this, &LookupCombo::refresh);
        connect(source, &zv::data::DataSource::stateChanged, this, &LookupCombo::refresh);
    }
    connect(combo, &QComboBox::activated, this, [this](int i) {
        zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
        // `i` indexes `m_keys`, which `refresh` fills in step with the combo's items.
        if (m_updating || !d || !d->isActive() || d->isEmpty() || i < 0 || i >= m_keys.size())
            return;
        // While the flag is up, a `refresh` set off by edit() or setValue() returns at once;
        // otherwise it could rebuild `m_keys` before the chosen key is read.
        m_updating = true;
        if (d->state() == zv::data::DataSetState::Browse)
            d->edit();
        (*d)[m_field].setValue(m_keys[i]);
        m_updating = false;
        // Emitted with the flag down, so a slot may call `setList` or `refresh` and have it take
        // effect.
        emit chosen();
    });
}

void LookupCombo::setList(zv::data::DataSource *list)
{
    // The old list's links are cut first, or its changes would still rebuild the items of the new
    // one.
    for (const QMetaObject::Connection &c : m_listLinks)
        disconnect(c);
    m_listLinks.clear();
    m_list = list;
    if (list)
        m_listLinks << connect(list, &zv::data::DataSource::dataSetChanged, this, &LookupCombo::refresh);
    // Runs for a null list too, which empties the combo.
    refresh();
}

void LookupCombo::refresh()
{
    if (m_updating)
        return;
    m_updating = true;
    m_combo->clear();
    m_keys.clear();
    zv::data::DataSet *l = m_list ? m_list->dataSet() : nullptr;
    if (l && l->isActive()) {
        const zv::data::Field *k = l->findField(m_keyField);
        const zv::data::Field *t = l->findField(m_listField);
        // A key and its text are added together, so item i and `m_keys[i]` come from the same row;
        // if either column is absent, both stay empty.
        if (k && t)
            for (int r = 0; r < l->recordCount(); ++r) {
                m_keys << l->valueAt(r, k->index());
                m_combo->addItem(l->textAt(r, t->index()));
            }
    }
    zv::data::DataSet *d = m_source ? m_source->dataSet() : nullptr;
    // Stays -1 when there is no record, the field is null or its key is not in the list.
    int current = -1;
    if (d && d->isActive() && !d->isEmpty())
        if (const zv::data::Field *f = d->findField(m_field); f && !f->isNull())
            for (int i = 0; i < m_keys.size(); ++i)
                if (m_keys[i].toString() == f->asString()) {
                    current = i;
                    break;
                }
    m_combo->setCurrentIndex(current);
    m_updating = false;
}

void offerMissingEntry(TZANBOAutoCompletitionEdit *edit, const std::function<QString(const QString &)> &selecteaza)
{
    const QString typed = edit->text();
    // Without a callback the typed text itself is looked up.
    const QString name = selecteaza ? selecteaza(typed) : typed;
    zv::data::DataSource *listSource = edit->GetListSource();
    zv::data::DataSet *list = listSource ? listSource->dataSet() : nullptr;
    // The list is read again first, so that locate() can find a row saved meanwhile by
    // `selecteaza`.
    if (list && list->isActive())
        list->refresh();
    // The saved row, when there is one, is the field's value; given up, the edit shows the
    // record's own value again.
    if (list && list->isActive() && list->locate(edit->GetListField(), name))
        edit->setText((*list)[edit->GetListField()].asString());
    edit->setCursorPosition(int(edit->text().size()));
}

} // namespace zv::core
