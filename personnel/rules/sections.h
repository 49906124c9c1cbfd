#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// Section categories (`tip` of `sectii`).
enum SectionType { PassiveEmployees = 0, Employees = 1, Allowances = 2, Auditors = 3, Managers = 4 };

/// The number of employees of section `id`, for the warning before it is deleted.
qlonglong sectionEmployeeCount(const zv::core::Company &company, qlonglong sectionId);

/// Deletes section `id` with its employees and every row they own (pay rows of every month with
/// their meal tickets, bonuses, deductions, bank accounts, dependants, calculation bases,
/// education, evaluations, signatories) and the section's accounting-note lines, in one
/// transaction: a failure leaves everything as it was. Returns the employees deleted.
qlonglong deleteSection(const zv::core::Company &company, qlonglong sectionId);

/// For a section just added: when the working month's parameters split the accounting notes by
/// section (`notedefalcate`), one note line per obligation with its account pair. Returns the
/// lines added.
int addSectionNoteLines(const zv::core::Company &company, qlonglong sectionId);

/// The last day of the month before the working month (December of the year before for January).
QDate lastDayOfPreviousMonth(int luna, int anul);

enum class TransferOutcome { Done, Cancelled };

/// Moves employee `employeeId` to section `targetSectionId`, in one transaction. Into a passive
/// section (type 0), his supported dependants stop being supported at the end of the previous
/// month; `confirmDependants` is asked once, before any change, when he has such dependants, and
/// false cancels the whole transfer. Every transfer clears the ten computed pay amounts of his pay
/// row of the working month.
TransferOutcome transferEmployee(const zv::core::Company &company, qlonglong employeeId, qlonglong targetSectionId,
                                 const std::function<bool()> &confirmDependants);

/// The question asked before supported dependants of an employee moved to a passive section lose
/// their support.
QString transferDependantsQuestion();

} // namespace zv::personnel
