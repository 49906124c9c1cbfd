#pragma once

// The import wizard's checks and one-off corrections: the sick-leave bases' day counts and caps,
// the bonus percentages and flags carried into January 2010, and the December 2009 base salary
// copied into the working month.

#include <QString>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// One month slot of a calculation base: contribution days, standard days, sick-leave base.
struct SickLeaveSlot {
    qint64 zc = 0, zl = 0, bazacm = 0;
    friend bool operator==(const SickLeaveSlot &, const SickLeaveSlot &) = default;
};
/// A slot with more contribution days than standard days gets the two exchanged and its base
/// capped at 7200; any other slot stays as it is.
SickLeaveSlot correctedSlot(SickLeaveSlot slot);
/// Corrects every slot of every calculation base in one transaction; the rows changed.
int correctSickLeaveBases(const zv::core::Company &company);

/// The bonus validation runs only in 2010.
bool bonusValidationApplies(int anul);
/// January 2010's percentages of the head-teacher bonus from December 2009, the bonus type
/// "Compensatie" when missing, the salary-base flags by name, then the server's validation of
/// the working month, in one transaction.
void validateBonuses2010(const zv::core::Company &company);

/// Every pay row of the working month takes as `baza2009` the `salbaza` of the same person's
/// December 2009 row (none: empty); the rows changed.
qint64 copyBaseSalary2009(const zv::core::Company &company);

} // namespace zv::imports
