#pragma once

#include <company.h>

#include <lookdialog.h>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class VextorGrid;
class QWidget;

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::personnel {

class TfProcentSpor;

/// "AlteSume": the other amounts of the card account in front (`tConturiLaBanci`), typed while
/// the account is edited in the card-amount form, which saves or drops them with the rest.
class TfCeTransferaAlteSume : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCeTransferaAlteSume(QObject &dataModule, QWidget *parent = nullptr);
    /// The edits by column (`suma_pl`, `suma_master`, ...).
    QList<QPair<QString, QLineEdit *>> edits;

protected:
    void showEvent(QShowEvent *event) override;

private:
    zv::data::DataBinder *m_binder;
};

/// "Transfer pe card": the employees of one section (`tPersonal`, restricted by the caller) and,
/// account by account, how much of each payment of the work month goes to the card.
class TfTransferPeCard : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// `amounts`: the amount dialog, whose deduction mode is cleared on show (may be null).
    TfTransferPeCard(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, TfProcentSpor *amounts,
                     QWidget *parent = nullptr);

    VextorGrid *dbg;          ///< the employees
    QWidget *panel;
    QTableView *conturi;      ///< the employee's card accounts of the month
    QList<QLineEdit *> DBEdit;  ///< the six amounts, `DBEdit1` to `DBEdit6`
    QList<QLabel *> l;          ///< their labels, `l1` to `l6`
    QPushButton *j1, *j2, *alte;
    TfCeTransferaAlteSume *fCeTransferaAlteSume;

    /// Shows the other-amounts form modally (replaceable for tests).
    std::function<int(TfCeTransferaAlteSume &)> showOtherAmounts;

    void ModEditare(bool on);
    /// The employee's bonuses of the work month (`qPersoaneSporuri`).
    void ReincarcaSporuri();
    /// The employee's card accounts of the work month (`qPersoaneConturi`).
    void ReincarcaConturi();
    void j1Click();
    void j2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    void showAmounts(bool on);
    /// `tConturiLaBanci` on the account chosen in the list.
    void followAccount();
    bool hasAccounts() const;

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    TfProcentSpor *m_amounts;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::personnel
