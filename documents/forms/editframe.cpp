/*
 * Runs a browse-and-edit dialog over two datasets: a query that lists the selected employee's
 * rows, and a table through which a row is added, changed or deleted. A row goes into edit state
 * in the table first, then the panel opens on it; accepting posts it, cancelling drops it, and the
 * list is read again after a post or a delete. Derived forms supply the fields and hook into the
 * steps. The mode flag keeps the two grids and the button bar disabled while a row is in hand.
 */
#include "editframe.h"

#include <dateedit.h>

#include <atentie.h>
#include <documentrows.h>
#include <udm.h>
#include <vextorgrid.h>

#include <datasetmodel.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::documents {

EditFrame::EditFrame(Tdm &dm, zv::data::Table &table, zv::data::Query &list, zv::data::DataSource &listSource,
                     zv::data::DataSource &tableSource, const QString &objectName, const QString &caption, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_table(table), m_list(list), m_tableSource(tableSource)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1000, 620);
    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This grid shows the shared employee dataset, whose current row decides which employee a new
    // row belongs to.
    dbg->setDataSource(&dm.sPersonal);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP")});
    row->addWidget(dbg, 1);
    auto *right = new QVBoxLayout;
    row->addLayout(right, 1);
    panel_butoane = new QWidget(this);
    panel_butoane->setObjectName(QStringLiteral("panel_butoane"));
    auto *bar = new QHBoxLayout(panel_butoane);
    bar->setContentsMargins(0, 0, 0, 0);
    auto button = [this](QWidget *parent, const char *name, const QString &text) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
        // then press one of them. Here Enter is handled by the event filter.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    j_adauga = button(panel_butoane, "j_adauga", QStringLiteral("Adauga"));
    j_modifica = button(panel_butoane, "j_modifica", QStringLiteral("Modifica"));
    j_sterge = button(panel_butoane, "j_sterge", QStringLiteral("Sterge"));
    j_listare = button(panel_butoane, "j_listare", QStringLiteral("Listeaza"));
    for (QPushButton *b : {j_adauga, j_modifica, j_sterge, j_listare})
        bar->addWidget(b);
    right->addWidget(panel_butoane);
    dbg_decizii = new VextorGrid(this);
    dbg_decizii->setObjectName(QStringLiteral("dbg_decizii"));
    dbg_decizii->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_decizii->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_decizii->setDataSource(&listSource);
    right->addWidget(dbg_decizii, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *p = new QVBoxLayout(panel);
    // Left empty here: the derived constructor adds its fields, which land above the accept and
    // cancel buttons.
    fields = new QVBoxLayout;
    p->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    j1 = button(panel, "j1", QStringLiteral("&De acord"));
    j2 = button(panel, "j2", QStringLiteral("A&nuleaza (Esc)"));
    buttons->addWidget(j1);
    buttons->addStretch(1);
    buttons->addWidget(j2);
    p->addLayout(buttons);
    right->addWidget(panel);
    dbg->installEventFilter(this);
    dbg_decizii->installEventFilter(this);
    connect(j_adauga, &QPushButton::clicked, this, &EditFrame::j_adaugaClick);
    connect(j_modifica, &QPushButton::clicked, this, &EditFrame::j_modificaClick);
    connect(j_sterge, &QPushButton::clicked, this, &EditFrame::j_stergeClick);
    connect(j_listare, &QPushButton::clicked, this, [this] { j_listareClick(); });
    connect(j1, &QPushButton::clicked, this, &EditFrame::j1Click);
    connect(j2, &QPushButton::clicked, this, &EditFrame::j2Click);
    connect(&binder, &zv::data::DataBinder::failed, this, [](const QString &message) { zv::ui::showError(message); });
    // The panel stays hidden until a row is in hand.
    panel->hide();
}

// Routes the field's keys through eventFilter, so that Enter moves on and Escape cancels the edit.
void EditFrame::keyed(QWidget *field) { field->installEventFilter(this); }

// Switches what is enabled, shown and focused, but does not touch the table. Callers put the row
// into edit or insert state before passing true, and post or cancel it before passing false.
void EditFrame::SeteazaModEditare(bool editare)
{
    m_editare = editare;
    dbg->setEnabled(!editare);
    dbg_decizii->setEnabled(!editare);
    panel_butoane->setEnabled(!editare);
    panel->setEnabled(editare);
    panel->setVisible(editare);
    if (editare) {
        // The bound fields must show the row just opened or appended, not the one they held
        // before.
        binder.refreshAll();
        // the first field of the panel (`numar`)
        if (auto *first = panel->findChild<QWidget *>(QStringLiteral("numar")))
            first->setFocus();
    } else {
        dbg_decizii->setFocus();
    }
}

// With no employee the list is opened with no id instead of reading a field of an empty dataset.
void EditFrame::reopenList()
{
    rules::deschideDocumentelePersoanei(m_list, !m_dm.tPersonal.isEmpty()
                                                    ? std::optional<QVariant>(m_dm.tPersonal[QStringLiteral("id")].value())
                                                    : std::nullopt);
}

// The employee is moved to the first row before the list is read, since the list depends on that
// row. A database error is shown and the window still comes up in browse mode.
void EditFrame::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    try {
        rules::deschideDocumentele(m_table);
        if (m_dm.tPersonal.isActive())
            m_dm.tPersonal.first();
        reopenList();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    }
    onShow();
    SeteazaModEditare(false);
}

// The owner's id and the derived form's defaults are set before edit mode starts, so the panel
// opens with them filled in. Without an employee there is no owner, and nothing happens.
void EditFrame::j_adaugaClick()
{
    if (m_dm.tPersonal.isEmpty())
        return;
    m_table.append();
    m_table[QStringLiteral("idpers")].setValue(m_dm.tPersonal[QStringLiteral("id")].value());
    prefill();
    SeteazaModEditare(true);
}

// The list is a separate query, so the row to change has to be found in the table by its id. The
// refresh comes first so that the search runs on current data. False means there is no list row or
// the id is not found.
bool EditFrame::findListRowInTable()
{
    if (!m_list.isActive() || m_list.isEmpty())
        return false;
    m_table.refresh();
    return m_table.locate(QStringLiteral("id"), m_list[QStringLiteral("id")].value());
}

void EditFrame::j_modificaClick()
{
    if (!findListRowInTable())
        return;
    m_table.edit();
    SeteazaModEditare(true);
}

void EditFrame::j_stergeClick()
{
    if (!m_list.isActive() || m_list.isEmpty())
        return;
    if (!zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii curente?")))
        return;
    // The table is touched after the clerk has confirmed. The list is then read again, as it is a
    // dataset apart and would go on showing the deleted row.
    try {
        if (!findListRowInTable())
            return;
        m_table.remove();
        reopenList();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    }
}

// Validates, posts, then leaves edit mode; a failure before the post succeeds returns with the
// panel still open. The hook after the post runs while the mode flag is still set.
void EditFrame::j1Click()
{
    if (!m_editare)
        return;
    // a date still being typed is read first; a bad one is told and keeps the focus
    for (zv::controls::DateEdit *d : panel->findChildren<zv::controls::DateEdit *>())
        if (d->isVisibleTo(panel) && !d->commit())
            return;
    try {
        beforePost();
        m_table.post();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
        return; // the row stays in hand, to be corrected or cancelled
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromStdString(e.what()));
        return;
    }
    afterPost();
    SeteazaModEditare(false);
    // The row is already posted here, so a failed reading of the list is reported on its own and
    // does not bring edit mode back.
    try {
        reopenList();
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    }
}

void EditFrame::j2Click()
{
    // The state check lets this run when the table has no row in hand; cancelling then just
    // restores browse mode.
    if (m_table.state() == zv::data::DataSetState::Edit || m_table.state() == zv::data::DataSetState::Insert)
        m_table.cancel();
    SeteazaModEditare(false);
}

// QDialog sends accept, reject and the window's close through here, so no exit leaves a pending
// row in the shared table.
void EditFrame::done(int result)
{
    if (m_editare)
        j2Click();
    LookDialog::done(result);
}

// Keys move along a ladder: Enter goes from the employees to their rows and on into editing, while
// Escape goes from the button bar to the rows, to the employees, and then closes the window.
// Returning true swallows the key; otherwise Escape would reach QDialog and close the window from
// anywhere.
bool EditFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg) {
        if (enter) {
            dbg_decizii->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    } else if (watched == dbg_decizii) {
        switch (key) {
        case Qt::Key_Escape:
            dbg->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            j_modificaClick();
            return true;
        case Qt::Key_Insert:
            j_adaugaClick();
            return true;
        case Qt::Key_Delete:
            j_stergeClick();
            return true;
        default:
            break;
        }
    } else if (auto *w = qobject_cast<QWidget *>(watched); w && panel->isAncestorOf(w)) {
        if (key == Qt::Key_Escape) {
            j2Click();
            return true;
        }
        // Enter walks through the fields; on the accept and cancel buttons it is left to the
        // normal handling.
        if (enter && w != j1 && w != j2) {
            focusNextChild();
            return true;
        }
    } else if (auto *b = qobject_cast<QPushButton *>(watched); b && panel_butoane->isAncestorOf(b)) {
        if (key == Qt::Key_Escape) {
            dbg_decizii->setFocus();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::documents
