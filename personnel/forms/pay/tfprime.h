#pragma once

#include "fereastrasalarizare.h"

class Textra_dm;

namespace zv::personnel {

/// "Prime": the month's bonuses of a section's employees, with their contributions, tax and net
/// worked out from the gross when bonuses are paid apart (`primeAvans`), and the gross that
/// gives a wanted net ("Prima neta", Enter).
class TfPrime : public FereastraSalarizare {
    Q_OBJECT
public:
    TfPrime(Tdm &dm, Textra_dm &extra, QWidget *parent = nullptr);

    QLineEdit *Edit1;   ///< the wanted net bonus, whole lei
    QLineEdit *DBEdit4; ///< the non-taxable bonus, shown only

    /// Contributions, tax and net from the gross bonus of the row being edited, when bonuses are
    /// paid apart.
    void calculDinBrut();
    /// The gross bonus of the wanted net of `Edit1`, written with its contributions.
    void calculDinNet();

protected:
    void modeChanged(bool editing) override;
    void campParasit(QLineEdit *edit) override;
    bool enterInCamp(QLineEdit *edit) override;

private:
    void arataNeimpozabila();
    Textra_dm &m_extra;
};

/// "Stimulente": the month's incentives of a section's employees, with their contributions, tax
/// and net worked out from the gross when incentives are paid apart (`stimulenteAvans`).
class TfStimulente : public FereastraSalarizare {
    Q_OBJECT
public:
    explicit TfStimulente(Tdm &dm, QWidget *parent = nullptr);
    void calculDinBrut();

protected:
    void campParasit(QLineEdit *edit) override;
};

/// "Alte drepturi": the other pay rights and debts of the month of a section's employees, as
/// typed; confirmation has the meal tickets recomputed.
class TfAlteDrepturi : public FereastraSalarizare {
    Q_OBJECT
public:
    explicit TfAlteDrepturi(Tdm &dm, QWidget *parent = nullptr);
};

} // namespace zv::personnel
