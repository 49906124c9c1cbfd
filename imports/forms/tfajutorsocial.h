#pragma once

// "AjutorSocial": the register of the social-aid beneficiaries (`ajutor_social` through
// `tAjutor`) with their dependants (`coasigurati_sociali`); the first save of a beneficiary gives
// it its statement row of the work month, its deletion takes its rows of every month and its
// dependants with it (the data module's update object).

#include <lookdialog.h>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TNav;
class TZANBOAutoCompletitionEdit;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::imports {

class TfAjutorSocial : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfAjutorSocial(Tdm &dm, QWidget *parent = nullptr);

    TNav *nav;
    VextorGrid *dbg, *VextorGrid1;
    QWidget *panel;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBDateEdit1, *DBEdit7;
    QCheckBox *DBCheckBox1;
    TZANBOAutoCompletitionEdit *ZANBOAutoCompletitionEdit3;
    QRadioButton *impozit10, *impozit16, *faraImpozit;
    QPushButton *JvXPButton1, *JvXPButton2, *JvXPButton3;

    /// The dependant's editor, modal: 1 saves the row, any other result cancels it.
    std::function<int()> editeazaCoasigurat;
    /// The two questions before a deletion: true when both are confirmed.
    std::function<bool()> confirmaStergerea;
    /// The health-fund editor in picking mode, given the text typed: the name picked or added.
    std::function<QString(const QString &)> selecteazaCasa;

    /// A health fund typed that is in no row: the fund picked in the health-fund editor is
    /// written in the field, else the text loses its last character; the banner is written again.
    void ZANBOAutoCompletitionEdit3NotInListSource();

    /// The dependants: add, change and delete.
    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTax();
    void setTax(int percent);
    void readDependants();
    bool locateDependant();
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
    QButtonGroup *m_tax;
};

} // namespace zv::imports
