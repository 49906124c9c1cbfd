#pragma once

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace zv::data {
class DataSet;
}

namespace zv::personnel {

/// The read-only employee file of the current employee of `tPersonal`: his identity, job, contract,
/// address, norm and base salary, with his bonuses and bank accounts of the month, dependants, the
/// sick-leave certificates of the last twelve payroll months and the annual leave of the year.
/// `Prima` and `Ultima` step to the previous and the next employee; Esc closes it.
class TfArataPersoana : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// The datasets of `dataModule` (found by name): `tPersonal`, `tSalarizare`, `tParametrii`,
    /// `tTipAct`, `tLocalitati`, `tJudete`, `qManevra`, `qManevra2`, `qManevra3`,
    /// `qPersoaneSporuri`, `qPersoaneConturi`; not owned.
    TfArataPersoana(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                    QWidget *parent = nullptr);

    QLabel *Label1;  ///< the title
    /// The text lines by their control names (`Label6`, `CNP`, `marca`, ..., `ll1`, `ll2`).
    QLabel *text(const char *name) const;
    QTableView *DBGrid5, *JvDBGrid1, *DBGrid6, *DBGrid3, *JvDBGrid2;
    QPushButton *Prima, *Ultima, *j4;

    /// Fills the window for the current employee of `tPersonal`.
    void IncarcaPersoana();
    void PrimaClick();
    void UltimaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zv::data::DataSet &ds(const char *name) const;

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    QHash<QString, QLabel *> m_texts;
};

} // namespace zv::personnel
