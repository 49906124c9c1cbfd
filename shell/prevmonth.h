#pragma once

// The previous-month picker's list: other schemas of the same company (same tax code).

#include <pgconnection.h>

namespace zv::shell {

/// Rows of scheme_zovirav with tax code `cui`: in the later-months mode those at a later period than
/// `luna`/`anul`; otherwise those whose month number is lower than `luna`, whatever the year.
/// Ordered by `nume`.
zv::db::PgResult selectOtherPeriods(zv::db::PgConnection &db, const QString &cui, int luna, int anul,
                                    bool luniUlterioare);

} // namespace zv::shell
