/*
 * Finds a company's earlier months with a self-join of the list of companies on cui; a schema not
 * in the list, or one with a null cui, gives an empty result.
 */
#include "companyperiods.h"

#include <pgconnection.h>
#include <pgresult.h>

namespace zv::core {

std::vector<CompanyPeriod> earlierPeriods(zv::db::PgConnection &db, const QString &schema, int luna, int anul)
{
    // For luna 2 and anul 2010, 12/2009 matches by its year and 1/2010 by its month, while 2/2010
    // itself is left out.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select b.id, b.nume, b.numefirma, b.cui, b.luna, b.anul from public.scheme_zovirav a"
                       " join public.scheme_zovirav b on b.cui = a.cui and b.nume <> a.nume"
                       " where a.nume = $1 and (b.anul < $3 or (b.anul = $3 and b.luna < $2)) order by b.nume"),
        {schema, luna, anul});
    std::vector<CompanyPeriod> periods;
    for (int i = 0; i < r.rowCount(); ++i)
        periods.push_back({r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4).toInt(),
                           r.text(i, 5).toInt()});
    return periods;
}

} // namespace zv::core
