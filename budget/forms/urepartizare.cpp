/*
 * Shows and edits the periods in which one employee is assigned to cost centres, as a grid with a
 * row per entry and a column per day of the month. The employee is set first; showing the dialog
 * then loads the grid, and m_perioade keeps the periods behind it for editing. ComutaEditare()
 * switches between browsing and the editing panel, with m_editat holding -1 while browsing, 0 for
 * a new period or the id of the one being changed. Saving and deleting return to browsing with a
 * reload, and another action copies the employee's periods to his section.
 */
#include "urepartizare.h"

#include <company.h>
#include <dberror.h>
#include <messageboxes.h>

#include <dateedit.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::budget {

TfRepartizare_CentruCost::TfRepartizare_CentruCost(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent)
    : QDialog(parent), m_firma(std::move(firma))
{
    setObjectName(QStringLiteral("fRepartizare_CentruCost"));
    // Column 0 holds the centre and columns 1 to 31 the days, so a column's index is its day
    // number.
    dbg = new QTableWidget(0, 32, this);
    QStringList titluri = {QStringLiteral("Centru de cost")};
    for (int d = 1; d <= 31; ++d)
        titluri.append(QString::number(d));
    dbg->setHorizontalHeaderLabels(titluri);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->horizontalHeader()->setMinimumSectionSize(18);
    for (int c = 1; c <= 31; ++c)
        dbg->setColumnWidth(c, 24);
    dbg->setColumnWidth(0, 160);
    dbg->installEventFilter(this);

    Panel1 = new QWidget(this);
    auto *f = new QFormLayout(Panel1);
    dataStart = new zv::controls::DateEdit(Panel1);
    dataSfarsit = new zv::controls::DateEdit(Panel1);
    for (zv::controls::DateEdit *e : {dataStart, dataSfarsit})
        e->installEventFilter(this);
    DBLookupComboBox1 = new QComboBox(Panel1);
    DBLookupComboBox1->installEventFilter(this);
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), Panel1);
    JvXPButton1->installEventFilter(this);
    f->addRow(QStringLiteral("Data start"), dataStart);
    f->addRow(QStringLiteral("Data sfarsit"), dataSfarsit);
    f->addRow(QStringLiteral("Centru de cost"), DBLookupComboBox1);
    f->addRow(JvXPButton1);

    auto *bar = new QHBoxLayout;
    b1 = new QPushButton(QStringLiteral("&Adauga"), this);
    b2 = new QPushButton(QStringLiteral("&Modifica"), this);
    b3 = new QPushButton(QStringLiteral("&Sterge"), this);
    JvXPButton2 = new QPushButton(QStringLiteral("Seteaza aceasta configurare pentru toti din acesta sectie!"), this);
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    for (QPushButton *b : {b1, b2, b3, JvXPButton2, j4}) {
        bar->addWidget(b);
        b->installEventFilter(this);
    }
    auto *l = new QVBoxLayout(this);
    l->addWidget(dbg);
    l->addWidget(Panel1);
    l->addLayout(bar);
    resize(1100, 520);

    connect(b1, &QPushButton::clicked, this, &TfRepartizare_CentruCost::b1Click);
    connect(b2, &QPushButton::clicked, this, &TfRepartizare_CentruCost::b2Click);
    connect(b3, &QPushButton::clicked, this, &TfRepartizare_CentruCost::b3Click);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfRepartizare_CentruCost::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TfRepartizare_CentruCost::JvXPButton2Click);
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
}

// Call this before showing the dialog: showEvent() reads the periods with m_idpers, and nothing is
// reloaded here if the grid is already open.
void TfRepartizare_CentruCost::seteazaAngajat(qint64 idpers, const QString &nume, qint64 idsectie, const QString &sectie)
{
    m_idpers = idpers;
    m_nume = nume;
    m_idsectie = idsectie;
    m_sectie = sectie;
    setWindowTitle(QStringLiteral("Repartizare pentru ") + nume);
}

// Runs fn at once and reports a throw as a message and false. The callers put the return to
// browsing after the database call inside fn, so a failed save leaves the editing panel as it was.
bool TfRepartizare_CentruCost::incearca(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TfRepartizare_CentruCost::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    incearca([this] { ComutaEditare(false, true); });
}

// Clearing drops the current choice, and a combo box that was empty selects the first item added.
// A caller that needs another centre must therefore select it after this call.
void TfRepartizare_CentruCost::incarcaCentre()
{
    DBLookupComboBox1->clear();
    if (const auto company = m_firma())
        for (const CentruCost &c : CitesteCentre(*company))
            DBLookupComboBox1->addItem(c.denumire, c.id);
}

// Rebuilds the grid from the database for m_idpers and the company's month. Without a company the
// rows stay as they are.
void TfRepartizare_CentruCost::ReincarcaGrila()
{
    const auto company = m_firma();
    if (!company)
        return;
    incarcaCentre();
    m_perioade = CitestePerioade(*company, m_idpers);
    m_grila = ConstruiesteGrila(company->anul(), company->luna(), m_perioade, CitesteCentre(*company), SarbatorileLunii(*company));
    dbg->setRowCount(int(m_grila.randuri.size()));
    for (int r = 0; r < m_grila.randuri.size(); ++r) {
        const RandGrila &rand = m_grila.randuri.at(r);
        auto *nume = new QTableWidgetItem(rand.denumire);
        // The period's id travels with the name cell; b2Click() and b3Click() read it back from
        // there.
        nume->setData(Qt::UserRole, rand.id);
        QFont bold = nume->font();
        bold.setBold(true);
        nume->setFont(bold);
        dbg->setItem(r, 0, nume);
        for (int d = 1; d <= 31; ++d) {
            // The day arrays start at 0, so day d is at d - 1. Days beyond the month stay blank:
            // in a month of 30 days, column 31 gets no X, though it still gets its background
            // colour.
            auto *zi = new QTableWidgetItem(d <= m_grila.zileLuna && rand.zile[d - 1] ? QStringLiteral("X") : QString());
            zi->setTextAlignment(Qt::AlignCenter);
            zi->setFont(bold);
            zi->setBackground(m_grila.culori[d - 1]);
            dbg->setItem(r, d, zi);
        }
    }
    if (!m_grila.randuri.isEmpty())
        dbg->selectRow(int(m_grila.randuri.size()) - 1);
    // With no rows the panel is hidden unless an edit is in progress, which is why ComutaEditare()
    // resets m_editat before it reloads.
    Panel1->setVisible(!m_grila.randuri.isEmpty() || m_editat >= 0);
}

// Switches between browsing and editing. `reincarca` counts only on the way back to browsing: true
// after the data changed, false when an edit is dropped and the rows on screen still hold. The
// value for a new edit must be put in m_editat by the caller.
void TfRepartizare_CentruCost::ComutaEditare(bool editare, bool reincarca)
{
    if (!editare) {
        m_editat = -1;
        if (reincarca)
            ReincarcaGrila();
        dbg->setEnabled(true);
        Panel1->setEnabled(false);
        for (QPushButton *b : {b1, b2, b3, JvXPButton2})
            b->setEnabled(true);
        dbg->setFocus();
    } else {
        dbg->setEnabled(false);
        Panel1->setVisible(true);
        // The panel must be visible and enabled before dataStart can take the focus below.
        Panel1->setEnabled(true);
        QPalette pal = Panel1->palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xCE));
        Panel1->setAutoFillBackground(true);
        Panel1->setPalette(pal);
        for (QPushButton *b : {b1, b2, b3, JvXPButton2})
            b->setEnabled(false);
        dataStart->setFocus();
    }
}

void TfRepartizare_CentruCost::b1Click()
{
    incarcaCentre();
    m_editat = 0;
    if (const auto company = m_firma()) {
        dataStart->setDate(QDate(company->anul(), company->luna(), 1));
        // The last day is found by going to the first of the next month and one day back: 1
        // February 2024 gives 1 March, then 29 February.
        dataSfarsit->setDate(QDate(company->anul(), company->luna(), 1).addMonths(1).addDays(-1));
    }
    ComutaEditare(true, false);
}

// Opens the selected period for change, or starts a new one when no row is selected. The period is
// looked up by id, so the order of the rows need not match that of m_perioade; an id that is not
// found changes nothing.
void TfRepartizare_CentruCost::b2Click()
{
    const int r = dbg->currentRow();
    if (r < 0 || !dbg->item(r, 0))
        return b1Click();
    const qint64 id = dbg->item(r, 0)->data(Qt::UserRole).toLongLong();
    for (const PerioadaCentru &p : m_perioade)
        if (p.id == id) {
            m_editat = id;
            dataStart->setDate(p.start);
            dataSfarsit->setDate(p.sfarsit);
            // A period without a centre, or with one missing from the list, leaves the box with no
            // selection.
            DBLookupComboBox1->setCurrentIndex(p.idcentru ? DBLookupComboBox1->findData(*p.idcentru) : -1);
            ComutaEditare(true, false);
            return;
        }
}

void TfRepartizare_CentruCost::b3Click()
{
    const int r = dbg->currentRow();
    if (r < 0 || !dbg->item(r, 0))
        return;
    using namespace zv::ui;
    if (!confirmDeletion(QStringLiteral("Doriti stergerea inregistrarii curente?")) || !confirmDeletion(QStringLiteral("SIGUR ?")))
        return;
    // The id is copied out before the reload replaces the cells that hold it.
    const qint64 id = dbg->item(r, 0)->data(Qt::UserRole).toLongLong();
    incearca([this, id] {
        StergePerioada(*m_firma(), id);
        ComutaEditare(false, true);
    });
}

// Checks and saves the period being edited. Each early return leaves the panel open with its
// values, and only a successful save goes back to browsing.
void TfRepartizare_CentruCost::JvXPButton1Click()
{
    if (m_editat < 0)
        return;
    PerioadaCentru p;
    p.id = m_editat;
    p.idpers = m_idpers;
    // With nothing selected, idcentru stays unset instead of becoming 0.
    if (DBLookupComboBox1->currentIndex() >= 0)
        p.idcentru = DBLookupComboBox1->currentData().toLongLong();
    // The dates are read only after both editors have committed; a refusal by the first skips the
    // second.
    if (!dataStart->commit() || !dataSfarsit->commit())
        return;
    p.start = dataStart->date();
    p.sfarsit = dataSfarsit->date();
    if (!PerioadaValida(p)) {
        zv::ui::showMessage(MesajPerioadaInvalida());
        dataStart->setFocus();
        return;
    }
    incearca([this, &p] {
        SalveazaPerioada(*m_firma(), p);
        ComutaEditare(false, true);
    });
}

void TfRepartizare_CentruCost::JvXPButton2Click()
{
    using namespace zv::ui;
    // The second question appears only after OK to the first, and anything but OK to either stops
    // the copy.
    if (messageDlg(QStringLiteral("Doriti repartizarea lui ") + m_nume + QStringLiteral(" pentru toti salatiatii din sectia ") + m_sectie
                       + QStringLiteral(" ?"),
                   MsgType::Confirmation, Ok | Cancel) != Answer::Ok
        || messageDlg(QStringLiteral("SIGUR ?"), MsgType::Confirmation, Ok | Cancel) != Answer::Ok)
        return;
    // No reload follows, since the grid is read for m_idpers alone.
    incearca([this] { CopiazaPerioadeleInSectie(*m_firma(), m_idpers, m_idsectie); });
}

bool TfRepartizare_CentruCost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent *>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == dbg) {
        // Enter on an empty grid starts a new period; otherwise it changes the selected one.
        if (enter)
            dbg->rowCount() == 0 ? b1Click() : b2Click();
        else if (k == Qt::Key_Insert)
            b1Click();
        else if (k == Qt::Key_Delete)
            b3Click();
        else if (k == Qt::Key_Escape)
            reject();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    // The editing controls are tested before the general Esc rule at the end, so Esc here drops
    // only the edit and leaves the dialog open.
    if (watched == dataStart || watched == dataSfarsit || watched == DBLookupComboBox1 || watched == JvXPButton1) {
        if (k == Qt::Key_Escape) {
            ComutaEditare(false, false);
            return true;
        }
        // The confirm button is left out so that Enter can press it instead of moving the focus
        // on.
        if (enter && watched != JvXPButton1) {
            focusNextChild();
            return true;
        }
        // The hook is optional, and without it Insert goes to the default handling. The list is
        // refilled afterwards because centres may have been changed there.
        if (k == Qt::Key_Insert && watched == DBLookupComboBox1 && arataCentreCost) {
            arataCentreCost();
            incarcaCentre();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // This is reached by the buttons of the bottom bar, where Esc closes the dialog.
    if (k == Qt::Key_Escape && qobject_cast<QPushButton *>(watched)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::budget
