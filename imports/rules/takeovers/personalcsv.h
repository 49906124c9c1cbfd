#pragma once

// The personnel of one client started from a semicolon-separated text file: the file's lines
// and fields, the persons they describe, and the takeover that replaces the company's personnel
// with them.

#include "importtext.h"

#include <decimal.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// The lines of the file: a line ends at CR LF, LF or CR; the break at the very end adds none.
QList<QByteArray> csvLines(const QByteArray &bytes);
/// The fields of a line: ";" separates; a field in double quotes may hold ";" and blanks, ""
/// standing for one quote; outside quotes a blank or a character below 33 also ends a field;
/// blanks between fields are skipped; a separator at the end gives an empty last field.
QList<QByteArray> csvFields(const QByteArray &line);

struct CsvPerson {
    int marca = 0; ///< the line's number, from 1
    QString nume, prenume, cnp, functie, sectie;
    zv::rtl::Decimal cor, tarifar;
};
/// The persons of the file's lines (texts in code page 1250). Empty lines at the end are
/// accepted; throws std::runtime_error naming the line for a line with fewer than 13 fields, a
/// personal code that is not valid (13 digits, a birth date that exists, the check digit) or an
/// occupation code or tariff that is not a number.
std::vector<CsvPerson> csvPersons(const QByteArray &bytes);

/// Replaces, in one transaction, the company's personnel, pay rows, bonuses, deductions,
/// dependants, calculation bases and studies with the persons, each with a pay row of the
/// company's work month; the company's sections stay, a section the file names that the company
/// lacks is added (of the employees' type); job functions are found by name or added.
void importCsvPersonnel(const zv::core::Company &company, const std::vector<CsvPerson> &persons, const TakeoverStep &step = {});

} // namespace zv::imports
