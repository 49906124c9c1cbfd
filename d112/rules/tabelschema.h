#pragma once

// The one way the declaration's statements name a table of a company schema.

#include <pgconnection.h>

#include <QString>

namespace zv::d112 {

/// `"schema"."table"`: `schema` is a checked company schema name, `table` a plain name.
inline QString tabel(zv::db::PgConnection &db, const QString &schema, const char *table)
{
    return db.quoteIdentifier(schema) + QLatin1Char('.') + db.quoteIdentifier(QString::fromLatin1(table));
}

} // namespace zv::d112
