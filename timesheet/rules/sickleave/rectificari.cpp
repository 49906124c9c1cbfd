/*
 * Writes correction marks to `concediimedicale` by certificate id, one update per mark; leaving
 * the loop early skips the commit, so no mark is kept.
 */
#include "rectificari.h"

#include <pgconnection.h>

namespace zv::timesheet {

void storeCorrectionMarks(const zv::core::Company &company, const QList<CorrectionMark> &marks)
{
    zv::db::PgConnection &db = company.db();
    const QString sql = QStringLiteral("update %1 set rectificare = $2, tipm = $3 where id = $1")
                            .arg(company.table(QStringLiteral("concediimedicale")));
    zv::db::Transaction tx(db);
    for (const CorrectionMark &m : marks) {
        // The flag `rectificare` is written even when the kind is dropped.
        const bool known = m.tipm == u"M" || m.tipm == u"A" || m.tipm == u"S";
        db.exec(sql, {m.id, m.rectificare, known ? QVariant(m.tipm) : QVariant()});
    }
    tx.commit();
}

} // namespace zv::timesheet
