#pragma once

#include <QString>

namespace zv::db {
class PgConnection;
}

namespace zv::personnel {

/// The open company as the personnel rules see it: the connection, the company schema and the
/// working month. Table names are built here only, from a checked schema name, quoted.
class Company {
public:
    /// Throws std::invalid_argument when `schema` is not a plain lower-case identifier.
    Company(zv::db::PgConnection &db, const QString &schema, int luna, int anul);

    zv::db::PgConnection &db() const { return m_db; }
    const QString &schema() const { return m_schema; }
    int luna() const { return m_luna; }
    int anul() const { return m_anul; }
    void setPeriod(int luna, int anul);

    /// `"schema"."name"` for a table of the company; `name` must be a plain identifier too.
    QString table(const QString &name) const;

private:
    zv::db::PgConnection &m_db;
    QString m_schema;
    int m_luna;
    int m_anul;
};

/// True for a lower-case identifier of letters, digits and underscores, not starting with a digit.
bool isPlainIdentifier(const QString &name);

} // namespace zv::personnel
