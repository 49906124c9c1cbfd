#pragma once

// The transfers over the company's tables: the month's parameters, the sections and their marks,
// the payroll rows of a section with their employer bases, the card payments, the civil contracts
// and the deductions to transfer; and the whole computation over the checked sections.

#include "viramente.h"

#include <functional>

namespace zv::core {
class Company;
}

namespace zv::budget {

/// The message of a command that needs at least one checked section.
QString MesajFaraSectii();

/// The month's row of `parametri` (the defaults when there is none).
ParametriViramente CitesteParametriViramente(const zv::core::Company &company);
/// Every section, in name order.
QList<SectieViramente> CitesteSectiiViramente(const zv::core::Company &company);
/// The section's payroll rows of the month (calcul_stat, ordered as `ordonare` asks) with each
/// row's employer bases, computed from the row itself (zv_baze_angajator, as calcul_baze_angajator
/// gives them).
QList<RandViramente> RanduriSectie(const zv::core::Company &company, qint64 idsectie, bool ordonare);
/// Marks exactly `incluse` as selected (`sectii.selectat`), in one statement.
void MarcheazaSectii(const zv::core::Company &company, const QList<qint64> &incluse);
/// The month's card payments of the employees of the sections.
SumeCard CitesteSumeCard(const zv::core::Company &company, const QList<qint64> &sectii);
/// The month's civil and copyright contracts.
TotaluriConventii CitesteConventii(const zv::core::Company &company);

/// An entry of a nomenclature list: the work points, the cost centres (by name).
struct ElementLista {
    qint64 id = 0;
    QString denumire;
};
QList<ElementLista> CitestePuncteLucru(const zv::core::Company &company);
QList<ElementLista> CitesteCentreCost(const zv::core::Company &company);

/// The message of a computation that stopped on a month without working days.
QString MesajFaraZileLucratoare();

/// A deduction type to transfer, as the list prints it.
struct RetinereDeVirat {
    QString denumire;
    Decimal total;
};
/// The month's deductions to transfer: the types shown on the list, not taken from the advance;
/// of one cost centre's employees when `idCentru` is given.
QList<RetinereDeVirat> RetineriDeVirat(const zv::core::Company &company, std::optional<qint64> idCentru);

/// What a computation covers: the check list's marks and, for the cost-centre preset, the centre.
struct CerereViramente {
    QList<bool> bife;
    std::optional<qint64> centruCost;
    bool ordonare = false;     ///< the lists' ordering option
};
struct RezultatViramente {
    ParametriViramente parametri;
    StareViramente stare;
};
/// The whole computation: the section marks cleared, the month's parameters read; a month with no
/// working days stops there (nullopt). Otherwise the checked sections are marked, each one's rows
/// read once and summed (rows of another cost centre skipped), and the amounts computed.
/// `intreSectii` runs before each section with the sections done and their number (the wait
/// window's count and repaint).
std::optional<RezultatViramente> CalculeazaViramente(const zv::core::Company &company, const CerereViramente &cerere,
                                                     const std::function<void(int facut, int total)> &intreSectii = {});

/// The contributions on the month's salary reductions over the checked sections (marked as a
/// computation marks them; the cost centre plays no part). None when the month has no working days.
struct RezultatDiminuari {
    ParametriViramente parametri;
    Diminuari diminuari;
};
std::optional<RezultatDiminuari> CalculeazaDiminuarile(const zv::core::Company &company, const QList<bool> &bife, bool ordonare);

} // namespace zv::budget
