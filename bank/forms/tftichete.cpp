/*
 * Shows the ticket counts and series of the employee in front and edits them in two modes. While
 * browsing, the employee list is enabled and each scroll reloads the panel; Enter reloads once
 * more and starts the edit, during which the list is locked so that the employee stays the same.
 * `inLucru()` gathers the controls into one change, and the save calls get it together with
 * `m_rand`, the row as last read. When they throw TicheteModificate, the edit ends and the row is
 * read again before the error goes on. `modificareSerie` and `m_serieInLucru` say whether a series
 * typed by hand is saved too, and which one.
 */
#include "tftichete.h"

#include <formhelpers.h>
#include <reported.h>

#include <datasetmodel.h>
#include <vextorgrid.h>

#include <udm.h>

#include <messageboxes.h>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace zv::bank {

using zv::core::reported;
using zv::rtl::Decimal;

namespace {

QLineEdit *numar(QWidget *parent, const char *name, const QString &pattern)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton *buton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Text that is no number gives 0, so an empty field or a lone "-", both of which the patterns
// allow, counts as 0.
int intreg(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

} // namespace

TfTichete::TfTichete(Tdm &dm, QWidget *parent) : LookDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("fTichete"));
    setWindowTitle(QStringLiteral("Tichete de masa"));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    dbg = new VextorGrid(Panel2);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&m_dm.sPersonal);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")});
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    b = buton(Panel2, "b", QStringLiteral("&Completeaza numar tichete"));
    auto *left = new QVBoxLayout(Panel2);
    left->addWidget(dbg, 1);
    left->addWidget(b);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // Without this the panel would not paint the window colour by which SeteazaModEditare marks
    // the mode.
    Panel3->setAutoFillBackground(true);
    QFont bold = Panel3->font();
    bold.setBold(true);
    Panel3->setFont(bold);
    // Six digits at most keep the value inside the `int` that `intreg` returns; a minus sign is
    // allowed.
    const QString counts = QStringLiteral("-?\\d{0,6}");
    DBEdit1 = numar(Panel3, "DBEdit1", counts);
    start = numar(Panel3, "start", QStringLiteral("\\d{0,10}"));
    start->setMaxLength(10);
    DBEdit2 = numar(Panel3, "DBEdit2", counts);
    DBEdit3 = numar(Panel3, "DBEdit3", counts);
    DBEdit4 = numar(Panel3, "DBEdit4", QStringLiteral("-?\\d{0,15}"));
    Label6 = new QLabel(Panel3);
    Label6->setObjectName(QStringLiteral("Label6"));
    DBText1 = new QLabel(Panel3);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid = new QTableWidget(0, 1, Panel3);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("serie")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *right = new QGridLayout(Panel3);
    int r = 0;
    // `r` is captured by reference, so each call fills the next row of the layout and the rows
    // stand in the order of the calls.
    const auto rand = [&](const char *caption, QWidget *w, QWidget *beside = nullptr) {
        right->addWidget(new QLabel(QString::fromLatin1(caption), Panel3), r, 0);
        right->addWidget(w, r, 1);
        if (beside)
            right->addWidget(beside, r, 2);
        ++r;
    };
    rand("Numar tichete", DBEdit1);
    rand("Serie start", start);
    rand("Tichete avans", DBEdit2);
    rand("Tichete retinute", DBEdit3, Label6);
    rand("Compensare tichete", DBEdit4);
    rand("Suma de compensat:", DBText1);
    right->addWidget(grid, r++, 0, 1, 3);
    j3 = buton(Panel3, "j3", QStringLiteral("Genereaza!"));
    JvXPButton2 = buton(Panel3, "JvXPButton2", QStringLiteral("Adauga"));
    JvXPButton1 = buton(Panel3, "JvXPButton1", QStringLiteral("&Modifica"));
    j4 = buton(Panel3, "j4", QStringLiteral("&Sterge"));
    // Row 1 is "Serie start", the second call of `rand`, so the button stands beside the field it
    // reads. A row added above it would need this number changed.
    right->addWidget(j3, 1, 2);
    auto *series = new QHBoxLayout;
    for (QPushButton *x : {JvXPButton2, JvXPButton1, j4})
        series->addWidget(x);
    right->addLayout(series, r++, 0, 1, 3);

    j1 = buton(this, "j1", QStringLiteral("&De acord (F12)"));
    j2 = buton(this, "j2", QStringLiteral("A&nuleaza"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(j1);
    buttons->addWidget(j2);
    auto *panels = new QHBoxLayout;
    panels->addWidget(Panel2, 1);
    panels->addWidget(Panel3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
    setFixedSize(866, 626);

    // The handlers can throw, j1Click and j3Click even on purpose, and an exception must not leave
    // a slot called by Qt; `reported` stands between them.
    connect(j3, &QPushButton::clicked, this, [this] { reported([this] { j3Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton2Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    connect(j4, &QPushButton::clicked, this, [this] { reported([this] { j4Click(); }); });
    connect(j1, &QPushButton::clicked, this, [this] { reported([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { reported([this] { j2Click(); }); });
    connect(b, &QPushButton::clicked, this, [this] { reported([this] { bClick(); }); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { reported([this] { JvXPButton1Click(); }); });
    auto *f12 = new QAction(this);
    f12->setObjectName(QStringLiteral("Action1"));
    f12->setShortcut(Qt::Key_F12);
    f12->setShortcutContext(Qt::WindowShortcut);
    addAction(f12);
    connect(f12, &QAction::triggered, this, [this] { reported([this] { j1Click(); }); });
    // eventFilter sees the keys of these controls before the controls do, which lets it give Enter
    // and Esc a meaning of their own in each.
    for (QWidget *w : {static_cast<QWidget *>(dbg), static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(start),
                       static_cast<QWidget *>(j3), static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit3),
                       static_cast<QWidget *>(DBEdit4), static_cast<QWidget *>(grid)})
        w->installEventFilter(this);
    connect(DBEdit3, &QLineEdit::editingFinished, this, [this] { afiseazaEchivalent(); });
    // The panel follows the employee in front while browsing.
    connect(&m_dm.sPersonal, &zv::data::DataSource::scrolled, this, [this] {
        // During an edit a reload would overwrite the typed counts, and for a hidden form it would
        // query the database for nothing.
        if (isVisible() && !m_editare)
            reported([this] { ReincarcaTichete(); });
    });
}

// A closed or empty table gives no employee, and ReincarcaTichete then empties the panel.
std::optional<qlonglong> TfTichete::angajat() const
{
    zv::data::Table &p = m_dm.tPersonal;
    if (!p.isActive() || p.isEmpty())
        return std::nullopt;
    return p[QStringLiteral("id")].asLargeInt();
}

void TfTichete::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    reported([this] { ReincarcaTichete(); });
    SeteazaModEditare(false);
}

// The count comes from the field, not from the stored row, so the label follows what was typed
// once the field is left. The value of a ticket comes from `m_rand`, or is a default Decimal when
// there is no row.
void TfTichete::afiseazaEchivalent()
{
    const Decimal brut = m_rand ? m_rand->tichetbrut : Decimal();
    Label6->setText(QStringLiteral("Echivalent lei = ") + QString::number(EchivalentLei(intreg(DBEdit3), brut)));
}

void TfTichete::ReincarcaTichete()
{
    // Both are emptied before the reading: if it throws or finds nothing, no row of the previous
    // employee is left to be edited or saved under the new one.
    m_rand.reset();
    m_serii.clear();
    const std::optional<zv::core::Company> c = m_dm.company();
    const std::optional<qlonglong> id = angajat();
    if (c && id)
        m_rand = CitesteTicheteAngajat(*c, *id);
    if (m_rand) {
        DBEdit1->setText(QString::number(m_rand->numartichete));
        DBEdit2->setText(QString::number(m_rand->nrticheteAvans));
        DBEdit3->setText(QString::number(m_rand->ticheteRetinute));
        DBEdit4->setText(m_rand->sumaTicheteCompensate.toString());
        DBText1->setText(m_rand->sumaCompensareN.toString());
        m_serii = SeriiRand(*c, m_rand->idsalarizare, m_rand->deAvans());
    } else {
        for (QLineEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
            e->clear();
        DBText1->clear();
    }
    // Comes after `m_rand` and DBEdit3 are set, because the text is worked out from both;
    // `setText` does not emit `editingFinished`, so the label would not follow by itself.
    afiseazaEchivalent();
    grid->setRowCount(int(m_serii.size()));
    for (int i = 0; i < m_serii.size(); ++i)
        grid->setItem(i, 0, new QTableWidgetItem(m_serii.at(i).serie));
    // A current row is needed by JvXPButton1Click and j4Click, which do nothing without one.
    if (!m_serii.isEmpty())
        grid->setCurrentCell(0, 0);
}

// The one switch between browsing and editing: of the two panels exactly one is enabled. Showing
// the edit buttons here also brings back "Adauga" or "&Modifica", which their own handlers hide.
void TfTichete::SeteazaModEditare(bool editare)
{
    m_editare = editare;
    Panel2->setEnabled(!editare);
    Panel3->setEnabled(editare);
    for (QPushButton *x : {j1, j2, j3, j4, JvXPButton1, JvXPButton2})
        x->setVisible(editare);
    QPalette pal = Panel3->palette();
    pal.setColor(QPalette::Window, zv::widgets::windowsColor(editare ? 12771552 : 13750737));
    Panel3->setPalette(pal);
    b->setEnabled(!editare);
    if (editare) {
        // This field shows no stored value, so it is emptied at the start; a number left from an
        // earlier edit could otherwise go into the next series.
        start->clear();
        zv::data::Table &p = m_dm.tPersonal;
        setWindowTitle(QStringLiteral("Tichete de masa pentru : ") + p[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                       p[QStringLiteral("prenume")].asString());
        DBEdit1->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Tichete de masa"));
        // A series still in hand is forgotten here, otherwise the next save, perhaps for another
        // employee, would carry it along.
        modificareSerie = false;
        m_serieInLucru = 0;
        dbg->setFocus();
    }
}

ModificareTichete TfTichete::inLucru() const
{
    ModificareTichete m;
    m.numartichete = intreg(DBEdit1);
    m.nrticheteAvans = intreg(DBEdit2);
    m.ticheteRetinute = intreg(DBEdit3);
    m.sumaTicheteCompensate = Decimal(DBEdit4->text().trimmed().toLongLong());
    // A series typed by hand is of the kind the grid shows.
    m.deAvans = m_rand && m_rand->deAvans();
    // The series goes along only after "Adauga" or "&Modifica" asked for it. The id is 0 for a new
    // one and the row's own id for a change: for a grid row with id 57 the result is Serie{57,
    // typed text}.
    if (modificareSerie)
        m.serie = Serie{m_serieInLucru, start->text().trimmed()};
    return m;
}

bool TfTichete::confirma(const QString &question) const
{
    return zv::core::atentie(question, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok;
}

// Saves the typed counts and generates the series from the start number in one call. Unlike
// j1Click it stays in edit mode when it succeeds.
void TfTichete::j3Click()
{
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!m_editare || !m_rand || !c)
        return;
    // The counts in hand decide the kind and how many: they are written with the series.
    try {
        SalveazaSiGenereazaSerii(*c, m_rand->idsalarizare, inLucru(), start->text(), m_rand);
    } catch (const TicheteModificate &) {
        // another clerk's change meanwhile: the form shows the row as it is now
        SeteazaModEditare(false);
        ReincarcaTichete();
        throw;
    }
    // The edit goes on, so `m_rand` must be the row as just written; the next save would otherwise
    // be given the one from before.
    ReincarcaTichete();
    // A series typed by hand is no longer in hand after the generation, so its state is reset and
    // both buttons return.
    modificareSerie = false;
    m_serieInLucru = 0;
    JvXPButton1->setVisible(true);
    JvXPButton2->setVisible(true);
}

void TfTichete::JvXPButton2Click()
{
    if (!m_editare || !m_rand)
        return;
    const int numar = intreg(DBEdit1);
    // The limit is the count typed in the field, saved or not: with 20 typed and 20 series in the
    // list, one more is refused.
    if (m_serii.size() >= numar) {
        zv::ui::showMessage(QStringLiteral("Ati introdus deja ") + QString::number(numar) + QStringLiteral(" tichete!"));
        return;
    }
    // Nothing is written yet: the id 0 makes `inLucru()` hand over a new series, which is saved
    // together with the counts.
    m_serieInLucru = 0;
    start->clear();
    start->setFocus();
    modificareSerie = true;
    JvXPButton2->setVisible(false);
}

// Puts the current series into `start` under its own id, so that the next save changes it instead
// of adding one. The double click in the grid comes here too.
void TfTichete::JvXPButton1Click()
{
    const int row = grid->currentRow();
    if (!m_editare || row < 0 || row >= m_serii.size())
        return;
    m_serieInLucru = m_serii.at(row).id;
    start->setText(m_serii.at(row).serie);
    start->setFocus();
    modificareSerie = true;
    JvXPButton1->setVisible(false);
}

// The deletion is done at once by a call of its own and does not wait for "&De acord (F12)";
// "A&nuleaza" only rereads the row and does not bring the series back.
void TfTichete::j4Click()
{
    const std::optional<zv::core::Company> c = m_dm.company();
    const int row = grid->currentRow();
    if (!m_editare || !c || row < 0 || row >= m_serii.size())
        return;
    if (!zv::core::atentieStergere(QStringLiteral("Doriti stergerea inregistrarii curente?"))
        || !zv::core::atentieStergere(QStringLiteral("SIGUR ?")))
        return;
    // The database goes first: if it throws, the list and the grid keep the row. Both are
    // addressed by the same row number, so the row must leave both.
    StergeSerie(*c, m_serii.at(row).id);
    m_serii.removeAt(row);
    grid->removeRow(row);
}

void TfTichete::j1Click()
{
    const std::optional<zv::core::Company> c = m_dm.company();
    // Only TicheteModificate is caught here. After another error the form stays in edit mode with
    // the typed values, so the clerk can try again.
    try {
        // F12 arrives here while browsing too; the test of `m_editare` then keeps anything from
        // being saved.
        if (m_editare && m_rand && c)
            SalveazaTichete(*c, m_rand->idsalarizare, inLucru(), m_rand);
    } catch (const TicheteModificate &) {
        // another clerk's change meanwhile: the form shows the row as it is now
        SeteazaModEditare(false);
        ReincarcaTichete();
        throw;
    }
    SeteazaModEditare(false);
    ReincarcaTichete();
}

// Typing alone writes nothing to the database, so cancelling means leaving the edit and reading
// the stored row back over the fields.
void TfTichete::j2Click()
{
    SeteazaModEditare(false);
    ReincarcaTichete();
}

void TfTichete::bClick()
{
    const std::optional<zv::core::Company> c = m_dm.company();
    if (m_editare || !c || !confirma(QStringLiteral("Se completeaza automat conform orelor lucrate")))
        return;
    const Completare done = CompleteazaNumarTichete(*c, idsectie);
    m_dm.tPersonal.first();
    // The stored counts may have changed, so the panel is read again even when the first employee
    // was already in front.
    ReincarcaTichete();
    dbg->setFocus();
    if (!done.faraOrePeZi.isEmpty())
        zv::ui::showMessage(QStringLiteral("Nu au ore pe zi, numarul de tichete a fost pus 0:\n") +
                            done.faraOrePeZi.join(QLatin1Char('\n')));
}

void TfTichete::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, because QDialog itself answers Esc by closing, even in the
    // middle of an edit.
    if (event->key() == Qt::Key_Escape) {
        // Esc leaves the edit mode, or closes the form while browsing.
        if (m_editare)
            reported([this] { j2Click(); });
        else
            done(mrCancel);
        return;
    }
    LookDialog::keyPressEvent(event);
}

// Returning true swallows the key, while a key without a branch goes on to the control. Esc in
// DBEdit1, `start` and `j3` has no branch here and is left to the normal handling.
bool TfTichete::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool esc = key == Qt::Key_Escape;
    if (watched == dbg) {
        if (esc) {
            done(mrCancel);
            return true;
        }
        if (enter) {
            // the edit starts from the pay row as it is now, not as it was when the clerk came
            // to the employee
            reported([this] { ReincarcaTichete(); });
            // Without a row after the reload there is nothing to edit, and the form stays in
            // browsing.
            if (m_rand)
                SeteazaModEditare(true);
            return true;
        }
    } else if (watched == grid) {
        if (esc) {
            done(mrCancel);
            return true;
        }
        if (enter) {
            // Enter has two steps on the series grid: the first puts the current series into
            // `start`, and with a series already in hand it saves and ends the edit.
            reported([this] {
                if (modificareSerie)
                    j1Click();
                else
                    JvXPButton1Click();
            });
            return true;
        }
    } else if (watched == DBEdit1 || watched == start || watched == j3) {
        if (enter) {
            // From the ticket count Enter leads to the start number, and from `j3` it leads back
            // there.
            start->setFocus();
            return true;
        }
    } else if (watched == DBEdit2 || watched == DBEdit3 || watched == DBEdit4) {
        if (esc) {
            reported([this] { j2Click(); });
            return true;
        }
        if (enter) {
            focusNextChild();
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

// Esc on the series grid calls this directly during an edit, without j2Click, so the edit mode has
// to be ended here as well.
void TfTichete::done(int result)
{
    // What is still in hand is dropped with the form.
    if (m_editare)
        SeteazaModEditare(false);
    LookDialog::done(result);
}

} // namespace zv::bank
