#include "databinder.h"
#include "dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace zv::data {

struct DataBinder::Binding {
    enum Kind { Edit, Check, Combo, Lookup } kind = Edit;
    QPointer<QWidget> widget;
    QPointer<DataSource> source;
    QString field;
    QPointer<DataSource> list;
    QString keyField, listField;
    QVariantList keys; // lookup: key of each item
    bool updating = false;
    QString refused; // an edit's typing the field did not take, told when the edit is left
    // An edit's typing: the field's value before its first keystroke, and whether that keystroke
    // put the dataset in edit, so that a refused typing leaves the row as it found it.
    bool typing = false;
    bool startedEdit = false;
    QVariant before;
};

DataBinder::DataBinder(QObject *parent) : QObject(parent) {}
DataBinder::~DataBinder() = default;

DataBinder::Binding &DataBinder::add(QWidget *w, DataSource *source, const QString &field)
{
    auto b = std::make_unique<Binding>();
    b->widget = w;
    b->source = source;
    b->field = field;
    Binding *raw = b.get();
    m_bindings.push_back(std::move(b));
    auto refresh = [this, raw] { show(*raw); };
    connect(source, &DataSource::dataSetChanged, this, refresh);
    connect(source, &DataSource::scrolled, this, refresh);
    connect(source, &DataSource::stateChanged, this, refresh);
    connect(source, &DataSource::recordChanged, this, refresh);
    return *raw;
}

namespace {

/// The caption a clerk reads beside `w`: its label in a form layout, its buddy label, or its
/// accessible name; empty when it has none.
QString captionOf(const QWidget *w)
{
    if (const QWidget *p = w->parentWidget()) {
        if (auto *form = qobject_cast<QFormLayout *>(p->layout()))
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(w))))
                return label->text().remove(QLatin1Char('&')).trimmed();
        for (const QLabel *label : p->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == w)
                return label->text().remove(QLatin1Char('&')).trimmed();
    }
    return w->accessibleName();
}

} // namespace

void DataBinder::bind(QLineEdit *edit, DataSource *source, const QString &field)
{
    Binding &b = add(edit, source, field);
    Binding *raw = &b;
    // What the field cannot take is not refused at each keystroke: the typing stays as it is
    // and the refusal, naming the field by its caption, comes when the edit is left.
    connect(edit, &QLineEdit::textEdited, this, [this, raw](const QString &t) { store(*raw, t); });
    const auto endTyping = [raw] { raw->typing = false; };
    connect(source, &DataSource::scrolled, this, endTyping);
    connect(source, &DataSource::dataSetChanged, this, endTyping);
    connect(edit, &QLineEdit::editingFinished, this, [this, raw] {
        const bool typed = raw->typing;
        raw->typing = false;
        if (raw->refused.isEmpty())
            return;
        QString message = raw->refused;
        raw->refused.clear();
        // What was taken of the typing before the refused keystroke ("3" of "3o00") goes too:
        // the row holds what it held before the edit was typed in.
        if (typed)
            undoTyping(*raw);
        if (raw->widget) {
            const QString caption = captionOf(raw->widget);
            if (!caption.isEmpty()) {
                const QString column = QStringLiteral("campul ") + raw->field;
                if (message.contains(column))
                    message.replace(column, QStringLiteral("campul \"") + caption + QLatin1Char('"'));
                else
                    message = caption + QStringLiteral(": ") + message;
            }
        }
        emit failed(message);
        show(*raw);
    });
    show(b);
}

void DataBinder::bind(QCheckBox *box, DataSource *source, const QString &field)
{
    Binding &b = add(box, source, field);
    b.kind = Binding::Check;
    Binding *raw = &b;
    connect(box, &QCheckBox::clicked, this, [this, raw](bool on) { store(*raw, on); });
    show(b);
}

void DataBinder::bind(QComboBox *combo, DataSource *source, const QString &field)
{
    Binding &b = add(combo, source, field);
    b.kind = Binding::Combo;
    Binding *raw = &b;
    connect(combo, &QComboBox::textActivated, this, [this, raw](const QString &t) { store(*raw, t); });
    show(b);
}

void DataBinder::bindLookup(QComboBox *combo, DataSource *source, const QString &field, DataSource *list,
                            const QString &keyField, const QString &listField)
{
    Binding &b = add(combo, source, field);
    b.kind = Binding::Lookup;
    b.list = list;
    b.keyField = keyField;
    b.listField = listField;
    Binding *raw = &b;
    connect(list, &DataSource::dataSetChanged, this, [this, raw] { show(*raw); });
    connect(combo, &QComboBox::activated, this, [this, raw](int i) {
        if (i >= 0 && i < raw->keys.size())
            store(*raw, raw->keys[i]);
    });
    show(b);
}

void DataBinder::refreshAll()
{
    for (auto &b : m_bindings)
        show(*b);
}

void DataBinder::show(Binding &b)
{
    if (!b.widget || b.updating)
        return;
    DataSet *ds = b.source ? b.source->dataSet() : nullptr;
    const bool active = ds && ds->isActive() && b.source->enabled();
    const Field *f = active && !ds->isEmpty() ? ds->findField(b.field) : nullptr;
    b.widget->setEnabled(active);
    b.updating = true;
    switch (b.kind) {
    case Binding::Edit: {
        auto *edit = static_cast<QLineEdit *>(b.widget.data());
        // never more characters than the column holds (a length the form set itself stays)
        if (f && f->size() > 0 && edit->maxLength() == 32767)
            edit->setMaxLength(f->size());
        edit->setText(f ? f->asString() : QString());
        edit->setReadOnly(active && ds->readOnly);
        break;
    }
    case Binding::Check:
        static_cast<QCheckBox *>(b.widget.data())->setChecked(f && f->asBoolean());
        break;
    case Binding::Combo: {
        auto *c = static_cast<QComboBox *>(b.widget.data());
        const QString t = f ? f->asString() : QString();
        const int i = c->findText(t);
        if (c->isEditable())
            c->setEditText(t);
        else
            c->setCurrentIndex(i);
        break;
    }
    case Binding::Lookup: {
        auto *c = static_cast<QComboBox *>(b.widget.data());
        c->clear();
        b.keys.clear();
        DataSet *list = b.list ? b.list->dataSet() : nullptr;
        if (list && list->isActive()) {
            const Field *k = list->findField(b.keyField);
            const Field *l = list->findField(b.listField);
            if (k && l)
                for (int r = 0; r < list->recordCount(); ++r) {
                    b.keys << list->valueAt(r, k->index());
                    c->addItem(list->textAt(r, l->index()));
                }
        }
        int current = -1;
        if (f && !f->isNull())
            for (int i = 0; i < b.keys.size(); ++i)
                if (b.keys[i].toString() == f->asString()) { current = i; break; }
        c->setCurrentIndex(current);
        break;
    }
    }
    b.updating = false;
}

void DataBinder::store(Binding &b, const QVariant &value)
{
    DataSet *ds = b.source ? b.source->dataSet() : nullptr;
    if (!ds || !ds->isActive() || b.updating)
        return;
    // A control character, typed or pasted, goes into no field: no declaration or bank file may
    // hold one. Said when the edit is left, as every refusal of a typed text.
    if (b.kind == Binding::Edit && value.typeId() == QMetaType::QString) {
        for (const QChar c : value.toString()) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                b.refused = QStringLiteral("Textul contine un caracter de control (codul %1), pe care nu il poate primi "
                                           "nicio declaratie si niciun fisier pentru banca.")
                                .arg(c.unicode());
                return;
            }
        }
    }
    try {
        b.updating = true;
        if (b.kind == Binding::Edit && !b.typing) {
            b.typing = true;
            b.startedEdit = ds->state() == DataSetState::Browse;
            const Field &f = ds->fieldByName(b.field);
            b.before = b.startedEdit || f.isNull() ? QVariant()
                       : f.dataType() == FieldType::Numeric ? QVariant::fromValue(f.asDecimal())
                                                            : f.value();
        }
        if (ds->state() == DataSetState::Browse)
            ds->edit();
        ds->fieldByName(b.field).setValue(value);
        b.updating = false;
        b.refused.clear();
    } catch (const zv::db::DbError &e) {
        b.updating = false;
        if (b.kind == Binding::Edit) {
            b.refused = e.message();
            return;
        }
        emit failed(e.message());
        show(b);
    }
}

void DataBinder::undoTyping(Binding &b)
{
    DataSet *ds = b.source ? b.source->dataSet() : nullptr;
    if (!ds || !ds->isActive() || (ds->state() != DataSetState::Edit && ds->state() != DataSetState::Insert))
        return;
    try {
        b.updating = true;
        if (b.startedEdit && ds->state() == DataSetState::Edit)
            ds->cancel();
        else
            ds->fieldByName(b.field).setValue(b.before);
        b.updating = false;
    } catch (const zv::db::DbError &e) {
        b.updating = false;
        emit failed(e.message());
    }
}

} // namespace zv::data
