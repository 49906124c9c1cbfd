#pragma once

namespace zv::data {
class Query;
}

namespace zv::admin {

/// Prepares `qry` (on the connection it already has) as the list of the months' working days,
/// "public.zilelucratoare", the latest month first: fields anul, luna, zilelucratoare.
void pregatesteZileLucratoare(zv::data::Query &qry);

} // namespace zv::admin
