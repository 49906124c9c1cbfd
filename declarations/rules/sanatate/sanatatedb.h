#pragma once

// The health-fund declaration over the company tables: what the build reads (the pay sheet by
// section, the houses, the co-insured, the certificates and their correction marks, the social-aid
// persons and their dependants, the parameters, the company record and the signatory), and the
// build written in one transaction: the five work tables refilled, the houses' sums (on the first
// build of a showing) and the two lists of the contract annexes in the connection's temporary
// tables `tabela_an1` and `tabela_an2`.

#include "sanatate.h"
#include <somaj/valori.h>

class Tdm;
class Textra_dm;
namespace zv::data {
class DataSet;
class Table;
}

namespace zv::core {
class Company;
}

namespace zv::declarations {

/// Everything the build reads for the company's month; `ordonare` is the lists' ordering option,
/// `punePlecatiInZero` the option that declares persons who left in the month with nothing due.
IntrariSanatate citesteIntrariSanatate(const zv::core::Company &company, int ordonare, bool punePlecatiInZero);

/// Builds and writes the month's declaration, telling `progres` its three steps. Throws
/// BuildRefused, before anything is written, when the input is bad, the clerk stops it or
/// another clerk's build of the same tables is running (zv::core::BuildLock, held from the first
/// read to the last row written); the previous build then stays as it was.
DeclaratieSanatate construiesteDeclaratiaSanatate(const zv::core::Company &company, const OptiuniSanatate &optiuni,
                                                  int ordonare, bool punePlecatiInZero, const ProgresConstructie &progres = {});

/// The columns of the work tables after their key, as the build writes them.
const QStringList &coloaneA3a();
const QStringList &coloaneA3b();
const QStringList &coloaneA3c();
const QStringList &coloaneCm1();
const QStringList &coloaneCm2();

/// The `a3c` row of the house whose abbreviation is `abreviere` (case ignored) takes the house's
/// sums as stored: due = current + earlier, paid = current + earlier, and the insured persons'
/// paid contribution 0 unless `casigvirat`. False when the house has no row.
bool urmeazaCasaInA3c(const zv::core::Company &company, const QString &abreviere);

/// The `cciant` of the company's parameters for its month (the first row by id); 0 when there is
/// no row or it is empty.
qint64 citesteCciAnterior(const zv::core::Company &company);

/// A house's `casigvirat` text as the program reads it.
bool casaAVirat(const QString &text);

namespace rules {

/// The built declaration's tables, each opened or, when open, read again: the two annex tables
/// `an1` and `an2` (named "tabela_an1" and "tabela_an2" when they have no name yet), annexes 3 a)
/// to 3 c), the certificates, the payment orders and the health funds, these on their first row.
void deschideAnexe(Tdm &dm, Textra_dm &extra, zv::data::Table &an1, zv::data::Table &an2);
/// The health funds read again after a fund's sums were saved, and annex 3 c) when it is open.
void redeschideCaseAsigurari(Tdm &dm, Textra_dm &extra);
/// The sums of a health fund as its clerk typed them.
struct SumeCasa {
    qint64 sdta = 0; ///< due from earlier periods
    qint64 sdla = 0; ///< due for the current month
    qint64 svta = 0; ///< paid for earlier periods
    qint64 svla = 0; ///< paid for the current month
    bool casigvirat = false;
};
/// Saves the sums of the fund on which `casa` (the health funds, in edit) stands and carries them
/// into its annex 3 c) row (urmeazaCasaInA3c), in one transaction: a failure of either writes
/// nothing and is thrown on (zv::db::DbError), the funds read again on the same fund, out of
/// edit. False when the fund has no annex row (its sums are saved).
bool salveazaSumeleCasei(const zv::core::Company &company, zv::data::DataSet &casa, const SumeCasa &sume);
/// The payment orders (`top`), opened when closed.
void deschideOrdine(Textra_dm &extra);

} // namespace rules

} // namespace zv::declarations
