#pragma once

// The transfer list of one bank for the working month: one row per card transfer, from the
// employees' account rows or from the civil contracts' month rows, with the bank's commission
// when the employer bears it.

#include <company.h>
#include <decimal.h>

#include <QList>
#include <QString>

#include <optional>

namespace zv::bank {

/// The kind of amount reported, in the order of the dialog's radio items.
enum class FelSuma { Lichidare = 0, Avans, Prime, Stimulente, Salariul13, AvansCo, Conventii };

/// The amount column of a kind (`c.sumalichidare`, ..., `s.suma_card`): one of fixed texts.
QString ColoanaSumei(FelSuma fel);
/// The payment text of a kind ("Plata lichidare", ...).
QString TextPlata(FelSuma fel);

/// What the list is made of.
struct CerereTransfer {
    qlonglong idbanca = 0;
    FelSuma fel = FelSuma::Lichidare;
    /// The bank's commission is borne by the employer: each row gets its `comision`.
    bool comision = false;
    /// `tipsalarizare` of the month's parameters: 3 lists by work point, without the bank's
    /// collecting account and the account numbers.
    int tipSalarizare = 0;
};

/// The three shapes of the list.
enum class FormaLista {
    PunctLucru, ///< salary type 3, employees: work point, no `conventie`, `comision`, `nr_cont`
    Angajati,   ///< the other salary types, employees
    Conventii,  ///< civil contracts: no section
};

struct RandTransfer {
    QString nume; ///< surname, a blank, first name
    QString cnp;
    QString marca;
    QString cont;   ///< the card account (`simbol` of the account row, `cont` of the contract)
    QString nrCont; ///< the account number at the bank (not in the work-point shape)
    QString conventie; ///< the bank's `cont_banca` (not in the work-point shape)
    std::optional<qlonglong> idsectie;   ///< none for civil contracts
    QString sectie;                      ///< the section's name
    std::optional<qlonglong> punctLucru; ///< the work-point shape only
    qlonglong idbanca = 0;
    zv::rtl::Decimal suma;
    /// The bank's percentage of `suma`, rounded to bani; only when the employer bears it, and
    /// not in the work-point shape.
    std::optional<zv::rtl::Decimal> comision;
};

struct ListaTransfer {
    FormaLista forma = FormaLista::Angajati;
    QString textPlata;
    QList<RandTransfer> randuri;
    /// The columns the shape has.
    bool areComision() const { return forma != FormaLista::PunctLucru && cuComision; }
    bool areContBanca() const { return forma != FormaLista::PunctLucru; }
    bool areSectie() const { return forma != FormaLista::Conventii; }
    bool cuComision = false;
};

/// The list (the dialog's "PregatesteListaTransfer"). Rows whose amount is 0 are left out,
/// negative ones kept. The work-point shape is ordered by section, then name; the employees'
/// by section, then name; the contracts' by name. A person whose section is missing, or whose
/// section has no work point, is listed with the section or work point empty, so that every
/// amount of the month at the bank is on the list. Throws zv::db::DbError.
ListaTransfer PregatesteListaTransfer(const zv::core::Company &company, const CerereTransfer &cerere);

/// The amount of one transfer in the bank's files: `suma` as a whole number (an exact half to
/// the even neighbour), plus, when the employer bears the commission, `procent` of that whole
/// amount plus 0.5 with the fraction dropped (toward zero): 1234 at 1 % gives 1246, -70 stays -70.
zv::rtl::Decimal SumaBanca(const zv::rtl::Decimal &suma, bool cuComision, const zv::rtl::Decimal &procent);

/// The bank's commission of one transfer as the printed list shows it: `procent` of `suma`,
/// rounded to bani (a half away from zero), as the employees' shape computes its column.
zv::rtl::Decimal ComisionBani(const zv::rtl::Decimal &suma, const zv::rtl::Decimal &procent);

/// The total of the list as the bank is told it: the sum of the rows' SumaBanca.
zv::rtl::Decimal TotalBanca(const ListaTransfer &lista, bool cuComision, const zv::rtl::Decimal &procent);

/// A bank of the card payments (`banci`).
struct Banca {
    qlonglong id = 0;
    QString denumire;
    int tipRaportare = 0;
    QString contBanca;
    zv::rtl::Decimal comision; ///< percent
    QString codois;
};
/// The company's banks, by name.
QList<Banca> ListaBanci(const zv::core::Company &company);

/// What the bank files read of the open company and its month.
struct DateFirmaBanca {
    QString numefirma;
    QString cui;
    int ziuaLichidarii = 0;
    /// `tipsalarizare` of the working month's parameters (0 without a row).
    int tipSalarizare = 0;
};
DateFirmaBanca CitesteDateFirma(const zv::core::Company &company);

} // namespace zv::bank
