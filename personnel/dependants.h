#pragma once

#include <QVariantMap>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// The dependant dialog closes with OK only when the surname, trimmed, is not empty.
bool dependantAcceptable(const QVariantMap &row);

/// Adds a dependant of employee `idpers` (a new dependant is supported and not reported to the
/// health fund unless `values` say otherwise) and returns its `id`. For an employee being added,
/// pass the key `insertEmployee` returned: the dependant is tied to that employee, whoever else
/// adds employees meanwhile.
qlonglong insertDependant(const zv::core::Company &company, qlonglong idpers, const QVariantMap &values);

} // namespace zv::personnel
