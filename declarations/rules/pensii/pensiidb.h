#pragma once

// The pension-fund declaration over the company tables: what the builds read (the cumulated pay
// sheet, the contracts, the corrections, the norms, the sections, the parameters, the company
// record), the month's row of `a12` with the accident-benefit figures typed on the form, and the
// builds written into `a11` and that row in one transaction.

#include "pensii.h"

#include <somaj/valori.h>

#include <QVariantList>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::declarations {

/// The declaration's kind, as the form's "Tip declaratie" lists them.
enum class TipDeclaratiePensii { Normala = 0, SomajTehnic = 1, Conventii = 2 };

struct IntrariPensii {
    QList<RandPensii> randuri;
    QList<PlataConventie> plati;
    QHash<qint64, int> normeOrare;
    QHash<qint64, int> tipSectii;
    QHash<qint64, CorectiePensii> corectii;
    ParametriPensii parametri;
    FirmaPensii firma;
};

/// Everything a build of `tip` reads for the company's month; integers are read rounded, a half
/// to the even neighbour.
IntrariPensii citesteIntrariPensii(const zv::core::Company &company, TipDeclaratiePensii tip);

/// The accident-benefit figures typed on the form, in the grid's order (four rows of cases,
/// days, amount from the fund, total).
const QStringList &coloaneAccidente();

/// The id of the month's row of `a12`, made with the typed figures at 0 when the month has none.
qint64 randulLuniiA12(const zv::core::Company &company);
/// The typed figures of the month's row (a missing one reads 0).
QVariantMap figuriAccidente(const zv::core::Company &company);
/// Stores one typed figure (`coloana` one of coloaneAccidente) in the month's row.
void scrieFiguraAccident(const zv::core::Company &company, const QString &coloana, qint64 valoare);

/// Builds the month's declaration of `tip`: its rows replace every row of `a11` and the
/// employer's columns are written into the month's row of `a12`, in one transaction. Throws
/// BuildRefused before anything is written when the build cannot be made or while another clerk's
/// build of the same tables runs (zv::core::BuildLock, held from the first read to the last write).
DeclaratiePensii construiesteDeclaratiaPensii(const zv::core::Company &company, TipDeclaratiePensii tip, bool rectificativa,
                                              bool faraInvoiri, const ProgresConstructie &progres = {});

/// The files' contents as the work tables hold them: the `a11` rows by position after the key;
/// the month's `a12` row, its columns after the key and the day labourers' tax by name.
QList<QVariantList> randuriA11(const zv::core::Company &company);
struct RandA12 {
    QStringList coloane;
    QVariantList valori;
    QVariant valoare(const QString &coloana) const { return valori.value(int(coloane.indexOf(coloana))); }
};
RandA12 randulA12(const zv::core::Company &company);

/// The declarations' signatory (the first of `responsabili` with declaratie = 1): name, first
/// name and function; nullopt when none is set.
std::optional<QStringList> semnatarPensii(const zv::core::Company &company);

} // namespace zv::declarations
