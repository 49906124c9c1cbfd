#pragma once

// The hooks through which dataset events reach the forms of the subsystems that own them: each
// subsystem fills its own when it lands (the timesheet, sick leave, meal tickets, form 100); an
// empty hook does nothing.

#include <QString>

#include <functional>

namespace zv::core {

struct FormHooks {
    /// The class name of the form in front (`Tfd100`, ...); empty when unset.
    std::function<QString()> activeForm;

    // sick leave
    /// The sick-leave certificate form is on screen.
    std::function<bool()> sickLeaveFormShown;

    // the timesheet
    /// The timesheet's sick-leave totals of the current pay row.
    std::function<void()> sickLeaveTotals;
    /// The timesheet shows "Ore norma" and its edit.
    std::function<void(bool)> showNormHours;
    /// The bonus-hours form: the employee has the current bonus type this month; its edits show.
    std::function<void(bool)> bonusFound;

    // attendance
    /// An attendance sheet row (`extra_dm.tPrezenta`) was saved: the attendance window brings the
    /// day's breakdown and the row's totals in line.
    std::function<void()> attendancePosted;

    // meal tickets
    /// The meal-ticket form shows the tickets of pay row `payRowId`.
    std::function<void(qlonglong)> reloadMealTickets;

    // form 100
    /// The form-100 editor's deductible amount is editable.
    std::function<void(bool)> enableDeductibleAmount;

    // card payments
    /// A saved pay row's card amounts are stale: `message` says so and to redo the transfer.
    std::function<void(const QString &)> cardAmountsStale;

    QString front() const { return activeForm ? activeForm() : QString(); }
    bool isSickLeaveFormShown() const { return sickLeaveFormShown && sickLeaveFormShown(); }
    void callSickLeaveTotals() const { if (sickLeaveTotals) sickLeaveTotals(); }
    void callShowNormHours(bool visible) const { if (showNormHours) showNormHours(visible); }
    void callBonusFound(bool found) const { if (bonusFound) bonusFound(found); }
    void callAttendancePosted() const { if (attendancePosted) attendancePosted(); }
    void callReloadMealTickets(qlonglong payRowId) const { if (reloadMealTickets) reloadMealTickets(payRowId); }
    void callEnableDeductibleAmount(bool enabled) const { if (enableDeductibleAmount) enableDeductibleAmount(enabled); }
    void callCardAmountsStale(const QString &message) const { if (cardAmountsStale) cardAmountsStale(message); }
};

} // namespace zv::core
