#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class VextorGrid;

namespace zv::data {
class DataSet;
}

namespace zv::personnel {

class TfPersonal;

/// "Cauta Salariat": the employee actions menu. The employees (`tPersonal`) with a search by
/// "Marca", the current employee's number in `Edit1`, and the actions that open the employee's
/// forms on him.
class TfMeniuPersonal : public QDialog {
    Q_OBJECT
public:
    /// `dataModule` holds `tPersonal`, `tSectii`, `tCor`, `tCoasigurati` (found by name); not owned.
    explicit TfMeniuPersonal(QObject &dataModule, QWidget *parent = nullptr);

    VextorGrid *dbg;
    QLineEdit *marca;   ///< the search by "Marca"
    QLineEdit *Edit1;   ///< the current employee's `marca`
    QListWidget *actiuni;
    QPushButton *detalii;  ///< "Detalii salariat"

    /// The actions, in their order; "Date &salarizare" and "&Transfer" have their own handlers,
    /// the others open what `open` gives for their caption.
    static QStringList actions();
    /// A caption as the list shows it: the hot key underlined, no "&".
    static QString hotKeyMarkup(const QString &caption);
    /// The action whose hot key is `key` (either case), -1 for none.
    static int actionOfHotKey(QChar key);
    QHash<QString, std::function<void()>> open;
    std::function<void()> details;
    /// The user's `salarizare` right (refuses "Date salarizare").
    std::function<bool()> dreptSalarizare;
    /// The employee record and the section transfer, shown modally.
    TfPersonal *employeeRecord = nullptr;
    std::function<int()> transfer;
    std::function<void(const QString &)> banner;

    /// Runs action `index` of actions().
    void run(int index);
    void DateSalarizare();
    void Transfer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The named dataset of the data module (never null: a missing one throws LookupError).
    zv::data::DataSet *ds(const char *name) const;
    void searchMarca(const QString &text);
    void showCurrentEmployee();

    QObject &m_dm;
};

} // namespace zv::personnel
