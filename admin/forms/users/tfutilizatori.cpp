/*
 * Shows the users in a grid and edits one of them in a panel below it, both working on the one
 * dataset behind `sUtilizatori`. A grid key first puts that dataset in Insert or Edit state, then
 * arataPanoul opens the panel and closes the grid; jx1Click saves the row, or JvXPButton1Click and
 * reject cancel it, and ascundePanoul gives the grid back. The name, Administrare and Vizitator go
 * through the binder, while c2 and c3 show the opposite of their marks, so acordat writes them and
 * aratDrepturile reads them. The passwords are bound to no field and live only in their two boxes.
 */
#include "tfutilizatori.h"
#include "utilizatori.h"

#include <atentie.h>
#include <reported.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <failures.h>
#include <messageboxes.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zv::admin {

using zv::core::reported;

TfUtilizatori::TfUtilizatori(Tdm &dm, QWidget *parent)
    : LookDialog(parent), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fUtilizatori"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setDataSource(&dm.sUtilizatori);
    dbg->dataModel()->setColumns({QStringLiteral("nume")}, {QStringLiteral("Nume")});
    dbg->horizontalHeader()->setStretchLastSection(true);
    // The filter sees the grid's keys before the grid does, so Insert, Delete, Enter and Esc act
    // on the user list.
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    auto *fields = new QFormLayout(panel);
    nume = new QLineEdit(panel);
    nume->setObjectName(QStringLiteral("nume"));
    nume->setMaxLength(50);
    m_binder->bind(nume, &dm.sUtilizatori, QStringLiteral("nume"));
    fields->addRow(QStringLiteral("Nume"), nume);
    parola = new QLineEdit(panel);
    parola->setObjectName(QStringLiteral("parola"));
    reparola = new QLineEdit(panel);
    reparola->setObjectName(QStringLiteral("reparola"));
    for (QLineEdit *e : {parola, reparola})
        e->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Parola"), parola);
    fields->addRow(QStringLiteral("Repeta parola"), reparola);
    auto *drepturi = new QGroupBox(QStringLiteral("Drepturi"), panel);
    auto *boxes = new QVBoxLayout(drepturi);
    // A null `field` leaves the box unbound. c2 and c3 need that: a binding would store the tick
    // itself, while the row must hold its opposite.
    const auto box = [&](const char *name, const char *caption, const char *field) {
        auto *b = new QCheckBox(QString::fromLatin1(caption), drepturi);
        b->setObjectName(QString::fromLatin1(name));
        if (field)
            m_binder->bind(b, &dm.sUtilizatori, QString::fromLatin1(field));
        boxes->addWidget(b);
        return b;
    };
    c1 = box("c1", "Administrare", "administrare");
    // A tick grants: "Salarizare" opens the payroll to him (the row's `personal`, the personnel
    // user's mark, is its opposite), "Personal" the personnel file (`salarizare`, the payroll
    // user's mark, is its opposite).
    c2 = box("c2", "Salarizare", nullptr);
    c2->setToolTip(QStringLiteral("Avans, Lichidare si Raportari"));
    c3 = box("c3", "Personal", nullptr);
    c3->setToolTip(QStringLiteral("Personal, salariatii din nomenclatoare si deschiderea lunii"));
    DBCheckBox1 = box("DBCheckBox1", "Vizitator (vizualizare liste)", "guest");
    DBCheckBox1->setToolTip(QStringLiteral("Vede datele, nu le modifica"));
    fields->addRow(drepturi);
    auto *buttons = new QHBoxLayout;
    jx1 = new QPushButton(QStringLiteral("&De acord (F12)"), panel);
    jx1->setObjectName(QStringLiteral("jx1"));
    JvXPButton1 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    // A QDialog presses an auto-default button on Enter. Here Enter moves between the fields or
    // opens the selected user, so neither button may take it.
    for (QPushButton *b : {jx1, JvXPButton1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    fields->addRow(buttons);
    layout->addWidget(panel);
    panel->hide();

    // The buttons are left out of the filter, so they keep their own handling of Enter and Esc.
    for (QWidget *w : std::initializer_list<QWidget *>{nume, parola, reparola, c1, c2, c3, DBCheckBox1})
        w->installEventFilter(this);
    connect(jx1, &QPushButton::clicked, this, [this] { jx1Click(); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(c1, &QCheckBox::clicked, this, [this] { reported([this] { c1Click(); }); });
    // QCheckBox emits `clicked` for the user's action and not for setChecked, so aratDrepturile
    // can redraw both boxes without writing the marks back.
    connect(c2, &QCheckBox::clicked, this, [this] { reported([this] { acordat(c2, QStringLiteral("personal")); }); });
    connect(c3, &QCheckBox::clicked, this, [this] { reported([this] { acordat(c3, QStringLiteral("salarizare")); }); });
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    // The binder enables its controls again each time it shows the row: the name stays closed
    // while a user is edited, and the two rights while Administrare is ticked.
    const auto follow = [this] { stareaCampurilor(); };
    connect(&dm.sUtilizatori, &zv::data::DataSource::recordChanged, this, follow);
    connect(&dm.sUtilizatori, &zv::data::DataSource::stateChanged, this, follow);
    connect(&dm.sUtilizatori, &zv::data::DataSource::scrolled, this, follow);
    connect(&dm.sUtilizatori, &zv::data::DataSource::dataSetChanged, this, follow);
    // The shortcut belongs to the whole window, so it also fires over the grid; the panel test
    // keeps it from acting when no row is being edited.
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] {
        if (panel->isVisible())
            jx1Click();
    });
    resize(460, 520);
}

// True while the row has changes not yet posted. The methods here ask it before they write a mark
// on a click or cancel the row, since both need an open edit or insert.
bool TfUtilizatori::editing() const
{
    const zv::data::DataSetState s = m_dm.tUtilizatori.state();
    return s == zv::data::DataSetState::Edit || s == zv::data::DataSetState::Insert;
}

// The same window is shown many times, so each showing opens the users again and starts from the
// grid. The panel is put away outside the guarded block, so that happens even when the users
// cannot be opened.
void TfUtilizatori::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] {
        rules::deschideUtilizatori(m_dm);
    });
    ascundePanoul();
}

// Stores the opposite of the tick: unticking "Salarizare" writes `personal` = true, ticking it
// writes false. With no edit open, the click has already flipped the box, so it is redrawn from
// the row and the row stays as it was.
void TfUtilizatori::acordat(QCheckBox *box, const QString &semn)
{
    if (editing())
        m_dm.tUtilizatori[semn].setValue(!box->isChecked());
    else
        aratDrepturile();
}

// A null mark counts as not set, so its box is ticked: `personal` true and `salarizare` null give
// c2 unticked and c3 ticked. With the table closed, or empty and not in an insert, both boxes are
// unticked, since there is no row to grant anything.
void TfUtilizatori::aratDrepturile()
{
    const bool deschis = m_dm.tUtilizatori.isActive() && (editing() || !m_dm.tUtilizatori.isEmpty());
    const auto semn = [&](const char *camp) {
        const zv::data::Field &f = m_dm.tUtilizatori[QString::fromLatin1(camp)];
        return !f.isNull() && f.asBoolean();
    };
    c2->setChecked(deschis && !semn("personal"));
    c3->setChecked(deschis && !semn("salarizare"));
}

// Runs after each signal of the data source. The ticks follow the row even when the panel is
// hidden; the enabling matters only while it is open. `isHidden` asks for the panel's own hidden
// flag, not whether the window is on the screen.
void TfUtilizatori::stareaCampurilor()
{
    aratDrepturile();
    if (panel->isHidden())
        return;
    nume->setEnabled(m_adaugare);
    c2->setEnabled(!c1->isChecked());
    c3->setEnabled(!c1->isChecked());
}

// Expects the dataset already in Insert (`adaugare` true) or Edit. Password boxes are open for a
// new user only, because an edit saves rights and leaves the password alone.
void TfUtilizatori::arataPanoul(bool adaugare)
{
    setWindowTitle(adaugare ? QStringLiteral("Utilizator nou")
                            : QStringLiteral("Drepturile utilizatorului %1").arg(m_dm.tUtilizatori[QStringLiteral("nume")].asString()));
    // Set before the binder refreshes, because stareaCampurilor reads it on the signals that may
    // follow and would otherwise judge the name box by the previous opening.
    m_adaugare = adaugare;
    parola->setEnabled(adaugare);
    reparola->setEnabled(adaugare);
    parola->clear();
    reparola->clear();
    m_binder->refreshAll();
    // The panel must be shown before stareaCampurilor is called below, which returns early for a
    // hidden panel.
    panel->show();
    // With the grid closed, the selection cannot move to another row while this one is being
    // edited.
    dbg->setEnabled(false);
    // Applies the administrator's rule to the row just loaded. As the edit is already open, an
    // administrator's row also gets both marks written as false here.
    c1Click();
    stareaCampurilor();
    if (adaugare)
        nume->setFocus();
    else
        c1->setFocus();
}

// Leaves nothing of the last edit behind: the typed passwords are cleared and every field is
// opened again. The grid is enabled before it takes the focus, as a disabled widget cannot receive
// it.
void TfUtilizatori::ascundePanoul()
{
    panel->hide();
    parola->clear();
    reparola->clear();
    nume->setEnabled(true);
    parola->setEnabled(true);
    reparola->setEnabled(true);
    dbg->setEnabled(true);
    setWindowTitle(kCaption);
    dbg->setFocus();
}

// Appends the row before the panel opens, so the bound fields show the new row. With `personal`
// and `salarizare` false, c2 and c3 come up ticked.
void TfUtilizatori::adauga()
{
    reported([this] {
        m_dm.tUtilizatori.append();
        // Every mark written as the boxes show it: no administrator, both menus, no visitor.
        for (const char *semn : {"administrare", "salarizare", "personal", "guest"})
            m_dm.tUtilizatori[QString::fromLatin1(semn)].setValue(false);
        arataPanoul(true);
    });
}

// Answers true for an empty list as well, without a message, so one test in the caller stops both
// cases. The names are compared exactly, upper and lower case included.
bool TfUtilizatori::esteUtilizatorulCurent(const QString &refuz)
{
    if (m_dm.tUtilizatori.isEmpty())
        return true;
    const QString curent = utilizatorCurent(m_dm.db);
    if (m_dm.tUtilizatori[QStringLiteral("nume")].asString() != curent)
        return false;
    zv::ui::showMessage(refuz);
    return true;
}

// The test comes before edit(), so a refused row never enters Edit state and needs no cancel.
void TfUtilizatori::modifica()
{
    reported([this] {
        if (esteUtilizatorulCurent(QStringLiteral("Nu puteti modifica userul curent!")))
            return;
        m_dm.tUtilizatori.edit();
        arataPanoul(false);
    });
}

// The second question is asked only after a yes to the first. The refresh sits in a block of its
// own, so it runs after a refusal, a no or a failed delete as well as after a successful one.
void TfUtilizatori::sterge()
{
    reported([this] {
        if (esteUtilizatorulCurent(QStringLiteral("Nu puteti sterge userul curent!")))
            return;
        if (!zv::core::atentieStergere(QStringLiteral("Doriti stergerea utilizatorului curent?"))
            || !zv::core::atentieStergere(QStringLiteral("SIGUR ?")))
            return;
        stergeUtilizator(m_dm.tUtilizatori);
    });
    // A failed delete leaves the list as the server has it.
    reported([this] {
        if (m_dm.tUtilizatori.isActive() && !editing())
            m_dm.tUtilizatori.refresh();
    });
}

// Called on a click, when the box loses the focus and when the panel opens; repeating it changes
// nothing more. The marks are written only during an edit. Unticking Administrare opens the two
// boxes again but leaves them ticked, so the former administrator keeps both grants until one is
// taken away.
void TfUtilizatori::c1Click()
{
    const bool administrator = c1->isChecked();
    if (administrator && editing()) {
        m_dm.tUtilizatori[QStringLiteral("salarizare")].setValue(false);
        m_dm.tUtilizatori[QStringLiteral("personal")].setValue(false);
    }
    if (administrator) {
        c2->setChecked(true);
        c3->setChecked(true);
    }
    c2->setEnabled(!administrator);
    c3->setEnabled(!administrator);
}

// A refused password returns from the inner function before the refresh, so the panel stays open
// and the row stays in Insert with what was typed.
void TfUtilizatori::jx1Click()
{
    const bool ok = zv::widgets::guarded([this] {
        zv::data::DataSet &t = m_dm.tUtilizatori;
        if (t.state() == zv::data::DataSetState::Insert) {
            if (parola->text().isEmpty()) {
                zv::ui::showMessage(QStringLiteral("Parola nu poate fi goala!"));
                parola->setFocus();
                return;
            }
            if (parola->text() != reparola->text()) {
                zv::ui::showMessage(QStringLiteral("Atentie la parola"));
                parola->setFocus();
                return;
            }
            // The password is handed over beside the dataset because its box is not bound to the
            // row.
            adaugaUtilizator(t, parola->text());
        } else if (t.state() == zv::data::DataSetState::Edit) {
            salveazaDrepturi(t);
        }
        // Reached only when saving did not throw, so the panel closes only over a row that was
        // stored.
        t.refresh();
        ascundePanoul();
    });
    (void)ok; // on a failure the row stays in the panel, to be corrected or dropped
}

// Hiding the panel stands outside the guarded block, so a failing cancel is reported and the grid
// still comes back.
void TfUtilizatori::JvXPButton1Click()
{
    reported([this] {
        if (editing())
            m_dm.tUtilizatori.cancel();
    });
    ascundePanoul();
}

// Esc in the grid and the window's close button both end here. The dataset belongs to the data
// module and outlives the window, so an open edit is dropped before closing.
void TfUtilizatori::reject()
{
    reported([this] {
        if (editing())
            m_dm.tUtilizatori.cancel();
    });
    ascundePanoul();
    LookDialog::reject();
}

bool TfUtilizatori::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the repeat field for another field (not for the panel's buttons, which judge the
    // two themselves) with a different text: a warning, back to the password.
    if (watched == reparola && event->type() == QEvent::FocusOut && reparola->isEnabled() && panel->isVisible()
        && reparola->text() != parola->text() && QApplication::focusWidget() != jx1
        && QApplication::focusWidget() != JvXPButton1) {
        // Returning false afterwards lets the field finish its own handling of the lost focus.
        zv::ui::showMessage(QStringLiteral("Atentie la parola"));
        parola->setFocus();
        return false;
    }
    if (watched == c1 && event->type() == QEvent::FocusOut) {
        reported([this] { c1Click(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keys not listed go on to the grid, which needs them for moving through the rows.
    if (watched == dbg) {
        switch (key) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Insert: adauga(); return true;
        case Qt::Key_Delete: sterge(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: modifica(); return true;
        default: return false;
        }
    }
    // Esc in a field drops only the edit. The key is consumed here, because QDialog would
    // otherwise close the whole window on it.
    if (key == Qt::Key_Escape) {
        JvXPButton1Click();
        return true;
    }
    if (enter) {
        focusNextChild();
        return true;
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::admin
