#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::personnel {


/// The base salary after the raise, from the base salary of 2010: 13.75% less, a fraction going
/// up to the next whole number, and never below 670 (1000 gives 863, 700 gives 670).
qlonglong raisedBaseSalary(qlonglong salary2010);

/// The steps of the bulk raise that need the user, answered by the menu form (or a test).
struct RaiseSteps {
    /// The warning question; false ends the operation.
    std::function<bool(const QString &question)> confirm;
    /// The checked sections, or nothing when the user cancels.
    std::function<std::optional<QList<qlonglong>>()> chooseSections;
    /// The checked employees of the one chosen section, or nothing when the user cancels.
    std::function<std::optional<QList<qlonglong>>(qlonglong sectionId)> chooseEmployees;
    /// A message for the user.
    std::function<void(const QString &text)> message;
};

enum class RaiseOutcome { Raised, Cancelled, NoSectionChosen, NoEmployeeChosen };

struct RaiseResult {
    RaiseOutcome outcome = RaiseOutcome::Cancelled;
    int salaries = 0;   ///< pay rows whose base salary was set
    int bonusRows = 0;  ///< bonus rows whose sum was raised
};

/// The question asked first.
QString raiseQuestion();

/// The bulk raise of the working month: asks, lets the user check sections (passive sections,
/// type 0, never count) and, when exactly one section is checked, the employees of that section.
/// Several sections: every employee of them with a June 2010 base salary gets the new salary.
/// One section: the checked employees, from June 2010, else September 2010. The fixed bonus sums
/// of the same people in the working month grow by 15%, going up to the next whole number.
/// Nothing checked stops with a message and changes nothing. Each run is one transaction.
RaiseResult runBulkRaise(const zv::core::Company &company, const RaiseSteps &steps);

/// The checked sections that are not passive, in the order of the section list (by name).
QList<qlonglong> activeSections(const zv::core::Company &company, const QList<qlonglong> &checked);
/// The raise for every employee of `sections`, in one transaction.
RaiseResult raiseSections(const zv::core::Company &company, const QList<qlonglong> &sections);
/// The raise for `employees` (ids of `personal`), in one transaction.
RaiseResult raiseEmployees(const zv::core::Company &company, const QList<qlonglong> &employees);

} // namespace zv::personnel
