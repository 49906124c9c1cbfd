#pragma once

// The computations of a sick-leave certificate: the indemnity percentage of its code, the
// working days of its period, the amounts by payer and the roundings of the daily average.

#include <decimal.h>

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

namespace zv::timesheet {

using zv::rtl::Decimal;

/// The whole part of a value, toward zero.
std::int64_t wholePart(const Decimal &value);

/// The indemnity percentage of code `code` (1 to 16): 0.75, 0.8 or 1.0 (codes 2 to 4 by `cu80`),
/// 1.0, 0.85, 0.25; 0 for 16 and any other value.
Decimal sickLeavePercent(int code, bool cu80);
/// The code as the certificate's text holds it ("01"); ConvertError when it is not a whole number.
int sickLeaveCode(const QString &text);

/// The working days from `from` to `to`, both included: weekdays that are not in `holidays`;
/// a period whose end comes before its start has none. A period across months counts every
/// month's days, each month's holidays left out.
int sickLeaveWorkingDays(const QDate &from, const QDate &to, const QSet<QDate> &holidays);

/// The amount of `days` at the daily average `average` and the percentage: the whole part of
/// days x average x percent + 0.5.
int sickLeaveAmount(int days, const Decimal &average, const Decimal &percent);

/// The decimals of a month's daily average are the law's figure `medie_cm_zecimale` of the month
/// (four before March 2011, two from then). An average of more than two decimals is stored
/// rounded to them through RoundDecimals and shown or taken over unrounded; one of two decimals
/// or fewer is rounded half up to them everywhere.
/// The average as a certificate stores it.
Decimal storedAverage(const Decimal &average, int decimals);
/// The average shown.
Decimal shownAverage(const Decimal &average, int decimals);
/// The average read again through the base link: truncated to three decimals, whatever the period.
Decimal baseLinkAverage(const Decimal &average);
/// An initial certificate's average taken over by a continuation.
Decimal takenOverAverage(const Decimal &average, int decimals);

/// The four day counts of a certificate and their split check.
struct SickLeaveDays {
    int zilecmu = 0;  ///< employer
    int zilecma = 0;  ///< health-insurance fund
    int zilecmru = 0; ///< work accident, employer
    int zilecmr = 0;  ///< work-accident fund
    int total() const { return zilecmu + zilecma + zilecmru + zilecmr; }
};

/// The four amounts, in the order of the days.
struct SickLeaveAmounts {
    int sumacmu = 0;
    int sumacma = 0;
    int sumacmru = 0;
    int sumacmr = 0;
    bool operator==(const SickLeaveAmounts &) const = default;
};

/// The amounts of `days` at `average` for code `code`; nullopt when the split exceeds `nrzile`.
std::optional<SickLeaveAmounts> sickLeaveAmounts(const SickLeaveDays &days, int nrzile, const Decimal &average,
                                                 int code, bool cu80);

/// The payers' split of `nrzile` working days that the law of the period gives a certificate of
/// code `code`: a work accident or occupational disease (02 to 04) the employer's first 3 days
/// and the work-accident fund the rest; the temporary move to other work (11) the work-accident
/// fund from the first day; quarantine, maternity, child care, reduced time and maternal risk (07
/// to 10, 15) the health fund from the first day; the other codes the
/// employer's first 5 days and the health fund the rest. The employer's days are the first days
/// of the incapacity, not of each certificate: a continuation certificate gives the employer what
/// the certificates before it of the same incapacity left of them (`employerDaysBefore`, their
/// employer's days), and the funds the rest; a continuation whose earlier certificates are not
/// known (nullopt) is the funds' from its first day. Code 16 and any other value: no split.
std::optional<SickLeaveDays> sickLeaveSplit(int code, int nrzile, bool initial,
                                            std::optional<int> employerDaysBefore = std::nullopt);

/// Which average prices a certificate: its own `medie` when it is of another month; for a
/// continuation the chosen initial certificate's (when one was chosen, not 0), else its own;
/// for an initial certificate the average read when the window opened.
Decimal averageForAmounts(bool otherMonth, bool initial, const Decimal &chosenInitial, const Decimal &own,
                          const Decimal &opened);

} // namespace zv::timesheet
