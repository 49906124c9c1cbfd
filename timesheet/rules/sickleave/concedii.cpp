/*
 * Holds the arithmetic of a sick-leave certificate, with no database or dataset access: values
 * come in as parameters and results go back by value. sickLeaveSplit shares the working days among
 * the payers, averageForAmounts picks the daily average, and sickLeaveAmounts prices each share by
 * the code's percentage. The rounding functions differ by purpose, so an average that is stored,
 * shown or taken over may differ in its decimals.
 */
#include "concedii.h"

#include <algorithm>

#include <define.h>
#include <rtlerror.h>

#include <optional>

namespace zv::timesheet {

// Drops one decimal digit per step of scale; integer division cuts toward zero, so 123.45 gives
// 123 and -1.99 gives -1.
std::int64_t wholePart(const Decimal &value)
{
    std::int64_t m = value.mantissa();
    for (int s = 0; s < value.scale(); ++s)
        m /= 10;
    return m;
}

Decimal sickLeavePercent(int code, bool cu80)
{
    switch (code) {
    case 1: case 7: case 13: case 15:
        return Decimal::fromString(u"0.75");
    case 2: case 3: case 4:
        return cu80 ? Decimal::fromString(u"0.8") : Decimal(1);
    case 5: case 6: case 12: case 14:
        return Decimal(1);
    case 8: case 9:
        return Decimal::fromString(u"0.85");
    case 10: case 11:
        return Decimal::fromString(u"0.25");
    // A percentage of 0 makes the amounts of any other code 0 instead of raising an error.
    default:
        return Decimal();
    }
}

int sickLeaveCode(const QString &text)
{
    bool ok = false;
    // Parsed in base 10, so the leading zero of "08" does no harm and gives 8.
    const int code = text.trimmed().toInt(&ok);
    if (!ok)
        throw zv::rtl::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return code;
}

int sickLeaveWorkingDays(const QDate &from, const QDate &to, const QSet<QDate> &holidays)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    int days = 0;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (d.dayOfWeek() < 6 && !holidays.contains(d))
            ++days;
    return days;
}

int sickLeaveAmount(int days, const Decimal &average, const Decimal &percent)
{
    // Adding 0.5 before the cut rounds half up: 5 days at 123.45 and 0.75 make 462.9375, then
    // 463.4375, so 463.
    return int(wholePart(Decimal(days) * average * percent + Decimal::fromString(u"0.5")));
}

Decimal storedAverage(const Decimal &average, int decimals)
{
    return decimals > 2 ? RoundDecimals(average, decimals) : RoundHalfUp(average, decimals);
}

Decimal shownAverage(const Decimal &average, int decimals)
{
    return decimals > 2 ? average : RoundHalfUp(average, decimals);
}

Decimal baseLinkAverage(const Decimal &average)
{
    if (average.scale() <= 3)
        return average;
    // The mantissa loses the digits past the third: 123.45678 becomes 123456 at scale 3, that is
    // 123.456, with no rounding.
    std::int64_t m = average.mantissa();
    for (int s = average.scale(); s > 3; --s)
        m /= 10;
    return Decimal::fromMantissa(m, 3);
}

Decimal takenOverAverage(const Decimal &average, int decimals)
{
    return decimals > 2 ? average : RoundHalfUp(average, decimals);
}

std::optional<SickLeaveAmounts> sickLeaveAmounts(const SickLeaveDays &days, int nrzile, const Decimal &average,
                                                 int code, bool cu80)
{
    if (days.total() > nrzile)
        return std::nullopt;
    const Decimal p = sickLeavePercent(code, cu80);
    SickLeaveAmounts a;
    // Each payer's amount is rounded on its own, so their sum can differ from the rounded total.
    a.sumacmu = sickLeaveAmount(days.zilecmu, average, p);
    a.sumacma = sickLeaveAmount(days.zilecma, average, p);
    a.sumacmru = sickLeaveAmount(days.zilecmru, average, p);
    a.sumacmr = sickLeaveAmount(days.zilecmr, average, p);
    return a;
}

std::optional<SickLeaveDays> sickLeaveSplit(int code, int nrzile, bool initial, std::optional<int> employerDaysBefore)
{
    if (code < 1 || code > 15 || nrzile <= 0)
        return std::nullopt;
    // the employer's days of the incapacity that this certificate still holds
    const auto employerDays = [&](int limit) {
        // Unknown earlier days count as the whole limit, leaving the employer 0. With a limit of
        // 5, 3 days used before and 10 days now, the employer gets 2 and the fund 8.
        const int before = initial ? 0 : employerDaysBefore.value_or(limit);
        return std::min(nrzile, std::max(0, limit - before));
    };
    SickLeaveDays d;
    if (code >= 2 && code <= 4) {
        d.zilecmru = employerDays(3);
        d.zilecmr = nrzile - d.zilecmru;
    } else if (code == 11) {
        // the temporary move to other work is the work-accident fund's from the first day (Law
        // 346/2002); the D112 declares it in section C3, never to the health fund
        d.zilecmr = nrzile;
    } else if ((code >= 7 && code <= 10) || code == 15) {
        d.zilecma = nrzile;
    } else {
        d.zilecmu = employerDays(5);
        d.zilecma = nrzile - d.zilecmu;
    }
    return d;
}

Decimal averageForAmounts(bool otherMonth, bool initial, const Decimal &chosenInitial, const Decimal &own,
                          const Decimal &opened)
{
    // Tested first, so a certificate of another month uses its own average even when it is an
    // initial one.
    if (otherMonth)
        return own;
    if (!initial)
        return chosenInitial.isZero() ? own : chosenInitial;
    return opened;
}

} // namespace zv::timesheet
