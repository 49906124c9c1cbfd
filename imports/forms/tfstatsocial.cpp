/*
 * Drives the social aid sheet through three states: entering the payment percentage, browsing the
 * persons and editing one person's amounts. Showing the dialog opens the data sets and starts with
 * the percentage; recalculating, or Enter on its button, moves on to the grid, and Enter there
 * opens the amounts of the current person. Saving or giving up returns to the grid, Esc in the
 * grid returns to the percentage, and Esc there closes with result 2. The edit fields are bound to
 * data sets owned by m_dm, so each state change must also leave the matching set in the right
 * mode.
 */
#include "tfstatsocial.h"

#include <ajutorsocial.h>
#include <deschiderestatsocial.h>
#include <dialogkeys.h>
#include <failures.h>
#include <udm.h>
#include <vextorgrid.h>

#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <lookdialog.h>
#include <messageboxes.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::imports {

using zv::data::DataSetState;
using zv::rtl::Decimal;

TfStatSocial::TfStatSocial(Tdm &dm, QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm), m_binder(new zv::data::DataBinder(this))
{
    setObjectName(QStringLiteral("fStatSocial"));
    setWindowTitle(QStringLiteral("Sume ajutor social"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Procent de plata"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    top->addWidget(caption);
    DBEdit4 = new QLineEdit(this);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    m_binder->bind(DBEdit4, &dm.sParametrii, QStringLiteral("procent_social"));
    DBEdit4->installEventFilter(this);
    top->addWidget(DBEdit4);
    rec = new QPushButton(QStringLiteral("&Recalculeaza"), this);
    rec->setObjectName(QStringLiteral("rec"));
    rec->setFont(bold);
    // Without auto-default, Enter in another field does not press this button; Enter on the button
    // itself is handled in eventFilter.
    rec->setAutoDefault(false);
    rec->installEventFilter(this);
    top->addWidget(rec);
    top->addStretch();
    j4 = new QPushButton(QStringLiteral("X"), this);
    j4->setObjectName(QStringLiteral("j4"));
    j4->setAutoDefault(false);
    // The button takes no focus, so the keyboard moves only among the fields, the grid and the
    // other buttons.
    j4->setFocusPolicy(Qt::NoFocus);
    top->addWidget(j4);
    layout->addLayout(top);

    dbg = new VextorGrid(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSource(&dm.sAjutor);
    dbg->dataModel()->setColumns({QStringLiteral("nume"), QStringLiteral("prenume")});
    dbg->installEventFilter(this);
    layout->addWidget(dbg, 1);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFont(bold);
    auto *grid = new QGridLayout(panel);
    // Builds one amount column, with the title in row 0 and the field in row 1, and binds the
    // field to the given column of sStat.
    const auto amount = [&](int column, const char *title, const char *name, const char *field) {
        grid->addWidget(new QLabel(QString::fromLatin1(title), panel), 0, column);
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        m_binder->bind(e, &dm.sStat, QString::fromLatin1(field));
        grid->addWidget(e, 1, column);
        return e;
    };
    DBEdit1 = amount(0, "Suma recalculata", "DBEdit1", "suma_calc");
    DBEdit2 = amount(1, "Ajutor incalzire", "DBEdit2", "incalzire");
    DBEdit3 = amount(2, "Alte diferente", "DBEdit3", "diferente");
    j1 = new QPushButton(QStringLiteral("&De acord"), panel);
    j2 = new QPushButton(QStringLiteral("Re&nunta"), panel);
    for (QPushButton *b : {j1, j2})
        b->setAutoDefault(false);
    grid->addWidget(j1, 2, 1);
    grid->addWidget(j2, 2, 2);
    layout->addWidget(panel);

    // The three amount fields share one key handler, whose callback gives up the edit just as the
    // j2 button does.
    auto *keys = new zv::core::FieldKeys(this, [this] { zv::widgets::guarded([this] { j2Click(); }); });
    for (QWidget *w : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit3)})
        keys->watch(w);
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &m) { zv::ui::showMessage(m); });
    connect(rec, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { recClick(); }); });
    connect(j1, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { j1Click(); }); });
    connect(j2, &QPushButton::clicked, this, [this] { zv::widgets::guarded([this] { j2Click(); }); });
    connect(j4, &QPushButton::clicked, this, [this] { done(2); });
    resize(438, 544);
}

void TfStatSocial::percentageState()
{
    rules::deschideParametriiStatului(m_dm);
    zv::data::DataSet &p = m_dm.tParametrii;
    p.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul});
    // Edit mode is entered only from browsing and only when there is a row, so coming back here
    // with an edit still open does not start a second one.
    if (p.state() == DataSetState::Browse && !p.isEmpty())
        p.edit();
    // The field is enabled before it gets the focus, since a disabled widget cannot take it; the
    // grid is disabled only after the focus has left it.
    DBEdit4->setEnabled(true);
    rec->setEnabled(true);
    DBEdit4->setFocus();
    dbg->setEnabled(false);
    panel->setEnabled(false);
    j1->setVisible(false);
    j2->setVisible(false);
    m_binder->refreshAll();
}

// Leaves DBEdit4 and rec as they are: recClick disables them itself, while Enter on rec keeps them
// usable.
void TfStatSocial::browseState()
{
    panel->setEnabled(false);
    j1->setVisible(false);
    j2->setVisible(false);
    dbg->setEnabled(true);
    dbg->setFocus();
}

void TfStatSocial::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    zv::widgets::showInBanner(windowTitle());
    zv::widgets::guarded([this] {
        rules::deschideAjutoarele(m_dm);
        percentageState();
        // The sheet is opened after the percentage state is set, so the bound fields are refreshed
        // once more to show its row.
        rules::deschideStatulSocial(m_dm, true);
        m_binder->refreshAll();
    });
}

// Puts tStat on the row of the grid's current person for the work month. False means that there
// are no persons or that this person has no row for that month.
bool TfStatSocial::locateRow()
{
    if (m_dm.tAjutor.isEmpty())
        return false;
    rules::deschideStatulSocial(m_dm, false);
    return m_dm.tStat.locate(QStringLiteral("idpers;luna;anul"), {m_dm.tAjutor[QStringLiteral("id")].value(), m_dm.luna, m_dm.anul});
}

// An empty field passes no percentage at all to the recalculation, which differs from passing 0.
// Text that is not a number is reported and nothing is recalculated.
void TfStatSocial::recClick()
{
    std::optional<Decimal> percent;
    const QString typed = DBEdit4->text().trimmed();
    if (!typed.isEmpty()) {
        try {
            percent = Decimal::fromString(typed);
        } catch (const std::exception &) {
            zv::ui::showMessage(QStringLiteral("Procentul de plata \"%1\" nu este un numar.").arg(typed));
            return;
        }
    }
    const std::optional<zv::core::Company> c = m_dm.company();
    if (!c)
        return;
    RecalculeazaStatSocial(*c, percent);
    // The recalculation is given the company and not the open set, so tStat is read again before
    // the grid is used.
    m_dm.tStat.refresh();
    m_dm.tAjutor.first();
    browseState();
    // Done after browseState has moved the focus to the grid. The percentage can be changed again
    // after Esc in the grid, which calls percentageState.
    DBEdit4->setEnabled(false);
    rec->setEnabled(false);
}

// When the person has no row for the month, nothing changes and the grid keeps the focus.
void TfStatSocial::editRow()
{
    if (!locateRow())
        return;
    dbg->setEnabled(false);
    j1->setVisible(true);
    j2->setVisible(true);
    // The set enters edit mode before the panel is enabled, so the fields accept typing only over
    // an open edit.
    m_dm.tStat.edit();
    panel->setEnabled(true);
    m_binder->refreshAll();
    DBEdit1->setFocus();
}

void TfStatSocial::j1Click()
{
    zv::data::DataSet &s = m_dm.tStat;
    // Posting is skipped when no edit is open. If post throws, browseState is not reached and the
    // amounts stay open for correction.
    if (s.state() == DataSetState::Edit || s.state() == DataSetState::Insert)
        s.post();
    browseState();
}

void TfStatSocial::j2Click()
{
    zv::data::DataSet &s = m_dm.tStat;
    if (s.state() == DataSetState::Edit || s.state() == DataSetState::Insert)
        s.cancel();
    // After the cancel the fields are refreshed so that they drop the typed values and show the
    // stored ones.
    m_binder->refreshAll();
    browseState();
}

// Handles keys by the widget they were pressed in. Returning true consumes the key, so the dialog
// does not also act on Enter or Esc.
bool TfStatSocial::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return LookDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == DBEdit4) {
        if (enter) {
            zv::widgets::guarded([this] {
                zv::data::DataSet &p = m_dm.tParametrii;
                // The percentage is posted before the focus moves; if that throws, the focus stays
                // in the field.
                if (p.state() == DataSetState::Edit || p.state() == DataSetState::Insert)
                    p.post();
                rec->setFocus();
            });
            return true;
        }
        if (key == Qt::Key_Escape) {
            // The open edit is cancelled before closing, so an unposted percentage does not stay
            // pending in the shared set.
            zv::widgets::guarded([this] {
                zv::data::DataSet &p = m_dm.tParametrii;
                if (p.state() == DataSetState::Edit || p.state() == DataSetState::Insert)
                    p.cancel();
            });
            done(2);
            return true;
        }
    } else if (watched == rec) {
        if (enter) {
            // Enter goes on to the grid with the amounts as they are; only a click of the button
            // recalculates.
            browseState();
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(2);
            return true;
        }
    } else if (watched == dbg) {
        if (key == Qt::Key_Escape) {
            zv::widgets::guarded([this] { percentageState(); });
            return true;
        }
        if (enter) {
            zv::widgets::guarded([this] { editRow(); });
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::imports
