#pragma once

#include <obligatii.h>
#include <fisierepredare.h>

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace zv::core {
class Company;
}
namespace zv::data {
class DataSet;
}

/// The declaration of obligations in the company's tables: the rows of forms 100 and 102
/// (`d100`, `d102`), the payment orders and deposit slips (`opeuri`).
namespace zv::budget {

/// One row of a fixed list of obligations.
struct RandLista {
    const char *rand;
    const char *cod;
    const char *denumire;
};
/// The 30 obligations of form 100 and the 28 of form 102, in order.
const QList<RandLista> &ListaD100();
const QList<RandLista> &ListaD102();

/// "d100" or "d102".
QString TabelDeclaratie(Formular formular);

/// Replaces the rows of the form's table by its list, amounts 0, `val_nul` false, `perioada`
/// '0', in one transaction: a failure leaves the table as it was.
void InitializeazaDeclaratia(const zv::core::Company &company, Formular formular);

/// The rows of the form's table in `rand` order.
QList<RandDeclaratie> CitesteDeclaratia(const zv::core::Company &company, Formular formular);

/// The sum of `suma_plata` of the form's table (0 for an empty table).
qint64 TotalDePlata(const zv::core::Company &company, Formular formular);

/// The largest number of the payment rows of the company's month (1 when there is none; a
/// number that is not a whole number counts as 1).
int UltimulOp(const zv::core::Company &company);

/// A state treasury office of the public table `trezorerii`.
struct Trezorerie {
    qlonglong id = 0;
    int cod = 0;
    QString denumire;
};

/// Makes the month's payment orders from the totals of both forms (the state budget's, then
/// the social insurance's), numbered on from `ultimul`, on day `zi`, to the treasury's
/// accounts, in one transaction. Returns the last number used (`ultimul` when none was made).
int GenereazaOrdinePlata(const zv::core::Company &company, int ultimul, int zi,
                         const std::optional<Trezorerie> &trezorerie);

/// A payment row as the day's list prints it.
struct PlataZi {
    QString numar, iban, explicatie;
    zv::rtl::Decimal suma;
    bool fv = false;
};
/// The payment rows of one day.
QList<PlataZi> PlatileZilei(const zv::core::Company &company, const QDate &zi);
/// The sum of the amounts.
zv::rtl::Decimal TotalPlati(const QList<PlataZi> &plati);

/// The day the list of payments starts on: the pay day of the work month, or of the next month
/// when wages are paid in the next month; `azi` when that is no date.
QDate DataImplicitaBorderou(int luna, int an, bool lichidareInLuna, int ziuaLichidarii, const QDate &azi);


/// The company's record of the public table `scheme_zovirav` (row `nume` = the schema).
std::optional<DateFirma> CitesteFirma(const zv::core::Company &company);

/// What the declaration keeps in the month's row of `parametri`.
struct ParametriiDeclaratiei {
    std::optional<qlonglong> idtrez;
    qint64 totalDiminuari = 0;
    bool neplatitorTva = false;
    /// The month's payment evidence numbers with the declaration's suffix and their control (the
    /// law's rule `evidenta_plata_cu_control`).
    bool evidentaPlataCuControl = true;
};
ParametriiDeclaratiei CitesteParametrii(const zv::core::Company &company);
/// Stores the chosen treasury and the total of payments from salary reductions in the month's row.
void SalveazaParametrii(const zv::core::Company &company, const std::optional<qlonglong> &idtrez, qint64 totalDiminuari);

/// The name ("nume prenume") and function of the employee who signs declarations (the
/// `responsabili` row with `declaratie` = 1); empty texts when there is none.
QPair<QString, QString> Semnatar(const zv::core::Company &company);

/// The treasuries of the public table, by name.
QList<Trezorerie> Trezorerii(const zv::core::Company &company);

} // namespace zv::budget

namespace zv::budget::rules {

/// The form's dataset filled again: closed, its rows replaced (`listaD100` for form 100 when
/// given, else InitializeazaDeclaratia) and opened again, also when the replacing fails.
void initializeazaSiDeschide(zv::data::DataSet &tabel, const zv::core::Company &company, Formular formular,
                             const std::function<void()> &listaD100);
/// The month's payment orders made (GenereazaOrdinePlata) and their dataset read again; the
/// last number used.
int genereazaOrdinelePlata(zv::data::DataSet &opeuri, const zv::core::Company &company, int ultimul, int zi,
                           const std::optional<Trezorerie> &trezorerie);

} // namespace zv::budget::rules
