/*
 * Small read-only queries that supply what a printed sheet needs beyond its amounts. Each runs on
 * its own against the open company's tables, with no shared state or required order, and a missing
 * row gives an empty or false result instead of an error.
 */
#include "listare.h"

#include <company.h>
#include <pgconnection.h>

namespace zv::taxsheets {

QList<qlonglong> salariatiSectie(const zv::core::Company &company, qlonglong sectie)
{
    // The id as last sort key keeps employees with the same name in a stable order.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select id from %1 where idsectie = $1 order by nume, prenume, id").arg(company.table(QStringLiteral("personal"))),
        {sectie});
    QList<qlonglong> ids;
    for (int i = 0; i < r.rowCount(); ++i)
        ids << r.toLongLong(i, QStringLiteral("id")).value_or(0);
    return ids;
}

QString denumireSectie(const zv::core::Company &company, qlonglong sectie)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(denumire, '') from %1 where id = $1").arg(company.table(QStringLiteral("sectii"))), {sectie});
    return r.rowCount() > 0 ? r.text(0, 0) : QString();
}

bool rectificareFiscalaSalariat(const zv::core::Company &company, qlonglong idpers)
{
    // Only the row with the lowest id decides, even if a later one is marked;
    // areRectificareFiscala, by contrast, looks for a mark in any row of the company.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(rectfiscala, false) from %1 where idpers = $1 order by id limit 1")
            .arg(company.table(QStringLiteral("rectificari"))),
        {idpers});
    return r.rowCount() > 0 && r.text(0, 0) == QStringLiteral("t");
}

std::optional<SemnatarFise> semnatarFise(const zv::core::Company &c)
{
    // The inner join skips a responsible person without a personnel row, so the next one by
    // ordine, then id, becomes the signer.
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select p.nume, p.prenume, r.functia from %1 r join %2 p on p.id = r.idpers"
                                                          " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                               .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (r.rowCount() == 0)
        return std::nullopt;
    return SemnatarFise{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
}

} // namespace zv::taxsheets
