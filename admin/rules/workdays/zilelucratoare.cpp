/*
 * Gives a caller's query its SQL and declared fields for the months' working days, then opens it
 * or reads it again; preparing must come before either opening.
 */
#include "zilelucratoare.h"

#include <dataset.h>

namespace zv::admin {

void pregatesteZileLucratoare(zv::data::Query &qry)
{
    qry.setSql(QStringLiteral("select * from public.zilelucratoare order by anul desc, luna desc"));
    qry.setDeclaredFields({QStringLiteral("anul"), QStringLiteral("luna"), QStringLiteral("zilelucratoare")});
}

namespace rules {

void deschideZileLucratoare(zv::data::Query &qry)
{
    if (!qry.isActive())
        qry.open();
}

void redeschideZileLucratoare(zv::data::Query &qry)
{
    qry.close();
    qry.open();
}

} // namespace rules

} // namespace zv::admin
