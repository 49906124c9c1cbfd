#pragma once

#include <QString>
#include <QStringList>

namespace zv::pickers {

/// What the number prompt asks for; set by the caller before each showing.
struct CereValoareMode {
    int ceZile = 0;                ///< non-zero: days of rest leave
    int ceLuna = 0;                ///< non-zero: the month up to which data are taken over
    bool ceZileLucratoare = false; ///< days worked
};

/// The title of the prompt for a mode; `current` when no mode sets one.
QString cereValoareTitle(const CereValoareMode &mode, const QString &current);

/// The text the edit starts with: the month's working days when asking for days worked, else
/// "0"; in month mode after January, the previous month's number.
QString cereValoareInitialText(const CereValoareMode &mode, int workingDays, int workMonth);

/// The outcome of "De acord".
struct CereValoareCheck {
    /// The number entered, -1 when the text is not a whole number.
    int valoare = -1;
    bool accepted = false;
    /// The messages to show, in order.
    QStringList messages;
    /// The text was not a number: the edit takes the focus again.
    bool notANumber = false;
};

/// Checks the text of the prompt:
///   - not a whole number: "Introduceti o valoare numerica!" and `valoare` -1;
///   - negative (a failed conversion included): refused; "Valoare incorecta!" only in month mode 1;
///   - more than the working days in day mode (`ceZile` 1 or `ceZileLucratoare`), or a month
///     outside 1 to 12 in month mode 1: "Valoare incorecta!";
///   - otherwise accepted.
CereValoareCheck checkCereValoare(const QString &text, const CereValoareMode &mode, int workingDays);

} // namespace zv::pickers
