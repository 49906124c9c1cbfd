#pragma once

#include <tqrstatacord.h>

#include <lookdialog.h>

#include <QDate>

#include <functional>

class QPushButton;
class Tdm;

namespace zv::controls {
class DateEdit;
}

namespace zv::timesheet {

/// The period dialog of the statement: the current payroll month proposed, "Afiseaza" shows the
/// statement of the employee on which `tPersonal` stands, "Terminare" closes.
class TfSelAcord : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfSelAcord(Tdm &dm, QWidget *parent = nullptr);

    zv::controls::DateEdit *d1, *d2;  ///< "De La", "Pana La"
    QPushButton *b1, *b2;
    TqrStatAcord report;
    /// Shows the prepared report (the shared preview unless set).
    std::function<void(zv::report::Report &)> arata;

    /// "Afiseaza": the statement of the period, then the dialog closes.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tdm &m_dm;
};

} // namespace zv::timesheet
