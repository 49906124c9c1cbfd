/*
 * Prepares the data behind the attendance windows in two ways. Direct SQL on the company's
 * connection adds the month's missing rows and reads which codes each person used. The functions
 * in `rules` instead set up datasets held by the data modules, so a filter or sort order set here
 * stays on the dataset for its other users.
 */
#include "sheet.h"

#include <pgconnection.h>

#include <QDate>
#include <udm.h>
#include <uextra_dm.h>
#include <dataset.h>

namespace zv::timesheet {

int addMissingSheetRows(const zv::core::Company &company, qlonglong idsect)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    // The `not exists` test makes a second run add nothing. An empty leaving date counts as still
    // employed, and the first of the month is the limit: for March 2024, leaving on 2024-03-01
    // still gets a row, leaving on 2024-02-29 does not.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("insert into %1 (idpers, idsect, nume, prenume, marca, functia, luna, anul) "
                       "select p.id, $1, p.nume, p.prenume, p.marca, p.functia, $2, $3 from %2 p "
                       "where p.idsectie = $1 and (p.dataplecarii is null or p.dataplecarii >= $4) "
                       "and not exists (select 1 from %1 z where z.idpers = p.id and z.idsect = $1 and z.luna = $2 "
                       "and z.anul = $3) order by p.nume, p.prenume returning id")
            .arg(company.table(QStringLiteral("prezenta")), company.table(QStringLiteral("personal"))),
        {idsect, company.luna(), company.anul(), QDate(company.anul(), company.luna(), 1)});
    tx.commit();
    // `returning id` yields one result row per inserted row, so the row count is the number added.
    return r.rowCount();
}

QList<CodeUse> prezentaPeCausale(const zv::core::Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select nume, idpers, codice, descrizione from %1() order by nume, idpers, codice")
            .arg(company.table(QStringLiteral("prezenta_pe_causale"))));
    // The fields are read by position, so their order must follow the select list.
    QList<CodeUse> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.text(i, 0), r.text(i, 1).toLongLong(), r.text(i, 2), r.text(i, 3)});
    return out;
}

namespace rules {

void deschideCoduriPrezenta(Textra_dm &extra)
{
    if (!extra.tCausale.isActive())
        extra.tCausale.open();
}

void deschideFoaiePrezenta(const zv::core::Company &company, Textra_dm &extra, qlonglong idsect)
{
    zv::data::Table &t = extra.tPrezenta;
    // Closed before the filter changes, so that the later open reads the rows of the new section
    // and month.
    t.close();
    t.setFilter(QStringLiteral("idsect = %1 and luna = %2 and anul = %3").arg(idsect).arg(company.luna()).arg(company.anul()));
    t.setFiltered(true);
    deschideCoduriPrezenta(extra);
    t.open();
}

void deschideJustificari(Tdm &dm, qlonglong idpers, int luna, int anul)
{
    zv::data::Table &j = dm.tJustificari;
    if (!j.isActive())
        j.open();
    j.setSortedFields(QStringLiteral("ziua"));
    j.setFilter(QStringLiteral("idpers = %1 and luna = %2 and anul = %3").arg(idpers).arg(luna).arg(anul));
    j.setFiltered(true);
    // A new filter can leave the cursor anywhere; callers rely on starting at the earliest day.
    j.first();
}

void deschideCentreCost(Textra_dm &extra)
{
    extra.tCentreCost.open();
    extra.tRepartizare_centre.open();
}

} // namespace rules

} // namespace zv::timesheet
