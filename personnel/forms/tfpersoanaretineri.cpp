/*
 * Runs one window in two modes: browsing the employees of `qSalarizare`, and working on the
 * deductions of the one in front. ModEditare switches between them and ends by reloading the list.
 * What is listed comes from the query `qPersoaneRetineri`, while changes are written through the
 * table `tPersoaneRetineri`; a change or removal therefore first locates the listed row in the
 * table, and the list is reopened afterwards. Adding and changing put the table in insert or edit
 * state before the amount dialog opens, and its result decides between post and cancel.
 */
#include "tfpersoanaretineri.h"

#include <formhelpers.h>
#include <reported.h>
#include "tfprocentspor.h"

#include <deschiderepersonal.h>
#include <lookup.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <vextorgrid.h>
#include <messageboxes.h>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using namespace zv::core;

using zv::data::DataSet;

namespace {

zv::ui::Answer ask(const QString &text, zv::ui::Buttons buttons)
{
    return zv::core::atentie(text, buttons);
}

} // namespace

TfPersoanaRetineri::TfPersoanaRetineri(QObject &dataModule, std::function<std::optional<Company>()> company,
                                       TfProcentSpor &amounts, QWidget *parent)
    : LookDialog(parent), m_dm(dataModule), m_company(std::move(company)), m_amounts(amounts)
{
    setObjectName(QStringLiteral("fPersoanaRetineri"));
    setWindowTitle(QStringLiteral("Retineri / drepturi nete salariati"));
    // b1Click and b2Click compare the result with 1, the value of QDialog::Accepted; a replacement
    // has to return 1 for the row to be posted, as any other number cancels it.
    showAmounts = [](TfProcentSpor &dialog) { return dialog.exec(); };

    auto *payRows = &zv::core::dataSource(dataModule, QStringLiteral("sqSalarizare"));
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(payRows);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Retineri/drepturi operate (denumire/procent/suma):"), panel));
    DBLookupListBox1 = zv::core::datasetList(&zv::core::dataSource(dataModule, QStringLiteral("sqPersoaneRetineri")),
                                   {QStringLiteral("denumire"), QStringLiteral("procent"), QStringLiteral("suma")}, panel);
    panelLayout->addWidget(DBLookupListBox1);
    j1 = new QPushButton(QStringLiteral("&De acord (F12)"), this);
    j2 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), this);
    b1 = new QPushButton(QStringLiteral("&Adauga retinere/drept net"), this);
    b2 = new QPushButton(QStringLiteral("&Modifica"), this);
    b3 = new QPushButton(QStringLiteral("&Sterge"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {b1, b2, b3, j1, j2}) {
        // Push buttons in a QDialog are auto-default, so Enter in another control could click one
        // of them; here Enter is given its meaning in eventFilter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        b->installEventFilter(this);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbg, 1);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(b1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b1Click(); }); });
    connect(b2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b3Click(); }); });
    connect(j1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { j2Click(); }); });
    auto *action1 = new QAction(this);
    action1->setObjectName(QStringLiteral("Action1"));
    action1->setShortcut(Qt::Key_F12);
    action1->setShortcutContext(Qt::WindowShortcut);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] {
        // The shortcut works in the whole window, also while browsing; ModEditare hides j1 then,
        // and this test makes F12 do nothing.
        if (j1->isVisible() && j1->isEnabled())
            zv::core::reported([this] { j1Click(); });
    });
    dbg->installEventFilter(this);
    DBLookupListBox1->installEventFilter(this);
    // The deduction list follows the employee in front.
    if (payRows)
        connect(payRows, &zv::data::DataSource::scrolled, this, [this] {
            // Scrolls of a hidden form are ignored, since showEvent loads the list through
            // ModEditare(false) anyway.
            if (isVisible())
                zv::core::reported([this] { ReincarcaRetineri(); });
        });
}

DataSet *TfPersoanaRetineri::ds(const char *name) const
{
    return &zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

// The grid and the panel are never enabled together, so the grid cannot move to another employee
// while the deductions of this one are being changed. It enables b2 and b3 without looking for
// rows; the Enter handler narrows that with enableChanges afterwards.
void TfPersoanaRetineri::ModEditare(bool on)
{
    panel->setEnabled(on);
    dbg->setEnabled(!on);
    j1->setVisible(on);
    j2->setVisible(on);
    b1->setEnabled(on);
    b2->setEnabled(on);
    b3->setEnabled(on);
    if (on) {
        DataSet *q = ds("qSalarizare");
        const bool row = q && q->isActive() && !q->isEmpty();
        // An employee POP, ION gives "Retineri pentru : POP ION"; without a current row both names
        // stay empty.
        setWindowTitle(QStringLiteral("Retineri pentru : ") + (row ? (*q)[QStringLiteral("Nume")].asString() : QString())
                       + QLatin1Char(' ') + (row ? (*q)[QStringLiteral("Prenume")].asString() : QString()));
        DBLookupListBox1->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Retineri salariati"));
        dbg->setFocus();
    }
    ReincarcaRetineri();
}

// The query is given person, month and year. It is called even when the employee or the company is
// missing, with an invalid QVariant in place of each value that cannot be read.
void TfPersoanaRetineri::ReincarcaRetineri()
{
    auto *rows = qobject_cast<zv::data::Query *>(ds("qPersoaneRetineri"));
    if (!rows)
        return;
    DataSet *q = ds("qSalarizare");
    const std::optional<Company> c = m_company();
    rules::deschideRandurilePersoanei(*rows, {q && q->isActive() && !q->isEmpty() ? (*q)[QStringLiteral("idpers")].value() : QVariant(),
                                              c ? QVariant(c->luna()) : QVariant(), c ? QVariant(c->anul()) : QVariant()});
}

// `idretinere` is not among the keys, so this only tells whether the employee has a deduction this
// month; to reach a particular one use locateListedRow.
bool TfPersoanaRetineri::locateEmployeeRows()
{
    DataSet *t = ds("tPersoaneRetineri");
    DataSet *q = ds("qSalarizare");
    const std::optional<Company> c = m_company();
    if (!t || !q || !c || !t->isActive() || q->isEmpty())
        return false;
    return t->locate(QStringLiteral("idpers;luna;anul"), {(*q)[QStringLiteral("idpers")].value(), c->luna(), c->anul()});
}

// One employee can have several deductions in a month, hence the fourth key. Month and year are
// read from the listed row and not from the company, so the row found is the one on screen.
bool TfPersoanaRetineri::locateListedRow()
{
    DataSet *t = ds("tPersoaneRetineri");
    DataSet *listed = ds("qPersoaneRetineri");
    if (!t || !listed || !t->isActive() || !listed->isActive() || listed->isEmpty())
        return false;
    return t->locate(QStringLiteral("idpers;idretinere;luna;anul"),
                     {(*listed)[QStringLiteral("idpers")].value(), (*listed)[QStringLiteral("idretinere")].value(),
                      (*listed)[QStringLiteral("luna")].value(), (*listed)[QStringLiteral("anul")].value()});
}

void TfPersoanaRetineri::enableChanges(bool on)
{
    b2->setEnabled(on);
    b3->setEnabled(on);
}

void TfPersoanaRetineri::b1Click()
{
    DataSet *t = ds("tPersoaneRetineri");
    DataSet *q = ds("qSalarizare");
    const std::optional<Company> c = m_company();
    if (!t || !q || !c || !t->isActive() || q->isEmpty())
        return;
    // The new row gets its person and month before the dialog opens and stays in insert state
    // until the dialog's result is known.
    t->append();
    (*t)[QStringLiteral("idpers")].setValue((*q)[QStringLiteral("idpers")].value());
    (*t)[QStringLiteral("luna")].setValue(c->luna());
    (*t)[QStringLiteral("anul")].setValue(c->anul());
    (*t)[QStringLiteral("mandat")].setValue(false);
    // The dialog object is used again at each call and keeps its flags, so both are set before it
    // is shown: `cuAlegere` is true for a new row, false for a change.
    m_amounts.cuAlegere = true;
    m_amounts.pentruRetineri = true;
    if (showAmounts(m_amounts) == 1)
        t->post();
    else
        t->cancel();
    t->refresh();
    ReincarcaRetineri();
    enableChanges(true);
}

void TfPersoanaRetineri::b2Click()
{
    DataSet *t = ds("tPersoaneRetineri");
    // edit() acts on the table's current row, so the table must stand on the listed deduction
    // first; when it is not found, no dialog appears and only the list is reloaded.
    if (locateListedRow()) {
        t->edit();
        m_amounts.cuAlegere = false;
        m_amounts.pentruRetineri = true;
        if (showAmounts(m_amounts) == 1)
            t->post();
        else
            t->cancel();
    }
    ReincarcaRetineri();
}

void TfPersoanaRetineri::b3Click()
{
    // The table is moved only after the deletion is confirmed, and nothing is removed when the row
    // cannot be located.
    if (zv::core::atentieStergere(QStringLiteral("Doriti stergerea retinerii?"))
        && locateListedRow())
        ds("tPersoaneRetineri")->remove();
    ReincarcaRetineri();
    if (DataSet *t = ds("tPersoaneRetineri"); t && t->isActive())
        t->refresh();
    // After the last deduction of the month is gone only adding remains possible; while another
    // exists the buttons keep their state.
    if (!locateEmployeeRows())
        enableChanges(false);
}

void TfPersoanaRetineri::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    m_amounts.pentruRetineri = true;
    // Each showing starts in browsing mode with the focus in the grid, whatever mode the form was
    // closed in.
    zv::core::reported([this] { ModEditare(false); });
}

void TfPersoanaRetineri::done(int result)
{
    zv::core::reported([this] { ReincarcaRetineri(); });
    LookDialog::done(result);
}

bool TfPersoanaRetineri::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        zv::core::reported([this] {
            // The follow-up runs before the reload, so the list is read after whatever it did to
            // the pay rows.
            if (payRowFollowUp)
                payRowFollowUp();
            ReincarcaRetineri();
        });
    return QDialog::event(event);
}

// Returning true keeps a key from going further: QDialog would otherwise take Esc as reject. False
// lets the grid and the list handle their other keys, such as the arrows.
bool TfPersoanaRetineri::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg) {
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (enter) {
            zv::core::reported([this] {
                ModEditare(true);
                // Must follow ModEditare, which has just enabled b2 and b3: an employee without
                // deductions this month can only be given a new one.
                enableChanges(locateEmployeeRows());
            });
            return true;
        }
        return false;
    }
    if (watched == DBLookupListBox1) {
        switch (key) {
        case Qt::Key_Insert: zv::core::reported([this] { b1Click(); }); return true;
        case Qt::Key_Delete: zv::core::reported([this] { b3Click(); }); return true;
        case Qt::Key_Escape: zv::core::reported([this] { ModEditare(false); }); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter offers the change only when a row is listed. With an empty list no question is
            // asked, and then, as after "No", the form goes back to browsing.
            zv::core::reported([this] {
                DataSet *listed = ds("qPersoaneRetineri");
                if (listed && listed->isActive() && !listed->isEmpty()
                    && ask(QStringLiteral("Doriti modificarea retinerii?"), zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes)
                    b2Click();
                else
                    j1Click();
            });
            return true;
        default: return false;
        }
    }
    // The remaining watched objects are the buttons; Esc on one of them leaves the editing mode
    // and keeps the dialog open.
    if (key == Qt::Key_Escape && qobject_cast<QPushButton *>(watched)) {
        zv::core::reported([this] { ModEditare(false); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::personnel
