#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// The values a new row of a nomenclature or detail dataset starts with, by dataset name
/// (`tSporuri`, `tRetineri`, `tRec`, `tCaseAsigurari`, `tConcediiMedicale`, `tFunctii`,
/// `tPersonalRecrutat`, `tCoasigurati`, `tAjutor`); `now` fills the date columns. Empty for a
/// dataset without defaults (`tCoasigurati_sociali` among them).
QVariantMap insertDefaults(const QString &dataset, const QDateTime &now = QDateTime::currentDateTime());

/// True when `table` already has a row whose `column` equals `value` regardless of letter case
/// (diacritics included), other than row `exceptId`. The nomenclature editors refuse such a name
/// on insert.
bool nameExists(const zv::core::Company &company, const QString &table, const QString &column, const QString &value,
                std::optional<qlonglong> exceptId = std::nullopt);

/// The message an editor shows for a name that exists, by table.
QString duplicateNameMessage(const QString &table);

/// A job function just before it is saved: `studii` a single blank, an empty step (`id_treapta`) 1.
void prepareFunctionForSave(QVariantMap &row);

/// After any deduction type is saved: the obligations of the types taken from the advance
/// (`dinavans`) are removed. Returns the rows removed.
qlonglong removeAdvanceObligations(const zv::core::Company &company);

/// Whether an employee deduction row may be paid by postal order (`mandat`): only in salary type
/// 3 of the month's parameters; otherwise the deduction editor hides the box and a row being
/// edited gets false.
bool mandateAllowed(int tipsalarizare);

/// `tipsalarizare` of the working month's parameters (0 when the month has none).
int salaryType(const zv::core::Company &company);

} // namespace zv::personnel
