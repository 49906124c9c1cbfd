#pragma once

// The takeover of a company from a dBase file of annual tax sheets: one person per sheet of
// kind 1 (main job) or 2, with the twelve pay rows of the working year, the sick-leave and
// holiday bases of the months up to the working month, and the co-insured dependants.

#include "importtext.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zv::core {
class Company;
}
namespace zv::dbase {
class DbfFile;
}

namespace zv::imports {

/// The surname before the first blank and the first names after it (blanks and control
/// characters off both ends first); without a blank the surname is empty.
struct FullName {
    QString nume, prenume;
};
FullName splitFullName(const QString &text);

/// The parts of an address after the markers "jud.", "loc.", "str.", "nr.", "bl.", "sc.", "et.",
/// "ap.": from the fourth character after the marker up to the next comma; empty without the
/// marker or without a comma after it. The county and the locality are trimmed.
struct AddressParts {
    QString judet, localitate, strada, nr, bloc, scara, etaj, ap;
};
AddressParts parseAddress(const QString &address);

struct TaxSheet {
    int record = 0; ///< the record's number in the file, from 1
    bool functieDeBaza = false;
    FullName name;
    QString cnp;
    QDate angajare, plecare; ///< null when the file's date is empty
    AddressParts adresa;
    std::array<qint64, 12> brut{}, deducere{}, impozit{};
    QStringList dependants;
};
/// The sheets of kind 1 and 2 in file order; throws std::runtime_error naming the file and the
/// column when a column is missing, and the record when a value cannot be read.
std::vector<TaxSheet> readTaxSheets(const zv::dbase::DbfFile &file);

/// Empties the company's personnel, pay rows, deductions, bonuses, dependants, calculation
/// bases, studies, sections and health funds and builds them from the sheets, in one
/// transaction; the personnel numbers run from 1 in the sheets' order.
void takeOverTaxSheets(const zv::core::Company &company, const std::vector<TaxSheet> &sheets, const TakeoverStep &step = {});

} // namespace zv::imports
