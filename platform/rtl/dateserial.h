#pragma once

#include "formatsettings.h"

#include <QString>

namespace zv::rtl {

// Dates are numbers: the whole part counts days from 30 December 1899 (day 0), the fraction is
// the time of day (0.5 is noon).

struct DateParts { int year = 1899, month = 12, day = 30; };
struct TimeParts { int hour = 0, minute = 0, second = 0, msec = 0; };

bool isLeapYear(long long year);
int daysInMonth(int year, int month);
/// False when the date does not exist (years 1 to 9999).
bool tryEncodeDate(int year, int month, int day, double &serial);
/// Raises ConvertError "Invalid argument to date encode" when the date does not exist.
double encodeDate(int year, int month, int day);
DateParts decodeDate(double serial);
TimeParts decodeTime(double serial);
/// 1 Monday ... 7 Sunday.
int dayOfWeekIso(double serial);
/// 1 Sunday ... 7 Saturday.
int dayOfWeekSundayFirst(double serial);
/// The current local date and time.
double now();

/// Reads day, month and year in the order of the short date format, separated by the date
/// separator ("31/12/2024"); blanks around the numbers are allowed, a missing year is this year and
/// a year of one or two digits falls in the century window. Raises ConvertError
/// "'<text>' is not a valid date".
double strToDate(const QString &text, const FormatSettings &settings = formatSettings());

/// Writes a date value by a date picture: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right
/// after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm a/p ampm, c, "/" and ":" separators,
/// quoted text. An empty picture writes as "c".
QString formatDateTime(const QString &picture, double value, const FormatSettings &settings = formatSettings());

} // namespace zv::rtl
