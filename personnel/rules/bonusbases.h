#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// The links between bonus types and calculation bases: a bonus type may be computed on a base
/// (`idbazacalcul` of `sporuri`), and a base is the sum of its component bonus types
/// (`bazelasporuri`).
struct BonusLinks {
    QHash<qlonglong, qlonglong> baseOfBonus;         ///< bonus type -> its base (absent or <= 0: none)
    QHash<qlonglong, QList<qlonglong>> components;   ///< base -> component bonus types
    QSet<qlonglong> bases;                           ///< the bases that exist
};

/// Reads the links of the company, whatever the editor's lists show.
BonusLinks loadBonusLinks(const zv::core::Company &company);

/// True when bonus type `start` depends on itself through the bases: the walk follows each bonus
/// type's base to its components and stops when it meets `start`. Every bonus type is examined at
/// most once, so a circle that does not pass through `start` ends the walk without a finding.
bool hasCircularLink(const BonusLinks &links, qlonglong start);

/// The message shown when a circle is found.
QString circularLinkMessage();

} // namespace zv::personnel
