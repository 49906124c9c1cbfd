/*
 * Keeps the view's current row and the dataset's current record in step both ways, and runs the
 * incremental search. Scrolling of the source and model resets reach the view through
 * followDataSet; moves in the view reach the dataset through currentChanged, with m_following
 * keeping the first path from setting off the second. The search box's events pass through
 * eventFilter, which hands key releases to EditKeyUp and closes the box through EditExit when it
 * loses the focus.
 */
#include "vextorgrid.h"

#include <dataset.h>
#include <datasetmodel.h>

#include <QKeyEvent>
#include <QLineEdit>

using zv::data::DataSet;
using zv::data::LocateOption;

VextorGrid::VextorGrid(QWidget *parent) : QTableView(parent), m_model(new zv::data::DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &VextorGrid::followDataSet);
}

void VextorGrid::setDataSource(zv::data::DataSource *source)
{
    // Without this the old source's scrolling would go on moving the current row.
    if (dataSource())
        disconnect(dataSource(), nullptr, this, nullptr);
    m_model->setDataSource(source);
    if (source)
        connect(source, &zv::data::DataSource::scrolled, this, &VextorGrid::followDataSet);
    followDataSet();
}

zv::data::DataSource *VextorGrid::dataSource() const { return m_model->dataSource(); }

// Record numbers start at 1 and rows at 0, so recNo 5 selects row 4. The current column is kept,
// or 0 is used when no cell is current.
void VextorGrid::followDataSet()
{
    DataSet *ds = m_model->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || m_model->rowCount() == 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = m_model->index(ds->recNo() - 1, column);
    if (target.isValid() && target != currentIndex()) {
        m_following = true;
        setCurrentIndex(target);
        m_following = false;
    }
}

void VextorGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    DataSet *ds = m_model->dataSet();
    if (m_following || !current.isValid() || !ds || !ds->isActive())
        return;
    if (ds->recNo() != current.row() + 1)
        ds->setRecNo(current.row() + 1);
}

QString VextorGrid::selectedField() const
{
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return m_model->fieldName(column);
}

void VextorGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        return; // handled on release
    const QString text = event->text();
    // Space to tilde opens the box; a single character above that range is swallowed. Keys with no
    // text or a control character, such as Tab, reach the table.
    if (text.size() == 1 && text[0].unicode() >= 32) {
        if (text[0].unicode() <= 126)
            openSearch(text);
        return; // typing never edits a cell
    }
    QTableView::keyPressEvent(event);
}

void VextorGrid::keyReleaseEvent(QKeyEvent *event)
{
    DataSet *ds = m_model->dataSet();
    if (ds && ds->isActive()) {
        if (event->key() == Qt::Key_End)
            ds->last();
        else if (event->key() == Qt::Key_Home)
            ds->first();
    }
}

void VextorGrid::openSearch(const QString &first)
{
    if (m_box)
        EditExit();
    auto *box = new QLineEdit(this);
    m_box = box;
    box->setObjectName(QStringLiteral("searchBox"));
    box->setGeometry(0, 0, width(), box->sizeHint().height());
    connect(box, &QLineEdit::textEdited, box, [box](const QString &t) {
        const int cursor = box->cursorPosition();
        const QString upper = t.toUpper();
        // setText emits no textEdited, so this does not call itself, but it moves the cursor to
        // the end, hence the restore.
        if (upper != t) {
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
    box->installEventFilter(this);
    box->setText(first.toUpper());
    box->show();
    // The focus moves while the opening key is still down, so its release reaches the box and runs
    // the first search.
    box->setFocus();
    box->deselect();
    box->setCursorPosition(int(box->text().size()));
}

// m_box is cleared and the filter removed before hiding, because hiding the focused box sends a
// focus-out that would lead back here. Deletion is deferred since the call can come from inside
// the box's own event.
void VextorGrid::EditExit()
{
    QLineEdit *box = m_box;
    m_box = nullptr;
    if (!box)
        return;
    box->removeEventFilter(this);
    box->hide();
    box->deleteLater();
    setFocus();
}

bool VextorGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        if (event->type() == QEvent::FocusOut) {
            EditExit();
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            EditKeyUp(static_cast<QKeyEvent *>(event)->key());
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Escape || key == Qt::Key_Return
                || key == Qt::Key_Enter)
                return true; // acted on at release
        }
    }
    return QTableView::eventFilter(watched, event);
}

void VextorGrid::EditKeyUp(int key)
{
    QLineEdit *box = m_box;
    DataSet *ds = m_model->dataSet();
    if (!box)
        return;
    const QString field = selectedField();
    const bool usable = ds && ds->isActive() && !field.isEmpty() && ds->findField(field);
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (usable) {
            key == Qt::Key_Up ? ds->prior() : ds->next();
            box->setText(ds->fieldByName(field).asString());
            box->selectAll();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Searches without completing the value, or the tail just deleted would reappear at once.
        if (usable)
            ds->locate(field, box->text(), LocateOption::CaseInsensitive | LocateOption::PartialKey);
        return;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setFocus(); // closes the box through its focus-out
        EditExit();
        return;
    default:
        break;
    }
    // Releasing Shift after a capital must not search again: the completed text would count as
    // typed and its selected tail would be lost.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || !usable)
        return;
    const QString typed = box->text();
    if (ds->locate(field, typed, LocateOption::CaseInsensitive | LocateOption::PartialKey)) {
        const QString value = ds->fieldByName(field).asString();
        const int n = int(typed.size());
        // With PO typed and Popescu found, the 5 characters from position 2 are selected, so the
        // next character typed replaces them.
        box->setText(value);
        box->setSelection(n, int(value.size()) - n);
    }
}
