#pragma once

// The run's sources over the database: the open company's tables and those of each further
// company schema, read with a few statements per schema (the personnel records, sections,
// co-insured persons and certificates of the month are read once and kept for the run).

#include "surse.h"

#include <company.h>
#include <decimal.h>

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace zv::db {
class PgConnection;
}

namespace zv::d112 {

class PgSursaFirma : public SursaFirma {
public:
    /// `schema`: the open company's checked schema name; `idFirma` its row of scheme_zovirav.
    PgSursaFirma(zv::db::PgConnection &db, const QString &schema, qint64 idFirma);

    /// The open company's identity, as its Company holds it.
    zv::core::CompanyIdentity firma() override;
    std::optional<Rand> parametri(int luna, int anul) override;
    std::optional<Declarant> declarant() override;
    std::optional<QString> casaSanatate(const QString &id) override;
    std::optional<QString> casaSediu() override;
    std::optional<Rand> rectificare(const QString &idpers) override;
    std::vector<Rand> conventii(int luna, int anul) override;
    QSet<QDate> sarbatori(int luna, int anul) override;

private:
    QString t(const char *table) const;
    void incarcaCase();
    zv::db::PgConnection &m_db;
    QString m_schema;
    zv::core::Company m_company;
    bool m_caseCitite = false;
    QHash<QString, QString> m_case; ///< id -> abreviere
    std::optional<QString> m_sediu;
};

class PgSursaSchema : public SursaSchema {
public:
    /// `schema`: a checked company schema name.
    PgSursaSchema(zv::db::PgConnection &db, const QString &schema);

    QString nume() const override { return m_schema; }
    std::vector<Rand> randuri(int luna, int anul) override;
    std::optional<Sectie> sectie(const QString &idsectie) override;
    bool areAltaInregistrare(const QString &cnp, const std::optional<QString> &exceptId) override;
    std::vector<Rand> coasigurati(const QString &idpers) override;
    std::vector<Rand> concedii(const QString &idpers, int luna, int anul) override;

private:
    QString t(const char *table) const;
    zv::db::PgConnection &m_db;
    QString m_schema;
    bool m_citit = false;
    int m_lunaCm = 0, m_anulCm = 0;
    QHash<QString, Sectie> m_sectii;
    QHash<QString, QStringList> m_persoane; ///< cnp -> ids of records outside sections of type 0
    QHash<QString, std::vector<Rand>> m_coasigurati;
    QHash<QString, std::vector<Rand>> m_concedii;
    void citeste();
    /// Reads the schema's sections, personnel records, co-insured persons and the month's
    /// certificates through `db` (this source's connection or a helper of it), once.
    void citeste(zv::db::PgConnection &db);
};

/// The schemas of a run: the open company's, then those named in its `directoare` (at most five,
/// in table order, blank names skipped). Every further name must be the schema of a company of
/// scheme_zovirav, and none may come twice; otherwise RunOprit names it.
QStringList schemeleRunului(zv::db::PgConnection &db, const QString &schemaProprie);

/// Stores the work points' tax of the run: every work point of each schema declared gets 0, then
/// the tax the run found for it; all schemas in one transaction.
void scrieImpozitPuncteLucru(zv::db::PgConnection &db, const QStringList &scheme,
                             const std::vector<QMap<qint64, zv::rtl::Decimal>> &impozit);

} // namespace zv::d112
