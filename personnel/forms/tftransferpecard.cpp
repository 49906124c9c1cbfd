/*
 * Edits the amounts paid to an employee's bank accounts for the working month. ModEditare switches
 * between two modes, choosing an employee in the upper grid and working on his accounts in the
 * panel below. ReincarcaConturi reopens the account query for the current employee and month, and
 * followAccount moves tConturiLaBanci to the row with the same id, which is the row that gets
 * edited, posted or cancelled. A second small dialog holds further amounts on the same source and
 * leaves posting to the main form.
 */
#include "tftransferpecard.h"

#include <dialogkeys.h>
#include <formhelpers.h>
#include <reported.h>
#include "tfprocentspor.h"

#include <deschiderepersonal.h>
#include <lookup.h>
#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <vextorgrid.h>

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;
using zv::data::DataSetState;

// --- other amounts -------------------------------------------------------------------------------

TfCeTransferaAlteSume::TfCeTransferaAlteSume(QObject &dataModule, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fCeTransferaAlteSume"));
    setWindowTitle(QStringLiteral("AlteSume"));
    auto *form = new QFormLayout(this);
    auto *row = &zv::core::dataSource(dataModule, QStringLiteral("sConturiLaBanci"));
    // Leaving by key just closes this dialog; an edit pending on the row stays open for the main
    // form to post or cancel.
    auto *keys = new zv::core::FieldKeys(this, [this] { reject(); });
    // Each pair is a field name and its caption. The order sets the rows on screen, the field that
    // gets the focus first and the field that accepts.
    const std::pair<const char *, const char *> fields[] = {
        {"suma_pl", "Suma pl. ora"},       {"suma_master", "Suma master"},
        {"suma_cercetare", "Sume cercetare"}, {"suma_modul", "Suma modul psiho."},
        {"suma_cursuri", "Suma cursuri postuniv."}, {"suma_cumul", "suma cumul"},
        {"suma_venituri", "Suma venituri"}};
    for (const auto &[field, caption] : fields) {
        auto *edit = new QLineEdit(this);
        form->addRow(QString::fromLatin1(caption), edit);
        if (row)
            m_binder->bind(edit, row, QString::fromLatin1(field));
        edits.append({QString::fromLatin1(field), edit});
    }
    // A second loop is used because the last field must be known. With seven fields, indexes 0 to
    // 5 get an empty handler, while for index 6 the test 6 + 1 < 7 fails and its handler accepts
    // the dialog.
    for (int i = 0; i < edits.size(); ++i)
        keys->watch(edits[i].second, i + 1 < edits.size() ? std::function<bool()>() : [this] {
            accept();
            return true;
        });
}

void TfCeTransferaAlteSume::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // The dialog is built once and reused, so the values of the present account are loaded at each
    // show.
    m_binder->refreshAll();
    if (!edits.isEmpty())
        edits.first().second->setFocus();
}

// --- card amounts --------------------------------------------------------------------------------

TfTransferPeCard::TfTransferPeCard(QObject &dataModule, std::function<std::optional<Company>()> company,
                                   TfProcentSpor *amounts, QWidget *parent)
    : LookDialog(parent), m_dm(dataModule), m_company(std::move(company)), m_amounts(amounts),
      m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fTransferPeCard"));
    setWindowTitle(QStringLiteral("Transfer pe card"));
    fCeTransferaAlteSume = new TfCeTransferaAlteSume(dataModule, this);
    // Kept as a replaceable function, with a modal exec as the default; the "alte sume" button
    // goes through it and does not call exec directly.
    showOtherAmounts = [](TfCeTransferaAlteSume &dialog) { return dialog.exec(); };

    auto *employees = &zv::core::dataSource(dataModule, QStringLiteral("sPersonal"));
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(employees);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Employees are only chosen here. Enter in the grid is taken by eventFilter to open the
    // accounts.
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    auto *accounts = &zv::core::dataSource(dataModule, QStringLiteral("sPersoaneConturi"));
    conturi = zv::core::datasetList(accounts, {QStringLiteral("denumire"), QStringLiteral("simbol")}, panel);
    // Only the first column gets a caption of its own; the second keeps the one its model gives.
    if (auto *model = conturi->model())
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Banca"));
    grid->addWidget(conturi, 0, 0, 6, 1);
    auto *row = &zv::core::dataSource(dataModule, QStringLiteral("sConturiLaBanci"));
    const std::pair<const char *, const char *> fields[] = {
        {"sumalichidare", "Suma lichidare"}, {"sumaavans", "Suma avans"},     {"sumaprima", "Suma prima"},
        {"sumasal13", "Suma dud13"},         {"sumastimulent", "Suma stimulent"}, {"avansco", "Avans CO"}};
    // Giving up in an amount field cancels the edit and returns to the account list; it does not
    // close the form.
    auto *keys = new zv::core::FieldKeys(this, [this] { zv::core::reported([this] { j2Click(); }); });
    int r = 0;
    for (const auto &[field, caption] : fields) {
        auto *label = new QLabel(QString::fromLatin1(caption), panel);
        auto *edit = new QLineEdit(panel);
        // Grid rows count from 0 and object names from 1, so the first pair is l1 and DBEdit1 in
        // row 0 and the sixth is l6 and DBEdit6 in row 5. That fills the six rows the account list
        // spans.
        label->setObjectName(QStringLiteral("l%1").arg(r + 1));
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(r + 1));
        grid->addWidget(label, r, 1);
        grid->addWidget(edit, r, 2);
        if (row)
            m_binder->bind(edit, row, QString::fromLatin1(field));
        keys->watch(edit);
        // Label and edit are appended together, so the same index in both lists means the same
        // amount; showAmounts relies on this.
        l.append(label);
        DBEdit.append(edit);
        ++r;
    }
    j1 = new QPushButton(QStringLiteral("&De acord (F12)"), this);
    j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), this);
    alte = new QPushButton(QStringLiteral("alte sume"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {alte, j1, j2}) {
        b->setAutoDefault(false);
        // The buttons start disabled and are enabled when Enter on an account begins the editing.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbg, 1);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(j1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j2Click(); }); });
    connect(alte, &QPushButton::clicked, this, [this] { showOtherAmounts(*fCeTransferaAlteSume); });
    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F12);
    addAction(action1);
    // The shortcut belongs to the whole form and can fire in either mode, so the state of the
    // accept button is tested first. Without that, F12 would run j1Click while an employee is
    // being chosen.
    connect(action1, &QAction::triggered, this, [this] {
        if (j1->isVisible() && j1->isEnabled())
            zv::core::reported([this] { j1Click(); });
    });
    dbg->installEventFilter(this);
    conturi->installEventFilter(this);
    // The accounts follow the employee in front, the amounts the account in front.
    if (employees)
        connect(employees, &zv::data::DataSource::scrolled, this, [this] {
            // The source belongs to the data module and can scroll while this form is hidden; the
            // query is then not reopened.
            if (isVisible())
                zv::core::reported([this] { ReincarcaConturi(); });
        });
    if (accounts) {
        // Both signals lead to the same step, so the editable table is lined up after a move to
        // another account and after a change in the rows themselves.
        connect(accounts, &zv::data::DataSource::scrolled, this, [this] { followAccount(); });
        connect(accounts, &zv::data::DataSource::dataSetChanged, this, [this] { followAccount(); });
    }
}

DataSet *TfTransferPeCard::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

void TfTransferPeCard::showAmounts(bool on)
{
    for (int i = 0; i < DBEdit.size(); ++i) {
        DBEdit[i]->setVisible(on);
        l[i]->setVisible(on);
    }
}

// A closed query counts as having no accounts, the same as an empty one.
bool TfTransferPeCard::hasAccounts() const
{
    DataSet *q = ds("qPersoaneConturi");
    return q && q->isActive() && !q->isEmpty();
}

// Lines up the editable table with the account list: with id 42 in front in the query, the table
// moves to its row 42. It moves only in Browse, so an amount being edited is not left for another
// row, and does nothing while either dataset is closed or the query is empty.
void TfTransferPeCard::followAccount()
{
    DataSet *q = ds("qPersoaneConturi");
    DataSet *t = ds("tConturiLaBanci");
    if (q && t && t->isActive() && t->state() == DataSetState::Browse && q->isActive() && !q->isEmpty())
        t->locate(QStringLiteral("id"), (*q)[QStringLiteral("id")].value());
}

void TfTransferPeCard::ModEditare(bool on)
{
    // Just one of the two halves is enabled at a time, so the employee cannot be changed from the
    // grid while his accounts are being worked on.
    panel->setEnabled(on);
    dbg->setEnabled(!on);
    for (QPushButton *b : {j1, j2, alte})
        b->setVisible(on);
    showAmounts(on);
    if (on) {
        DataSet *p = ds("tPersonal");
        const bool row = p && p->isActive() && !p->isEmpty();
        setWindowTitle(QStringLiteral("Transfer pe card pentru : ")
                       + (row ? (*p)[QStringLiteral("Nume")].asString() : QString()) + QLatin1Char(' ')
                       + (row ? (*p)[QStringLiteral("Prenume")].asString() : QString()));
        conturi->setFocus();
        // The amounts were shown above with the rest of the mode and are hidden again when the
        // employee has no account to put them on.
        if (!hasAccounts())
            showAmounts(false);
    } else {
        setWindowTitle(QStringLiteral("Transfer pe card"));
        dbg->setFocus();
    }
}

void TfTransferPeCard::ReincarcaSporuri()
{
    // Only a Query can be reopened with parameters here; a dataset of another kind ends the method
    // without a change.
    auto *q = qobject_cast<zv::data::Query *>(ds("qPersoaneSporuri"));
    DataSet *p = ds("tPersonal");
    const std::optional<Company> c = m_company();
    if (!q)
        return;
    // Employee, month and year go in this order. A missing one is passed as an invalid QVariant,
    // so the call is still made when there is no employee or no open company.
    rules::deschideRandurilePersoanei(*q, {p && p->isActive() && !p->isEmpty() ? (*p)[QStringLiteral("Id")].value() : QVariant(),
                                           c ? QVariant(c->luna()) : QVariant(), c ? QVariant(c->anul()) : QVariant()});
}

void TfTransferPeCard::ReincarcaConturi()
{
    auto *q = qobject_cast<zv::data::Query *>(ds("qPersoaneConturi"));
    DataSet *p = ds("tPersonal");
    const std::optional<Company> c = m_company();
    if (!q)
        return;
    // Employee 42 in month 3 passes 42, 3 and the year. Account rows thus depend on the working
    // month as well as on the person.
    rules::deschideRandurilePersoanei(*q, {p && p->isActive() && !p->isEmpty() ? (*p)[QStringLiteral("id")].value() : QVariant(),
                                           c ? QVariant(c->luna()) : QVariant(), c ? QVariant(c->anul()) : QVariant()});
}

void TfTransferPeCard::j1Click()
{
    // Post is called only on a row in Edit or Insert, so the button does no harm to a table that
    // has nothing pending.
    if (DataSet *t = ds("tConturiLaBanci"); t && (t->state() == DataSetState::Edit || t->state() == DataSetState::Insert))
        t->post();
    // The focus moves before the buttons are disabled, because Qt passes the focus on from a
    // widget that becomes disabled and it could land elsewhere than the account list. The form
    // stays in account mode, ready for another account.
    conturi->setFocus();
    j1->setEnabled(false);
    j2->setEnabled(false);
}

void TfTransferPeCard::j2Click()
{
    // Mirrors j1Click with cancel in place of post, and likewise returns to the account list and
    // not to the employees.
    if (DataSet *t = ds("tConturiLaBanci"); t && (t->state() == DataSetState::Edit || t->state() == DataSetState::Insert))
        t->cancel();
    conturi->setFocus();
    j1->setEnabled(false);
    j2->setEnabled(false);
}

void TfTransferPeCard::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    // Sets the amounts dialog, when one was given, to bonus rows, whatever kind it edited before.
    if (m_amounts)
        m_amounts->pentruRetineri = false;
    zv::core::reported([this] {
        DataSet *p = ds("tPersonal");
        // Each show starts from the first employee. This may already reload the accounts through
        // the scrolled signal, but the explicit call below also covers the case where the cursor
        // did not move.
        if (p->isActive())
            p->first();
        DataSet *pay = ds("tSalarizare");
        const std::optional<Company> c = m_company();
        // The pay row is found by three fields together: employee, month and year. The last two
        // come from the company, so without one the search is skipped.
        if (c && pay->isActive() && !p->isEmpty())
            pay->locate(QStringLiteral("idpers;luna;anul"), {(*p)[QStringLiteral("Id")].value(), c->luna(), c->anul()});
        ReincarcaConturi();
    });
    ModEditare(false);
}

void TfTransferPeCard::done(int result)
{
    // The dataset outlives this dialog, so a filter left on it would go on hiding pay rows
    // elsewhere. Both accept and reject pass through done, so either way out clears it.
    zv::core::reported([this] {
        DataSet *pay = ds("tSalarizare");
        pay->setFilter(QString());
        pay->setFiltered(false);
    });
    LookDialog::done(result);
}

bool TfTransferPeCard::event(QEvent *event)
{
    // Coming back to this window from another reopens both queries, so rows changed meanwhile are
    // read again.
    if (event->type() == QEvent::WindowActivate)
        zv::core::reported([this] {
            ReincarcaConturi();
            ReincarcaSporuri();
        });
    return QDialog::event(event);
}

bool TfTransferPeCard::eventFilter(QObject *watched, QEvent *event)
{
    // Covers focus reaching the account list by any route. The event is not consumed, so the list
    // still gets its focus.
    if (watched == conturi && event->type() == QEvent::FocusIn)
        zv::core::reported([this] {
            if (!hasAccounts())
                showAmounts(false);
        });
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg) {
        if (key == Qt::Key_Escape) {
            // From the employee grid Escape closes the form, and done clears the pay filter on the
            // way.
            reject();
            return true;
        }
        if (enter) {
            zv::core::reported([this] {
                // The table is lined up first, so the amounts that ModEditare shows belong to the
                // account in front.
                followAccount();
                ModEditare(true);
            });
            return true;
        }
        // Other keys, such as the arrows, are left to the grid.
        return false;
    }
    if (watched == conturi) {
        if (key == Qt::Key_Escape) {
            // Escape in the account list goes back one level, to the employee grid, and the form
            // stays open.
            zv::core::reported([this] { ModEditare(false); });
            return true;
        }
        if (enter) {
            zv::core::reported([this] {
                // Without an account there is no row to edit, so nothing changes, though Enter is
                // still consumed.
                if (!hasAccounts())
                    return;
                // Must come before edit: followAccount moves only in Browse, and edit acts on
                // whatever row is current at that moment.
                followAccount();
                if (DataSet *t = ds("tConturiLaBanci"); t->isActive() && t->state() == DataSetState::Browse)
                    t->edit();
                for (QPushButton *b : {j1, j2, alte})
                    b->setEnabled(true);
                DBEdit.first()->setFocus();
            });
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
