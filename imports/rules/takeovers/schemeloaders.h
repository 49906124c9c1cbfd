#pragma once

// The ready-made bonus and deduction schemes of four kinds of unit, loaded into a company that
// has no bonus types yet: the bonus types, the calculation bases and the bonuses that make up
// each base (and, for schools, the union fee), with their fixed ids and the id sequences moved
// past them.

#include <QString>

namespace zv::core {
class Company;
}

namespace zv::imports {

enum class Scheme { Invatamant, Car, Spitale, Buget };

/// The question the wizard asks before loading `scheme`.
QString schemeQuestion(Scheme scheme);
/// The kind of unit (`parametri`.`tipsalarizare`) the scheme is made for.
int schemeUnitKind(Scheme scheme);

/// Why the company cannot take the scheme (its bonus types, and for schools its deduction types,
/// come first, then its kind of unit), or an empty text when it can.
QString schemeRefusal(Scheme scheme, qint64 bonusTypes, qint64 deductionTypes, int tipsalarizare);

/// Loads the scheme into the company in one transaction, after the checks of schemeRefusal on
/// the company's tables and its working month's `tipsalarizare`; returns the refusal (nothing
/// written) or an empty text. The connection's search path is left as it was.
QString loadScheme(const zv::core::Company &company, Scheme scheme);

} // namespace zv::imports
