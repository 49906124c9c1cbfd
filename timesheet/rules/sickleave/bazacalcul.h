#pragma once

// The calculation bases of sick leave (twelve monthly slots) and holiday pay (three): the
// automatic fills from the stored pay rows and month parameters, and the slots moved to another
// month for its average or its contribution record.

#include <decimal.h>

#include <QDate>

#include <array>
#include <functional>
#include <optional>

namespace zv::timesheet {

using zv::rtl::Decimal;

/// One sick-leave slot: month, year, base, contribution days, working days (whole numbers).
struct SickLeaveSlot {
    int luna = 0;
    int anul = 0;
    qint64 bazacm = 0;
    int zc = 0;
    int zl = 0;
    bool operator==(const SickLeaveSlot &) const = default;
};
/// Slot 1 (the month before the payroll month) at index 0, slot 12 at index 11.
using SickLeaveSlots = std::array<SickLeaveSlot, 12>;

/// What a fill reads of a month's pay row.
struct PayRowOfMonth {
    Decimal orelucrate;
    Decimal oreInvoireRetribuite;
    int zileco = 0, zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0, zlp = 0, zileSt = 0,
        zileCrestereCopil = 0;
    Decimal salbrut;
    Decimal stimulente;
    bool csSt = false;
    Decimal bazaco;
};
/// What a fill reads of a month's parameters.
struct MonthParameters {
    int zilelucratoare = 0;
    Decimal salminim;
};

/// The month before (`luna`, `anul`).
std::pair<int, int> previousMonth(int luna, int anul);

/// One month of the sick-leave fill: contribution days (the whole days of the hours worked and
/// paid leave hours, plus the leave and paid days, at most the month's working days) and base
/// (gross pay and incentives, plus the minimum wage's share of the technical-unemployment days
/// when no contributions were paid on them). MathError for an employee of 0 hours a day, or a
/// month with unemployment days and no working days.
SickLeaveSlot sickLeaveSlotOf(int luna, int anul, const PayRowOfMonth &pay, const MonthParameters &month,
                              const Decimal &hoursPerDay);

/// The automatic fill of the sick-leave slots from the month before (`luna`, `anul`) backwards:
/// a month without a pay row keeps its slot, the month of hiring is the last one filled.
SickLeaveSlots fillSickLeaveSlots(const SickLeaveSlots &current, int luna, int anul, const QDate &hired,
                                  const Decimal &hoursPerDay,
                                  const std::function<std::optional<PayRowOfMonth>(int, int)> &payRow,
                                  const std::function<MonthParameters(int, int)> &parameters);

/// One holiday-pay slot.
struct HolidaySlot {
    qint64 bazaco = 0;
    int zco = 0;
    bool operator==(const HolidaySlot &) const = default;
};
using HolidaySlots = std::array<HolidaySlot, 3>;

/// The automatic fill of the three holiday slots: each month's `bazaco` and working days.
HolidaySlots fillHolidaySlots(const HolidaySlots &current, int luna, int anul,
                              const std::function<std::optional<PayRowOfMonth>(int, int)> &payRow,
                              const std::function<MonthParameters(int, int)> &parameters);

/// The slots as they stand for a month `p` slots back (p = 1: unchanged): slot k takes slot
/// p + k - 1, the slots after the last one are 0.
SickLeaveSlots slotsFrom(const SickLeaveSlots &kept, int p);

/// The average of a certificate of another month: the base for it is the slots after the first
/// one of its end month (`luna`, `anul`), when that slot is one of 1 to 11; nullopt otherwise.
std::optional<SickLeaveSlots> slotsBeforeMonth(const SickLeaveSlots &kept, int luna, int anul);

/// The contribution record's most recent month for a continuation: the month before its
/// initial certificate's month.
std::pair<int, int> recordMonthOfInitial(int lunaInitial, int anulInitial);
/// The same chosen in the month picker: item `j` (0 to 2) of the three months before the
/// payroll month.
std::pair<int, int> recordMonthChosen(int luna, int anul, int j);
/// The slots the contribution record prints from month (`luna`, `anul`): from the first of
/// slots 1 to 6 that holds it, else from slot 7.
SickLeaveSlots recordSlots(const SickLeaveSlots &kept, int luna, int anul);

} // namespace zv::timesheet
