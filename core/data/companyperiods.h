#pragma once

// The other working months of the open company: the schemas of the list of companies that share
// its fiscal code, each at its own month.

#include <QString>

#include <vector>

namespace zv::db {
class PgConnection;
}

namespace zv::core {

struct CompanyPeriod {
    qint64 id = 0;
    QString nume, numefirma, cui;
    int luna = 1;
    int anul = 2009;
};

/// The other schemas of the company of `schema` (the same fiscal code) whose working month comes
/// before `luna`/`anul`, months compared with their years; ordered by `nume`.
std::vector<CompanyPeriod> earlierPeriods(zv::db::PgConnection &db, const QString &schema, int luna, int anul);

} // namespace zv::core
