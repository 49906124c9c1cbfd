#pragma once

// The open company as every part of the program sees it: the one check of a company schema
// name, the row of the list of companies, and the connection, schema and working month that the
// rules over the company tables build their statements from.

#include "companyidentity.h"

#include <schemaname.h>

#include <QString>

#include <optional>

namespace zv::db {
class PgConnection;
}

namespace zv::core {

/// One row of public.scheme_zovirav, as the company list shows it.
struct CompanyRow {
    qint64 id = 0;
    QString nume;
    QString numefirma;
    QString cui;
    int luna = 1;
    int anul = 2009;
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    QString versiuneText;
};

/// The name of company `id`'s schema and the one check of a company schema name, kept beside
/// the schema steps (`data/schemaname.h`) so that the steps check with it too.
using zv::schema::companySchemaName;
using zv::schema::isCompanySchemaName;
/// `nume` when it is exactly the schema name of `id`; throws std::invalid_argument otherwise,
/// so that no other text reaches a statement as a schema name.
QString checkedSchemaName(qint64 id, const QString &nume);

/// The open company for the rules over its tables: the connection, the company schema and the
/// working month. Table names are built here only, from a checked schema name, quoted.
class Company {
public:
    /// Throws std::invalid_argument when `schema` is not a company schema name
    /// (isCompanySchemaName).
    Company(zv::db::PgConnection &db, const QString &schema, int luna, int anul);

    zv::db::PgConnection &db() const { return m_db; }
    const QString &schema() const { return m_schema; }
    int luna() const { return m_luna; }
    int anul() const { return m_anul; }
    void setPeriod(int luna, int anul);

    /// `"schema"."name"` for a table of the company; `name` must be a plain identifier
    /// (zv::data::isPlainIdentifier), else std::invalid_argument.
    QString table(const QString &name) const;

    /// The company's identity (readCompanyIdentity), read at the first call and kept for this
    /// object's life; nullopt when the list of companies no longer has the company.
    const std::optional<CompanyIdentity> &identity() const;

private:
    zv::db::PgConnection &m_db;
    QString m_schema;
    int m_luna;
    int m_anul;
    mutable bool m_identityRead = false;
    mutable std::optional<CompanyIdentity> m_identity;
};

} // namespace zv::core
