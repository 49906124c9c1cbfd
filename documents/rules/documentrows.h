#pragma once

// The rows the personnel documents are made from, read from the open company's tables.

#include "documentvalues.h"

#include <company.h>

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace zv::documents {

/// The employee with the locality, county, health fund and occupation looked up; DocumentError
/// when the employee is not in the table.
EmployeeDoc readEmployeeDoc(const zv::core::Company &company, qlonglong idpers);
/// The company's identity as the documents print it (full name with the legal-form texts).
CompanyDoc readCompanyDoc(const zv::core::Company &company);

/// The days of the employee's first sick-leave certificate of the month, nullopt without one.
std::optional<int> sickDaysOf(const zv::core::Company &company, qlonglong idpers, int luna, int anul);
/// The employee's sick-leave days of the months before the open one (sickDaysBack).
int healthCertificateSickDays(const zv::core::Company &company, qlonglong idpers);

/// The leave days taken in the open year (the pay rows' `zileco`).
int leaveDaysTaken(const zv::core::Company &company, qlonglong idpers);
/// The leave days due: 21, or the seniority band's days for the employee's years when the bands
/// are kept and the employee's seniority is set (0 when no band matches).
int leaveDaysDue(const zv::core::Company &company, const EmployeeDoc &e);

/// The dependants of kind 1 and those declared to the health fund, in the order they were added.
std::vector<Dependant> familyDoctorDependants(const zv::core::Company &company, qlonglong idpers);

/// The open month's pay row of the employee (found false without one).
IncomePay readIncomePay(const zv::core::Company &company, qlonglong idpers);
/// The employee's net pay in the open month's pay sheet and the bonuses of the month.
struct IncomeSheet {
    zv::rtl::Decimal net;
    std::vector<Bonus> bonuses;
};
IncomeSheet readIncomeSheet(const zv::core::Company &company, qlonglong idpers, const IncomePay &pay);
/// The six-month table from the employee's pay rows before the open month.
IncomeTable readIncomeTable(const zv::core::Company &company, qlonglong idpers);

/// The open month's `procentcomisionitm` (0 without a row).
zv::rtl::Decimal monthItmPercent(const zv::core::Company &company);

/// The open month's logos (`sigla`, `iso`): decoded pictures' bytes, empty when the stored text
/// is 10 characters or fewer (or the month has no row).
struct MonthLogos {
    QByteArray sigla, iso;
    bool monthFound = false;
};
MonthLogos readMonthLogos(const zv::core::Company &company);
/// The bytes of a stored logo: Base64 of a picture when the text is longer than 10 characters,
/// otherwise none.
QByteArray logoBytes(const QString &stored);

} // namespace zv::documents

namespace zv::data {
class Query;
class Table;
}

namespace zv::documents::rules {

/// The documents window's table, opened when closed.
void deschideDocumentele(zv::data::Table &table);
/// The list of the employee's documents read again: `:id` set to `idpers` when there is an
/// employee (without one the parameter keeps its value).
void deschideDocumentelePersoanei(zv::data::Query &list, const std::optional<QVariant> &idpers);

} // namespace zv::documents::rules
