#pragma once

// Companies: the rows of public.scheme_zovirav and their schemas `zovirav%04u`; the login's
// connection, the user's rights and the start-up's additions to the list of companies.

#include "session.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <stdexcept>

namespace zv::shell {

using zv::core::checkedSchemaName;
using zv::core::companySchemaName;

/// Every company row, in `nume` order.
QList<CompanyRow> listCompanies(zv::db::PgConnection &db);

/// The connection settings of `informatiiutilizator` with the typed password.
zv::db::ConnectionSettings connectionSettings(const SettingsDocument &settings, const QString &password);

/// The rights of the role the server accepted (`session_user`); a role without a row in
/// `utilizatori` has no right. Sets `active`.
Rights readRights(zv::db::PgConnection &db);

/// Adds `coditm` and `codtara` to scheme_zovirav; the country code "RO" is written only by the
/// run that adds the column. Errors are ignored.
void addCompanyListColumns(zv::db::PgConnection &db);

/// A new company: a row from the id sequence (its first working month `luna`/`anul`, payday 30,
/// sector 0) and its schema from the settings' `sql/scheme` script, run as the program's group
/// (the schema is the group's), in one transaction. Returns the new row. A script that
/// controls the transaction itself (BEGIN, COMMIT, ROLLBACK, ...) is refused before anything
/// runs: zv::db::DbError with the message. `numeFirma`, when given, is the company's name.
CompanyRow createCompany(zv::db::PgConnection &db, const SettingsDocument &settings, const QString &numeFirma = {},
                         int luna = 1, int anul = 2012);

/// The first and the last year a company can start in: those of the payroll rules.
constexpr int kFirstCompanyYear = 2009;
constexpr int kLastCompanyYear = 2017;

/// The first working month of a new company typed as "ll.aaaa" (a month of one digit too): the
/// month and year, or nothing when the text is no month of the years of the payroll rules.
std::optional<std::pair<int, int>> parseStartMonth(const QString &text);

/// Drops the company's schema and deletes its row, in one transaction.
void deleteCompany(zv::db::PgConnection &db, const CompanyRow &row);

/// The app.ini options that company selection reads.
struct CompanyOptions {
    bool rememberLast = true;     ///< `firma` is "1"
    QString lastId = QStringLiteral("0");
    bool tolvina = false, gablen = false, vistrel = false;
};
CompanyOptions readCompanyOptions(const QString &appIni);
void writeLastCompany(const QString &appIni, const QString &id);
/// The row to stand on when the list is shown: the last company when remembered, else 0.
int initialRow(const QList<CompanyRow> &rows, const CompanyOptions &options);

/// Opening of `row` for work: upgrade (update.xml), then in `session.dm` the period, schema and
/// id, February, the substitution over the data modules (recorded in `dm.substitution`) and the
/// connection's date style and search path.
/// Throws UpgradeError (nothing of the period changed) or SubstitutionError (period, schema and
/// id stay set until the next opening).
void openCompany(Session &session, const CompanyRow &row, const QDomDocument &updateXml,
                 const QList<DataModule> &modules);

} // namespace zv::shell
