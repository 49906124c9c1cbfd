#pragma once

// The dialog of the other-sums documents of universities: the statement, the general summary or
// the summary of one work point, of hourly pay, cumul or I.D.D.

#include <qrstatpartial.h>

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QPushButton;
class QRadioButton;

namespace zv::reports {

/// "AlteState": the radio buttons "State", "Centralizator general", "Centralizator pe fac." and
/// the bar "Sume" with "Plata cu ora", "Cumul" and "I.D.D"; an item of the bar closes the dialog
/// with the choice (the work-point summary asks its work point first; cancelling it cancels).
/// Enter on a choice moves to the bar; Esc cancels.
class TfAlteState : public QDialog {
    Q_OBJECT
public:
    explicit TfAlteState(QWidget *parent = nullptr);

    /// The work-point picker: the chosen point's id and name, none on Cancel.
    std::function<std::optional<std::pair<int, QString>>()> alegePunct;

    /// The choice of the last accepted showing.
    const AlegereAlteState &alegere() const { return m_alegere; }
    /// The last action was "Cumul".
    bool esteCumul = false;

    QRadioButton *r1, *r2, *r3;
    QPushButton *plataCuOra, *cumul, *idd;

    /// The action of a bar item (what a click does).
    void actiune(FelAlteSume fel);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AlegereAlteState m_alegere;
};

} // namespace zv::reports
