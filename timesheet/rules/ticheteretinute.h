#pragma once

#include <decimal.h>

#include <optional>

namespace zv::timesheet {

/// The figures of the meal-ticket computation: the row's tickets and hours, the month's minimum
/// wage, working days and ticket value, and the employee's earned gross from the pay sheet
/// (gross less sick-leave amounts and the value of tickets already withheld).
struct Tichete {
    qint64 numartichete = 0, tichete_retinute = 0, nrtichete_avans = 0;
    zv::rtl::Decimal orelucrate, orepezi;
    qint64 zileco = 0, zlp = 0, oreinvoire = 0;
    qint64 salminim = 0;
    int zilelucratoare = 0;
    zv::rtl::Decimal tichetbrut;
    /// The pay sheet's salbrut - suma_cmu - suma_cmru - suma_cma - suma_cmr - suma_cml -
    /// suma_tichete_compensate.
    qint64 brutRealizat = 0;
};

/// The ticket columns to write.
struct TicheteRetinute {
    qint64 numartichete = 0, tichete_retinute = 0, suma_tichete_compensate = 0, suma_compensare_n = 0;
    bool operator==(const TicheteRetinute &) const = default;
};

/// The tickets withheld so that the earned gross plus their value reaches the minimum wage
/// prorated to the hours credited. Nothing to write when the month has no norm, when the advance
/// already gave more tickets than remain, or when the ticket value is 0 and tickets would be
/// withheld (their number is then undefined). Running it again on its own result gives the same.
std::optional<TicheteRetinute> calculTichete(const Tichete &t);

} // namespace zv::timesheet
