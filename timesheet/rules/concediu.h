#pragma once

#include <decimal.h>

#include <optional>

namespace zv::timesheet {

/// The holiday bonus: R(salbaza x zileco / zilelucratoare); nothing without working days.
std::optional<zv::rtl::Decimal> primaVacanta(const zv::rtl::Decimal &salbaza, const zv::rtl::Decimal &zileco,
                                             int zilelucratoare);
/// The daily leave value handed to the leave spreading: sumaco / zileco, the fraction dropped;
/// nothing without leave days.
std::optional<qint64> valoareZiConcediu(qint64 sumaco, qint64 zileco);

/// Leaving the leave days: what the row takes from the server's figures of the employee.
struct PreluareConcediu {
    /// The customer variant takes the server's leave pay and its difference.
    bool sumaDinCalcul = false;
    /// Education institutions in July and August turn the whole net pay into a leave advance
    /// (when the server's gross is all leave pay).
    bool avansDinNet = false;
};
/// The steps due for a row with `zileco` leave days and `sumaco` leave pay entered.
PreluareConcediu preluareConcediu(qint64 zileco, qint64 sumaco, bool tolvina, int tipsalarizare, int luna,
                                  bool trecCoPeAvans);

} // namespace zv::timesheet
