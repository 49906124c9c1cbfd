#pragma once

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QPushButton;
class QTableView;
class VextorGrid;
class QWidget;

namespace zv::data {
class DataSet;
}

namespace zv::personnel {

class TfProcentSpor;

/// "Retineri / drepturi nete salariati": the employees of one section in the work month
/// (`qSalarizare`, already restricted by the caller) and, for the one chosen, the deductions and
/// net rights of the month, added, changed and removed one row at a time through the amount
/// dialog.
class TfPersoanaRetineri : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfPersoanaRetineri(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, TfProcentSpor &amounts,
                       QWidget *parent = nullptr);

    VextorGrid *dbg;               ///< the employees
    QWidget *panel;
    QTableView *DBLookupListBox1;  ///< the employee's deductions of the month
    QPushButton *j1, *j2, *b1, *b2, *b3;

    /// Shows the amount dialog modally (replaceable for tests); returns its modal result.
    std::function<int(TfProcentSpor &)> showAmounts;
    /// The data module's follow-up of the pay rows, run when the form is activated.
    std::function<void()> payRowFollowUp;

    void ModEditare(bool on);
    void ReincarcaRetineri();
    void b1Click();
    void b2Click();
    void b3Click();
    void j1Click() { ModEditare(false); }
    void j2Click() { ModEditare(false); }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    /// Moves `tPersoaneRetineri` to the employee's first row of the month; false when he has none.
    bool locateEmployeeRows();
    /// Moves `tPersoaneRetineri` to the row in front in the deduction list.
    bool locateListedRow();
    void enableChanges(bool on);

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    TfProcentSpor &m_amounts;
};

} // namespace zv::personnel
