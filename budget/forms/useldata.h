#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace zv::budget {

/// "Selectare data ...": the payment day of the list of payments.
class TfSelData : public QDialog {
    Q_OBJECT
public:
    explicit TfSelData(QWidget *parent = nullptr);
    /// The date the calendar starts on when the dialog shows.
    void preseteaza(const QDate &date);
    QDate data() const;

    QCalendarWidget *mc1;
    QPushButton *j1, *j2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QDate m_preset;
};

} // namespace zv::budget
