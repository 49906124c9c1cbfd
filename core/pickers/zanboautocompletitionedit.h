#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QTableView;

namespace zv::data {
class DataSource;
class DataSetModel;
}

/// The data-aware lookup edit: edits a foreign-key column of a record (`DataSource`/`DataField`)
/// by the name of the referenced row: typing completes the name from the list (`ListSource`,
/// `ListField`) and keeps what is typed, a drop-down grid under the edit shows the list's names,
/// and leaving the edit (or Enter) writes the chosen row's `KeyField` into the record while it is
/// being edited or inserted.
class TZANBOAutoCompletitionEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TZANBOAutoCompletitionEdit(QWidget *parent = nullptr);
    ~TZANBOAutoCompletitionEdit() override;

    // Properties, in the order of the original's property table.
    /// Left for the owner: when set, leaving the edit calls `onDirtyExit`.
    bool IsDirty = false;
    int ListHeight = 100;
    /// Raised when the field is left (Enter, Tab, a click elsewhere) while a row is edited and
    /// the typed text is no name of the list: the owner opens the list's editor with the text as
    /// the new name and leaves the saved name in the edit; the edit then stores that row's key.
    std::function<void(QObject *sender)> OnNotInListSource;
    QString KeyField;
    void SetDataSource(zv::data::DataSource *source);
    zv::data::DataSource *GetDataSource() const;
    void SetDataField(const QString &field);
    void SetListSource(zv::data::DataSource *source);
    zv::data::DataSource *GetListSource() const;
    void SetListField(const QString &field);
    QString GetListField() const { return m_listField; }
    void SetKeyField(const QString &field) { KeyField = field; }
    /// On entering, clear the text and go to the first list row.
    bool OnEnterGotoFirst = false;
    /// Refuse to leave (by exit or Enter) while the text is empty or, with `ReadOnly`, not in the list.
    bool NoValueNoExit = false;
    /// Accept only text that leads to a list row: a character that makes the text match no row
    /// is removed again.
    bool ReadOnly = false;
    QPointer<QWidget> SetPriorFocusControl;
    QPointer<QWidget> SetFocusControl;
    bool DisableOnExit = false;
    /// Columns of the drop-down grid, field names separated by ";" (empty: every column).
    void SetGridListFields(const QString &fields);
    /// Typed letters are turned into capitals (as every instance of the program sets).
    bool upperCase = true;

    /// Events of the base edit: the form's key handler runs after the edit's own, the change
    /// event after each change of the text, the exit event when the focus leaves for good.
    std::function<void(QKeyEvent *event)> OnKeyDown;
    std::function<void(QObject *sender)> OnChange;
    std::function<void(QObject *sender)> OnExit;
    std::function<void(QObject *sender)> onDirtyExit;

    /// True when the current text corresponds to a list row.
    bool IsInListSource() const { return !m_notInList; }
    /// (Re)configures the drop-down grid.
    void refershGrid();
    /// The drop-down grid, created on first entry; nullptr before.
    QTableView *grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Change();
    void DataUpdateChange();
    void ListUpdateChange();
    void UpdateStatus();
    bool editingRecord() const;
    void offerMissing();
    void showRecordValue();
    bool writeKey();
    bool refuseEmpty();
    void showListValue();
    bool listActive() const;
    bool listHasRows() const;
    void handleKey(QKeyEvent *event, bool fromGrid);
    void linkData();
    void linkList();

    QPointer<zv::data::DataSource> m_dataSource, m_listSource;
    QString m_dataField, m_listField, m_gridListFields;
    QList<QMetaObject::Connection> m_dataLinks, m_listLinks;
    QTableView *m_grid = nullptr;
    zv::data::DataSetModel *m_model = nullptr;
    bool m_busy = false;
    bool m_inside = false;
    bool m_escape = false;
    bool m_notInList = false;
    bool m_offering = false;
};
