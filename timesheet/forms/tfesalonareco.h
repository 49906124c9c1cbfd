#pragma once

#include <lookdialog.h>

class QLineEdit;
class QPushButton;
class Tdm;

namespace zv::data {
class DataBinder;
}

namespace zv::timesheet {

/// "Sume pentru luna urmatoare": the leave days, their gross amount and their advance carried into
/// the pay row of the month after the company's month of the employee of `qSalarizare` (the row
/// is added, with its keys only, when missing). The opener sets the daily leave value first.
class TfEsalonareCo : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfEsalonareCo(Tdm &dm, QWidget *parent = nullptr);

    /// The daily leave value in lei (0: none), read at every showing.
    qint64 valoareZi = 0;

    /// The month after (`luna`, `anul`).
    static std::pair<int, int> lunaUrmatoare(int luna, int anul);

    /// Enter in "Zile CO" (or on a button): the gross amount of the days at the daily value.
    void DBEdit1Enter();
    /// "De &acord": stores the row; "A&nuleaza": drops the edits.
    void JX1Click();
    void JX2Click();

    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3;
    QPushButton *JX1, *JX2;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::timesheet
