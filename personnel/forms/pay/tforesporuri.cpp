/*
 * Lists the allowance types beside the current employee's own values for the type under the
 * cursor. Whether the employee has that type is kept in `sporExistent`, set on opening by a search
 * in `tPersoaneSporuri` and later by a hook of the data module; it decides between fields and
 * "nedefinit" labels and whether Enter may start editing. Editing changes a row that exists
 * already and ends with a post or a cancel, after which the window returns to browsing.
 */
#include "tforesporuri.h"

#include <reported.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

// The window keeps a reference to `dm` and installs a hook in it, so the data module must outlive
// the window.
TfOreSporuri::TfOreSporuri(Tdm &dm, QWidget *parent)
    : FereastraPontaj(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fOreSporuri"));
    setWindowTitle(browsingCaption());
    resize(640, 360);
    escape = [this] { jx2Click(); };
    auto *layout = new QHBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sSporuri);
    dbg->dataModel()->setColumns({QStringLiteral("denumire")}, {QStringLiteral("Denumire spor")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    auto *right = new QVBoxLayout();
    layout->addLayout(right, 1);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    right->addWidget(panel);
    auto *g = new QGridLayout(panel);
    // Takes the member pointer by reference, so one call creates the edit, stores it in its
    // member, binds it to a column of the employee's allowance row and registers it for the shared
    // keys.
    const auto edit = [&](QLineEdit *&e, const char *name, const char *field, QWidget *parentWidget) {
        e = new QLineEdit(parentWidget);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, &m_dm.sPersoaneSporuri, QLatin1String(field));
        keys().watch(e);
    };
    g->addWidget(new QLabel(QStringLiteral("Procent spor"), panel), 0, 0);
    edit(DBEdit1, "DBEdit1", "procent", panel);
    nedefinit1 = new QLabel(QStringLiteral("nedefinit"), panel);
    g->addWidget(DBEdit1, 0, 1);
    // The label shares the grid cell of `DBEdit1`, as `nedefinit2` does with `DBEdit2`.
    // `setSporExistent` shows one of each pair and hides the other.
    g->addWidget(nedefinit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Suma"), panel), 1, 0);
    edit(DBEdit2, "DBEdit2", "suma", panel);
    nedefinit2 = new QLabel(QStringLiteral("nedefinit"), panel);
    g->addWidget(DBEdit2, 1, 1);
    g->addWidget(nedefinit2, 1, 1);
    pagini = new QStackedWidget(panel);
    pagini->setObjectName(QStringLiteral("pagini"));
    auto *page1 = new QWidget(pagini);
    auto *g1 = new QGridLayout(page1);
    g1->addWidget(new QLabel(QStringLiteral("Numar de ore"), page1), 0, 0);
    edit(DBEdit3, "DBEdit3", "nrore", page1);
    g1->addWidget(DBEdit3, 0, 1);
    auto *page2 = new QWidget(pagini);
    auto *g2 = new QGridLayout(page2);
    g2->addWidget(new QLabel(QStringLiteral("Ore pe zi"), page2), 0, 0);
    // Bound to the same column `nrore` as `DBEdit3` on the other page. The stack shows one page at
    // a time, so the user sees a single field for the hours.
    edit(DBEdit4, "DBEdit4", "nrore", page2);
    g2->addWidget(DBEdit4, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Zile lucrate"), page2), 1, 0);
    edit(DBEdit5, "DBEdit5", "nrzile", page2);
    g2->addWidget(DBEdit5, 1, 1);
    pagini->addWidget(page1);
    pagini->addWidget(page2);
    g->addWidget(pagini, 2, 0, 1, 2);

    auto *buttons = new QHBoxLayout();
    right->addLayout(buttons);
    right->addStretch();
    jx1 = new QPushButton(QStringLiteral("&De acord"), this);
    jx1->setObjectName(QStringLiteral("jx1"));
    jx2 = new QPushButton(QStringLiteral("Re&nunta"), this);
    jx2->setObjectName(QStringLiteral("jx2"));
    jx3 = new QPushButton(QStringLiteral("X"), this);
    jx3->setObjectName(QStringLiteral("jx3"));
    for (QPushButton *b : {jx1, jx2, jx3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    for (QPushButton *b : {jx1, jx2})
        keys().watch(b, [b] {
            b->click();
            return true;
        });
    // The shared confirm key acts on `jx1`. The button `jx3` is left out of the watched ones above
    // and simply rejects the dialog.
    setConfirmButton(jx1);
    connect(jx1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { jx1Click(); }); });
    connect(jx2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { jx2Click(); }); });
    connect(jx3, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    // the allowance types' scroll handling tells whether the employee has the type under the cursor
    m_dm.formHooks.bonusFound = [this](bool found) { setSporExistent(found); };
    // Until a search or the hook says otherwise, the employee counts as not having the type, so
    // Enter in the list starts no editing.
    setSporExistent(false);
}

TfOreSporuri::~TfOreSporuri()
{
    // The hook captured `this`; left in place, the data module would call into a destroyed window
    // at the next scroll.
    m_dm.formHooks.bonusFound = {};
}

// Brings the window in line with the outcome of a search. The flag is stored for the Enter key,
// and the bound fields are refreshed so that they show the row the search stopped on.
void TfOreSporuri::setSporExistent(bool found)
{
    sporExistent = found;
    for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit3})
        e->setVisible(found);
    nedefinit1->setVisible(!found);
    nedefinit2->setVisible(!found);
    m_binder->refreshAll();
}

void TfOreSporuri::prepareShow()
{
    DataSet &p = m_dm.tParametrii;
    // The parameters are positioned on the work month first, because the pay type read next comes
    // from their current row.
    if (p.isActive())
        p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    const zv::data::Field *tip = p.isActive() && !p.isEmpty() ? p.findField(QStringLiteral("tipsalarizare")) : nullptr;
    // Pay type 3 selects the second page, with hours per day and days worked. Any other type, a
    // missing column or an empty or closed table gives the first page, with the number of hours.
    pagini->setCurrentIndex(tip && tip->asInteger() == 3 ? 1 : 0);
    // the type under the cursor, as its scroll handling finds it
    DataSet &rows = m_dm.tPersoaneSporuri;
    DataSet &q = m_dm.qSalarizare;
    DataSet &sp = m_dm.tSporuri;
    bool found = false;
    // An employee's allowance is identified by person, type, month and year together. If one of
    // the datasets is closed, or there is no current employee or type, the search is skipped and
    // the allowance counts as missing.
    if (rows.isActive() && q.isActive() && !q.isEmpty() && sp.isActive() && !sp.isEmpty())
        found = rows.locate(QStringLiteral("idpers;idspor;luna;anul"),
                            {q[QStringLiteral("idpers")].asString(), sp[QStringLiteral("id")].asString(), m_dm.luna,
                             m_dm.anul},
                            zv::data::LocateOption::CaseInsensitive);
    setSporExistent(found);
}

// While editing, the confirm and cancel buttons replace the close button, and the list is locked
// so the type cannot change under the edited row. `DBEdit1` can take the focus because Enter
// starts editing only when `sporExistent` is true, which also makes that field visible.
void TfOreSporuri::modeChanged(bool editing)
{
    panel->setEnabled(editing);
    dbg->setEnabled(!editing);
    jx1->setVisible(editing);
    jx2->setVisible(editing);
    jx3->setVisible(!editing);
    if (editing)
        DBEdit1->setFocus();
    else
        dbg->setFocus();
}

void TfOreSporuri::jx1Click()
{
    DataSet &rows = m_dm.tPersoaneSporuri;
    // Posting is limited to a row being edited or added, so confirming with no change pending only
    // returns to browsing.
    if (rows.state() == DataSetState::Edit || rows.state() == DataSetState::Insert)
        rows.post();
    ModEditare(false);
}

void TfOreSporuri::jx2Click()
{
    DataSet &rows = m_dm.tPersoaneSporuri;
    if (rows.state() == DataSetState::Edit || rows.state() == DataSetState::Insert)
        rows.cancel();
    // The fields are filled again after the cancel, replacing typed text with the stored values.
    m_binder->refreshAll();
    ModEditare(false);
}

bool TfOreSporuri::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            zv::core::reported([this] {
                // With no row for this type there is nothing to edit. The key is still consumed,
                // and no allowance row is created from here.
                if (!sporExistent)
                    return;
                m_dm.tPersoaneSporuri.edit();
                ModEditare(true);
            });
            return true;
        }
        // Esc in the list closes the window. During editing the list is disabled, and Esc goes
        // through `escape` to `jx2Click` instead.
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return FereastraPontaj::eventFilter(watched, event);
}

void TfOreSporuri::done(int result)
{
    zv::core::reported([this] {
        // Closing the window in the middle of an edit discards the change, and does so before the
        // base class ends the dialog, so the shared dataset is not left in edit.
        DataSet &rows = m_dm.tPersoaneSporuri;
        if (rows.state() == DataSetState::Edit || rows.state() == DataSetState::Insert)
            rows.cancel();
    });
    FereastraPontaj::done(result);
}

} // namespace zv::personnel
