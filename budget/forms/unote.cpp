/*
 * Edits accounting-note types in one dialog and an employee's percentage share of a type in
 * another. The first alternates between a list panel and an editing panel, with m_editat linking
 * them: -1 while browsing, 0 for a new type, otherwise the id being changed. A successful save or
 * delete is followed by a reload of the list. The second dialog is filled from a share, run
 * modally and read back, and its save receives both the edited share and the one it started from.
 */
#include "unote.h"

#include <company.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::budget {

namespace {
// Runs fn at once and turns a throw into an error message and false, so the steps after the
// failing call inside fn are skipped. DbError has its own handler because its text comes from
// message(), while what() is decoded as UTF-8.
bool incearcaActiunea(const std::function<void()> &fn)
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
} // namespace

TfNotePravik::TfNotePravik(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent)
    : QDialog(parent), m_firma(std::move(firma))
{
    setObjectName(QStringLiteral("fNotePravik"));
    setWindowTitle(QStringLiteral("Introducere defalcare note"));
    resize(414, 536);
    Panel1 = new QWidget(this);
    auto *bar = new QHBoxLayout;
    jx1 = new QPushButton(QStringLiteral("Adauga"), Panel1);
    jx2 = new QPushButton(QStringLiteral("Modifica"), Panel1);
    jx3 = new QPushButton(QStringLiteral("Sterge"), Panel1);
    j4 = new QPushButton(QStringLiteral("Inchide"), Panel1);
    for (QPushButton *b : {jx1, jx2, jx3, j4})
        bar->addWidget(b);
    dbg_note = new QTableWidget(0, 2, Panel1);
    dbg_note->setHorizontalHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Denumire")});
    dbg_note->horizontalHeader()->setStretchLastSection(true);
    dbg_note->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_note->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg_note->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_note->setAlternatingRowColors(true);
    dbg_note->installEventFilter(this);
    auto *p1 = new QVBoxLayout(Panel1);
    p1->addLayout(bar);
    p1->addWidget(dbg_note);
    Panel2 = new QWidget(this);
    auto *p2 = new QFormLayout(Panel2);
    DBEdit1 = new QLineEdit(Panel2);
    DBEdit2 = new QLineEdit(Panel2);
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);
    j1 = new QPushButton(QStringLiteral("De acord"), Panel2);
    j2 = new QPushButton(QStringLiteral("Renunta"), Panel2);
    p2->addRow(QStringLiteral("Cod"), DBEdit1);
    p2->addRow(QStringLiteral("Denumire"), DBEdit2);
    auto *ok = new QHBoxLayout;
    ok->addWidget(j1);
    ok->addWidget(j2);
    p2->addRow(ok);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Panel1);
    l->addWidget(Panel2);
    connect(jx1, &QPushButton::clicked, this, &TfNotePravik::jx1Click);
    connect(jx2, &QPushButton::clicked, this, &TfNotePravik::jx2Click);
    connect(jx3, &QPushButton::clicked, this, &TfNotePravik::jx3Click);
    connect(j1, &QPushButton::clicked, this, &TfNotePravik::j1Click);
    connect(j2, &QPushButton::clicked, this, &TfNotePravik::j2Click);
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it touches both panels and the table, which must exist by then.
    SeteazaModEditare(false);
}

bool TfNotePravik::incearca(const std::function<void()> &fn) { return incearcaActiunea(fn); }

void TfNotePravik::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    incearca([this] { reincarca(0); });
    // Stays outside the guarded call, so the dialog opens in browsing state even when the list
    // could not be read.
    SeteazaModEditare(false);
}

// Rereads the types and selects the one whose id is `curent`; without a company the list becomes
// empty. Row i of the table shows m_tipuri.at(i), and jx2Click() and jx3Click() rely on that to
// get from the selected row to an id, so sorting the table alone would make them act on the wrong
// type.
void TfNotePravik::reincarca(qint64 curent)
{
    const auto company = m_firma();
    m_tipuri = company ? CitesteTipuriNoteComplete(*company) : QList<TipNota>();
    dbg_note->setRowCount(int(m_tipuri.size()));
    // An id that is not found falls back to the first type, and an empty list keeps -1 and selects
    // nothing.
    int rand = m_tipuri.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_tipuri.size(); ++i) {
        dbg_note->setItem(i, 0, new QTableWidgetItem(m_tipuri.at(i).cod));
        dbg_note->setItem(i, 1, new QTableWidgetItem(m_tipuri.at(i).denumire));
        if (m_tipuri.at(i).id == curent)
            rand = i;
    }
    if (rand >= 0)
        dbg_note->selectRow(rand);
}

// Enables one panel and disables the other before asking for focus, since a disabled widget cannot
// take it. Leaving editing resets m_editat to -1, so a save has to read m_editat before it calls
// this with false.
void TfNotePravik::SeteazaModEditare(bool editare)
{
    Panel1->setEnabled(!editare);
    Panel2->setEnabled(editare);
    if (editare)
        DBEdit1->setFocus();
    else {
        m_editat = -1;
        dbg_note->setFocus();
    }
}

void TfNotePravik::jx1Click()
{
    m_editat = 0;
    DBEdit1->clear();
    DBEdit2->clear();
    SeteazaModEditare(true);
}

void TfNotePravik::jx2Click()
{
    const int r = dbg_note->currentRow();
    // The current row is -1 when nothing is selected, for example in an empty list.
    if (r < 0 || r >= m_tipuri.size())
        return;
    m_editat = m_tipuri.at(r).id;
    DBEdit1->setText(m_tipuri.at(r).cod);
    DBEdit2->setText(m_tipuri.at(r).denumire);
    SeteazaModEditare(true);
}

void TfNotePravik::jx3Click()
{
    const int r = dbg_note->currentRow();
    if (r < 0 || r >= m_tipuri.size())
        return;
    if (!zv::ui::confirmDeletion(QStringLiteral("Stergeti ?")))
        return;
    // The id is taken from m_tipuri before reincarca() replaces that list. If the delete throws,
    // the reload is skipped and the table keeps its rows.
    incearca([this, r] {
        StergeTipNota(*m_firma(), m_tipuri.at(r).id);
        reincarca(0);
    });
}

// Saves the type being edited. The order matters: if SalveazaTipNota() throws, neither later step
// runs and the panel stays open with the typed text. On success editing ends, and the returned id
// puts the selection on the saved row.
void TfNotePravik::j1Click()
{
    if (m_editat < 0)
        return;
    incearca([this] {
        const qint64 id = SalveazaTipNota(*m_firma(), m_editat, DBEdit1->text(), DBEdit2->text());
        SeteazaModEditare(false);
        reincarca(id);
    });
}

void TfNotePravik::j2Click() { SeteazaModEditare(false); }

// Handles the keys of the list and of the two fields. A handled key returns true so that QDialog
// does not act on it too: its Esc would close the whole dialog during an edit, where only the edit
// should be dropped, and its Enter could press a default button.
bool TfNotePravik::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent *>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == dbg_note) {
        if (enter)
            jx2Click();
        else if (k == Qt::Key_Insert)
            jx1Click();
        else if (k == Qt::Key_Delete)
            jx3Click();
        else if (k == Qt::Key_Escape)
            reject();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    if (watched == DBEdit1 || watched == DBEdit2) {
        if (k == Qt::Key_Escape)
            j2Click();
        else if (enter && watched == DBEdit1)
            DBEdit2->setFocus();
        else if (enter)
            j1Click();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TfRepartizareNote::TfRepartizareNote(std::function<std::optional<zv::core::Company>()> firma, QWidget *parent)
    : QDialog(parent), m_firma(std::move(firma))
{
    setObjectName(QStringLiteral("fRepartizareNote"));
    setWindowTitle(QStringLiteral("Note contabile"));
    resize(373, 151);
    DBLookupComboBox1 = new QComboBox(this);
    JvDBSpinEdit1 = new QDoubleSpinBox(this);
    JvDBSpinEdit1->setDecimals(2);
    JvDBSpinEdit1->setRange(0, 100);
    jx1 = new QPushButton(QStringLiteral("De acord"), this);
    jx2 = new QPushButton(QStringLiteral("Anuleaza"), this);
    auto *f = new QFormLayout(this);
    f->addRow(QStringLiteral("Tip nota contabile (activitate)"), DBLookupComboBox1);
    f->addRow(QStringLiteral("Procent"), JvDBSpinEdit1);
    auto *b = new QHBoxLayout;
    b->addWidget(jx1);
    b->addWidget(jx2);
    f->addRow(b);
    DBLookupComboBox1->installEventFilter(this);
    JvDBSpinEdit1->installEventFilter(this);
    // Accepting only ends exec(); the write happens afterwards in editeaza().
    connect(jx1, &QPushButton::clicked, this, &QDialog::accept);
    connect(jx2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfRepartizareNote::pregateste(const CotaNota &c)
{
    const auto company = m_firma();
    if (!company)
        return false;
    m_cota = c;
    DBLookupComboBox1->clear();
    for (const ElementLista &t : CitesteTipuriNote(*company))
        DBLookupComboBox1->addItem(t.denumire.trimmed(), t.id); // typed by its first letters
    // A type that is not in the list gives -1 from findData(), which max() turns into the first
    // entry.
    DBLookupComboBox1->setCurrentIndex(std::max(0, DBLookupComboBox1->findData(c.idnota)));
    const Decimal limita = LimitaCota(*company, c.idpers, c.id == 0 ? std::nullopt : std::optional<qint64>(c.id));
    // Only a new share is refused at a limit of zero; an existing one still opens, so its type can
    // be changed.
    if (c.id == 0 && limita.isZero())
        return false;
    // The maximum is set before the value because the spin box clamps to its current range: with
    // 40 left from an earlier share, a value of 70 would be cut to 40. With a limit of 40, a new
    // share preset at 100 starts at 40.
    JvDBSpinEdit1->setMaximum(limita.toDouble());
    // a new share starts at 100 within the employee's rest
    JvDBSpinEdit1->setValue(std::min(c.procent, limita).toDouble());
    DBLookupComboBox1->setFocus();
    return true;
}

CotaNota TfRepartizareNote::cota() const
{
    // Starting from the share given to pregateste() carries its id and employee over; only the
    // type and the percentage come from the controls.
    CotaNota c = m_cota;
    c.idnota = DBLookupComboBox1->currentData().toLongLong();
    c.procent = Decimal::fromDouble(JvDBSpinEdit1->value(), 2);
    return c;
}

// A refused preparation skips exec(), so no dialog appears. The result is also false on Cancel and
// when the save throws, in which case the error has been shown and the dialog is already closed.
bool TfRepartizareNote::editeaza(const CotaNota &c)
{
    if (!pregateste(c) || exec() != QDialog::Accepted)
        return false;
    return incearcaActiunea([this] { SalveazaCota(*m_firma(), cota(), m_cota); });
}

bool TfRepartizareNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter walks from the type to the percentage and from there accepts, so a share can be
        // entered without the mouse.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == DBLookupComboBox1)
                JvDBSpinEdit1->setFocus();
            else
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv::budget
