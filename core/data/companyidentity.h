#pragma once

// The company's identity: its row of the list of companies (public.scheme_zovirav) with the
// name, fiscal code, trade-register number, address, contacts, banks and pay day that the
// declarations, the bank files and the printed documents put on paper. It is read here only;
// the open company keeps it once read (zv::core::Company::identity()).

#include <QString>

#include <array>
#include <optional>

namespace zv::db {
class PgConnection;
}

namespace zv::core {

struct CompanyIdentity {
    qint64 id = 0;
    QString nume;      ///< the schema name
    QString numefirma; ///< the name without its legal-form codes
    int prefix = 0, sufix = 0; ///< the legal-form codes before and after the name (0: none)
    QString cui, registrucomertului;
    QString codtara, judet, localitate, strada, nr, bloc, scara, etaj, apartament, codpostal;
    /// Bucharest's sector in the server's text form ("" when null, "0" outside Bucharest).
    QString sector;
    QString telefon, email;
    QString directorgeneral, contabilsef;
    /// The territorial labour inspectorate (`iml`) and the company's code with it (`coditm`).
    QString iml, coditm;
    /// The three banks of the company (b1..b3), their branches or treasuries (f1..f3) and the
    /// accounts (c1..c3).
    std::array<QString, 3> b, f, c;
    int ziualichidarii = 0; ///< the pay day (0 when not set)
    bool lichidareainluna = false;
};

/// The identity of the company whose schema is `schema` (the first row by id); nullopt when the
/// list of companies has no such row. A column the list does not have (an older list without
/// `coditm` or `codtara`) reads as empty.
std::optional<CompanyIdentity> readCompanyIdentity(zv::db::PgConnection &db, const QString &schema);

/// The text of the company's whole row as a read-only dataset with the parameter `:id`, for the
/// layouts that print any of its columns.
QString companyRowDatasetText();

/// The working month of company `id`: nullopt when the list has no such row.
struct CompanyMonth {
    QString nume;
    int luna = 1;
    int anul = 2009;
};
std::optional<CompanyMonth> readCompanyMonth(zv::db::PgConnection &db, qint64 id);
/// The same row locked for the rest of the caller's transaction (`for update`, waiting at most 2 s
/// for a save under way; a lock held longer elsewhere fails with 55P03).
std::optional<CompanyMonth> lockCompanyMonth(zv::db::PgConnection &db, qint64 id);
/// How many rows of the list of companies name the schema `schema`.
qint64 companiesNamed(zv::db::PgConnection &db, const QString &schema);
/// Whether the schemas `schema` and `other` are both in the list of companies under the same
/// fiscal code (`cui`), i.e. months of the same company.
bool sameCompany(zv::db::PgConnection &db, const QString &schema, const QString &other);

} // namespace zv::core
