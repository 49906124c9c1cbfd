#pragma once

// The name of a company's schema, and the program's one check of it: every schema name that
// reaches a statement (the schema steps, the open company, the substitution, the declaration
// and payslip modules, a script's `:schema` placeholder) has passed isCompanySchemaName.

#include <QString>

namespace zv::schema {

/// "zovirav" and the id in decimal, at least four digits, zero-padded (7 gives zovirav0007).
QString companySchemaName(qint64 id);

/// True for the name of a company schema: "zovirav" followed by four or more digits, at most 63
/// characters. `public`, `pg_catalog` and every other schema are not company schemas.
bool isCompanySchemaName(const QString &name);

/// `script` with every `:schema` replaced by `schema`. Throws std::invalid_argument when the name
/// is not a company schema name, so nothing unchecked ever reaches the server.
QString substituteSchema(const QString &script, const QString &schema);

} // namespace zv::schema
