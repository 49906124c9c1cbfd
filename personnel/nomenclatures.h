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

/// A deduction type with its obligation (`contd` "421", `contc` "4281"), in one transaction,
/// tied by the key the insert returns. Returns the new type's `id`.
qlonglong insertDeductionType(const zv::core::Company &company, const QVariantMap &values);
/// Changes a deduction type and renames its obligation, in one transaction.
void updateDeductionType(const zv::core::Company &company, qlonglong id, const QVariantMap &values);
/// Deletes a deduction type with the employees' deductions of that type and its obligation.
void deleteDeductionType(const zv::core::Company &company, qlonglong id);
/// After any deduction type is saved: the obligations of the types taken from the advance
/// (`dinavans`) are removed. Returns the rows removed.
qlonglong removeAdvanceObligations(const zv::core::Company &company);

/// Deletes a bonus type with its links to calculation bases and the employees' bonuses of that type.
void deleteBonusType(const zv::core::Company &company, qlonglong id);
/// Deletes a calculation base with its component links.
void deleteBonusBase(const zv::core::Company &company, qlonglong id);

/// An employee deduction row before it is saved: `mandat` (postal order) only exists in salary
/// type 3 of the month's parameters; otherwise it is false.
void applyMandateRule(QVariantMap &deductionRow, int tipsalarizare);

/// `tipsalarizare` of the working month's parameters (0 when the month has none).
int salaryType(const zv::core::Company &company);

} // namespace zv::personnel
