#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace zv::rtl {

/// The separators, date and time pictures, names and currency layout that the conversions use.
struct FormatSettings {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("d/m/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d mmmm yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");
    QStringList shortMonthNames, longMonthNames; ///< 12 entries, January first
    QStringList shortDayNames, longDayNames;     ///< 7 entries, Sunday first
    QString currencyString = QStringLiteral("lei");
    int currencyFormat = 3;    ///< 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 8;     ///< 0 to 15, the usual sixteen layouts of a negative amount
    int currencyDecimals = 2;
    int twoDigitYearCenturyWindow = 50;
    int currentYear = 0;       ///< the year two-digit years are read against; 0 = this year

    /// English names, "," thousands: fixed settings for tests and files.
    static FormatSettings invariant();
    /// The program's settings: "." decimals and "d/m/yyyy" dates, the rest from the system locale.
    static FormatSettings fromSystem();
};

/// The process-wide settings (the program's, from the system locale, until replaced).
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);

} // namespace zv::rtl
