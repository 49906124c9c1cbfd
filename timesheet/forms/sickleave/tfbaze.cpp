/*
 * Implements two editors that work on the same current row of tBazaCm, one for twelve sick-leave
 * months and one for three holiday-pay months. While browsing, a move in tPersonal calls
 * positionBase, which brings the base row to that employee; entering the editing mode puts that
 * row in edit state and enables the panel. Typed values and automatic fills both land in the edit
 * buffer, which j4Click posts and j5Click cancels. The row must therefore be positioned before
 * editing starts and must not move until it ends.
 */
#include "tfbaze.h"

#include <bazefill.h>

#include <employees.h>
#include <reported.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::core::reported;

namespace {

// Joins a column prefix and a slot number counted from 1, so "luna" and 3 give "luna3".
QString slotField(const char *name, int k)
{
    return QLatin1String(name) + QString::number(k);
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// An inserted row counts as being edited too, so callers neither call edit() on it again nor
// forget to post it.
bool inEdit(const DataSet &d)
{
    return d.state() == zv::data::DataSetState::Edit || d.state() == zv::data::DataSetState::Insert;
}

/// The fills' question, OK and Cancel under "Atentie!".
bool confirmFill(const QString &question)
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("Atentie!");
    m.text = question;
    m.buttons = zv::ui::Ok | zv::ui::Cancel;
    return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
}

// Surname and first name of the current employee, or an empty string when tPersonal is closed or
// has no rows.
QString employeeNameOf(Tdm &dm)
{
    DataSet &p = dm.tPersonal;
    return p.isActive() && !p.isEmpty()
               ? p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString()
               : QString();
}

// The grid selects whole rows and cannot be edited in place: it serves to choose an employee, and
// Enter on it is free to start editing the base.
VextorGrid *employeeGrid(Tdm &dm, QWidget *parent)
{
    auto *g = new VextorGrid(parent);
    g->setObjectName(QStringLiteral("dbg"));
    g->setDataSource(&dm.sPersonal);
    g->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume"), QStringLiteral("cnp")},
                               {QString(), QString(), QString()});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// Creates a field bound to a column of the current base row. The object name starts as the column
// name; some callers replace it afterwards, which leaves the binding as it is.
QLineEdit *slotEdit(zv::data::DataBinder *binder, Tdm &dm, const QString &field, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(field);
    e->setMaximumWidth(70);
    binder->bind(e, &dm.sBazaCm, field);
    return e;
}

/// The employee under the cursor of `tPersonal`, 0 when none.
qlonglong currentEmployee(Tdm &dm)
{
    DataSet &p = dm.tPersonal;
    return p.isActive() && !p.isEmpty() ? p[QStringLiteral("id")].asLargeInt() : 0;
}

} // namespace

SickLeaveSlots sickLeaveSlotsOf(const DataSet &base)
{
    SickLeaveSlots s{};
    for (int k = 1; k <= 12; ++k) {
        // Columns are numbered from 1 and the array from 0, so "luna1" goes to s[0] and "luna12"
        // to s[11].
        SickLeaveSlot &slot = s[k - 1];
        slot.luna = base[slotField("luna", k)].asInteger();
        slot.anul = base[slotField("anul", k)].asInteger();
        slot.bazacm = base[slotField("bazacm", k)].asLargeInt();
        slot.zc = base[slotField("zc", k)].asInteger();
        slot.zl = base[slotField("zl", k)].asInteger();
    }
    return s;
}

// Writes all five columns of each slot, zeros included, so a caller that wants to keep some months
// must pass them in again. This is why the automatic fill starts from sickLeaveSlotsOf.
void setSickLeaveSlots(DataSet &base, const SickLeaveSlots &values)
{
    for (int k = 1; k <= 12; ++k) {
        const SickLeaveSlot &slot = values[k - 1];
        base[slotField("luna", k)].setValue(slot.luna);
        base[slotField("anul", k)].setValue(slot.anul);
        base[slotField("bazacm", k)].setValue(qlonglong(slot.bazacm));
        base[slotField("zc", k)].setValue(slot.zc);
        base[slotField("zl", k)].setValue(slot.zl);
    }
}

// Reads the three holiday-pay slots from the same row that holds the sick-leave months, with the
// same shift from column 1 to index 0.
HolidaySlots holidaySlotsOf(const DataSet &base)
{
    HolidaySlots s{};
    for (int k = 1; k <= 3; ++k) {
        s[k - 1].bazaco = base[slotField("bazaco", k)].asLargeInt();
        s[k - 1].zco = base[slotField("zco", k)].asInteger();
    }
    return s;
}

void setHolidaySlots(DataSet &base, const HolidaySlots &values)
{
    for (int k = 1; k <= 3; ++k) {
        base[slotField("bazaco", k)].setValue(qlonglong(values[k - 1].bazaco));
        base[slotField("zco", k)].setValue(values[k - 1].zco);
    }
}

// Finds the employee's row in the open table first and creates one in the database when it is not
// there. An id of 0, as currentEmployee gives for no employee, changes nothing, and without a
// company no row is added.
void positionBase(Tdm &dm, qlonglong idpers)
{
    DataSet &b = dm.tBazaCm;
    if (idpers == 0)
        return;
    rules::deschideBazeCm(dm);
    if (inEdit(b))
        return; // the row being edited stays
    const QString key = QString::number(idpers);
    if (b.locate(QStringLiteral("idpers"), key, zv::data::LocateOption::CaseInsensitive))
        return;
    const std::optional<zv::core::Company> company = dm.company();
    if (!company)
        return;
    // The new row is added outside the open dataset, so the dataset has to be refreshed before the
    // second locate can find it.
    zv::personnel::ensureBaseRow(*company, idpers);
    b.refresh();
    b.locate(QStringLiteral("idpers"), key, zv::data::LocateOption::CaseInsensitive);
}

// --- what both share -----------------------------------------------------------------------------------

FereastraBaza::FereastraBaza(Tdm &dm, QWidget *parent) : FereastraPontaj(parent), m_dm(dm)
{
    // The name is looked up at the time of each call, so it follows the cursor of tPersonal.
    employeeName = [this] { return employeeNameOf(m_dm); };
    dbg = employeeGrid(m_dm, this);
    // Lets eventFilter see Enter and Esc before the grid handles them itself.
    dbg->installEventFilter(this);
    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    j4 = new QPushButton(QStringLiteral("De acord"), panel);
    j4->setObjectName(QStringLiteral("j4"));
    j5 = new QPushButton(QStringLiteral("Renunta"), panel);
    j5->setObjectName(QStringLiteral("j5"));
    // Push buttons in a dialog are auto-default in Qt, so Enter in a field could press one of
    // them. With that off, Enter is left to the field keys set up below.
    for (QPushButton *b : {j4, j5})
        b->setAutoDefault(false);
    // Enter on the last field is "De acord"; Esc in any field is "Renunta".
    keys().setOnLastEnter([this] { j4->click(); });
    escape = [this] { j5->click(); };
    setConfirmButton(j4);
    connect(j4, &QPushButton::clicked, this, [this] { reported([this] { j4Click(); }); });
    connect(j5, &QPushButton::clicked, this, [this] { reported([this] { j5Click(); }); });
}

// Posts before leaving the editing mode: if the post throws, ModEditare is not reached and the
// user keeps the row and the typed values. With nothing in edit state it just ends the mode.
void FereastraBaza::j4Click()
{
    DataSet &b = m_dm.tBazaCm;
    if (inEdit(b))
        b.post();
    ModEditare(false);
}

// Drops the edit buffer, including what an automatic fill wrote into it, then goes back to
// browsing.
void FereastraBaza::j5Click()
{
    DataSet &b = m_dm.tBazaCm;
    if (inEdit(b))
        b.cancel();
    ModEditare(false);
}

// Runs an automatic fill on the current base row. It does nothing without a company, a base row or
// an employee. The id comes from tPersonal while the values go to tBazaCm, so both must stand on
// the same employee, which positionBase sees to.
void FereastraBaza::fill(const std::function<void(const zv::core::Company &, qlonglong, DataSet &)> &write)
{
    const std::optional<zv::core::Company> company = m_dm.company();
    DataSet &b = m_dm.tBazaCm;
    const qlonglong idpers = currentEmployee(m_dm);
    if (!company || !b.isActive() || b.isEmpty() || idpers == 0)
        return;
    // The row must be in edit state before its fields are written. It is not posted here, so
    // "Renunta" can still undo the fill.
    if (!inEdit(b))
        b.edit();
    write(*company, idpers, b);
}

// Handles keys pressed in the employee grid. Returning true keeps the key from the grid and from
// the dialog; anything else goes on to the base class.
bool FereastraBaza::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (isEnter(key)) {
            reported([this] { ModEditare(true); });
            return true;
        }
    }
    return FereastraPontaj::eventFilter(watched, event);
}

// --- the sick-leave base ------------------------------------------------------------------------------

TfBazaCm::TfBazaCm(Tdm &dm, QWidget *parent) : FereastraBaza(dm, parent), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fBazaCm"));
    setWindowTitle(browsingCaption());
    setFixedSize(731, 560);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(dbg, 1);
    panel->setFixedWidth(340);
    layout->addWidget(panel);
    auto *pl = new QVBoxLayout(panel);
    auto *hired = new QHBoxLayout();
    hired->addWidget(new QLabel(QStringLiteral("Data angajarii:"), panel));
    DBText1 = new QLabel(panel);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    hired->addWidget(DBText1, 1);
    pl->addLayout(hired);
    jvt = new QLabel(QStringLiteral("Stagiu de cotizare"), panel);
    jvt->setObjectName(QStringLiteral("jvt"));
    QFont bold = jvt->font();
    bold.setBold(true);
    jvt->setFont(bold);
    pl->addWidget(jvt);
    Label1 = new QLabel(QStringLiteral("Luna               anul     zile   zile      baza"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("cotiz. normate"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    pl->addWidget(Label1);
    pl->addWidget(Label2);
    auto *g = new QGridLayout();
    g->setVerticalSpacing(2);
    pl->addLayout(g);
    // Builds one line per month: the month list, year, contribution days, norm days and base. The
    // month list is not bound through m_binder; it writes its column itself and showMonths reads
    // it back.
    for (int k = 1; k <= 12; ++k) {
        auto *c = new QComboBox(panel);
        c->setObjectName(QStringLiteral("JvDBComboBox%1").arg(k));
        // Each item carries its month number as data, so the stored value does not depend on the
        // text. A month without a name in numeLuni is shown as its number.
        for (int m = 1; m <= 12; ++m)
            c->addItem(m_dm.numeLuni[m].isEmpty() ? QString::number(m) : m_dm.numeLuni[m], m);
        const QString field = slotField("luna", k);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // showing a row cannot put it in edit state.
        connect(c, &QComboBox::activated, this, [this, c, field](int index) {
            reported([&] {
                DataSet &b = m_dm.tBazaCm;
                if (!b.isActive() || b.isEmpty())
                    return;
                if (!inEdit(b))
                    b.edit();
                b[field].setValue(c->itemData(index).toInt());
            });
        });
        luna[k - 1] = c;
        anul[k - 1] = slotEdit(m_binder, m_dm, slotField("anul", k), panel);
        zc[k - 1] = slotEdit(m_binder, m_dm, slotField("zc", k), panel);
        zl[k - 1] = slotEdit(m_binder, m_dm, slotField("zl", k), panel);
        bazacm[k - 1] = slotEdit(m_binder, m_dm, slotField("bazacm", k), panel);
        // The year fields are named DBEdit37 to DBEdit48, replacing the column names given by
        // slotEdit.
        anul[k - 1]->setObjectName(QStringLiteral("DBEdit%1").arg(36 + k));
        QWidget *row[] = {c, anul[k - 1], zc[k - 1], zl[k - 1], bazacm[k - 1]};
        for (int i = 0; i < 5; ++i) {
            g->addWidget(row[i], k - 1, i);
            // Fields are registered from left to right and month by month, which makes the base of
            // the twelfth month the last one, where Enter confirms.
            keys().watch(row[i]);
        }
    }
    bazacm[11]->setObjectName(QStringLiteral("DBEdit36"));
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(j4);
    buttons->addWidget(j5);
    pl->addLayout(buttons);
    JvXPButton1 = new QPushButton(QStringLiteral("Preluare automata din lunile anterioare"), panel);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    pl->addWidget(JvXPButton1);
    pl->addStretch();
    auto *bottom = new QHBoxLayout();
    cotizare = new QPushButton(QStringLiteral("Listeaza stagiu de cotizare"), this);
    cotizare->setObjectName(QStringLiteral("cotizare"));
    JvgButton1 = new QPushButton(QStringLiteral("X"), this);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    bottom->addWidget(cotizare, 1);
    bottom->addWidget(JvgButton1);
    pl->addLayout(bottom);
    for (QPushButton *b : {JvXPButton1, cotizare, JvgButton1})
        b->setAutoDefault(false);

    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    // The binder does not know the month lists, so they are set again whenever the record, the
    // position, the dataset or its state changes.
    connect(&m_dm.sBazaCm, &zv::data::DataSource::recordChanged, this, [this] { showMonths(); });
    connect(&m_dm.sBazaCm, &zv::data::DataSource::scrolled, this, [this] { showMonths(); });
    connect(&m_dm.sBazaCm, &zv::data::DataSource::dataSetChanged, this, [this] { showMonths(); });
    connect(&m_dm.sBazaCm, &zv::data::DataSource::stateChanged, this, [this] { showMonths(); });
    // Browsing: the base follows the employee under the cursor (a row added when he has none).
    connect(&m_dm.sPersonal, &zv::data::DataSource::scrolled, this, [this] {
        // During editing the base row must stay where it is, and a hidden window has no reason to
        // look up or add base rows while others scroll tPersonal.
        if (isVisible() && !editing())
            reported([this] {
                positionBase(m_dm, currentEmployee(m_dm));
                DBText1->setText(m_dm.tPersonal[QStringLiteral("dataangajarii")].asDate().toString(QStringLiteral("dd.MM.yyyy")));
            });
    });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(cotizare, &QPushButton::clicked, this, [this] { reported([this] { cotizareClick(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfBazaCm::browsingCaption() const
{
    return QStringLiteral("Baza calcul concedii medicale");
}

QString TfBazaCm::editingCaption() const
{
    return QStringLiteral("Baza medicale pentru : ");
}

// The flag is set before the window runs because prepareShow and modeChanged read it to choose the
// layout and what happens when editing ends.
int TfBazaCm::execDinConcedii()
{
    dinConcedii = true;
    return execOnEmployee();
}

int TfBazaCm::execDinMeniu()
{
    dinConcedii = false;
    return execBrowsing();
}

// Sets the twelve month lists from the current base row, or empties them when there is none.
void TfBazaCm::showMonths()
{
    const DataSet &b = m_dm.tBazaCm;
    const bool some = b.isActive() && !b.isEmpty();
    for (int k = 1; k <= 12; ++k) {
        QComboBox *c = luna[k - 1];
        // Keeps the change of index from signalling anyone while the list is only catching up with
        // the data.
        const QSignalBlocker block(c);
        const int m = some ? b[slotField("luna", k)].asInteger() : 0;
        // List positions start at 0: a stored 3 selects position 2, while 0 or 13 gives -1 and
        // leaves the list blank.
        c->setCurrentIndex(m >= 1 && m <= 12 ? m - 1 : -1);
    }
}

// Arranges the window for its opener, then loads the employee's row into the fields. The base is
// positioned before refreshAll and showMonths, since both read the current row.
void TfBazaCm::prepareShow()
{
    cotizare->setEnabled(dinConcedii);
    // From the menu browsing starts at the first employee; from a certificate the cursor has to
    // stay on the employee of that certificate.
    if (!dinConcedii && m_dm.tPersonal.isActive())
        m_dm.tPersonal.first();
    positionBase(m_dm, currentEmployee(m_dm));
    const QString name = employeeNameOf(m_dm);
    dbg->setVisible(!dinConcedii);
    cotizare->setVisible(dinConcedii);
    // Without the employee grid the window shrinks to the width the panel needs.
    setFixedSize(dinConcedii ? 356 : 731, 560);
    jvt->setText(dinConcedii ? QStringLiteral("Stagiu de cotizare pentru ") + name : QStringLiteral("Stagiu de cotizare"));
    DBText1->setText(m_dm.tPersonal.isActive() && !m_dm.tPersonal.isEmpty()
                         ? m_dm.tPersonal[QStringLiteral("dataangajarii")].asDate().toString(QStringLiteral("dd.MM.yyyy"))
                         : QString());
    m_binder->refreshAll();
    showMonths();
}

// Switches between the grid and the panel so that one of them is enabled at a time. Disabling the
// grid keeps the user from moving to another employee with a row in edit state.
void TfBazaCm::modeChanged(bool editing)
{
    if (editing) {
        DataSet &b = m_dm.tBazaCm;
        // The row enters edit state as soon as the mode starts, so j4Click posts it even if no
        // field was changed.
        if (b.isActive() && !b.isEmpty() && !inEdit(b))
            b.edit();
        panel->setEnabled(true);
        dbg->setEnabled(false);
        cotizare->setEnabled(dinConcedii);
        luna[0]->setFocus();
    } else {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        cotizare->setEnabled(true);
        // Opened from a certificate there is no grid to go back to, so the end of editing closes
        // the window. This holds for both "De acord" and "Renunta".
        if (dinConcedii)
            done(mrOk);
        else
            dbg->setFocus();
    }
}

void TfBazaCm::JvXPButton1Click()
{
    if (!confirmFill(QStringLiteral("Doriti preluarea automata a stagiului de cotizare?")))
        return;
    fill([](const zv::core::Company &company, qlonglong idpers, DataSet &b) {
        // The current slots, including unsaved changes, go into the calculation, and its result
        // replaces all twelve in the edit buffer.
        setSickLeaveSlots(b, fillSickLeaveBase(company, idpers, sickLeaveSlotsOf(b)));
    });
    // Shows the filled values in both kinds of control: the bound fields through the binder, the
    // month lists through showMonths.
    m_binder->refreshAll();
    showMonths();
}

// Posts pending changes, runs the callback that prints the record, then puts the row back in edit
// state so the user can go on. Outside the certificate mode it does nothing.
void TfBazaCm::cotizareClick()
{
    if (!dinConcedii)
        return;
    DataSet &b = m_dm.tBazaCm;
    if (inEdit(b))
        b.post();
    // the record reads the stored months and never stores the months it moves
    struct EditAgain {
        DataSet &b;
        // The destructor runs when the method is left, also if listeazaStagiu throws, so the
        // window does not stay in editing mode over a row that is no longer in edit state.
        ~EditAgain()
        {
            reported([this] {
                if (b.isActive() && !b.isEmpty() && !inEdit(b))
                    b.edit();
            });
        }
    } again{b};
    if (listeazaStagiu)
        listeazaStagiu();
}


// --- the holiday-pay base -----------------------------------------------------------------------------

TfBazaCo::TfBazaCo(Tdm &dm, QWidget *parent) : FereastraBaza(dm, parent), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fBazaCo"));
    setWindowTitle(browsingCaption());
    setFixedSize(480, 520);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbg, 1);
    layout->addWidget(panel);
    auto *g = new QGridLayout(panel);
    JvGradientHeaderPanel1 = new QLabel(QStringLiteral("Venituri in ultimele 3 luni"), panel);
    JvGradientHeaderPanel1->setObjectName(QStringLiteral("JvGradientHeaderPanel1"));
    QFont bold = JvGradientHeaderPanel1->font();
    bold.setBold(true);
    JvGradientHeaderPanel1->setFont(bold);
    g->addWidget(JvGradientHeaderPanel1, 0, 0, 1, 3);
    Label5 = new QLabel(QStringLiteral("Zile       Suma"), panel);
    Label5->setObjectName(QStringLiteral("Label5"));
    g->addWidget(Label5, 1, 1, 1, 2);
    // The three month labels are reached through pointers to their members, as their names skip
    // Label3. Slot k takes grid line k + 1, below the title and the column heading.
    QLabel **months[] = {&Label1, &Label2, &Label4};
    const char *monthNames[] = {"Label1", "Label2", "Label4"};
    const char *dayNames[] = {"DBEdit2", "DBEdit5", "DBEdit8"};
    const char *sumNames[] = {"DBEdit3", "DBEdit6", "DBEdit9"};
    for (int k = 1; k <= 3; ++k) {
        *months[k - 1] = new QLabel(panel);
        (*months[k - 1])->setObjectName(QLatin1String(monthNames[k - 1]));
        zco[k - 1] = slotEdit(m_binder, m_dm, slotField("zco", k), panel);
        zco[k - 1]->setObjectName(QLatin1String(dayNames[k - 1]));
        bazaco[k - 1] = slotEdit(m_binder, m_dm, slotField("bazaco", k), panel);
        bazaco[k - 1]->setObjectName(QLatin1String(sumNames[k - 1]));
        bazaco[k - 1]->setMaximumWidth(110);
        g->addWidget(*months[k - 1], k + 1, 0);
        g->addWidget(zco[k - 1], k + 1, 1);
        g->addWidget(bazaco[k - 1], k + 1, 2);
        keys().watch(zco[k - 1]);
        keys().watch(bazaco[k - 1]);
    }
    JvXPButton1 = new QPushButton(QStringLiteral(" Preluare automata   din lunile anterioare"), panel);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    g->addWidget(j4, 5, 0);
    g->addWidget(j5, 5, 1);
    g->addWidget(JvXPButton1, 5, 2);
    JvXPButton1->setAutoDefault(false);

    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    connect(&m_dm.sPersonal, &zv::data::DataSource::scrolled, this, [this] {
        if (isVisible() && !editing())
            reported([this] { positionBase(m_dm, currentEmployee(m_dm)); });
    });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
}

QString TfBazaCo::browsingCaption() const
{
    return QStringLiteral("Baza calcul concedii de odihna");
}

QString TfBazaCo::editingCaption() const
{
    return QStringLiteral("Baza concediu de odihna pentru : ");
}

void TfBazaCo::prepareShow()
{
    // the three months before the company's month, the most recent first
    int m = m_dm.luna, y = m_dm.anul;
    for (QLabel *l : {Label1, Label2, Label4}) {
        // Each step goes back one month from the last and carries the year along: from February
        // 2024 the labels show January, December and November. The label beside slot 1 is thus the
        // month just before the company's.
        std::tie(m, y) = previousMonth(m, y);
        l->setText(m_dm.numeLuni[m]);
    }
    // Browsing starts at the first employee, and the base row is brought to him before the fields
    // are refreshed.
    if (m_dm.tPersonal.isActive())
        m_dm.tPersonal.first();
    positionBase(m_dm, currentEmployee(m_dm));
    m_binder->refreshAll();
}

// Works as in the sick-leave window, except that the end of editing returns to the grid and leaves
// the window open.
void TfBazaCo::modeChanged(bool editing)
{
    if (editing) {
        DataSet &b = m_dm.tBazaCm;
        if (b.isActive() && !b.isEmpty() && !inEdit(b))
            b.edit();
        panel->setEnabled(true);
        dbg->setEnabled(false);
        zco[0]->setFocus();
    } else {
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    }
}

void TfBazaCo::JvXPButton1Click()
{
    if (!confirmFill(QStringLiteral("Doriti preluarea automata a bazei de calcul CO?")))
        return;
    fill([](const zv::core::Company &company, qlonglong idpers, DataSet &b) {
        // Just the bazaco and zco columns are written, so the sick-leave months kept in the same
        // row are untouched.
        setHolidaySlots(b, fillHolidayBase(company, idpers, holidaySlotsOf(b)));
    });
    m_binder->refreshAll();
}


} // namespace zv::timesheet
