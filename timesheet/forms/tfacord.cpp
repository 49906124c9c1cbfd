/*
 * Runs the piece-work window, where an employee, then a day of the company's month, then the day's
 * operations are chosen, together with the small picker that fills one row. Enter on the employee
 * grid switches to editing, Enter in the day box loads that day's list, and the buttons add,
 * change or delete rows. The list shows `qAcordOperatie`, while writes go through `tAcord`, so
 * each change locates or appends there, posts or cancels, and then reloads the list. The picker
 * only edits the row on which `tAcord` stands; its caller must start the edit before opening it
 * and finish it afterwards. A separate path applies a realisation percentage to many employees.
 */
#include "tfacord.h"

#include "tforeavans.h"

#include <deschiderepontaj.h>
#include <procentrealizari.h>
#include <pontajdate.h>

#include <define.h>
#include <formhelpers.h>
#include <reported.h>
#include <uceresalariat.h>
#include <checklist.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <datasetmodel.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::timesheet {

using zv::data::DataSet;
using zv::core::reported;
using zv::rtl::Decimal;
using zv::core::intreg;
using zv::core::zecimal;

namespace {

// Qt reports the main Enter key and the keypad one as different codes; both count as confirmation
// here.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// --- the operation picker ---------------------------------------------------------------------------

TfSelOperatie::TfSelOperatie(Tdm &dm, QWidget *parent) : LookDialog(parent), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fSelOperatie"));
    setWindowTitle(QStringLiteral("fSelOperatie"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(271, 97);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Operatie executata"), this), 0, 0, 1, 2);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    g->addWidget(DBLookupComboBox1, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nr.Bucati"), this), 2, 0);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    g->addWidget(DBEdit1, 2, 1);
    // Both controls write straight into the current row of `sAcord`: the combo shows `denumire`
    // but stores the operation's `id` in `idoperatie`. The dialog therefore returns nothing but OK
    // or Cancel, and the row must already be in append or edit when it opens.
    m_binder->bindLookup(DBLookupComboBox1, &dm.sAcord, QStringLiteral("idoperatie"), &dm.sOperatii, QStringLiteral("id"),
                         QStringLiteral("denumire"));
    m_binder->bind(DBEdit1, &dm.sAcord, QStringLiteral("bucati"));
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showError(m); });
    // Without the filters Enter and Escape would get the dialog's own handling instead of the
    // steps in `eventFilter`.
    DBLookupComboBox1->installEventFilter(this);
    DBEdit1->installEventFilter(this);
}

// The same dialog object serves every row, so the controls are reloaded at each showing; otherwise
// they could still show the values of the row edited before.
void TfSelOperatie::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    m_binder->refreshAll();
    DBLookupComboBox1->setFocus();
}

// Enter goes from the operation to the number of pieces and from there accepts; Escape cancels
// from either control. Returning true ends the key here, so the dialog does not react to it a
// second time.
bool TfSelOperatie::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape && (watched == DBLookupComboBox1 || watched == DBEdit1)) {
            done(mrCancel);
            return true;
        }
        if (isEnter(key) && watched == DBLookupComboBox1) {
            DBEdit1->setFocus();
            return true;
        }
        if (isEnter(key) && watched == DBEdit1) {
            done(mrOk);
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

// --- the window ---------------------------------------------------------------------------------------

TfAcord::TfAcord(Tdm &dm, QWidget *parent) : FereastraPontaj(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fAcord"));
    setWindowTitle(QStringLiteral("Operatii acord"));
    resize(425, 563);
    // Yields surname and first name of the current `tPersonal` row, or an empty text when the
    // table is closed or has no rows, so it can be called at any time.
    employeeName = [this] {
        DataSet &p = m_dm.tPersonal;
        return p.isActive() && !p.isEmpty() ? p[QStringLiteral("nume")].asString() + QLatin1Char(' ')
                                                  + p[QStringLiteral("prenume")].asString()
                                            : QString();
    };
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    layout->addLayout(top);
    j5 = new QPushButton(QStringLiteral("Listeaza fisa individuala"), this);
    j5->setObjectName(QStringLiteral("j5"));
    j6 = new QPushButton(QStringLiteral("Initializeaza procent realizari"), this);
    j6->setObjectName(QStringLiteral("j6"));
    JvgButton1 = new QPushButton(QStringLiteral("X"), this);
    JvgButton1->setObjectName(QStringLiteral("JvgButton1"));
    for (QPushButton *b : {j5, j6, JvgButton1}) {
        // Push buttons in a QDialog are auto-default and would answer Enter; in this window Enter
        // has its own meaning in the grid, the day box and the list.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sPersonal);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")},
                                 {QStringLiteral("Nume"), QStringLiteral("Prenume")});
    dbg->setColumnWidth(0, 174);
    dbg->setColumnWidth(1, 242);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFixedHeight(310);
    layout->addWidget(panel);
    auto *pl = new QVBoxLayout(panel);
    auto *day = new QHBoxLayout();
    pl->addLayout(day);
    day->addWidget(new QLabel(QStringLiteral("Ziua"), panel));
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    day->addWidget(Edit1);
    day->addStretch();
    pann = new QWidget(panel);
    pann->setObjectName(QStringLiteral("pann"));
    pl->addWidget(pann, 1);
    auto *g = new QGridLayout(pann);
    g->addWidget(new QLabel(QStringLiteral("Ziua"), pann), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Operatia"), pann), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Numar operatii"), pann), 0, 2);
    DBLookupListBox1 = zv::core::datasetList(&m_dm.sqAcordOperatie,
                                                  {QStringLiteral("ziua"), QStringLiteral("denumire"), QStringLiteral("bucati")},
                                                  pann);
    DBLookupListBox1->setObjectName(QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->installEventFilter(this);
    g->addWidget(DBLookupListBox1, 1, 0, 1, 3);
    auto *buttons = new QHBoxLayout();
    g->addLayout(buttons, 2, 0, 1, 3);
    // Takes the member pointer by reference, so a single call both creates the button and sets
    // `b1` to `b4`. The parent is `pann`, which means that disabling `pann` disables the four
    // buttons as well.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), pann);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(b1, "b1", "&Adauga");
    button(b2, "b2", "&Modifica");
    button(b3, "b3", "&Sterge");
    button(b4, "b4", "&Inapoi");
    // Adding, changing and deleting need a confirmed day, so these three wait for `confirmaZiua`;
    // `b4`, the way back to the day box, is left on.
    for (QPushButton *b : {b1, b2, b3})
        b->setEnabled(false);
    panel->setEnabled(false);
    Edit1->installEventFilter(this);

    // Both dialogs are created once, owned by this window through Qt's parent link, and reused;
    // whatever varies between uses is set before each `exec`.
    fOreAvans = new TfOreAvans(this);
    fSelOperatie = new TfSelOperatie(m_dm, this);

    // The statement is a hook set from outside. Calling an empty `std::function` throws, hence the
    // test.
    connect(j5, &QPushButton::clicked, this, [this] {
        if (fisaIndividuala)
            reported(fisaIndividuala);
    });
    connect(j6, &QPushButton::clicked, this, [this] { reported([this] { j6Click(); }); });
    connect(JvgButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(b1, &QPushButton::clicked, this, [this] { reported([this] { b1Click(); }); });
    connect(b2, &QPushButton::clicked, this, [this] { reported([this] { b2Click(); }); });
    connect(b3, &QPushButton::clicked, this, [this] { reported([this] { b3Click(); }); });
    connect(b4, &QPushButton::clicked, this, [this] { Edit1->setFocus(); });
}

QString TfAcord::browsingCaption() const
{
    return QStringLiteral("Operatii acord");
}

QString TfAcord::editingCaption() const
{
    return QStringLiteral("Operatii acord pentru : ");
}

// While editing, the grid and the two upper buttons are locked so that the employee cannot change
// under the open day. Going back loads the list with 0, the whole month, and enables the grid
// before focusing it, because a disabled widget cannot take the focus.
void TfAcord::modeChanged(bool editing)
{
    if (editing) {
        panel->setEnabled(true);
        dbg->setEnabled(false);
        j5->setEnabled(false);
        j6->setEnabled(false);
        Edit1->setFocus();
    } else {
        j5->setEnabled(true);
        j6->setEnabled(true);
        IncarcaOperatiiZi(0);
        panel->setEnabled(false);
        dbg->setEnabled(true);
        dbg->setFocus();
    }
}

void TfAcord::IncarcaOperatiiZi(int zi)
{
    rules::deschideOperatiiAcord(m_dm, zi);
}

// The upper bound follows the company's month: in February 2023 the box accepts 1 to 28, in
// February 2024 also 29. Text that converts to 0 falls below the lower bound and gives no day,
// just like a number out of range.
std::optional<int> TfAcord::ziua() const
{
    const int zi = StrToIntZero(Edit1->text().trimmed());
    // only the days of the month: a 30 February would stop every later statement of the employee
    if (zi < 1 || zi > QDate(m_dm.anul, m_dm.luna, 1).daysInMonth())
        return std::nullopt;
    return zi;
}

// An empty box does nothing and an impossible day keeps the focus in the box, so the list is
// loaded for real days only. With a valid day, such as 12, the buttons come on, the list of the
// 12th is loaded and the focus moves into it.
void TfAcord::confirmaZiua()
{
    if (Edit1->text().trimmed().isEmpty())
        return;
    const std::optional<int> zi = ziua();
    if (!zi) {
        Edit1->setFocus();
        return;
    }
    // `eventFilter` turned `pann` off when the day box took the focus; it has to be on again
    // before the list inside it can be focused below.
    pann->setEnabled(true);
    dbg->setEnabled(false);
    for (QPushButton *b : {b1, b2, b3})
        b->setEnabled(true);
    IncarcaOperatiiZi(*zi);
    DBLookupListBox1->setFocus();
}

// Escape in the day box gives control back to the employee grid. The day buttons go off, so the
// next employee again starts with confirming a day, and the grid is enabled before it gets the
// focus.
void TfAcord::leaveDay()
{
    for (QPushButton *b : {b1, b2, b3})
        b->setEnabled(false);
    panel->setEnabled(false);
    j5->setEnabled(true);
    j6->setEnabled(true);
    dbg->setEnabled(true);
    dbg->setFocus();
}

// Adds one row for the current employee and the day in the box. The four key fields are filled
// before the picker opens, so the user supplies only the operation and the pieces. With no valid
// day it returns before touching `tAcord`.
void TfAcord::b1Click()
{
    const std::optional<int> zi = ziua();
    if (!zi)
        return;
    DataSet &a = m_dm.tAcord;
    rules::deschideAcord(m_dm);
    a.append();
    a[QStringLiteral("idpers")].setValue(m_dm.tPersonal[QStringLiteral("id")].value());
    a[QStringLiteral("luna")].setValue(m_dm.luna);
    a[QStringLiteral("anul")].setValue(m_dm.anul);
    a[QStringLiteral("ziua")].setValue(*zi);
    // `exec` blocks until the picker closes; by then its controls have worked on the appended row,
    // and only OK stores it.
    if (fSelOperatie->exec() == zv::widgets::LookDialog::mrOk)
        a.post();
    else
        a.cancel();
    // The visible list is a dataset of its own, so after `tAcord` is refreshed it has to be loaded
    // again to show the new row.
    a.refresh();
    IncarcaOperatiiZi(*zi);
    b2->setEnabled(true);
    b3->setEnabled(true);
}

// Carries the choice from the displayed list to the editable table: it opens `tAcord` and moves it
// to the row with the same `id`. False means that the list is closed or empty, or that the row is
// not found; callers must not edit or delete then, as `tAcord` may stand on some other row.
bool TfAcord::locateChosen()
{
    DataSet &list = m_dm.qAcordOperatie;
    DataSet &a = m_dm.tAcord;
    if (!list.isActive() || list.isEmpty())
        return false;
    rules::deschideAcord(m_dm);
    // the row's own key: two identical rows of a day stay two rows
    return a.locate(QStringLiteral("id"), list[QStringLiteral("id")].value());
}

// Changes the chosen row in the picker, under the same post-or-cancel rule as adding. When nothing
// can be located no edit starts, but the day's list is still reloaded.
void TfAcord::b2Click()
{
    DataSet &a = m_dm.tAcord;
    if (locateChosen()) {
        a.edit();
        if (fSelOperatie->exec() == zv::widgets::LookDialog::mrOk)
            a.post();
        else
            a.cancel();
        a.refresh();
    }
    if (const std::optional<int> zi = ziua())
        IncarcaOperatiiZi(*zi);
}

void TfAcord::b3Click()
{
    DataSet &a = m_dm.tAcord;
    // The question comes first and `&&` stops at a refusal, so `tAcord` is moved and the row
    // removed only after a yes.
    if (zv::core::atentieStergere(QStringLiteral("Doriti stergerea operatiei?"))
        && locateChosen())
        a.remove();
    if (a.isActive())
        a.refresh();
    const std::optional<int> zi = ziua();
    if (zi)
        IncarcaOperatiiZi(*zi);
    // Looks for another row of the same employee and day. With two rows on the 12th, deleting one
    // still finds the other and both buttons stay on; deleting the last finds none and turns them
    // off. The values must keep the order of the names in the key string.
    const bool left = zi && a.isActive()
                      && a.locate(QStringLiteral("idpers;luna;anul;ziua"),
                                  {m_dm.tPersonal[QStringLiteral("id")].value(), m_dm.luna, m_dm.anul, *zi});
    b2->setEnabled(left);
    b3->setEnabled(left);
}

// Collects the percentage, then the employees, then a final confirmation, and writes nothing until
// all three are given. Cancelling at any step leaves the pay rows as they were.
void TfAcord::j6Click()
{
    // Must be set before `exec`: the dialog reads the flag while it is being shown and picks its
    // caption by it.
    fOreAvans->procentRealizari = true;
    if (fOreAvans->exec() != zv::widgets::LookDialog::mrOk)
        return;
    const int procent = fOreAvans->valoare();
    std::optional<QList<bool>> alesi;
    // A selector set from outside takes precedence over the check-list form. If neither is there,
    // or the form is cancelled, `alesi` stays without a value and the method ends.
    if (alegeSalariati) {
        alesi = alegeSalariati();
    } else if (fCereSalariat) {
        fCereSalariat->dinDeclaratie = false;
        if (fCereSalariat->exec() == QDialog::Accepted) {
            QList<bool> checked;
            for (int i = 0; i < fCereSalariat->jclb->count(); ++i)
                checked.append(fCereSalariat->jclb->isChecked(i));
            alesi = checked;
        }
    }
    if (!alesi)
        return;
    if (zv::core::atentie(QStringLiteral("Aceasta operatie are ca efect calcularea realizarilor in functie de procent. "
                                              "Doriti calcularea realizarilor?"),
                               zv::ui::Ok | zv::ui::Cancel)
        != zv::ui::Answer::Ok)
        return;
    aplicaProcent(procent, *alesi);
}

bool TfAcord::aplicaProcent(int procent, const QList<bool> &alesi)
{
    return rules::aplicaProcentRealizari(m_dm, {procent, alesi});
}

bool TfAcord::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == Edit1) {
        // Once the cursor is back in the day box the list may no longer match the day typed, so
        // the list and its buttons stay locked until `confirmaZiua` accepts a day.
        pann->setEnabled(false);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == dbg) {
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
            if (key == Qt::Key_P) {
                j5->click();
                return true;
            }
            if (isEnter(key)) {
                reported([this] { ModEditare(true); });
                return true;
            }
        } else if (watched == Edit1) {
            if (isEnter(key)) {
                reported([this] { confirmaZiua(); });
                return true;
            }
            if (key == Qt::Key_Escape) {
                leaveDay();
                return true;
            }
        } else if (watched == DBLookupListBox1) {
            // The list's keys go through the buttons rather than straight to the methods:
            // `click()` does nothing on a disabled button, so Enter or Delete cannot act while
            // `b2` or `b3` is off.
            QPushButton *b = key == Qt::Key_Insert ? b1 : isEnter(key) ? b2 : key == Qt::Key_Delete ? b3
                                                                  : key == Qt::Key_Escape ? b4
                                                                                          : nullptr;
            if (b) {
                b->click();
                return true;
            }
        }
    }
    return FereastraPontaj::eventFilter(watched, event);
}

} // namespace zv::timesheet
