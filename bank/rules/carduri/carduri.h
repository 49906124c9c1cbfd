#pragma once

// The month's amounts paid to the salary cards: written from the pay sheet into each employee's
// first account row of the month (`conturilabanci`), or cleared again.

#include <company.h>
#include <decimal.h>

#include <QList>

#include <functional>

namespace zv::data {
class Table;
}

namespace zv::bank {

/// The sections a check list of the sections whose type is not 0 stands for: item k is the k-th
/// such section of `sectii` in table order (a position past the list reads as its last item);
/// the `id` of those whose item is ticked.
QList<qlonglong> SectiiBifate(zv::data::Table &sectii, int items, const std::function<bool(int)> &bifat);

/// The amounts of a transfer or a cancellation, as the boxes of "Se transfera pe card" tick them.
struct SumeCard {
    bool lichidare = false;  ///< net pay left to pay by card (`sumalichidare`)
    bool salariul13 = false; ///< the 13th salary (`sumasal13`); a transfer then writes only it
    bool avans = false;      ///< the advance less the deductions taken from it (`sumaavans`)
    bool prima = false;      ///< the net bonus (`sumaprima`)
    bool stimulente = false; ///< the net incentives (`sumastimulent`)
    bool avansco = false;    ///< the advance of leave pay (`avansco`)
};

/// A card amount as it is written: a whole number, an exact half to the even neighbour
/// (1234.5 gives 1234, 1235.5 gives 1236).
zv::rtl::Decimal SumaIntreaga(const zv::rtl::Decimal &value);

/// Deletes the working month's account rows whose bank is not set or no longer exists; the
/// other months' rows stay. Returns how many rows went.
int StergeConturiFaraBanca(const zv::core::Company &company);

/// Progress of a pass: rows done and rows of the section being processed.
using Progres = std::function<void(int done, int total)>;

/// The transfer of the working month for the chosen sections (their `id`; a section whose `tip`
/// is 0 is passed over), in one transaction: with `salariul13` only `sumasal13` gets `rest` of
/// `calcul_stat_dud13`; otherwise every pay sheet row's first account row gets `sumalichidare`,
/// `sumaprima` and `sumastimulent` (each 0 when not ticked) and `sumasal13` 0, and, when ticked,
/// `sumaavans` (the advance less the advance's deductions, not below 0) and `avansco`, the pay
/// row getting `cardavans` and `cardavansco`. `ordonare` is the list-ordering option passed to
/// `calcul_stat`. A person without an account row (or, for the advance, without a pay row) is
/// passed over. Throws zv::db::DbError; nothing is written then.
void TransferaPeCard(const zv::core::Company &company, const SumeCard &sume, const QList<qlonglong> &sectii,
                     bool ordonare, const Progres &progres = {});

/// The transfer and the cancellation hold the company's card transfer lock for their transaction,
/// taken before they read anything: they wait for pay changes under way, and a pay change (a pay
/// row, a bonus row, a deduction row) meanwhile is refused by the company schema ("Se face chiar
/// acum transferul pe card ..."). A pay change after the transfer marks the person's account rows
/// of the working month stale (`sume_vechi`); the transfer of the row clears the mark.
///
/// The stale amounts are told by zv::core::staleCardNames and staleCardMessage (payrows.h).
///
/// Clears the ticked amounts of every account row and pay row of the working month, in one
/// transaction ("Anulare sume"); the incentives have no pay row column. A row left with no
/// amount loses its stale mark.
void AnuleazaSume(const zv::core::Company &company, const SumeCard &sume);

} // namespace zv::bank
