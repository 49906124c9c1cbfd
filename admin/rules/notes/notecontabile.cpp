/*
 * Fills and lists the account pairs of the accounting notes. initializeazaNote empties and refills
 * the tables from the obligations and, on request, from an accounting schema; textListaNote builds
 * the query that shows the result, and the rules functions open or refresh the data module's
 * datasets over it. The same broken-down flag has to be used for filling and for listing, because
 * it decides what `id_sectie` holds.
 */
#include "notecontabile.h"

#include <buildlock.h>
#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <udm.h>
#include <dataset.h>

namespace zv::admin {

using zv::core::Company;

QString textListaNote(const Company &company, bool defalcate)
{
    const QString note = company.table(QStringLiteral("note_cont")), obligatii = company.table(QStringLiteral("obligatii"));
    // Despite its name, `id_sectie` holds the id of a row in `note`. Lines filled in the plain
    // mode carry -1 there and drop out of this join unless a note type has that id.
    if (defalcate)
        return QStringLiteral("select c.*, o.*, r.*, o.nume || ' ' || r.cod as den_nota from %1 as c, %2 as o, %3 as r"
                              " where c.id_oblig = o.id and c.id_sectie = r.id")
            .arg(note, obligatii, company.table(QStringLiteral("note")));
    return QStringLiteral("select c.*, o.*, o.nume as den_nota from %1 as c, %2 as o where c.id_oblig = o.id").arg(note, obligatii);
}

bool noteBugetare(bool neplatitorTva, int prefix)
{
    return neplatitorTva && prefix == 0;
}

int initializeazaNote(const Company &company, bool defalcate, bool bugetare, const QString &schema)
{
    zv::db::PgConnection &db = company.db();
    const QString note = company.table(QStringLiteral("note_cont")), obligatii = company.table(QStringLiteral("obligatii"));
    // Declared before the transaction, so it is destroyed after it and the lock object outlives
    // the whole rebuild.
    const zv::core::BuildLock blocare(company, QStringLiteral("Initializarea notelor contabile"),
                                      {QStringLiteral("note_cont"), QStringLiteral("note_bugetare")});
    zv::db::Transaction tx(db);
    // Every line goes, so accounts and amounts edited earlier are replaced by the obligations'
    // defaults.
    db.exec(QStringLiteral("delete from %1").arg(note));
    // Broken down, each obligation is paired with each note type: 10 obligations and 3 note types
    // give 30 lines, while the plain mode gives 10.
    const zv::db::PgResult lines =
        defalcate ? db.exec(QStringLiteral("insert into %1 (id_oblig, id_sectie, contd, contc, suma)"
                                           " select o.id, r.id, o.contd, o.contc, 0 from %3 r cross join %2 o order by r.id, o.id")
                                .arg(note, obligatii, company.table(QStringLiteral("note"))))
                  : db.exec(QStringLiteral("insert into %1 (id_oblig, id_sectie, contd, contc, suma)"
                                           " select o.id, -1, o.contd, o.contc, 0 from %2 o order by o.id")
                                .arg(note, obligatii));
    if (bugetare) {
        const QString bugetareTable = company.table(QStringLiteral("note_bugetare"));
        db.exec(QStringLiteral("delete from %1").arg(bugetareTable));
        // An empty or unlisted name ends the checks here, and the later queries are skipped.
        const bool listed = !schema.isEmpty() &&
                            db.scalar(QStringLiteral("select count(*) from public.scheme_contabilitate where nume = $1"), {schema}).toLongLong() > 0;
        // A table name occurs once in a schema, so a count of 2 means that both tables are there.
        const bool hasTables =
            listed && db.scalar(QStringLiteral("select count(*) from information_schema.tables where table_schema = $1"
                                               " and table_name in ('capitole', 'clasificatii_economice')"),
                                {schema}).toLongLong() == 2;
        if (hasTables) {
            const QString s = db.quoteIdentifier(schema);
            // PostgreSQL refuses further commands in a transaction after an error, so this insert
            // needs an inner one that can be undone by itself; otherwise a failure here would also
            // lose the rebuilt `note_cont`.
            zv::db::Transaction budget(db); // columns missing from the tables leave the pairs empty
            try {
                db.exec(QStringLiteral("insert into %1 (id_capitol, denumire_capitol, id_clasificatie, denumire_clasificatie,"
                                       " cod_clasificatie, contd, contc)"
                                       " select c.id, c.capitol, e.id, e.nume, e.cod, e.cod, e.cod from %2.capitole c"
                                       " cross join %2.clasificatii_economice e order by c.id, e.id")
                            .arg(bugetareTable, s));
                budget.commit();
            } catch (const std::exception &) {
            }
        }
    }
    tx.commit();
    // Counts the insert into `note_cont`; the budget pairs are not included.
    return int(lines.affectedRows());
}

namespace rules {

void deschideNote(Tdm &dm)
{
    // The casts give the two members one common type, which the braced list needs.
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm.tNote), static_cast<zv::data::DataSet *>(&dm.tObligatii)})
        if (!d->isActive())
            d->open();
}

void redeschideListaNote(Tdm &dm)
{
    dm.qNote.close();
    dm.qNote.open();
}

} // namespace rules

} // namespace zv::admin
