#pragma once

#include <notedb.h>

#include <report.h>

namespace zv::budget {

/// "Nota contabila salarii": the lines of the month's note (debit and credit accounts, amount,
/// the obligation's name), grouped by note type for the split notes.
class TqrNoteContabile : public zv::report::Report {
public:
    TqrNoteContabile();
    /// `dataPeListe` prints "Listat la " with the date and time.
    void umple(const QString &numefirma, const QList<LinieNota> &linii, bool defalcata, bool dataPeListe);
    zv::report::MemoryRowSource rows;
};

} // namespace zv::budget
