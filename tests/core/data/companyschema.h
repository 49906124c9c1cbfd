#pragma once

// Test support for the data modules: a company schema built by the schema steps, and the
// company opening's placeholder substitution over the modules.

#include <datasetsubst.h>
#include <dataset.h>
#include <pgconnection.h>
#include <schemaseed.h>
#include <schemasteps.h>
#include <seedtexts.h>

#include <QList>

namespace zv::test {

/// The public tables the data modules open, then company `schema` with every step.
inline void createCompany(zv::db::PgConnection &db, const QString &schema)
{
    for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::caenText(), schemaseed::corText(),
                             schemaseed::zileLucratoareText(), schemaseed::coduriBoliText(),
                             schemaseed::utilizatoriText(), schemaseed::trezoreriiText()})
        db.tryExec(t);
    zv::schema::createCompanySchema(db, schema);
}

/// The company opening's substitution (the program's one) over `modules`, recorded in `record`:
/// every dataset and update object pointed at company `schema` and the period, the datasets
/// opened by their tag. Returns the names of the datasets that did not open, with the reason.
inline QStringList substituteAndOpen(zv::core::SubstitutionRecord &record, const QList<QObject *> &modules,
                                     const QString &schema, int year, int month)
{
    QStringList failed;
    const zv::core::Period period = zv::core::companyPeriod(schema, year, month);
    for (QObject *module : modules) {
        try {
            record.substitute(zv::core::dataModuleOf(module), period, {},
                              [&](const QString &name, const QString &message) { failed << name + QStringLiteral(": ") + message; });
        } catch (const zv::core::SubstitutionError &e) {
            failed << e.component + QStringLiteral(": ") + e.message;
        }
    }
    return failed;
}

} // namespace zv::test
