#pragma once

#include <QDialog>
#include <QHash>

#include <functional>
#include <utility>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class VextorGrid;

namespace zv::data {
class DataSet;
}

namespace zv::personnel {

class TfPersonal;

/// The user's rights as the main menu tests them.
struct DrepturiUtilizator {
    bool administrare = false, salarizare = false, personal = false, guest = false;
};

/// "Cauta Salariat": the employee actions menu. The employees (`tPersonal`) with a search by
/// "Marca", the current employee's number in `Edit1`, and the actions that open the employee's
/// forms on him. Enter in the list opens the actions ("Operatiuni") on the employee under the
/// cursor, the next Enter his file; each action is refused as the main menu refuses the entry
/// that normally leads to its window, and puts the employees back (unfiltered, on the employee)
/// however its window ends.
class TfMeniuPersonal : public QDialog {
    Q_OBJECT
public:
    /// `dataModule` holds `tPersonal`, `tSectii`, `tCor`, `tCoasigurati` (found by name); not owned.
    explicit TfMeniuPersonal(QObject &dataModule, QWidget *parent = nullptr);

    VextorGrid *dbg;
    QLineEdit *marca;   ///< the search by "Marca"
    QLineEdit *Edit1;   ///< the current employee's `marca`
    QToolButton *operatiuni;  ///< the header of the actions, "Operatiuni": expands or collapses them
    QListWidget *actiuni;
    QPushButton *detalii;  ///< "Detalii salariat"

    /// The employee on which the actions were last opened with Enter (0: none yet); every action
    /// puts `tPersonal` back on him.
    qlonglong idSalariat = 0;
    /// Enter has opened the actions: the next Enter in the list opens the employee's file.
    bool actiuniDeschise = false;
    bool actiuniExpandate() const;
    void expandActiuni(bool expanded);

    /// The actions, in their order; "Date &salarizare" and "&Transfer" have their own handlers,
    /// the others open what `open` gives for their caption once the menu has put the datasets
    /// on the employee (his section's employees, or his pay row of the month in edit).
    static QStringList actions();
    /// Action `index` is refused to a user of these rights.
    static bool refuzata(int index, const DrepturiUtilizator &drepturi);
    /// A caption as the list shows it: the hot key underlined, no "&".
    static QString hotKeyMarkup(const QString &caption);
    /// The action whose hot key is `key` (either case), -1 for none.
    static int actionOfHotKey(QChar key);
    QHash<QString, std::function<void()>> open;
    std::function<void()> details;
    /// The user's rights (none refuses nothing).
    std::function<DrepturiUtilizator()> drepturi;
    /// The employee record and the section transfer, shown modally.
    TfPersonal *employeeRecord = nullptr;
    std::function<int()> transfer;
    std::function<void(const QString &)> banner;
    /// The working month and year, for the message of an employee with no pay row in it.
    std::function<std::pair<int, int>()> workMonth;

    /// Runs action `index` of actions().
    void run(int index);
    void DateSalarizare();
    void Transfer();
    /// "Marca": puts `tPersonal` on the employee of that number ("Marca inexistenta!!!" else).
    void SpeedButton1Click();
    /// Enter in the employee list: the actions, then the employee's file.
    void enterInLista();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    void searchMarca(const QString &text);
    void showCurrentEmployee();
    /// Runs `action` on the current employee and puts the employees back on `idSalariat` (or
    /// the employee it started on) and unfiltered however it ends.
    void withReturn(bool sectionFilter, const std::function<void()> &action);
    /// The employee's pay row of the month, in edit, among his section's rows (`qSalarizare`).
    bool payRowOfSection();

    QObject &m_dm;
};

} // namespace zv::personnel
