/*
 * Builds the quoted, schema-qualified table names that the personnel SQL is assembled from. The
 * constructor checks the schema once and table() checks each table name, both through
 * isPlainIdentifier, so a name that fails ends in std::invalid_argument before it can reach a
 * statement.
 */
#include "company.h"

#include <pgconnection.h>

#include <stdexcept>

namespace zv::personnel {

bool isPlainIdentifier(const QString &name)
{
    // PostgreSQL in a default build keeps 63 bytes of an identifier; a longer one would be cut
    // short and could name another table.
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

Company::Company(zv::db::PgConnection &db, const QString &schema, int luna, int anul)
    : m_db(db), m_schema(schema), m_luna(luna), m_anul(anul)
{
    if (!isPlainIdentifier(schema))
        throw std::invalid_argument("invalid company schema name");
}

void Company::setPeriod(int luna, int anul)
{
    m_luna = luna;
    m_anul = anul;
}

QString Company::table(const QString &name) const
{
    if (!isPlainIdentifier(name))
        throw std::invalid_argument("invalid table name");
    return m_db.quoteIdentifier(m_schema) + u'.' + m_db.quoteIdentifier(name);
}

} // namespace zv::personnel
