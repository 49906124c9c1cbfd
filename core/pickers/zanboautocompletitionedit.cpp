/*
 * Completes a typed name from a list dataset and stores the matching row's key in the record being
 * edited. Typing runs through Change, arrows and Enter through handleKey whether the edit or its
 * grid has the focus, and leaving ends in focusOutEvent, which calls writeKey. The list's current
 * row is the choice itself, so a successful lookup moves it, and m_notInList tells whether that
 * row belongs to the text. m_busy keeps the control from reacting to its own changes, while
 * m_inside marks a focus change between edit, grid and popups that is no entry or exit.
 */
#include "zanboautocompletitionedit.h"

#include <dataset.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using zv::data::DataSet;
using zv::data::DataSetState;
using zv::data::LocateOption;

namespace {

const QString kRefusal = QStringLiteral("Pentru a continua trebuie sa selectati/adaugati o valoare");

} // namespace

TZANBOAutoCompletitionEdit::TZANBOAutoCompletitionEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires for the user's edits but not for setText, so names filled in by code do not
    // start a completion.
    connect(this, &QLineEdit::textEdited, this, [this] { Change(); });
}

TZANBOAutoCompletitionEdit::~TZANBOAutoCompletitionEdit() = default;

zv::data::DataSource *TZANBOAutoCompletitionEdit::GetDataSource() const { return m_dataSource; }

zv::data::DataSource *TZANBOAutoCompletitionEdit::GetListSource() const { return m_listSource; }

void TZANBOAutoCompletitionEdit::SetDataSource(zv::data::DataSource *source)
{
    m_dataSource = source;
    linkData();
    DataUpdateChange();
}

void TZANBOAutoCompletitionEdit::SetDataField(const QString &field)
{
    m_dataField = field;
    DataUpdateChange();
}

// Only the grid is refreshed here. The text for the record's key is looked up again at the next
// signal of the data source or call of SetDataSource or SetDataField.
void TZANBOAutoCompletitionEdit::SetListSource(zv::data::DataSource *source)
{
    m_listSource = source;
    linkList();
    if (m_grid)
        refershGrid();
}

void TZANBOAutoCompletitionEdit::SetListField(const QString &field) { m_listField = field; }

void TZANBOAutoCompletitionEdit::SetGridListFields(const QString &fields)
{
    m_gridListFields = fields;
    if (m_grid)
        refershGrid();
}

void TZANBOAutoCompletitionEdit::linkData()
{
    for (const auto &c : m_dataLinks)
        disconnect(c);
    m_dataLinks.clear();
    if (!m_dataSource)
        return;
    auto changed = [this] { DataUpdateChange(); };
    m_dataLinks << connect(m_dataSource, &zv::data::DataSource::dataSetChanged, this, changed)
                << connect(m_dataSource, &zv::data::DataSource::scrolled, this, changed)
                << connect(m_dataSource, &zv::data::DataSource::recordChanged, this, changed)
                << connect(m_dataSource, &zv::data::DataSource::stateChanged, this, changed);
}

void TZANBOAutoCompletitionEdit::linkList()
{
    for (const auto &c : m_listLinks)
        disconnect(c);
    m_listLinks.clear();
    if (!m_listSource)
        return;
    auto changed = [this] { ListUpdateChange(); };
    m_listLinks << connect(m_listSource, &zv::data::DataSource::scrolled, this, changed)
                << connect(m_listSource, &zv::data::DataSource::recordChanged, this, changed);
}

bool TZANBOAutoCompletitionEdit::listActive() const
{
    DataSet *l = m_listSource ? m_listSource->dataSet() : nullptr;
    return l && l->isActive() && !m_listField.isEmpty() && l->findField(m_listField);
}

bool TZANBOAutoCompletitionEdit::listHasRows() const { return listActive() && !m_listSource->dataSet()->isEmpty(); }

void TZANBOAutoCompletitionEdit::showListValue()
{
    if (!listHasRows())
        return;
    const bool was = m_busy;
    m_busy = true;
    setText(m_listSource->dataSet()->fieldByName(m_listField).asString());
    m_busy = was;
}

void TZANBOAutoCompletitionEdit::Change()
{
    if (m_busy)
        return;
    m_busy = true;
    m_notInList = true;
    QString typed = text();
    if (upperCase && typed != typed.toUpper()) {
        const int pos = cursorPosition();
        typed = typed.toUpper();
        setText(typed);
        setCursorPosition(pos);
    }
    const int typedLength = cursorPosition();
    if (!typed.isEmpty() && listActive()) {
        DataSet *l = m_listSource->dataSet();
        if (l->locate(m_listField, typed, LocateOption::CaseInsensitive | LocateOption::PartialKey)) {
            // With ALFA in the list, typing AL finds it, the text becomes ALFA and setSelection(4,
            // -2) selects FA backwards, leaving the caret at 2.
            const QString full = l->fieldByName(m_listField).asString();
            setText(full);
            m_notInList = false;
            // The caret after what was typed, the rest selected: the next letter replaces it.
            setSelection(int(full.size()), typedLength - int(full.size()));
        }
    }
    // With AL accepted and no name for ALX, the X is dropped, the text is AL again, and the second
    // lookup puts the list back on a row for AL.
    if (m_notInList && ReadOnly && !typed.isEmpty()) {
        typed.chop(1);
        setText(typed);
        // What is left matched before the letter came.
        if (!typed.isEmpty() && listActive())
            m_notInList = !m_listSource->dataSet()->locate(m_listField, typed, LocateOption::CaseInsensitive | LocateOption::PartialKey);
    }
    // A name missing from the list is offered to its editor only when the field is left.
    if (OnChange)
        OnChange(this);
    // Cleared only after the handler, so that dataset moves made by it do not come back into the
    // edit.
    m_busy = false;
}

// Compares the whole text, without PartialKey: AL alone is not in a list holding only ALFA. A hit
// also moves the list to that row, which writeKey then reads.
void TZANBOAutoCompletitionEdit::UpdateStatus()
{
    m_notInList = true;
    if (!text().isEmpty() && listActive())
        m_notInList = !m_listSource->dataSet()->locate(m_listField, text(), LocateOption::CaseInsensitive);
}

bool TZANBOAutoCompletitionEdit::editingRecord() const
{
    DataSet *rec = m_dataSource ? m_dataSource->dataSet() : nullptr;
    return rec && (rec->state() == DataSetState::Edit || rec->state() == DataSetState::Insert);
}

void TZANBOAutoCompletitionEdit::offerMissing()
{
    if (m_offering || ReadOnly || !OnNotInListSource || !editingRecord())
        return;
    if (text().trimmed().isEmpty())
        return;
    UpdateStatus();
    if (!m_notInList)
        return;
    // The owner opens the list's editor with the typed text as the new name and leaves the
    // saved name in the edit (the list on its row); given up, the record's value comes back.
    m_offering = true;
    // The handler may open a window that takes the focus; m_offering makes the resulting
    // focusOutEvent return early instead of offering the same name a second time.
    OnNotInListSource(this);
    m_offering = false;
    UpdateStatus();
    if (m_notInList)
        showRecordValue();
}

// Puts back the name belonging to the stored key. A null key, or one found in no list row, gives
// an empty text and keeps m_notInList set, so a following writeKey writes nothing.
void TZANBOAutoCompletitionEdit::showRecordValue()
{
    DataSet *rec = m_dataSource ? m_dataSource->dataSet() : nullptr;
    zv::data::Field *f = rec && rec->isActive() && !rec->eof() ? rec->findField(m_dataField) : nullptr;
    const bool was = m_busy;
    m_busy = true;
    m_notInList = true;
    if (f && !f->isNull() && listActive() && m_listSource->dataSet()->locate(KeyField, f->asString(), LocateOption::CaseInsensitive)) {
        setText(m_listSource->dataSet()->fieldByName(m_listField).asString());
        m_notInList = false;
    } else {
        setText(QString());
    }
    m_busy = was;
}

// Follows the record while the edit is not in use. With the focus here it does nothing, since a
// signal from the record would overwrite what the user is typing.
void TZANBOAutoCompletitionEdit::DataUpdateChange()
{
    if (m_busy || hasFocus() || m_dataField.isEmpty() || KeyField.isEmpty())
        return;
    m_busy = true;
    m_notInList = false;
    DataSet *rec = m_dataSource ? m_dataSource->dataSet() : nullptr;
    zv::data::Field *f = rec && rec->isActive() && !rec->eof() ? rec->findField(m_dataField) : nullptr;
    if (!rec || !rec->isActive() || !rec->findField(m_dataField)) {
        m_busy = false;
        return;
    }
    if (listActive()) {
        DataSet *l = m_listSource->dataSet();
        if (!f || f->isNull() || !l->locate(KeyField, f->asString(), LocateOption::CaseInsensitive)) {
            setText(QString());
            m_notInList = true;
            m_busy = false;
            return;
        }
        zv::data::Field &lf = l->fieldByName(m_listField);
        // 32767 is Qt's default maximum, so a limit set by the form is kept; otherwise the size of
        // the name field applies.
        if (maxLength() == 32767 && lf.size() > 0)
            setMaxLength(lf.size());
        setText(lf.asString());
    }
    if (OnChange)
        OnChange(this);
    m_busy = false;
}

// Only browsing in the grid copies the list's row into the text; moves made by typing or by other
// users of the dataset leave it alone.
void TZANBOAutoCompletitionEdit::ListUpdateChange()
{
    if (m_busy || !m_grid || !m_grid->hasFocus())
        return;
    m_notInList = false;
    showListValue();
}

// Creates the grid once, then repositions and reconfigures it at each call. The grid is a child of
// the edit's parent, so it can extend beyond the edit, and its position is in the parent's
// coordinates.
void TZANBOAutoCompletitionEdit::refershGrid()
{
    QWidget *host = parentWidget();
    if (!m_grid) {
        m_grid = new QTableView(host);
        m_grid->setObjectName(objectName() + QStringLiteral("_grid"));
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->verticalHeader()->hide();
        m_grid->installEventFilter(this);
        m_model = new zv::data::DataSetModel(m_grid);
        m_model->readOnly = true;
        m_grid->setModel(m_model);
        connect(m_grid, &QTableView::doubleClicked, this, [this] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            handleKey(&enter, true);
        });
    }
    // Wide enough to read a name, on the form and under the edit.
    const int wanted = std::max(width(), fontMetrics().averageCharWidth() * 40);
    // Shifted left when it would run past the form: with x 400, 280 wanted and a form 600 wide,
    // 680 is too far and the grid starts at 320.
    int left = x();
    if (host && left + wanted > host->width())
        left = std::max(0, host->width() - wanted);
    m_grid->setGeometry(left, y() + height(), host ? std::min(wanted, host->width()) : wanted, ListHeight);
    m_model->setDataSource(m_listSource);
    QStringList cols;
    for (const QString &f : m_gridListFields.split(u';'))
        if (!f.trimmed().isEmpty())
            cols << f.trimmed();
    // Without a choice of columns the names alone, the key column hidden.
    if (cols.isEmpty() && !m_listField.isEmpty())
        cols << m_listField;
    m_model->setColumns(cols);
    m_grid->horizontalHeader()->setVisible(cols.size() > 1);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    if (auto *sel = m_grid->selectionModel()) {
        // This method runs again on later entries; without the disconnect each call would add
        // another handler to the same selection model.
        disconnect(sel, nullptr, this, nullptr);
        connect(sel, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &cur) {
            // Grid rows count from 0 and record numbers from 1, so row 2 is record 3. m_busy skips
            // the selection made by handleKey, where the dataset has already moved.
            if (!m_busy && cur.isValid() && m_listSource && m_listSource->dataSet())
                m_listSource->dataSet()->setRecNo(cur.row() + 1);
        });
    }
}

// Copies the key from the list's current row, so it relies on m_notInList being up to date. A text
// without a match, including an empty one, leaves the stored key unchanged.
bool TZANBOAutoCompletitionEdit::writeKey()
{
    DataSet *rec = m_dataSource ? m_dataSource->dataSet() : nullptr;
    if (!rec || (rec->state() != DataSetState::Edit && rec->state() != DataSetState::Insert))
        return false;
    if (m_dataField.isEmpty() || m_listField.isEmpty() || KeyField.isEmpty() || !listActive() || m_notInList)
        return false;
    DataSet *l = m_listSource->dataSet();
    if (l->isEmpty())
        return false;
    m_busy = true;
    rec->fieldByName(m_dataField).setValue(l->fieldByName(KeyField).value());
    m_busy = false;
    return true;
}

bool TZANBOAutoCompletitionEdit::refuseEmpty()
{
    if (NoValueNoExit && (text().isEmpty() || (ReadOnly && m_notInList))) {
        zv::ui::showMessage(kRefusal);
        return true;
    }
    return false;
}

void TZANBOAutoCompletitionEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus is back from the grid or a popup, or handleKey brought it here; the text and the
    // list row are to stay, which matters with OnEnterGotoFirst.
    if (m_inside) {
        m_inside = false;
        return;
    }
    m_notInList = true;
    refershGrid();
    m_grid->show();
    m_grid->raise();
    if (OnEnterGotoFirst) {
        m_busy = true;
        setText(QString());
        m_busy = false;
        if (listHasRows()) {
            m_listSource->dataSet()->first();
            showListValue();
            m_notInList = false;
        }
    } else if (!text().isEmpty() && listHasRows()) {
        m_notInList = !m_listSource->dataSet()->locate(m_listField, text(), LocateOption::CaseInsensitive);
    }
}

void TZANBOAutoCompletitionEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A window taking the focus (the list's editor, a message box, a menu) is no leaving.
    if (m_offering || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        m_inside = true;
        return;
    }
    // Qt has already set the new focus widget when this event arrives, so it tells a move into the
    // grid from a real exit.
    QWidget *now = QApplication::focusWidget();
    if (now && (now == m_grid || now == this)) {
        m_inside = true;
        return;
    }
    // The offer comes before the refusal, because it can still supply a valid name. After Escape
    // both are skipped.
    if (!m_escape)
        offerMissing();
    if (!m_escape && refuseEmpty()) {
        // The focus change is still under way, so taking the focus back waits for the event loop.
        // With m_inside cleared its return counts as a new entry.
        QTimer::singleShot(0, this, [this] { setFocus(); });
        m_inside = false;
        return;
    }
    m_escape = false;
    if (m_grid)
        m_grid->hide();
    writeKey();
    if (IsDirty && onDirtyExit)
        onDirtyExit(this);
    if (OnExit)
        OnExit(this);
}

void TZANBOAutoCompletitionEdit::handleKey(QKeyEvent *event, bool fromGrid)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int held = (mods & Qt::ShiftModifier ? 1 : 0) + (mods & Qt::ControlModifier ? 1 : 0) + (mods & Qt::AltModifier ? 1 : 0);
    // Combinations such as Ctrl+Enter are ignored here; no modifier, or all three together, goes
    // on.
    if (held == 1 || held == 2)
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_grid && (fromGrid || m_grid->hasFocus())) {
            // Brings the focus to the edit first, marked as an inner move so that focusInEvent
            // does not start a new entry.
            m_inside = true;
            setFocus();
        }
        offerMissing();
        writeKey();
        if (refuseEmpty()) {
            event->accept();
            return;
        }
        if (SetFocusControl)
            SetFocusControl->setFocus();
        break;
    case Qt::Key_Escape:
        m_escape = true;
        if (SetPriorFocusControl)
            SetPriorFocusControl->setFocus();
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        // From the grid these keys go on to the grid itself, whose row change moves the dataset.
        // From the edit the page keys, too, move by one row, after which the grid takes the focus.
        if (!fromGrid && hasFocus() && listHasRows()) {
            DataSet *l = m_listSource->dataSet();
            const bool back = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
            back ? l->prior() : l->next();
            showListValue();
            m_notInList = false;
            if (m_grid) {
                m_busy = true;
                m_grid->setFocus();
                m_grid->selectRow(l->recNo() - 1);
                m_busy = false;
            }
        }
        break;
    default:
        break;
    }
}

void TZANBOAutoCompletitionEdit::keyPressEvent(QKeyEvent *event)
{
    handleKey(event, false);
    const bool deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (deleting && hasFocus())
        m_busy = true; // deleting never completes the text
    // Enter and the navigation keys are not handed on: handleKey has dealt with them, and Enter
    // would otherwise emit returnPressed and could reach the dialog's default button.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down && event->key() != Qt::Key_PageUp
        && event->key() != Qt::Key_PageDown && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QLineEdit::keyPressEvent(event);
    if (deleting)
        UpdateStatus(); // on the text as the deletion left it
    if (OnKeyDown)
        OnKeyDown(event);
    if (event->key() == Qt::Key_Escape)
        event->accept(); // the edit's own key: it does not close the dialog around it
}

void TZANBOAutoCompletitionEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        m_busy = false;
    QLineEdit::keyReleaseEvent(event);
}

bool TZANBOAutoCompletitionEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            handleKey(k, true);
            if (OnKeyDown)
                OnKeyDown(k);
            // Swallowed, so that neither the grid nor the dialog around it reacts; other keys go
            // on to the grid.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            QWidget *now = QApplication::focusWidget();
            if (now != this) {
                // Leaving the grid for elsewhere is leaving the edit.
                QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
                focusOutEvent(&out);
            }
        }
    }
    return QLineEdit::eventFilter(watched, event);
}
