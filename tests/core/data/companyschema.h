#pragma once

// Test support for the data modules: a company schema built by the schema steps, and the
// placeholder replacement that the company opening does, in its simplest form.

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

/// Replaces the placeholders of every dataset and update object and opens the datasets by
/// their tag (tables unless 2, queries when 0, read-only queries unless 0; empty texts skipped).
/// Returns the names of the datasets that did not open, with the reason.
inline QStringList substituteAndOpen(const QList<zv::data::DataSet *> &dataSets,
                                     const QList<zv::data::UpdateSql *> &updates, const QString &schema,
                                     int year, int month)
{
    auto replace = [&](QString s) {
        return s.replace(QLatin1String(":schema."), schema + QLatin1Char('.'))
            .replace(QLatin1String(":anul_curent"), QString::number(year))
            .replace(QLatin1String(":luna_curenta"), QString::number(month));
    };
    QStringList failed;
    for (zv::data::DataSet *d : dataSets) {
        try {
            if (auto *t = qobject_cast<zv::data::Table *>(d)) {
                t->setTableName(QString(t->tableName()).replace(QLatin1String(":schema."), schema + QLatin1Char('.')));
                if (t->tag != 2 && !t->tableName().isEmpty())
                    t->open();
            } else if (auto *q = qobject_cast<zv::data::Query *>(d)) {
                q->setSql(replace(q->sql()));
                const bool ro = d->kind() == zv::data::DataSet::Kind::ReadOnlyQuery;
                if (!q->sql().trimmed().isEmpty() && (ro ? q->tag != 0 : q->tag == 0))
                    q->open();
            }
        } catch (const zv::db::DbError &e) {
            failed << d->name() + QStringLiteral(": ") + e.message();
        }
    }
    for (zv::data::UpdateSql *u : updates) {
        u->insertSql = replace(u->insertSql);
        u->modifySql = replace(u->modifySql);
        u->deleteSql = replace(u->deleteSql);
    }
    return failed;
}

} // namespace zv::test
