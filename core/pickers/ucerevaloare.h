#pragma once

#include "cerevaloarerules.h"

#include <lookdialog.h>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

/// The prompt for one whole number: days worked, days of rest leave or a month.
///
/// The caller sets the three mode members, shows the form modally and on OK reads `valoare`.
class TfCereValoare : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit TfCereValoare(QWidget *parent = nullptr);

    /// The result: the number entered, -1 when the last entry was not a whole number. Written
    /// only by "De acord"; kept after Cancel and until the next "De acord".
    int valoare = -1;
    int ceZile = 0;
    int ceLuna = 0;
    bool ceZileLucratoare = false;

    /// The working days of the work month (`zilelucratoare` of the current row of
    /// `dm->tParametrii`) and the work month (`dm->luna`); replaceable for tests.
    std::function<int()> zileLucratoare = [] { return 0; };
    std::function<int()> lunaLucru = [] { return 1; };

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *JvXPButton3;
    QPushButton *j4;

public slots:
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// The program's one number prompt, created at start-up.
extern TfCereValoare *fCereValoare;
