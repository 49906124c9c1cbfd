#pragma once

#include <company.h>

#include <lookdialog.h>

#include <QDate>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;
class VextorGrid;

namespace zv::data {
class DataSet;
}

namespace zv::report {
class Report;
}

namespace zv::personnel {

/// "Fisa salariat...": one of two cards of an employee chosen in the list of `tPersonal` (its
/// caller has it filtered to a section): the income card over a period of months ("fisa
/// venituri", optionally with the bonus and deduction lines) or the record card ("fisa
/// evidenta"). Enter on an employee offers his period, from his hire month to his leaving month
/// or the work month; "&Afiseaza" prints; Esc goes back to the list, then closes.
class TfFisaSalariat : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    /// The datasets of `dataModule` (found by name): `tPersonal` (`sPersonal`), `qManevra`,
    /// `qManevra2`, `tMonitor`; not owned.
    TfFisaSalariat(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company, QWidget *parent = nullptr);

    /// Prints the income card of employee `idpers` from the month of `d1` to that of `d2` (each
    /// the 12th day of its month) with or without the lines; false when the period has no rows.
    /// Set by the program (the report lives with the payroll sheets).
    std::function<bool(qlonglong idpers, const QDate &d1, const QDate &d2, bool cuDefalcare)> fisaVenituri;
    /// Shows the record card (the program's preview by default).
    std::function<void(zv::report::Report &)> arata;

    VextorGrid *dbg;
    QWidget *panel;
    QComboBox *c1an, *c1luna, *c2an, *c2luna;
    QCheckBox *cb;
    QPushButton *b1;
    QRadioButton *r_venit, *r_evidenta;
    /// "Cu defalcare" as the last Enter in the panel copied it.
    bool cuDefalcare = false;

    void ModEditare(bool editare);
    /// Enter on an employee: the period lists of his card.
    void PregatestePerioada();
    void c1anExit();
    void c2anExit();
    void b1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zv::data::DataSet &personal() const;
    static void listeazaLuni(QComboBox *combo, const QList<int> &luni);
    static void listeazaAni(QComboBox *combo, const QList<int> &ani);

    QObject &m_dm;
    std::function<std::optional<zv::core::Company>()> m_company;
    QDate m_angajare;
};

} // namespace zv::personnel
