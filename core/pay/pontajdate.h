#pragma once

// What the timesheet reads of the company beyond its own row: the employee's pay-sheet row as the
// server computes it, the month's rates, the dependants.

#include <company.h>
#include <deducere.h>
#include <netbrut.h>

namespace zv::data {
class DataSet;
}

namespace zv::core {

/// An amount of a pay-sheet column read as a whole number: a real value gives the nearest
/// integer, a half going to the even neighbour; NULL gives 0.
qint64 intreg(const zv::data::DataSet &row, const char *column);
/// A boolean column (NULL or missing gives false).
bool logic(const zv::data::DataSet &row, const char *column);
/// A column as a decimal number (NULL gives 0).
zv::rtl::Decimal zecimal(const zv::data::DataSet &row, const char *column);

/// The current row of the server's pay sheet of one employee (`qCalculPersoana`).
CalculPersoana calculPersoana(const zv::data::DataSet &row);
/// The rates of the month's parameters row (`tParametrii`, positioned on the month) and the
/// personal deduction's table of its year (`tabelDeducere`; only the searches of a gross read it,
/// the rates alone need none).
ParametriNetBrut parametriNetBrut(const zv::data::DataSet &parametri, const TabelDeducere &deducere = {});

/// The month's cap of the pension base in average wages (the law's figure
/// `plafon_cas_salarii_medii` of the company's table; 0 none).
int plafonCasLuna(const zv::core::Company &company, int anul, int luna);

/// The employee's co-insured persons that are his dependants.
int numarDependenti(const zv::core::Company &company, qlonglong idpers);

} // namespace zv::core
