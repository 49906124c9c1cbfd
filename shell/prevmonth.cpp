/*
 * Queries `public.scheme_zovirav` for one company's periods, binding every value as a parameter.
 */
#include "prevmonth.h"

namespace zv::shell {

zv::db::PgResult selectOtherPeriods(zv::db::PgConnection &db, const QString &cui, int luna, int anul,
                                    bool luniUlterioare)
{
    // From `luna` 11 of 2023, 12/2023 matches by month and 1/2024 by its year alone.
    if (luniUlterioare)
        return db.exec(QStringLiteral("select * from public.scheme_zovirav where cui = $1 and "
                                      "((anul = $2 and luna > $3) or anul > $2) order by nume"),
                       {cui, anul, luna});
    return db.exec(QStringLiteral("select * from public.scheme_zovirav where luna < $2 and cui = $1 order by nume"),
                   {cui, luna});
}

} // namespace zv::shell
