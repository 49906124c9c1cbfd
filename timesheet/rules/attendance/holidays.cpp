#include "holidays.h"

#include <pgconnection.h>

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
    return QStringLiteral("update public.sarbatori set sarbatoare = :sarbatoare where id = :OLD_id");
}

} // namespace zv::timesheet
