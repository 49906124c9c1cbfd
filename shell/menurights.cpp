/*
 * Decides from the user's rights and the month's working days which menu buttons open, and reads
 * that day count from the company's parametri table.
 */
#include "menurights.h"

#include <dberror.h>

namespace zv::shell {

MenuVerdict menuVerdict(int button, const Rights &r, int days)
{
    switch (button) {
    case 1:
        // The advances are the payroll's: closed, as button 2, to the personnel user only.
        return r.administrare || r.guest || !r.personal ? MenuVerdict::Open : MenuVerdict::Refused;
    case 2:
        if (r.personal)
            return MenuVerdict::Refused;
        return days != 0 ? MenuVerdict::Open : MenuVerdict::NoWorkingDays;
    case 3:
    case 8:
        return r.salarizare ? MenuVerdict::Refused : MenuVerdict::Open;
    case 4:
        return r.personal ? MenuVerdict::Refused : MenuVerdict::Open;
    default:
        return MenuVerdict::Open;
    }
}

int workingDays(Session &session)
{
    if (session.dm.schema.isEmpty())
        return 0;
    try {
        // The last character of dm.schema is dropped before quoting, since the literal that
        // follows the quoted name brings its own dot.
        const QString schema = session.dm.schema.chopped(1);
        const QVariant v = session.db.scalar(QStringLiteral("select zilelucratoare from ") +
                                                 session.db.quoteIdentifier(schema) +
                                                 QStringLiteral(".parametri where luna = $1 and anul = $2"),
                                             {session.dm.luna, session.dm.anul});
        return v.isValid() ? v.toInt() : 0;
    } catch (const zv::db::DbError &) {
        // A failed query counts as 0 days, which menuVerdict turns into NoWorkingDays for button
        // 2.
        return 0;
    }
}

} // namespace zv::shell
