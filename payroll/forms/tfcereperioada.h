#pragma once

// "Calcul prime": a range of months of the working year and, unless hidden, a percent.

#include <lookdialog.h>

#include <array>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::payroll {

class TfCerePerioada : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCerePerioada(QWidget *parent = nullptr);

    /// The month names (index 1 January) and the working month the lists run up to; set by the
    /// caller before each showing.
    std::array<QString, 13> numeLuni;
    int lunaCurenta = 1;
    /// When set, gives both at each showing (the data module's names and working month).
    std::function<std::pair<std::array<QString, 13>, int>()> luniCurente;
    /// Hides the percent row when set at the moment the dialog is shown.
    bool faraProcent = false;

    QComboBox *luna1;
    QComboBox *luna2;
    QLineEdit *procent;
    QLabel *lProcent;
    QLabel *lSuta;
    QPushButton *j1;
    QPushButton *j2;

    /// The chosen months (1 = January), as the selected items give them.
    int primaLuna() const;
    int ultimaLuna() const;

    void j1Click();
    void j2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::payroll
