#pragma once

#include <articolefluturas.h>

namespace zv::core {
class Company;
}

namespace zv::reports {

/// The items of payslip layout `fluturas` of the company's `corespondente`, in key order.
QList<ArticolFluturas> CitesteArticole(const zv::core::Company &company, int fluturas);

/// Puts back the default items of the four layouts (the company schema's
/// `corespondente_implicite`): every row deleted and the 188 defaults inserted in their order,
/// in one transaction.
void RepuneCorespondente(const zv::core::Company &company);

} // namespace zv::reports
