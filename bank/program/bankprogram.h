#pragma once

// The card payments in the running program: the menu "Carduri" and the dialogs its buttons
// open, created once under the main window; the modules menu opens it and the meal tickets
// through the registry ("fCarduri", "fTicheteEcran").

#include <QList>
#include <QPointer>

#include <functional>

class QWidget;
class Tdm;

namespace zv::data {
class Table;
}

namespace zv::personnel {
class TfActualizareBanciForm;
class TfProcentSpor;
class TfTransferPeCard;
}

namespace zv::bank {

class TfCarduri;
class TfCareLaBanca;
class TfCeTransfera;
class TfSerii;
class TfTichete;
class TfTicheteEcran;

class BankProgram {
public:
    explicit BankProgram(Tdm &dm);
    BankProgram(const BankProgram &) = delete;
    BankProgram &operator=(const BankProgram &) = delete;

    /// Creates the menu and its dialogs, owned by `owner`; a second call does nothing.
    void createForms(QWidget *owner);

    TfCarduri *carduri() const;
    /// "Banci pentru carduri", its list of report types the bank files' layouts.
    zv::personnel::TfActualizareBanciForm *banci() const;

private:
    Tdm &m_dm;
    QPointer<TfCarduri> m_carduri;
    QPointer<TfCeTransfera> m_ceTransfera;
    QPointer<TfCareLaBanca> m_careLaBanca;
    QPointer<TfTicheteEcran> m_ticheteEcran;
    QPointer<TfSerii> m_serii;
    QPointer<TfTichete> m_tichete;
    QPointer<zv::personnel::TfActualizareBanciForm> m_banci;
    QPointer<zv::personnel::TfTransferPeCard> m_transferPeCard;
    QPointer<zv::personnel::TfProcentSpor> m_sume;
};

/// The card payments menu of the program (null before its forms are made).
extern TfCarduri *fCarduri;
/// Shows the card payments menu modally; 0 when it was not made.
int ArataCarduri();
/// The meal-ticket screen of the program (null before its forms are made).
extern TfTicheteEcran *fTicheteEcran;

} // namespace zv::bank
