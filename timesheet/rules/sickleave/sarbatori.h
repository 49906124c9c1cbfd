#pragma once

// The legal holidays of the public calendar `sarbatori`: the days marked `sarbatoare`. The
// calendar also holds every other day of a month the holiday form has opened (marked false).

#include <pgconnection.h>

#include <QDate>
#include <QSet>

namespace zv::timesheet {

/// The legal holidays from `from` to `to`, both included.
QSet<QDate> legalHolidays(zv::db::PgConnection &db, const QDate &from, const QDate &to);

/// The working days of a certificate's period, each month's legal holidays left out.
int certificateWorkingDays(zv::db::PgConnection &db, const QDate &from, const QDate &to);

} // namespace zv::timesheet
