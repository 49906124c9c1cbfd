/*
 * Builds and shifts the lists of earlier months from which sick leave and holiday pay are based.
 * The fill functions walk backwards from the given month, fetching pay rows and parameters through
 * callbacks, so index 0 is the month just before it. The remaining functions find a month in such
 * a list and move the slots so that the list starts there or just after it.
 */
#include "bazacalcul.h"

#include "concedii.h"

namespace zv::timesheet {

std::pair<int, int> previousMonth(int luna, int anul)
{
    return luna <= 1 ? std::pair{12, anul - 1} : std::pair{luna - 1, anul};
}

SickLeaveSlot sickLeaveSlotOf(int luna, int anul, const PayRowOfMonth &pay, const MonthParameters &month,
                              const Decimal &hoursPerDay)
{
    SickLeaveSlot s;
    s.luna = luna;
    s.anul = anul;
    const int w = month.zilelucratoare;
    // the whole days of the hours (MathError "Division by zero" for 0 hours a day)
    const Decimal hours = pay.orelucrate + pay.oreInvoireRetribuite;
    Decimal q = hours.divide(hoursPerDay, 0);
    // Takes back a quotient that was rounded up: 167 hours at 8 a day are 20.875; if that came
    // back as 21, then 21 x 8 = 168 exceeds 167 and 20 days remain.
    if (q * hoursPerDay > hours && !hours.isNegative())
        q -= Decimal(1);
    int d = int(wholePart(q));
    d += pay.zileco + pay.zilecmu + pay.zilecmbfunass + pay.zilecmfambp + pay.zilecmriscu + pay.zlp + pay.zileSt
         + pay.zileCrestereCopil;
    // Worked and leave days together may not exceed the month's working days.
    if (d > w)
        d = w;
    Decimal base = pay.salbrut + pay.stimulente;
    // Adds the minimum wage's share for the technical-unemployment days, rounded to whole units:
    // 3000 x 5 / 21 = 714.29 gives 714.
    if (pay.zileSt != 0 && !pay.csSt)
        base += Decimal(wholePart((month.salminim * Decimal(pay.zileSt)).divide(Decimal(w), 6) + Decimal::fromString(u"0.5")));
    s.bazacm = wholePart(base);
    s.zc = d;
    s.zl = w;
    return s;
}

SickLeaveSlots fillSickLeaveSlots(const SickLeaveSlots &current, int luna, int anul, const QDate &hired,
                                  const Decimal &hoursPerDay,
                                  const std::function<std::optional<PayRowOfMonth>(int, int)> &payRow,
                                  const std::function<MonthParameters(int, int)> &parameters)
{
    // Starts from the current slots, so a month without a pay row keeps what it held.
    SickLeaveSlots kept = current;
    int m = luna, y = anul;
    for (int i = 0; i < 12; ++i) {
        std::tie(m, y) = previousMonth(m, y);
        const std::optional<PayRowOfMonth> pay = payRow(m, y);
        // The index still advances, which keeps slot i at i + 1 months back.
        if (!pay)
            continue;
        kept[i] = sickLeaveSlotOf(m, y, *pay, parameters(m, y), hoursPerDay);
        // The hiring month itself is filled before the walk stops.
        if (hired.isValid() && hired.year() == y && hired.month() == m)
            break;
    }
    return kept;
}

HolidaySlots fillHolidaySlots(const HolidaySlots &current, int luna, int anul,
                              const std::function<std::optional<PayRowOfMonth>(int, int)> &payRow,
                              const std::function<MonthParameters(int, int)> &parameters)
{
    HolidaySlots kept = current;
    int m = luna, y = anul;
    for (int i = 0; i < 3; ++i) {
        std::tie(m, y) = previousMonth(m, y);
        if (const std::optional<PayRowOfMonth> pay = payRow(m, y)) {
            kept[i].bazaco = wholePart(pay->bazaco);
            kept[i].zco = parameters(m, y).zilelucratoare;
        }
    }
    return kept;
}

SickLeaveSlots slotsFrom(const SickLeaveSlots &kept, int p)
{
    SickLeaveSlots out{};
    // Slots count from 1 here: with p = 3, the third slot becomes the first and the last two stay
    // at their defaults.
    for (int k = 1; k <= 12; ++k)
        if (p + k - 1 <= 12)
            out[k - 1] = kept[p + k - 2];
    return out;
}

std::optional<SickLeaveSlots> slotsBeforeMonth(const SickLeaveSlots &kept, int luna, int anul)
{
    for (int k = 1; k <= 12; ++k)
        if (kept[k - 1].luna == luna && kept[k - 1].anul == anul)
            return k <= 11 ? std::optional(slotsFrom(kept, k + 1)) : std::nullopt;
    return std::nullopt;
}

std::pair<int, int> recordMonthOfInitial(int lunaInitial, int anulInitial)
{
    return previousMonth(lunaInitial, anulInitial);
}

std::pair<int, int> recordMonthChosen(int luna, int anul, int j)
{
    // j = 0 means the month before `luna`. One year is borrowed at most, enough for j from 0 to
    // 11: February with j = 3 gives -2, so October of the previous year.
    int m = luna - 1 - j;
    int y = anul;
    if (m <= 0) {
        m += 12;
        y = anul - 1;
    }
    return {m, y};
}

SickLeaveSlots recordSlots(const SickLeaveSlots &kept, int luna, int anul)
{
    // Used when the month is not among the first six slots: the list then starts at the seventh.
    int p = 7;
    for (int k = 1; k <= 6; ++k)
        if (kept[k - 1].luna == luna && kept[k - 1].anul == anul) {
            p = k;
            break;
        }
    return slotsFrom(kept, p);
}

} // namespace zv::timesheet
