#pragma once

namespace zv::data {
class Query;
}

namespace zv::admin {

/// Prepares `qry` (on the connection it already has) as the list of the months' working days,
/// "public.zilelucratoare", the latest month first: fields anul, luna, zilelucratoare.
void pregatesteZileLucratoare(zv::data::Query &qry);

namespace rules {

/// The list prepared by pregatesteZileLucratoare, opened when closed.
void deschideZileLucratoare(zv::data::Query &qry);
/// The list read again (after a month was changed or deleted).
void redeschideZileLucratoare(zv::data::Query &qry);

} // namespace rules

} // namespace zv::admin
