/*
 * Shows a section's pay rows in a list over a panel of fields bound to the current row, with the
 * list and the panel enabled in turn. Enter in the list puts the row in edit and calls
 * `ModEditare(true)`, which is meant to lead to `modeChanged`. Confirming posts the row, reopens
 * the rows and returns to the same employee; cancelling drops the changes. The list and the fields
 * share the data source `sqSalarizare`, so moving in the list changes what the panel shows.
 */
#include "fereastrasalarizare.h"

#include <deschiderepersonal.h>
#include <reported.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;

// `campuri` needs at least one entry, because `modeChanged` sets the focus on the first field
// without checking that there is one.
FereastraSalarizare::FereastraSalarizare(Tdm &dm, const char *objectName, const QString &caption,
                                         const QString &editingPrefix, const QList<Camp> &campuri, int dupaCamp,
                                         QWidget *parent)
    : FereastraPontaj(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this)), m_caption(caption),
      m_editingPrefix(editingPrefix)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    employeeName = [this] {
        return q().isActive() && !q().isEmpty()
                   ? q()[QStringLiteral("nume")].asString() + QLatin1Char(' ') + q()[QStringLiteral("prenume")].asString()
                   : QString();
    };
    escape = [this] { b3Click(); };

    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sqSalarizare);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume"), QStringLiteral("CNP")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    layout->addWidget(panel);
    auto *g = new QGridLayout(panel);
    auto *buttons = new QHBoxLayout();
    // Qt's default tab order follows creation order, so the buttons are created from inside the
    // field loop. With four fields and `dupaCamp` 1, the order is fields 0 and 1, `b2`, `b3`, then
    // fields 2 and 3.
    const auto addButtons = [&] {
        b2 = new QPushButton(QStringLiteral("&De acord (F12)"), panel);
        b2->setObjectName(QStringLiteral("b2"));
        b3 = new QPushButton(QStringLiteral("A&nuleaza (Esc)"), panel);
        b3->setObjectName(QStringLiteral("b3"));
        for (QPushButton *b : {b2, b3}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
    };
    int maxRand = 0;
    // created in the tab order, placed where the layout says
    for (int i = 0; i < campuri.size(); ++i) {
        const Camp &c = campuri[i];
        auto *label = new QLabel(QString::fromLatin1(c.label), panel);
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(c.name));
        label->setBuddy(edit);
        if (c.column)
            m_binder->bind(edit, &m_dm.sqSalarizare, QLatin1String(c.column));
        // Each panel column takes two grid columns, one for the label and one for the edit:
        // `coloana` 1 puts them in grid columns 2 and 3.
        g->addWidget(label, c.rand, 2 * c.coloana);
        g->addWidget(edit, c.rand, 2 * c.coloana + 1);
        maxRand = std::max(maxRand, c.rand);
        m_campuri.insert(QLatin1String(c.name), edit);
        if (!m_primul)
            m_primul = edit;
        keys().watch(edit, [this, edit] { return enterInCamp(edit); });
        edit->installEventFilter(this);
        if (i == dupaCamp)
            addButtons();
    }
    // An index outside the list, such as the default -1, never matches in the loop. The buttons
    // must still exist before the code below uses them, so they are created here, last in the tab
    // order.
    if (dupaCamp < 0 || dupaCamp >= campuri.size())
        addButtons();
    g->addLayout(buttons, maxRand + 1, 0, 1, g->columnCount());
    for (QPushButton *b : {b2, b3})
        keys().watch(b, [b] {
            // Enter on a button presses it; returning true marks the key as handled, so the focus
            // does not also move on.
            b->click();
            return true;
        });
    setConfirmButton(b2);
    connect(b2, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b3Click(); }); });
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    panel->setEnabled(false);
}

DataSet &FereastraSalarizare::q() const
{
    return m_dm.qSalarizare;
}

DataSet &FereastraSalarizare::parametri() const
{
    return m_dm.tParametrii;
}

void FereastraSalarizare::parametriLunii() const
{
    if (parametri().isActive())
        parametri().locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
}

void FereastraSalarizare::prepareShow()
{
    // A window opened on one employee must keep the current row; otherwise the list starts at the
    // top.
    if (!startsOnEmployee() && q().isActive())
        q().first();
    m_binder->refreshAll();
}

// The list is disabled during editing, so the user cannot change the current row from it. Focus is
// set last because a disabled widget cannot take it.
void FereastraSalarizare::modeChanged(bool editing)
{
    panel->setEnabled(editing);
    dbg->setEnabled(!editing);
    b2->setEnabled(editing);
    b3->setEnabled(editing);
    if (editing)
        m_primul->setFocus();
    else
        dbg->setFocus();
}

void FereastraSalarizare::b2Click()
{
    DataSet &r = q();
    if (r.state() != DataSetState::Browse)
        r.post();
    // Reopening the rows loses the position, so the id is read first. It is also read before
    // `dupaConfirmare`, which is free to move the dataset. Should `post` throw, none of this runs
    // and the window remains in editing.
    const QVariant id = r[QStringLiteral("id")].value();
    if (dupaConfirmare)
        dupaConfirmare();
    rules::deschide(r, rules::Deschidere::DinNou);
    r.locate(QStringLiteral("id"), id);
    ModEditare(false);
}

// Serves both the button and Esc, which reaches it through the `escape` callback.
void FereastraSalarizare::b3Click()
{
    if (q().isActive())
        q().cancel();
    ModEditare(false);
}

bool FereastraSalarizare::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            zv::core::reported([this] {
                // This leaves only the lambda: on an empty or closed list Enter is still consumed
                // and nothing is edited.
                if (!q().isActive() || q().isEmpty())
                    return;
                q().edit();
                ModEditare(true);
            });
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && editing()) {
        // Matching by name and then by pointer limits the call to the panel's own fields; other
        // watched widgets losing focus are ignored.
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && m_campuri.value(edit->objectName()) == edit)
            zv::core::reported([this, edit] { campParasit(edit); });
    }
    return FereastraPontaj::eventFilter(watched, event);
}

void FereastraSalarizare::done(int result)
{
    zv::core::reported([this] {
        // a row left in edit by closing the window is not saved behind the user's back
        if (q().isActive() && q().state() != DataSetState::Browse)
            q().cancel();
        // the other windows read the stored amounts
        rules::deschide(m_dm.tSalarizare, rules::Deschidere::DinNouDacaEDeschis);
    });
    // The base closes the dialog last, after the unsaved row was cancelled and `tSalarizare`
    // reopened.
    FereastraPontaj::done(result);
}

} // namespace zv::personnel
