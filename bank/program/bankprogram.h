#pragma once

// The card payments in the running program: the menu "Carduri" and the dialogs its buttons
// open, created once under the main window. The modules menu does not exist yet: the program
// reaches the menu through ArataCarduri().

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

/// The sections a check list of the sections whose type is not 0 stands for: item k is the k-th
/// such section of `sectii` in table order (a position past the list reads as its last item);
/// the `id` of those whose item is ticked.
QList<qlonglong> SectiiBifate(zv::data::Table &sectii, int items, const std::function<bool(int)> &bifat);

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
/// Shows the meal-ticket screen modally; 0 when it was not made.
int ArataTichete();

} // namespace zv::bank
