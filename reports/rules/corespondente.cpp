/*
 * Reads the items of a payslip layout and restores the default ones. Both work on the company's
 * `corespondente`, where the key order is the printed order, so the restore has to insert the
 * defaults in sequence.
 */
#include "corespondente.h"

#include <buildlock.h>
#include <company.h>

#include <pgconnection.h>
#include <pgresult.h>

namespace zv::reports {

QList<ArticolFluturas> CitesteArticole(const zv::core::Company &company, int fluturas)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select denumire, descriere from %1 where fluturas = $1 order by id").arg(company.table(QStringLiteral("corespondente"))),
        {fluturas});
    QList<ArticolFluturas> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.text(i, 0), r.text(i, 1)});
    return out;
}

void RepuneCorespondente(const zv::core::Company &company)
{
    const QString tabel = company.table(QStringLiteral("corespondente"));
    // Declared before the transaction, so it is destroyed after it and the lock outlasts the
    // commit.
    const zv::core::BuildLock blocare(company, QStringLiteral("Refacerea corespondentelor fluturasului"),
                                      {QStringLiteral("corespondente")});
    zv::db::Transaction t(company.db());
    company.db().exec(QStringLiteral("delete from %1").arg(tabel), {});
    // `id` is left to the table's default, so the order by ordinality is what lets CitesteArticole
    // return the items in their default order.
    company.db().exec(QStringLiteral("insert into %1 (denumire, descriere, fluturas) select f.denumire, f.descriere, f.fluturas "
                                     "from %2 with ordinality f order by f.ordinality")
                          .arg(tabel, company.table(QStringLiteral("corespondente_implicite")) + QStringLiteral("()")),
                      {});
    t.commit();
}

} // namespace zv::reports
