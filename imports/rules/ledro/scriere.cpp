// A takeover read from a folder written into the company: the tables emptied and filled, the
// company row, the period's parameters and the null fill, all in one transaction.
#include "preluare.h"

#include <company.h>
#include <sections.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QHash>

namespace zv::imports::ledro {

using zv::db::DbError;
using zv::db::PgConnection;
using records::RecordError;

namespace {

// Works inside a transaction its caller has opened: it neither begins nor commits one. run()
// drives everything; rows whose id others need are inserted at once through insert(), while rows
// nobody refers to wait in later(). A Writer serves a single run, because its name lookups are
// loaded once and then kept in step only with its own inserts.
class Writer {
public:
    Writer(zv::core::Company &company, const Preluare &p) : m_c(company), m_db(company.db()), m_p(p) {}

    QString t(const char *name) const { return m_c.table(QString::fromLatin1(name)); }

    /// Inserts `columns` (names of the program's fixed lists, quoted) into `table`; the new id.
    qlonglong insert(const QString &table, const QMap<QString, QVariant> &columns, bool returning = true)
    {
        // A QMap iterates in key order, so names, values and marks stay aligned. The mark is
        // numbered after its value is appended, so the first column gets $1.
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << m_db.quoteIdentifier(it.key());
            values << it.value();
            marks << QStringLiteral("$%1").arg(values.size());
        }
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)%4")
                                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')),
                                     returning ? QStringLiteral(" returning id") : QString());
        // The 0 returned here is no id; callers passing false must not use it.
        if (!returning) {
            m_db.exec(sql, values);
            return 0;
        }
        return m_db.scalar(sql, values).toLongLong();
    }

    /// Adds a row to the rows written together with others of the same table and columns (no
    /// id is read back); written when 500 are waiting and by flush().
    void later(const QString &table, const QMap<QString, QVariant> &columns)
    {
        // One insert statement has one column list, so rows are grouped by table and column names
        // together. Two salarizare rows with different columns get different keys and go out in
        // separate statements.
        const QString key = table + QLatin1Char(' ') + QStringList(columns.keys()).join(QLatin1Char(','));
        QList<QMap<QString, QVariant>> &rows = m_waiting[key];
        rows << columns;
        m_tables.insert(key, table);
        // PostgreSQL takes at most 65535 bound parameters in a statement, so 500 rows leave room
        // for 131 columns (500 x 131 = 65500). Check this before raising the limit or batching a
        // wider table.
        if (rows.size() >= 500)
            flush(key);
    }

    // Writes the waiting rows of one key as a single multi-row insert. The list is cleared only
    // after the statement succeeded, and its empty entry stays in the map for the next rows.
    void flush(const QString &key)
    {
        QList<QMap<QString, QVariant>> &rows = m_waiting[key];
        if (rows.isEmpty())
            return;
        QStringList names, groups;
        // The first row's columns stand for those of every row, since the key under which they
        // wait contains the column names.
        for (const QString &c : rows.first().keys())
            names << m_db.quoteIdentifier(c);
        QVariantList values;
        // The numbering runs on across the rows because all values share one list: with three
        // columns the first group is ($1,$2,$3) and the second ($4,$5,$6).
        for (const auto &row : rows) {
            QStringList marks;
            for (const QVariant &v : row) {
                values << v;
                marks << QStringLiteral("$%1").arg(values.size());
            }
            groups << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        m_db.exec(QStringLiteral("insert into %1 (%2) values %3").arg(m_tables.value(key), names.join(QLatin1Char(',')), groups.join(QLatin1Char(','))),
                  values);
        rows.clear();
    }

    // Batches go out in the order of their keys, not in the order the rows were added, so a
    // waiting row must not depend on another waiting row. flush() only looks up keys that already
    // exist here, so the map does not grow during the loop.
    void flushAll()
    {
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
            flush(it.key());
    }

    /// Rows of a name table (functii, judete, localitati, banci) by their name, letter case
    /// ignored, the first row of a name kept.
    QHash<QString, qlonglong> names(const char *table, const char *column)
    {
        // The ascending id order together with the contains() test makes the lowest id win when
        // names differ only in letter case.
        QHash<QString, qlonglong> out;
        const zv::db::PgResult r =
            m_db.exec(QStringLiteral("select id, %1 from %2 order by id").arg(QString::fromLatin1(column), t(table)));
        for (int i = 0; i < r.rowCount(); ++i) {
            const QString key = r.text(i, 1).toLower();
            if (!out.contains(key))
                out.insert(key, r.text(i, 0).toLongLong());
        }
        return out;
    }

    // The order matters: tables are emptied before the name lookups are loaded, funds, bonus types
    // and sections get their ids before the employees that refer to them, and employees before
    // their dependants. Waiting rows are flushed before the nulls are filled.
    void run(const Scriere &s)
    {
        const bool ledrox = m_p.program == Program::Ledrox;
        // The job, county and bank tables are not emptied for either program, so their rows are
        // reused by name. A Ledro takeover also keeps the existing bonus types, towns and civil
        // contracts.
        QStringList emptied = {QStringLiteral("personal"), QStringLiteral("salarizare"), QStringLiteral("persoaneretineri"),
                               QStringLiteral("persoanesporuri"), QStringLiteral("coasigurati"), QStringLiteral("bazacalcul"),
                               QStringLiteral("studii"), QStringLiteral("sectii"), QStringLiteral("casesanatate"),
                               QStringLiteral("conturilabanci")};
        if (ledrox)
            emptied << QStringLiteral("sporuri") << QStringLiteral("localitati") << QStringLiteral("sdda") << QStringLiteral("dda");
        for (const QString &table : emptied)
            m_db.exec(QStringLiteral("delete from %1").arg(m_c.table(table)));

        // the period's parameters row, so that the sections find its note setting
        const QVariantList period{m_p.luna, m_p.anul};
        // The parameters table is not emptied, so a row already there for the period is kept with
        // its values and only a missing one is added.
        if (!m_db.scalar(QStringLiteral("select 1 from %1 where luna = $1 and anul = $2").arg(t("parametri")), period).isValid())
            m_db.exec(QStringLiteral("insert into %1 (luna, anul) values ($1, $2)").arg(t("parametri")), period);
        // The same connection and schema but the takeover's month and year, which may differ from
        // those of the company passed in. Sharing the connection keeps the section note lines in
        // the same transaction.
        zv::core::Company atPeriod(m_db, m_c.schema(), m_p.luna, m_p.anul);

        QHash<QString, qlonglong> funds;
        for (const CasaSanatate &c : m_p.case_) {
            QMap<QString, QVariant> row;
            for (auto it = c.campuri.cbegin(); it != c.campuri.cend(); ++it)
                row.insert(it.key(), it.value());
            row.insert(QStringLiteral("sediu"), c.sediu);
            row.insert(QStringLiteral("casigvirat"), QStringLiteral("true"));
            row.insert(QStringLiteral("data_contract"), QDate::currentDate());
            const qlonglong id = insert(t("casesanatate"), row);
            // Each fund gets its row, but for a repeated abbreviation employees are linked to the
            // first one: after "AB" and "ab" the lookup holds only the id of "AB".
            if (!funds.contains(c.campuri.value(QStringLiteral("abreviere")).toLower()))
                funds.insert(c.campuri.value(QStringLiteral("abreviere")).toLower(), id);
        }
        // Translates the slot numbers used in the employees' bonuses into the ids the database
        // gives the new bonus types.
        QHash<int, qlonglong> bonusIds;
        for (const TipSpor &b : m_p.sporuri)
            bonusIds.insert(b.slot, insert(t("sporuri"), {{QStringLiteral("denumire"), b.denumire},
                                                         {QStringLiteral("permanent"), b.permanent},
                                                         {QStringLiteral("intralaco"), true},
                                                         {QStringLiteral("intralaplora"), false},
                                                         {QStringLiteral("intralacumul"), false},
                                                         {QStringLiteral("innouabaza"), false},
                                                         {QStringLiteral("labaza2009"), false}}));

        // Loaded only after the deletes: for Ledrox the towns have just been emptied, and a lookup
        // read earlier would hand out ids of deleted rows.
        m_jobs = names("functii", "denumire");
        m_counties = names("judete", "nume");
        m_towns = names("localitati", "nume");
        m_banks = names("banci", "denumire");
        if (ledrox) {
            // a default county and town for the company's lists
            if (m_counties.isEmpty())
                m_counties.insert(kDefaultPlace.toLower(),
                                  insert(t("judete"), {{QStringLiteral("nume"), kDefaultPlace}, {QStringLiteral("idtara"), 1}}));
            if (m_towns.isEmpty()) {
                // The town goes under the county named like the default place if there is one,
                // otherwise under the county with the lowest id. With only a county "Cluj" of id 4
                // in the table, the town gets idjudet 4.
                const qlonglong county = m_counties.value(kDefaultPlace.toLower(),
                                                          m_db.scalar(QStringLiteral("select min(id) from %1").arg(t("judete"))).toLongLong());
                m_towns.insert(kDefaultPlace.toLower(),
                               insert(t("localitati"), {{QStringLiteral("nume"), kDefaultPlace}, {QStringLiteral("idjudet"), county}}));
            }
        }

        // Kept in the order of m_p.sectii, because Angajat::sectie is an index into that list and
        // not a database id.
        QList<qlonglong> sections;
        for (const Sectie &s : m_p.sectii) {
            QMap<QString, QVariant> row{{QStringLiteral("denumire"), s.denumire}, {QStringLiteral("tip"), s.tip}};
            // Written only when set; otherwise the column is left out and the table's own default
            // applies.
            if (s.impozit10)
                row.insert(QStringLiteral("impozit10"), true);
            sections << insert(t("sectii"), row);
            zv::personnel::addSectionNoteLines(atPeriod, sections.last());
        }

        // Holds one id per employee in the order of m_p.angajati, which is what
        // Coasigurat::angajat indexes. An employee that fails ends the whole run, so the positions
        // cannot shift.
        QList<qlonglong> employees;
        for (const Angajat &a : m_p.angajati) {
            try {
                employees << employee(a, sections.at(a.sectie), funds, bonusIds);
                // By now the employee's personal row is inserted, but his pay, bases, account and
                // bonus rows may still be waiting.
                if (s.pas)
                    s.pas();
            } catch (const DbError &e) {
                // Only database errors are reworded to name the employee; anything else, such as
                // an exception from the callback, passes through unchanged. Either way the run
                // ends before the commit.
                throw RecordError(QStringLiteral("Angajatul %1 %2 (marca %3) nu poate fi preluat: %4")
                                      .arg(a.personal.value(QStringLiteral("nume")).toString(),
                                           a.personal.value(QStringLiteral("prenume")).toString(),
                                           a.personal.value(QStringLiteral("marca")).toString(), e.message()));
            }
        }
        for (const Contract &k : m_p.contracte) {
            try {
                // Inserted at once rather than batched, because the income row below needs the new
                // id. A missing hiring date is passed as a null of type QDate and so stored as
                // NULL.
                const qlonglong id = insert(QStringLiteral("%1").arg(t("dda")),
                                            {{QStringLiteral("nume"), k.nume},
                                             {QStringLiteral("prenume"), k.prenume},
                                             {QStringLiteral("cnp"), k.cnp},
                                             {QStringLiteral("platestesomaj"), k.platestesomaj},
                                             {QStringLiteral("platestepensie"), k.platestepensie},
                                             {QStringLiteral("platestesanatate"), k.platestesanatate},
                                             {QStringLiteral("procentimpozit"), k.procentimpozit},
                                             {QStringLiteral("deducere"), 0},
                                             {QStringLiteral("tip"), 1},
                                             {QStringLiteral("dataangajarii"),
                                              k.dataangajarii ? QVariant(*k.dataangajarii) : QVariant(QMetaType(QMetaType::QDate))}});
                insert(t("sdda"), {{QStringLiteral("idpers"), id}, {QStringLiteral("luna"), m_p.luna}, {QStringLiteral("anul"), m_p.anul},
                                   {QStringLiteral("zile"), 1}, {QStringLiteral("venit"), k.venit}},
                       false);
                if (s.pas)
                    s.pas();
            } catch (const DbError &e) {
                throw RecordError(QStringLiteral("Eroare la %1: %2").arg(k.nume, e.message()));
            }
        }
        // place() may insert a county or town immediately, so those rows exist before the waiting
        // dependant that refers to them is written.
        for (const Coasigurat &d : m_p.coasigurati) {
            QMap<QString, QVariant> row = d.campuri;
            row.insert(QStringLiteral("idpers"), employees.at(d.angajat));
            row.insert(QStringLiteral("idlocalitate"), place(d.judet, d.localitate));
            later(t("coasigurati"), row);
        }
        // Must come before fillNulls(), which would otherwise miss the pay rows still waiting.
        // These rows belong to many employees, so the message names the kinds of rows and not a
        // person.
        try {
            flushAll();
        } catch (const DbError &e) {
            throw RecordError(QStringLiteral("Randurile de salarizare, bazele, conturile, sporurile sau persoanele in intretinere nu pot fi "
                                             "scrise: %1").arg(e.message()));
        }

        // the company's row of the list of companies
        QStringList sets;
        // The schema name is appended after the column values and takes the next number: with
        // three columns they use $1 to $3 and the condition is nume = $4. The map must hold at
        // least one column, as an empty set list is not valid SQL.
        QVariantList values;
        for (auto it = m_p.firma.cbegin(); it != m_p.firma.cend(); ++it) {
            values << it.value();
            sets << QStringLiteral("%1 = $%2").arg(m_db.quoteIdentifier(it.key())).arg(values.size());
        }
        values << m_c.schema();
        m_db.exec(QStringLiteral("update public.scheme_zovirav set %1 where nume = $%2").arg(sets.join(QStringLiteral(", "))).arg(values.size()),
                  values);

        fillNulls();
        // Runs before the CAEN update below, so the rate and code found there replace whatever the
        // defaults put into those two columns.
        if (s.parametriImpliciti)
            s.parametriImpliciti();
        const zv::db::PgResult caen =
            m_db.exec(QStringLiteral("select id, tarif from public.caen where caen = $1 order by id limit 1"), {m_p.caen});
        // When the code is not in the list, the parameters row keeps the values it has; an id of 0
        // counts as not found too.
        if (caen.rowCount() > 0 && caen.text(0, 0).toLongLong() != 0)
            m_db.exec(QStringLiteral("update %1 set procentfambp = $1, caen = $2 where luna = $3 and anul = $4").arg(t("parametri")),
                      {caen.value(0, 1), m_p.caen, m_p.luna, m_p.anul});
    }

private:
    static inline const QString kDefaultPlace = QStringLiteral("IASI");

    /// The town of a county and town text, found or added by name; null without a town text.
    QVariant place(const QString &county, const QString &town)
    {
        // A typed null, so that a town given without a county is added with idjudet NULL. A county
        // given without a town is still added to the counties, although the result is then null.
        // The county matters only for a town being added; one already known keeps its own.
        QVariant countyId(QMetaType(QMetaType::LongLong));
        if (!county.isEmpty()) {
            if (!m_counties.contains(county.toLower()))
                m_counties.insert(county.toLower(), insert(t("judete"), {{QStringLiteral("nume"), county}, {QStringLiteral("idtara"), 1}}));
            countyId = m_counties.value(county.toLower());
        }
        if (town.isEmpty())
            return QVariant(QMetaType(QMetaType::LongLong));
        if (!m_towns.contains(town.toLower()))
            m_towns.insert(town.toLower(), insert(t("localitati"), {{QStringLiteral("nume"), town}, {QStringLiteral("idjudet"), countyId}}));
        return m_towns.value(town.toLower());
    }

    // Inserts the personal row at once, since its id goes into all the employee's other rows, and
    // leaves those to later(). Jobs, towns and banks that are not yet known are added on the way
    // and remembered, so the next employee with the same name finds them.
    qlonglong employee(const Angajat &a, qlonglong section, const QHash<QString, qlonglong> &funds,
                       const QHash<int, qlonglong> &bonusIds)
    {
        if (!m_jobs.contains(a.functia.toLower()))
            m_jobs.insert(a.functia.toLower(), insert(t("functii"), {{QStringLiteral("denumire"), a.functia}, {QStringLiteral("conducere"), false}}));
        // Works on a copy because the takeover is read-only here. QMap::insert replaces an
        // existing key, so the values set below win over any of the same name read from the
        // folder.
        QMap<QString, QVariant> row = a.personal;
        row.insert(QStringLiteral("idsectie"), section);
        row.insert(QStringLiteral("functia"), a.functia);
        row.insert(QStringLiteral("id_functie"), m_jobs.value(a.functia.toLower()));
        row.insert(QStringLiteral("idlocalitate"), place(a.judet, a.localitate));
        // An abbreviation that matches no fund also falls back to 1, just like an empty one.
        row.insert(QStringLiteral("idcasaasigurari"),
                   a.casaAbreviere.isEmpty() ? 1 : funds.value(a.casaAbreviere.toLower(), 1));
        const qlonglong id = insert(t("personal"), row);
        QMap<QString, QVariant> pay = a.salarizare;
        pay.insert(QStringLiteral("idpers"), id);
        pay.insert(QStringLiteral("luna"), m_p.luna);
        pay.insert(QStringLiteral("anul"), m_p.anul);
        later(t("salarizare"), pay);
        // These are months of the takeover's own year, so only the month differs from the period's
        // row. Rows with the same columns as that row share its batch.
        for (const auto &[month, columns] : a.luniAnterioare) {
            QMap<QString, QVariant> earlier = columns;
            earlier.insert(QStringLiteral("idpers"), id);
            earlier.insert(QStringLiteral("luna"), month);
            earlier.insert(QStringLiteral("anul"), m_p.anul);
            later(t("salarizare"), earlier);
        }
        QMap<QString, QVariant> bases = a.bazacalcul;
        bases.insert(QStringLiteral("idpers"), id);
        later(t("bazacalcul"), bases);
        if (a.cont) {
            // The report type is used only when the bank is added; a bank already in the table
            // keeps its own. The bank is inserted at once so that its id is ready for the account
            // row.
            if (!m_banks.contains(a.cont->banca.toLower()))
                m_banks.insert(a.cont->banca.toLower(), insert(t("banci"), {{QStringLiteral("denumire"), a.cont->banca},
                                                                            {QStringLiteral("tip_raportare"), a.cont->tipRaportare}}));
            later(t("conturilabanci"), {{QStringLiteral("idpers"), id}, {QStringLiteral("luna"), m_p.luna}, {QStringLiteral("anul"), m_p.anul},
                                         {QStringLiteral("simbol"), a.cont->simbol}, {QStringLiteral("nr_cont"), a.cont->nrCont},
                                         {QStringLiteral("idbanca"), m_banks.value(a.cont->banca.toLower())}});
        }
        for (const SporPersoana &b : a.sporuri)
            later(t("persoanesporuri"), {{QStringLiteral("idpers"), id}, {QStringLiteral("idspor"), bonusIds.value(b.slot)},
                                          {QStringLiteral("procent"), b.procent}, {QStringLiteral("suma"), b.suma},
                                          {QStringLiteral("luna"), m_p.luna}, {QStringLiteral("anul"), m_p.anul}});
        return id;
    }

    /// Every null of a numeric column whose name holds no "id" set to 0: in salarizare, and in
    /// personal for the columns salarizare lacks; one statement per table.
    void fillNulls()
    {
        // Leaving out names that contain "id" keeps empty references null: an employee without a
        // town must not point to town 0. The test matches those letters anywhere in the name.
        // bigint is not among the listed types, so such columns keep their nulls.
        const zv::db::PgResult r = m_db.exec(
            QStringLiteral("select table_name, column_name from information_schema.columns where table_schema = $1"
                           " and table_name in ('salarizare', 'personal') and column_name not like '%id%'"
                           " and data_type in ('smallint', 'integer', 'real', 'double precision', 'numeric')"
                           " and (table_name = 'salarizare' or column_name not in (select column_name from information_schema.columns"
                           " where table_schema = $1 and table_name = 'salarizare')) order by table_name, ordinal_position"),
            {m_c.schema()});
        QMap<QString, QStringList> columns;
        // Grouped by table, so a table without matching columns gets no entry and no update with
        // an empty set list is built.
        for (int i = 0; i < r.rowCount(); ++i)
            columns[r.text(i, 0)] << m_db.quoteIdentifier(r.text(i, 1));
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            // For columns a and b this gives: set a = coalesce(a, 0), b = coalesce(b, 0) where a
            // is null or b is null. Values present are kept, and rows without a null are not
            // rewritten.
            QStringList sets, nulls;
            for (const QString &c : it.value()) {
                sets << QStringLiteral("%1 = coalesce(%1, 0)").arg(c);
                nulls << QStringLiteral("%1 is null").arg(c);
            }
            m_db.exec(QStringLiteral("update %1 set %2 where %3")
                          .arg(m_c.table(it.key()), sets.join(QStringLiteral(", ")), nulls.join(QStringLiteral(" or "))));
        }
    }

    // References only: the company and the takeover must outlive the Writer.
    zv::core::Company &m_c;
    PgConnection &m_db;
    const Preluare &m_p;
    // Lower-case name to id. Every insert into these four tables also adds its entry here; without
    // that the same name would be inserted again.
    QHash<QString, qlonglong> m_jobs, m_counties, m_towns, m_banks;
    // Rows not yet in the database, by the key built in later(). No destructor writes them, so
    // they are lost unless flushAll() runs.
    QMap<QString, QList<QMap<QString, QVariant>>> m_waiting;
    // The table name for each key, so that flush() need not take the key apart.
    QMap<QString, QString> m_tables;
};

} // namespace

void scriePreluare(zv::core::Company &company, const Preluare &p, const Scriere &scriere)
{
    // Opened before any statement, on the connection the Writer also uses, so the marking below,
    // all the writes and the callbacks' work on that connection stand or fall together. An
    // exception leaves the function before commit() is reached.
    zv::db::Transaction tx(company.db());
    // a takeover writes the earlier, closed months of the company's history: the owner's function
    // marks the transaction (an administrator's)
    company.db().exec(QStringLiteral("select %1('preluare')").arg(company.table(QStringLiteral("zv_permite_luna_inchisa"))));
    Writer(company, p).run(scriere);
    tx.commit();
}

} // namespace zv::imports::ledro
