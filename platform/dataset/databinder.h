#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace zv::data {

class DataSource;

/// Ties edits, check boxes and combo boxes to fields of a data source, as data-aware controls:
/// the control shows the current row's value and follows scrolling; a change by the user puts
/// the dataset in edit state (when it browses) and sets the field. Controls are disabled while
/// the dataset is closed.
class DataBinder : public QObject {
    Q_OBJECT
public:
    explicit DataBinder(QObject *parent = nullptr);
    ~DataBinder() override;

    /// The edit shows the field's text.
    void bind(QLineEdit *edit, DataSource *source, const QString &field);
    /// Checked is true; a NULL value shows unchecked.
    void bind(QCheckBox *box, DataSource *source, const QString &field);
    /// The combo's items are the values: the field takes the chosen item's text.
    void bind(QComboBox *combo, DataSource *source, const QString &field);
    /// A lookup combo: its items are the `listField` texts of `list`'s rows; the field takes
    /// the chosen row's `keyField`.
    void bindLookup(QComboBox *combo, DataSource *source, const QString &field, DataSource *list,
                    const QString &keyField, const QString &listField);

    /// Shows the current values again in every bound control.
    void refreshAll();

signals:
    /// A value typed by the user could not be stored (conversion or state error): the text.
    void failed(const QString &message);

private:
    struct Binding;
    void show(Binding &b);
    void store(Binding &b, const QVariant &value);
    /// A refused typing undone: the field takes back its value from before the typing, or the
    /// edit the typing started is cancelled.
    void undoTyping(Binding &b);
    Binding &add(QWidget *w, DataSource *source, const QString &field);

    std::vector<std::unique_ptr<Binding>> m_bindings;
};

} // namespace zv::data
