#pragma once

#include <lookdialog.h>

class QLabel;
class QLineEdit;

namespace zv::timesheet {

/// The advance-hours dialog: one whole number in `Edit1`, "Ore avans" or, in the percentage mode
/// (`procentRealizari`), "Procent realizari". Enter accepts a whole number ("Valoare erontata !"
/// otherwise), Esc cancels; the caller reads `Edit1`.
class TfOreAvans : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfOreAvans(QWidget *parent = nullptr);

    bool procentRealizari = false;
    QLabel *Label1;
    QLineEdit *Edit1;

    /// The value entered (a whole number once the dialog closed with OK).
    int valoare() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::timesheet
