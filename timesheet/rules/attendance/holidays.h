#pragma once

// The legal holidays of the public calendar `sarbatori` as the holiday form keeps them: every day
// of a month the form opens is a row, the holidays those marked `sarbatoare`; every reader of the
// holidays reads only the marked rows.

#include <company.h>

#include <QDate>

namespace zv::data {
class Query;
class UpdateSql;
}

namespace zv::timesheet {

/// Makes sure the calendar has a row for every day of month `luna`/`anul` (the company
/// function `sarbatori`); days added are not holidays.
void openHolidayMonth(const zv::core::Company &company, int luna, int anul);

/// The statement of the holiday form's rows from `:d1` to `:d2`, and the one that writes a
/// row's mark.
QString holidayRowsSql();
QString holidayMarkSql();

namespace rules {

/// The month the holiday form shows.
struct CerereSarbatori {
    int luna = 1;
    int anul = 2009;
};

/// Makes `qSarbatori` the holiday form's rows, saved through `uSarbatori`.
void pregatesteSarbatori(zv::data::Query &qSarbatori, zv::data::UpdateSql &uSarbatori);
/// The calendar given every day of the month asked (openHolidayMonth), then `qSarbatori` read
/// again over those days, on the company's connection.
void deschideSarbatori(const zv::core::Company &company, zv::data::Query &qSarbatori, const CerereSarbatori &cerere);

} // namespace rules

} // namespace zv::timesheet
