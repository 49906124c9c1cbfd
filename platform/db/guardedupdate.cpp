/*
 * Builds an UPDATE whose key, new values and guards share one parameter list, the key's values
 * first, so set and guard calls can come in any order.
 */
#include "guardedupdate.h"

#include "pgconnection.h"

namespace zv::db {

GuardedUpdate::GuardedUpdate(QString table, QString key, QVariantList keyParameters)
    : m_table(std::move(table)), m_where{std::move(key)}, m_parameters(std::move(keyParameters)),
      m_keyParameters(int(m_parameters.size()))
{
}

void GuardedUpdate::set(const QString &column, const QVariant &value)
{
    // Appended first, so that the list's size is the marker's number: after one key parameter, the
    // first value is $2.
    m_parameters << value;
    m_set << QStringLiteral("%1 = $%2").arg(column).arg(m_parameters.size());
}

void GuardedUpdate::guard(const QString &readAs, const QVariant &read, const QString &type)
{
    m_parameters << read;
    m_where << QStringLiteral("%1 is not distinct from $%2::%3").arg(readAs).arg(m_parameters.size()).arg(type);
}

bool GuardedUpdate::run(PgConnection &db) const
{
    // The guards are left out here, so only the key's parameters are passed along.
    if (m_set.isEmpty())
        return db.scalar(QStringLiteral("select exists (select 1 from %1 where %2)").arg(m_table, m_where.first()),
                         m_parameters.mid(0, m_keyParameters))
            .toBool();
    return db.exec(QStringLiteral("update %1 set %2 where %3")
                       .arg(m_table, m_set.join(QStringLiteral(", ")), m_where.join(QStringLiteral(" and "))),
                   m_parameters)
               .affectedRows() > 0;
}

} // namespace zv::db
