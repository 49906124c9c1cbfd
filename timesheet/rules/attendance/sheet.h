#pragma once

// The attendance sheet of a section and month: the rows made for its employees when missing.

#include <company.h>

#include <QList>
#include <QString>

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

} // namespace zv::timesheet
