#pragma once

// "Salariul 13": the 13th-salary module. Computes the 13th salary of a year for the working
// month, on the base the program options choose; shows its rows per section; rebuilds the
// stored base salaries of a range of months; prints the sheets and payslips of the ticked
// sections and the summary.

#include <company.h>

#include <lookdialog.h>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zv::payroll {

class TfCerePerioada;

struct ModulDud13Services {
    std::function<std::optional<zv::core::Company>()> company;
    /// The app.ini whose `Configurari/Dud13` orders the base (read at each computation).
    QString iniPath;
    /// The sections of the company for the grid's choice: (id, name), in their order.
    std::function<QList<std::pair<int, QString>>()> sections;
    /// The multi-section picker (the ticked sections, in the order of `tSectii`).
    std::function<std::optional<QList<int>>()> selectSections;
    std::function<void(const QList<int> &)> statDud13, fluturasiDud13;
    std::function<void()> centralizatorDud13;
    TfCerePerioada *cerePerioada = nullptr;
};

class TfModulDud13 : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfModulDud13(ModulDud13Services services, QWidget *parent = nullptr);

    QSpinBox *anul;
    QLineEdit *procent;
    QComboBox *sectia;
    QTableWidget *dbg;
    QPushButton *b1, *b2, *b3, *b4, *b5, *b6;

    /// "Calcul salariul 13"; false (after the message) when the percent is not a number.
    bool b1Click();
    /// "Recalculare salarii baza".
    void b2Click();
    void b3Click();
    void b4Click();
    void b5Click();
    /// Reloads the grid for the year and the chosen section.
    void incarca();

protected:
    void showEvent(QShowEvent *event) override;

private:
    zv::core::Company company() const;
    ModulDud13Services m_services;
};

} // namespace zv::payroll
