/*
 * Shows the monthly attendance sheet in a grid and keeps totals and daily breakdown in line with
 * each save. `deschide` adds the missing rows, opens the sheet and runs the window. A post of
 * `tPrezenta` comes back through the data module's hook to `tPrezentaAfterPost`, which describes
 * the window's state to the recompute object. `editarePeZi` takes another path: it runs the
 * breakdown editor and then calls the same recompute itself. The flag `editarePeZile` tells the
 * two situations apart.
 */
#include "tfpontajprezenta.h"

#include "tfprezentapezi.h"

#include <reported.h>
#include <sheet.h>

#include <datasetmodel.h>
#include <messageboxes.h>
#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor resets it only when it points to the window being destroyed, so another window's
// pointer survives.
TfPontajPrezenta *fPontajPrezenta = nullptr;

namespace {

// Paired by index with `kTotalCaptions`: `oresd`, at index 4, gets "Sambata/Duminica". The loop in
// the constructor takes its length from this array, so an entry added or moved here needs the same
// change there.
const char *const kTotals[] = {"total_lucrate_norma", "suplim1", "suplim2", "noapte", "oresd", "stopproductie",
                               "invoire_retribuita", "invoire_neretribuita", "total_lucrate", "co", "bo", "lehuzie",
                               "cc", "st", "cfs", "orenel", "orenemotivate", "total_nelucrate"};
const char *const kTotalCaptions[] = {"Lucrate norma", "Suplim. 1", "Suplim. 2", "Noapte", "Sambata/Duminica",
                                      "Stop prod.", "Inv. retrib.", "Inv. neretrib.", "Total lucrate", "CO", "BO",
                                      "Lehuzie", "CC", "ST", "CFS", "Nelucrate", "Nemotivate", "Total nelucrate"};

} // namespace

TfPontajPrezenta::TfPontajPrezenta(Tdm &dm, Textra_dm &extra, QWidget *parent)
    : zv::widgets::LookDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(&dm), m_extra(&extra)
{
    setObjectName(QStringLiteral("fPontajPrezenta"));
    setWindowTitle(QStringLiteral("Pontaj prezenta"));
    resize(1260, 760);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("recalculeaza totaluri"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    bEditarePeZi = new QPushButton(QStringLiteral("Editare prezenta pe zi"), this);
    bEditarePeZi->setObjectName(QStringLiteral("bEditarePeZi"));
    top->addWidget(CheckBox1);
    top->addStretch();
    top->addWidget(bEditarePeZi);
    layout->addLayout(top);

    dbg1 = new VextorGrid(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    layout->addWidget(dbg1);
    QStringList fields{QStringLiteral("nume"), QStringLiteral("prenume")};
    QStringList captions{QStringLiteral("Nume"), QStringLiteral("Prenume")};
    // Day d takes two columns, hours at zero-based index 2d and code at 2d + 1, so day 5 has 10
    // and 11. All 31 days are laid out whatever the month, which with two names and 18 totals
    // makes 82 columns.
    for (int d = 1; d <= 31; ++d) {
        fields << QStringLiteral("minute_%1").arg(d) << QStringLiteral("causal_x%1").arg(d);
        captions << QString::number(d) << QStringLiteral("Cod %1").arg(d);
    }
    for (std::size_t i = 0; i < std::size(kTotals); ++i) {
        fields << QLatin1String(kTotals[i]);
        captions << QLatin1String(kTotalCaptions[i]);
    }
    dbg1->setDataSource(&m_extra->sPrezenta);
    dbg1->dataModel()->setColumns(fields, captions);
    dbg1->horizontalHeader()->setDefaultSectionSize(40);
    dbg1->setColumnWidth(0, 140);
    dbg1->setColumnWidth(1, 120);

    connect(bEditarePeZi, &QPushButton::clicked, this, [this] { zv::core::reported([this] { editarePeZi(); }); });
    // The hook captures `this`, so the destructor has to clear it; a later post would otherwise
    // call into a destroyed window.
    m_dm->formHooks.attendancePosted = [this] { tPrezentaAfterPost(); };
}

TfPontajPrezenta::~TfPontajPrezenta()
{
    m_dm->formHooks.attendancePosted = nullptr;
    if (fPontajPrezenta == this)
        fPontajPrezenta = nullptr;
}

// Adds one for the row indicator: the hours of day 5, at model column 10, give 11. Without a
// current cell the result is 0, the same as the indicator.
int TfPontajPrezenta::currentColumn() const
{
    const QModelIndex i = dbg1->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int TfPontajPrezenta::deschide(qlonglong idsect, const QString &sectie)
{
    // Remains the answer when there is no company or when a step fails before the window has run.
    int result = mrCancel;
    zv::core::reported([&] {
        const std::optional<zv::core::Company> company = m_dm->company();
        if (!company)
            return;
        // Must come before the sheet is opened, so that the new rows are among those it loads.
        zv::timesheet::addMissingSheetRows(*company, idsect);
        zv::timesheet::rules::deschideFoaiePrezenta(*company, *m_extra, idsect);
        setWindowTitle(QStringLiteral("Pontaj prezenta : ") + sectie);
        result = exec();
    });
    return result;
}

void TfPontajPrezenta::showEvent(QShowEvent *event)
{
    editarePeZile = false;
    zv::widgets::LookDialog::showEvent(event);
    dbg1->setFocus();
}

// Leaving the window saves a pending row whatever the result code, Cancel included. The post
// precedes the base call because that hides the window, and the recompute hook needs it visible to
// treat the save as its own.
void TfPontajPrezenta::done(int r)
{
    zv::core::reported([this] {
        zv::data::Table &t = m_extra->tPrezenta;
        if (t.state() == zv::data::DataSetState::Edit || t.state() == zv::data::DataSetState::Insert)
            t.post();
    });
    // Reached with the row still in edit only if the post did not succeed; its changes are then
    // discarded so that the window can close.
    zv::data::Table &t = m_extra->tPrezenta;
    if (t.state() == zv::data::DataSetState::Edit || t.state() == zv::data::DataSetState::Insert)
        t.cancel();
    zv::widgets::LookDialog::done(r);
}

void TfPontajPrezenta::tPrezentaAfterPost()
{
    // Only saves made in this window while it is the one the user works in.
    QWidget *modal = QApplication::activeModalWidget();
    zv::timesheet::AttendanceWindowState state;
    // Another modal dialog on top, such as the per-day editor, makes this false even though the
    // window is still visible.
    state.active = isVisible() && (modal == nullptr || modal == this);
    state.recomputeTotals = CheckBox1->isChecked();
    state.editingByDay = editarePeZile;
    state.column = currentColumn();
    zv::core::reported([&] {
        const std::optional<zv::core::Company> company = m_dm->company();
        if (!company)
            return;
        const zv::timesheet::AttendanceRecomputed r =
            m_recompute.afterPost(*company, m_extra->tPrezenta, m_dm->tJustificari, state);
        if (r.breakdownChanged)
            zv::ui::showMessage(QStringLiteral("S-a modificat automat defalcarea pe zi!"));
    });
}

void TfPontajPrezenta::editarePeZi()
{
    zv::data::Table &t = m_extra->tPrezenta;
    if (!t.isActive() || t.isEmpty())
        return;
    // Saves the grid's pending changes first, so the editor starts from a breakdown already in
    // line with them.
    if (t.state() == zv::data::DataSetState::Edit || t.state() == zv::data::DataSetState::Insert)
        t.post();
    const qlonglong idpers = t[QStringLiteral("idpers")].asLargeInt();
    const int luna = t[QStringLiteral("luna")].asInteger();
    const int anul = t[QStringLiteral("anul")].asInteger();
    const QString nume = t[QStringLiteral("nume")].asString() + QLatin1Char(' ') + t[QStringLiteral("prenume")].asString();
    editarePeZile = true;
    // Clears the flag on each return and on an exception. Being declared before `editor`, it is
    // destroyed after it, so the flag also covers the recompute below.
    struct Back {
        bool &flag;
        ~Back() { flag = false; }
    } back{editarePeZile};
    TfPrezentaPeZi editor(this);
    if (editor.arata(idpers, luna, anul, nume) != mrOk)
        return;
    // the person's totals over the edited breakdown
    const std::optional<zv::core::Company> company = m_dm->company();
    if (!company)
        return;
    // The state is filled in by hand, with column 0 because no grid cell was edited. The result is
    // not used, so the message about a changed breakdown is not shown on this path.
    zv::timesheet::AttendanceWindowState state{true, CheckBox1->isChecked(), true, 0};
    m_recompute.afterPost(*company, t, m_dm->tJustificari, state);
}
