#pragma once

// The month's accounting note: the statutory amounts of its lines (by the obligation's
// identificator), for the company or for one note type whose employees enter with their shares.

#include "viramente.h"

#include <QHash>

namespace zv::budget {

/// The amounts of the statutory lines, identificator (1 to 19) -> whole lei. `fondHandicap` is the
/// amount of line 9 (the company's fund, or a note type's share of it).
QMap<int, qint64> SumeNota(const StareViramente &s, qint64 fondHandicap);

/// A payroll row weighted by a share (0 < share <= 1): every amount and base times the share; the
/// flags and the group stay.
RandViramente RandPonderat(const RandViramente &r, const Decimal &cota);

/// One note type's state: every payroll row with a share in the type, weighted by it, summed with
/// the rules of the company note and its amounts computed (the caps weighted with the rows).
struct NotaDefalcata {
    qint64 idNota = 0;
    StareViramente stare;
    Decimal cotaPersoane;        ///< the shares summed: the persons the type holds
    qint64 fondHandicap = 0;     ///< the type's share of the company's fund
    QMap<int, qint64> sume;
};

/// The split notes of the month: `randuri` are the company's payroll rows (their section's type in
/// `tipSectie`), `cote` the first share of each (employee, note type) in per cent, `tipuri` the
/// note types in order. The fund for disabled persons is computed once for the company (from the
/// month's average head-count and the rows marked disabled) and shared by the persons' shares.
QList<NotaDefalcata> CalculeazaNoteDefalcate(int an, int luna, const ParametriViramente &p,
                                             const QList<RandViramente> &randuri, const QList<qint64> &tipuri,
                                             const QHash<QPair<qint64, qint64>, Decimal> &cote);

} // namespace zv::budget
