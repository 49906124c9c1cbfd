#pragma once

// The values with which the payroll menu initialises the month's penalties and increases: two
// percents, a day count and the "calculated on the gross" choice. The dialog keeps its values
// between showings.

#include <lichidare.h>

#include <lookdialog.h>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zv::payroll {

class TfProcentPenalizari : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfProcentPenalizari(QWidget *parent = nullptr);

    QLineEdit *Edit1; ///< "Procent diminuare (L118)"
    QLineEdit *Edit2; ///< "Numar zile pentru penalizare"
    QCheckBox *CheckBox1;
    QLineEdit *Edit3; ///< "Procent majorare (L285)"
    QPushButton *JvXPButton1;

    /// The four values; nothing (after the message, with the focus on the field) when a field
    /// does not hold what it must.
    std::optional<Penalizari> valori();

    /// Leaving a percent field: a text that is not a number shows "Introduceti o valoare
    /// numerica!", becomes "0" and keeps the focus. False when the text was wrong.
    bool Edit1Exit(QLineEdit *edit);
    void JvXPButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::payroll
