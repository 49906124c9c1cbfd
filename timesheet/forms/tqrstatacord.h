#pragma once

#include <lookdialog.h>
#include <report.h>
#include <rowsource.h>

#include <QDate>

#include <functional>

class QDateEdit;
class QPushButton;
class Tdm;

namespace zv::data {
class DataSet;
}

namespace zv::timesheet {

/// "Raport operatii executate": one employee's piece-work rows of a period with their operation,
/// pieces, price per piece (the operation's price now) and value, a "TOTAL" for each day and a
/// "TOTAL GENERAL".
class TqrStatAcord : public zv::report::Report {
public:
    TqrStatAcord();
    /// The rows of `qrStatAcord` (ordered by date); `salariat` and `perioada` name the employee
    /// and the period; `dataPeListe` prints "Listat la " with the date and time.
    void umple(const QString &numefirma, const QString &salariat, const QString &perioada, zv::data::DataSet &rows,
               bool dataPeListe);
    zv::report::MemoryRowSource rows;
};

/// The period dialog of the statement: the current payroll month proposed, "Afiseaza" shows the
/// statement of the employee on which `tPersonal` stands, "Terminare" closes.
class TfSelAcord : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfSelAcord(Tdm &dm, QWidget *parent = nullptr);

    QDateEdit *d1, *d2;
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
