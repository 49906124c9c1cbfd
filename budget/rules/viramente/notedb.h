#pragma once

// The accounting note over the company's tables: the lines' amounts written for the company note
// (key -1) or for each note type, the lines printed, the note types and the employees' shares.

#include "note.h"
#include "viramentedb.h"

#include <optional>
#include <stdexcept>

namespace zv::budget {

/// Writes the amounts of the note's lines of key `cheie` (-1 the company note, else a note type's
/// id), in one transaction: a statutory obligation's line takes its identificator's amount (an
/// identificator outside 1..19 leaves the line as it is), a deduction's line the month's total of
/// its type (the company's, or the note type's when `idNota` is given; a type without a total
/// keeps its amount). Lines that do not exist are not made.
void ScrieNota(const zv::core::Company &company, qint64 cheie, const QMap<int, qint64> &sume,
               std::optional<qint64> idNota);

/// The company note: the computation over the checked sections, then its lines (key -1). None
/// when the month has no working days (nothing is written).
std::optional<RezultatViramente> CalculeazaNotaFirmei(const zv::core::Company &company, const CerereViramente &cerere);
/// The split notes over every payroll row of the month, each note type's lines written under its
/// id. Empty when the month has no working days (nothing is written).
std::optional<QList<NotaDefalcata>> CalculeazaNoteleDefalcate(const zv::core::Company &company, bool ordonare);

/// A line of the printed note.
struct LinieNota {
    qint64 idSectie = 0;
    QString grup;          ///< split notes: the note type's name, " - " and its code
    QString contd, contc, nume;
    Decimal suma;
};
/// The company note prints every line with its obligation (by obligation); the split note only the
/// lines of existing note types, by type and obligation.
QList<LinieNota> LiniiNota(const zv::core::Company &company, bool defalcata);
/// Whether no line of the note has both of its accounts (the account pairs never configured).
bool NotaFaraConturi(const QList<LinieNota> &linii);
/// The hint shown then: where the account pairs of the note are configured.
QString MesajNotaFaraConturi();

/// The note types in id order.
QList<ElementLista> CitesteTipuriNote(const zv::core::Company &company);
/// Each employee's first share of each note type, in per cent: (idpers, idnota) -> procent.
QHash<QPair<qint64, qint64>, Decimal> CitesteCote(const zv::core::Company &company);
/// Adds (id 0) or changes a note type; returns its id. A type deleted meanwhile is refused
/// (std::runtime_error, in Romanian), nothing written.
qint64 SalveazaTipNota(const zv::core::Company &company, qint64 id, const QString &cod, const QString &denumire);
/// A note type's code and name.
struct TipNota {
    qint64 id = 0;
    QString cod, denumire;
};
QList<TipNota> CitesteTipuriNoteComplete(const zv::core::Company &company);
/// An employee's share of a note type.
struct CotaNota {
    qint64 id = 0;
    qint64 idpers = 0;
    qint64 idnota = 0;
    Decimal procent = Decimal(100);
};
/// Adds (id 0) or changes a share, in one transaction; returns its id. A share changed is
/// written only in what differs from `citita` (the share as the clerk read it), each while the
/// row still holds it; a new or larger share is at most what the employee's other shares leave
/// of 100 when it is saved (two clerks' saves of one employee's shares run one after the other).
/// Refused (`CotaRefuzata`, nothing written) when the share was deleted or changed by another
/// session meanwhile or leaves the employee's shares above 100.
qint64 SalveazaCota(const zv::core::Company &company, const CotaNota &cota, const std::optional<CotaNota> &citita = std::nullopt);
/// A share's save refused; its text says why, in Romanian.
class CotaRefuzata : public std::runtime_error {
public:
    explicit CotaRefuzata(const QString &text) : std::runtime_error(text.toStdString()) {}
};
/// Deletes a share.
void StergeCota(const zv::core::Company &company, qint64 id);
/// Deletes a note type with its shares, in one transaction (its lines in note_cont stay).
void StergeTipNota(const zv::core::Company &company, qint64 idNota);
/// The most a share of the employee may take: 100 less his other shares (all of them for a new
/// share, all but `exceptand` when one is edited), never below 0.
Decimal LimitaCota(const zv::core::Company &company, qint64 idpers, std::optional<qint64> exceptand);

} // namespace zv::budget
