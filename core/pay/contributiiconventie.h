#pragma once

// The contributions a payer withholds on the incomes of the contracts screen (civil-law
// contracts, author rights and the other kinds), by the law of the month: unemployment is
// never due on them (their holders are not insured for unemployment); the pension (CAS) and
// health (CASS) contributions are withheld on civil-law contracts and author rights in the months
// of the law's rule `dda_cas_cass` (from January 2011), before it the payer withheld neither.

#include <cifrelege.h>

#include <QString>
#include <QStringList>

namespace zv::core {

struct ContributiiConventie {
    bool somaj = false;
    bool pensie = false;
    bool sanatate = false;
};

/// What a contract of kind `tip` (1 civil-law contract, 2 author rights, 3 to 6 the other kinds)
/// owes in `luna`/`anul`: a new contract starts with these ticks.
ContributiiConventie contributiiDatorateConventie(const CifreLege &cifre, int tip, int luna, int anul);

/// The ticks of a contract that differ from what its kind owes in the month, one text each
/// ("Plateste somaj" ticked, ...); empty when they agree. Kinds 3 to 6 are checked only for the
/// unemployment tick.
QStringList abateriContributiiConventie(const CifreLege &cifre, int tip, int luna, int anul,
                                       const ContributiiConventie &bifate);

} // namespace zv::core
