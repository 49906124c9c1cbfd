/*
 * Starts, checks, removes and reloads a person's correction row, the first two on a dataset the
 * caller passes in and the removal directly in the database.
 */
#include "corrections.h"

#include <company.h>

#include <dataset.h>
#include <pgconnection.h>
#include <lookup.h>

namespace zv::declarations {

QString noDeclarationTicked() { return QStringLiteral("Bifati cel putin o declaratie pentru rectificare!"); }

void beginCorrection(zv::data::DataSet &rec, const zv::data::DataSet &personal)
{
    const qlonglong id = personal[QStringLiteral("id")].asLargeInt();
    const QString name = personal[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                         personal[QStringLiteral("prenume")].asString();
    if (rec.locate(QStringLiteral("idpers"), QVariant(id), zv::data::LocateOption::CaseInsensitive))
        rec.edit();
    else
        rec.append();
    // Written for a found row as well, so a changed name is refreshed. The row stays in edit mode
    // and the caller has to store it.
    rec[QStringLiteral("idpers")].setValue(id);
    rec[QStringLiteral("nume")].setValue(name);
}

QString correctionRefusal(const zv::data::DataSet &rec)
{
    // One tick is enough, so the search stops at the first one found.
    for (const char *tick : {"rectpensii", "rectsomaj", "rectsanatate", "rectfiscala", "rectconcedii"})
        if (rec[QString::fromLatin1(tick)].asBoolean())
            return {};
    return noDeclarationTicked();
}

void removeCorrection(const zv::core::Company &company, qlonglong idpers)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction transaction(db);
    // The marks and the row are removed under one commit, so certificates cannot stay marked for a
    // person without a correction row.
    db.exec(QStringLiteral("update %1 set rectificare = false where idpers = $1").arg(company.table(QStringLiteral("concediimedicale"))),
            {idpers});
    db.exec(QStringLiteral("delete from %1 where idpers = $1").arg(company.table(QStringLiteral("rectificari"))), {idpers});
    transaction.commit();
}

namespace rules {

void redeschideRectificari(const QObject &dataModule)
{
    zv::data::DataSet &rec = zv::core::dataSet(dataModule, QStringLiteral("tRec"));
    // An open dataset does not see what removeCorrection changed directly in the tables, so it is
    // closed and read again.
    rec.close();
    rec.open();
}

} // namespace rules

} // namespace zv::declarations
