#include "zilelucratoare.h"

#include <dataset.h>

namespace zv::admin {

void pregatesteZileLucratoare(zv::data::Query &qry)
{
    qry.setSql(QStringLiteral("select * from public.zilelucratoare order by anul desc, luna desc"));
    qry.setDeclaredFields({QStringLiteral("anul"), QStringLiteral("luna"), QStringLiteral("zilelucratoare")});
}

} // namespace zv::admin
