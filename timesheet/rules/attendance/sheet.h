#pragma once

// The attendance sheet of a section and month: the rows made for its employees when missing.

#include <company.h>

#include <QList>
#include <QString>

class Tdm;
class Textra_dm;

namespace zv::timesheet {

/// Adds, in one transaction, an attendance row of the company's month for every employee of
/// section `idsect` who has none there and had not left before the month began: his id, name,
/// number and job, the section, the month. Returns the number of rows added.
int addMissingSheetRows(const zv::core::Company &company, qlonglong idsect);

/// One row of `prezenta_pe_causale()`: a person and an attendance code used in his sheet.
struct CodeUse {
    QString nume;
    qlonglong idpers = 0;
    QString codice, descrizione;
};
/// The persons and the codes of the month's attendance sheets, by name, person and code.
QList<CodeUse> prezentaPeCausale(const zv::core::Company &company);

namespace rules {

/// The attendance codes (`tCausale`), opened when closed.
void deschideCoduriPrezenta(Textra_dm &extra);
/// The sheet of section `idsect` in the company's month (`tPrezenta` filtered to it), read
/// again, with the attendance codes open.
void deschideFoaiePrezenta(const zv::core::Company &company, Textra_dm &extra, qlonglong idsect);
/// The per-day breakdown (`tJustificari`) of person `idpers` in month `luna`/`anul`, by day,
/// on its first row.
void deschideJustificari(Tdm &dm, qlonglong idpers, int luna, int anul);
/// The cost centres and the split of a person's pay over them, opened for the split window.
void deschideCentreCost(Textra_dm &extra);

} // namespace rules

} // namespace zv::timesheet
