#pragma once

#include <recompute.h>

#include <lookdialog.h>

class Tdm;
class Textra_dm;
class QCheckBox;
class QPushButton;
class VextorGrid;

/// The attendance window of a section and month over `extra_dm->tPrezenta`: the grid `dbg1`
/// (row indicator, `nume`, `prenume`, then each day's hours `minute_N` and code `causal_xN`, then
/// the row's totals), the check box "recalculeaza totaluri" and the per-day breakdown editor
/// "Editare prezenta pe zi". While it is shown, each save of a row brings the day's breakdown and
/// the row's totals in line (AttendanceRecompute).
class TfPontajPrezenta : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfPontajPrezenta(Tdm &dm, Textra_dm &extra, QWidget *parent = nullptr);
    ~TfPontajPrezenta() override;

    /// Opens the sheet of section `idsect` (named `sectie`) in the company's month, adding the
    /// rows of its employees that are missing, and shows the window modally.
    int deschide(qlonglong idsect, const QString &sectie);

    VextorGrid *dbg1;
    QCheckBox *CheckBox1;
    QPushButton *bEditarePeZi;

    /// Cleared by bulk writes to the sheet; the recomputation runs only while it is set.
    bool &recalculeaza() { return m_recompute.recalculeaza; }
    /// Set while the per-day breakdown editor is open.
    bool editarePeZile = false;

    /// The grid's current column counted with the row indicator as 0 (`nume` is 1).
    int currentColumn() const;
    /// What follows the save of a row (the data module's hook while the window is shown).
    void tPrezentaAfterPost();
    /// "Editare prezenta pe zi": the current person's breakdown of the month, then his totals.
    void editarePeZi();

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    zv::timesheet::AttendanceRecompute m_recompute;
    bool m_inRecompute = false;
    Tdm *m_dm;
    Textra_dm *m_extra;
};

extern TfPontajPrezenta *fPontajPrezenta;
