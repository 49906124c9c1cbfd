#pragma once

#include <company.h>

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace zv::data {
class DataSet;
class DataSetModel;
}

namespace zv::personnel {

/// "Transfer": moves the current employee of `tPersonal` to the section chosen in `tSectii`.
/// Into a passive section his supported dependants stop being supported at the end of the
/// previous month (after one question); every transfer clears the month's computed pay amounts.
/// The form stays open, so several employees can be moved one after the other.
class TfSchimbaSectia : public QDialog {
    Q_OBJECT
public:
    /// Datasets and sources found by name among `dataModule`'s children (`tPersonal`/`sPersonal`,
    /// `tSectii`/`sSectii`, `tCoasigurati`); `company` the open company; `actionsMenuShown` tells
    /// whether the employee actions menu is on screen (the form then starts on its employee).
    TfSchimbaSectia(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                    std::function<bool()> actionsMenuShown, QWidget *parent = nullptr);

    /// true: choosing the target section; false: choosing the employee.
    void AlegeSectia(bool choosingSection);
    bool choosingSection() const { return m_choosing; }

    QTableView *dbg;
    QWidget *panel;
    QTableView *sectie;
    QPushButton *j1;  ///< "&De acord"
    QPushButton *j2;  ///< "Re&nunta"
    /// What the last "&De acord" did: the employee and the section he went to, or that nothing moved.
    QLabel *stare;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void transfer();
    void giveUp();
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    std::function<bool()> m_actionsMenuShown;
    bool m_choosing = false;
};

} // namespace zv::personnel
