/*
 * Reads the legal holidays of a period from the database and hands them to `sickLeaveWorkingDays`
 * to count a certificate's working days.
 */
#include "sarbatori.h"

#include "concedii.h"

namespace zv::timesheet {

QSet<QDate> legalHolidays(zv::db::PgConnection &db, const QDate &from, const QDate &to)
{
    QSet<QDate> days;
    // An invalid or reversed period gives an empty set without a query.
    if (!from.isValid() || !to.isValid() || to < from)
        return days;
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select to_char(data, 'YYYY-MM-DD') from public.sarbatori where sarbatoare and data between $1 and $2"),
        {from, to});
    for (int i = 0; i < r.rowCount(); ++i)
        days.insert(QDate::fromString(r.text(i, 0), Qt::ISODate));
    return days;
}

int certificateWorkingDays(zv::db::PgConnection &db, const QDate &from, const QDate &to)
{
    return sickLeaveWorkingDays(from, to, legalHolidays(db, from, to));
}

} // namespace zv::timesheet
