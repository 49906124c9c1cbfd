/*
 * Prepares and opens the editable list of a month's calendar days. `pregatesteSarbatori` sets the
 * statements once; `deschideSarbatori` then runs for each month asked, after it.
 */
#include "holidays.h"

#include <pgconnection.h>
#include <dataset.h>

namespace zv::timesheet {

void openHolidayMonth(const zv::core::Company &company, int luna, int anul)
{
    company.db().exec(QStringLiteral("select %1.sarbatori($1, 0)").arg(company.db().quoteIdentifier(company.schema())),
                      {QDate(anul, luna, 1).toString(Qt::ISODate)});
}

QString holidayRowsSql()
{
    return QStringLiteral("select id, data, coalesce(sarbatoare, false) as sarbatoare from public.sarbatori "
                          "where data between :d1 and :d2 order by data");
}

QString holidayMarkSql()
{
    // `:OLD_id` is the row's key as it was read; only the mark is written.
    return QStringLiteral("update public.sarbatori set sarbatoare = :sarbatoare where id = :OLD_id");
}

namespace rules {

void pregatesteSarbatori(zv::data::Query &qSarbatori, zv::data::UpdateSql &uSarbatori)
{
    qSarbatori.setSql(holidayRowsSql());
    uSarbatori.modifySql = holidayMarkSql();
    qSarbatori.setUpdateObject(&uSarbatori);
}

void deschideSarbatori(const zv::core::Company &company, zv::data::Query &qSarbatori, const CerereSarbatori &cerere)
{
    qSarbatori.close();
    // Runs before the query opens, otherwise days just added would be missing from the list.
    openHolidayMonth(company, cerere.luna, cerere.anul);
    const QDate first(cerere.anul, cerere.luna, 1);
    qSarbatori.setConnection(&company.db());
    qSarbatori.setParam(QStringLiteral("d1"), first);
    // One month on and one day back gives the last day whatever the length: 1 February 2024 leads
    // to 29 February.
    qSarbatori.setParam(QStringLiteral("d2"), first.addMonths(1).addDays(-1));
    qSarbatori.open();
}

} // namespace rules

} // namespace zv::timesheet
