#pragma once

// The unemployment-fund declaration over the company tables: what the build reads (pay sheet,
// contracts, corrections, parameters, company record, signatory), the month's row of `cap2`, and
// the build written into `cap1` and that row in one transaction.

#include "somaj.h"

#include "valori.h"

#include <QVariantList>

namespace zv::core {
class Company;
}

namespace zv::declarations {

struct IntrariSomaj {
    QList<RandPlataSomaj> randuri;
    QList<ContractSomaj> contracte;
    QHash<qint64, CorectieSomaj> corectii;
    ParametriSomaj parametri;
    FirmaSomaj firma;
    std::optional<SemnatarSomaj> semnatar;
};

/// Everything the build reads for the company's month; `ordonare` is the lists' ordering option.
/// The pay rows are those of the sections of type above 0, in the sections' order by name, each
/// as `calcul_stat` orders them; integers are read rounded, a half to the even neighbour.
IntrariSomaj citesteIntrariSomaj(const zv::core::Company &company, int ordonare);

/// The id of the month's row of `cap2`, made when the month has none (once: the table keeps one
/// row per month).
qint64 randulLuniiCap2(const zv::core::Company &company);

/// Stores a subsidy typed on the form (`coloana` one of the twenty subsidy columns) in the
/// month's row.
void scrieSubventie(const zv::core::Company &company, const QString &coloana, qint64 suma);

/// The typed subsidy columns of the month's row.
QVariantMap subventiiLunii(const zv::core::Company &company);

/// Whether the window offers "Rectific automat salariatii cu somaj tehnic" in the company's month
/// (the law's figure `somaj_rectificare_somaj_tehnic`: March to July 2009).
bool rectificareSomajTehnicOferita(const zv::core::Company &company);

/// The columns of `cap1` after its key, in the order of CAP1.DBF.
const QStringList &coloaneCap1();
/// The columns of `cap2` that go into CAP2.DBF, by name.
const QStringList &coloaneCap2();

/// Builds the month's declaration: chapter 1 replaces every row of `cap1`, chapter 2 is written
/// into the month's row of `cap2`, in one transaction. Throws BuildRefused before anything is
/// written when the build cannot be made or while another clerk's
/// build of the same tables runs (zv::core::BuildLock, held from the first read to the last write).
Capitolul1 construiesteDeclaratiaSomaj(const zv::core::Company &company, const OptiuniSomaj &optiuni, int ordonare,
                                      const ProgresConstructie &progres = {});

/// The files' contents as the work tables hold them: the `cap1` rows by position after the key,
/// and the month's `cap2` row by the columns of `coloaneCap2`.
QList<QVariantList> randuriCap1(const zv::core::Company &company);
QVariantList randulCap2(const zv::core::Company &company);

} // namespace zv::declarations
