#pragma once

#include <company.h>

#include <lookdialog.h>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
namespace zv::controls {
class DateEdit;
}
class QLabel;
class QLineEdit;
class QTableView;
class QPushButton;
class QStackedWidget;
class QWidget;
class TNav;
class TZANBOAutoCompletitionEdit;
class VextorGrid;

namespace zv::data {
class DataBinder;
class DataSet;
class DataSource;
}

namespace zv::core {
class LookupCombo;
}

namespace zv::personnel {

class TfCoasigurati;

/// What the employee record needs besides the data modules. Every member may be left empty.
struct TfPersonalServices {
    /// The open company (nothing while none is open).
    std::function<std::optional<zv::core::Company>()> company;
    /// Checks a personal numeric code (the check digit included).
    std::function<bool(const QString &)> isValidCnp;
    /// The employee actions menu is on screen: the record then starts on its employee, in edit.
    std::function<bool()> actionsMenuShown;
    /// The customer variant with "Functie in unitate" and the bonus type.
    std::function<bool()> tolvina;
    /// A function typed that is in no list entry: the job-function editor (salary types 0 and 3)
    /// or the salary grid (types 1 and 2) opens on it and returns the name saved, or the text.
    std::function<QString(const QString &)> selecteazaFunctie;
    std::function<QString(const QString &)> selecteazaGrila;
    /// The same for a health fund, with the health-fund editor.
    std::function<QString(const QString &)> selecteazaCasa;
    /// "&Cauta Cor": the occupation picker, modal.
    std::function<void()> cautaCor;
    /// Writes a caption into the main window's banner.
    std::function<void(const QString &)> banner;
};

/// "Actualizare personal": the employees of one section (`tPersonal`, filtered by the opener)
/// above a record panel with their job, contract, contribution and tax data, their dependants,
/// and the record bar. Opened browsing from the nomenclature menu, or straight in edit on the
/// actions menu's employee.
class TfPersonal : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// Datasets and sources are found by name among `dataModule`'s children (`tPersonal`,
    /// `tSectii`, `tCoasigurati`, `tFunctii`, `qManevra2`, `tTrepteIerarhice`, `tCaseAsigurari`,
    /// `tCompartimente`, `tFormatii`, `tSalarizare`, `tBazaCm`, `tParametrii`, ...) and of
    /// `extraModule` (`qCompartimente`, `qFormatii`, `sCentreCost`); neither is owned.
    TfPersonal(QObject &dataModule, QObject *extraModule, TfPersonalServices services, QWidget *parent = nullptr);
    ~TfPersonal() override;

    /// The month's salary type (`tipsalarizare` of the current `tParametrii` row; 0 without one).
    int tipSalarizare() const;

    /// Gives the function lookup its list for the salary type, as the openers do: types 1 and 2
    /// the composed list of `qManevra2` (field "varchar"), the others `sFunctii` ("denumire").
    void prepareFunctionList();
    /// Puts the function lookup back on `sFunctii` ("denumire").
    void restoreFunctionList();

    TNav *nav;
    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1;   ///< nume
    QLineEdit *DBEdit4;   ///< initiala
    QLineEdit *DBEdit2;   ///< prenume
    QLineEdit *DBEdit3;   ///< cnp
    QLineEdit *DBEdit6;   ///< cor
    QPushButton *JvXPButton1;  ///< "&Cauta Cor"
    TZANBOAutoCompletitionEdit *ZANBOAutoCompletitionEdit1;  ///< id_functie
    QLineEdit *DBEdit9;   ///< functia, typed in salary type 3
    QLabel *Label10;      ///< "cu functie de conducere" / "Functie in unitate"
    QLineEdit *DBEdit5;   ///< functieconducere
    QLineEdit *DBEdit7;   ///< datafunctieconducere
    QLineEdit *DBEdit16;  ///< marca
    QLineEdit *DBEdit18;  ///< ordine
    QComboBox *JvDBComboBox1;  ///< grupamunca
    QComboBox *JvDBComboBox2;  ///< indcs
    TZANBOAutoCompletitionEdit *ZANBOAutoCompletitionEdit3;  ///< idcasaasigurari
    QComboBox *JvDBComboBox5;  ///< tasca
    QCheckBox *DBCheckBox4;    ///< arefunctiedebaza
    QComboBox *tv;             ///< tipvenitff2
    QCheckBox *DBCheckBox11;   ///< sedepuneff
    QCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3, *DBCheckBox7;
    QCheckBox *DBCheckBox12, *DBCheckBox16, *DBCheckBox15;
    QCheckBox *DBCheckBox6, *DBCheckBox5, *DBCheckBox10, *DBCheckBox9, *DBCheckBox13;
    QLineEdit *DBEdit19;       ///< orepezi
    QComboBox *JvDBComboBox4;  ///< orenormale
    QLabel *bonus1;
    QComboBox *bonus2;         ///< normaprescolar as "Tip bonus"
    zv::controls::DateEdit *JvDBDateTimePicker1;  ///< dataangajarii
    zv::controls::DateEdit *DBEdit8;              ///< dataplecarii
    QLineEdit *DBEdit23;       ///< venitdela
    QLineEdit *DBEdit24;       ///< plecatla
    QComboBox *dblCompartimente;
    QComboBox *dblFormatii;
    QComboBox *JvDBComboBox3;  ///< tip_contract
    QComboBox *JvDBComboBox6;  ///< tip_asigurat
    QComboBox *DBLookupComboBox1;  ///< id_centru_cost
    QStackedWidget *pc1;
    QWidget *TabSheet2;        ///< "Tip salariat"
    QWidget *TabSheet3;        ///< "Integrare"
    QComboBox *jdbc2;          ///< tipcadru
    QCheckBox *DBCheckBox8;    ///< integrare
    QTableView *DBLookupListBox1;  ///< "Persoane in intretinere"
    QPushButton *b1, *b2, *b3;    ///< "&Adauga", "&Modifica", "&Sterge" (dependants)

    // Handlers, callable as the events of the form.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void JvXPButton1Click();

    /// The record's size as it opens: within a screen of 1280 x 800 with room for a title bar and
    /// a desktop panel; the fields scroll when they need more.
    QSize sizeHint() const override;
    static constexpr QSize kLargestOpening{1280, 740};

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset or data source of the data module, else of the second one; null when
    /// neither has it. The record also opens without the second module (its lists, the function
    /// list among them, are then left out), so these look-ups are optional and each use checks.
    zv::data::DataSet *ds(const char *name) const;
    zv::data::DataSource *src(const char *name) const;
    void buildLayout();
    void bindFields();
    void startEdit();
    void endEdit();
    void applyGates();
    void filterDependants();
    void enableDependantButtons();
    void cnpEntered();
    void cnpLeft();
    /// What stops the record being saved, naming the field by its caption; empty when nothing does.
    QString saveProblem() const;
    void functionLeft();
    void functionNotInList();
    void healthFundNotInList();
    void departmentChosen();
    void contractTypeLeft();
    void reopenTeams();
    int showDependant();
    void warn(const QString &text) const;
    bool leaving(QEvent *event) const;

    QObject &m_dm;
    QPointer<QObject> m_extra;
    TfPersonalServices m_services;
    zv::data::DataBinder *m_binder;
    zv::core::LookupCombo *m_departments;
    zv::core::LookupCombo *m_teams;
    zv::core::LookupCombo *m_costCentres;
    QPointer<TfCoasigurati> m_dependantDialog;
    bool m_leftForEnabled = false;
    bool m_editing = false;
};

/// The employee record for the section of `sectionId`, as the nomenclature menu's "Salariati"
/// opens it after the section pick: `tPersonal` filtered to the section, the function list
/// prepared for the salary type, the form shown modally; afterwards the filter is removed and
/// the function list put back. Returns the form's result.
int showEmployeesOfSection(TfPersonal &form, QObject &dataModule, qlonglong sectionId);

} // namespace zv::personnel
