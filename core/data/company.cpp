/*
 * Guards the way schema and table names enter SQL text: the constructor refuses a malformed schema
 * name, and table() checks and quotes each name it joins to it.
 */
#include "company.h"

#include <pgconnection.h>
#include <sqltext.h>

#include <stdexcept>

namespace zv::core {

QString checkedSchemaName(qint64 id, const QString &nume)
{
    if (id <= 0 || nume != companySchemaName(id))
        throw std::invalid_argument(QStringLiteral("company %1: schema name '%2' is not %3")
                                        .arg(id).arg(nume, companySchemaName(id)).toStdString());
    return nume;
}

Company::Company(zv::db::PgConnection &db, const QString &schema, int luna, int anul)
    : m_db(db), m_schema(schema), m_luna(luna), m_anul(anul)
{
    if (!isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema name: " + schema.toStdString());
}

void Company::setPeriod(int luna, int anul)
{
    m_luna = luna;
    m_anul = anul;
}

QString Company::table(const QString &name) const
{
    if (!zv::data::isPlainIdentifier(name))
        throw std::invalid_argument("invalid table name");
    return m_db.quoteIdentifier(m_schema) + u'.' + m_db.quoteIdentifier(name);
}

// The separate flag lets a missing company be remembered too, so nullopt is not queried again. If
// the read throws, the flag stays false and the next call retries.
const std::optional<CompanyIdentity> &Company::identity() const
{
    if (!m_identityRead) {
        m_identity = readCompanyIdentity(m_db, m_schema);
        m_identityRead = true;
    }
    return m_identity;
}

} // namespace zv::core
