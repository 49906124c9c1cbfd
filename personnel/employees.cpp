/*
 * Adds, changes and deletes employees together with the rows that hang on them, and hands out
 * personnel numbers. An insert locks the company's numbers, takes the next one if asked, writes
 * the `personal`, pay and base rows and commits, and only then fills empty columns.
 * PersonnelNumbersLock takes the same advisory key for a whole session, so the two ways of adding
 * exclude each other across connections. Deletion goes from the owned rows up to the employee in
 * one transaction.
 */
#include "employees.h"

#include <company.h>
#include <payrows.h>
#include <tablecolumns.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QSet>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

namespace {

QSet<QString> columnNames(const Company &company, const QString &table)
{
    QSet<QString> names;
    for (const TableColumn &c : tableColumns(company, table))
        names.insert(c.name);
    return names;
}

// Column names become part of the SQL text and cannot be parameters, so both writers call this
// first; the first unknown name throws before anything is written.
void requireColumns(const QSet<QString> &known, const QVariantMap &values, const QString &table)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!known.contains(it.key()))
            throw std::invalid_argument(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
}

// The transaction lock and the session lock must hash the same text, or they would not exclude
// each other. The schema in front separates the companies; two texts that happened to hash alike
// would only make their users wait for one another.
QString personnelNumbersKey(const Company &company)
{
    return company.schema() + QStringLiteral(".personal.marca");
}

// Personnel numbers are handed out one at a time per company.
void lockPersonnelNumbers(const Company &company)
{
    // The lock lasts until the transaction ends, so this must be called inside an open one;
    // outside, it would be gone as soon as the statement finished.
    company.db().exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1))"), {personnelNumbersKey(company)});
}

} // namespace

QVariantMap newEmployeeDefaults()
{
    QVariantMap v;
    for (const char *c : {"orepezi", "orenormale"})
        v.insert(QString::fromLatin1(c), 8);
    for (const char *c : {"grupamunca", "tipcadru"})
        v.insert(QString::fromLatin1(c), 3);
    v.insert(u"tasca"_qs, 1);
    for (const char *c : {"arefunctiedebaza", "platestesomaj", "platestecas", "platestecass", "platesteimpozit",
                          "sedepuneff", "plateste_cci", "plateste_garantare", "plateste_fambp"})
        v.insert(QString::fromLatin1(c), true);
    for (const char *c : {"pensionar", "efunctionarpublic", "engleza", "franceza", "germana", "italiana", "rusa",
                          "permisa", "permisb", "permisc", "permisd", "permise", "starecivila", "handicapat",
                          "angajatperioadadeterminata", "angajatextern", "tarifarlamedie", "inacord",
                          "bonus_dublu", "norma_inegala"})
        v.insert(QString::fromLatin1(c), false);
    return v;
}

// One query answers two things: whether every non-blank number consists of 1 to 18 digits, and
// which is the greatest. The comparison is numeric, so 10 ranks above 9, which as text it would
// not. The numbers 7, 12 and a blank give 13; with A5 among them the result is empty. Unless the
// numbers are locked, the result is only a proposal.
QString nextMarca(const Company &company)
{
    // Never fails, so it may run inside a transaction: a number that is not all digits
    // shows as `alldigits` false instead of a failing cast.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select bool_and(m ~ '^[0-9]{1,18}$') as alldigits,"
                       " max(case when m ~ '^[0-9]{1,18}$' then m::numeric end) as greatest"
                       " from (select trim(marca) as m from %1 where trim(coalesce(marca, '')) <> '') as numbers")
            .arg(company.table(u"personal"_qs)));
    // Aggregates over no rows still return one row, of nulls, so a table without numbers is
    // recognised by the nulls and not by the row count.
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.text(0, 0) != u"t" || r.isNull(0, 1))
        return {};
    bool ok = false;
    const qlonglong greatest = r.text(0, 1).toLongLong(&ok);
    // Keeps the result within a 32-bit integer: 2147483646 still gives 2147483647, while
    // 2147483647 gives an empty text.
    if (!ok || greatest > 2147483646)
        return {};
    return QString::number(greatest + 1);
}

void PersonnelNumbersLock::hold(const Company &company)
{
    // PostgreSQL counts session locks, so a second lock would need a second unlock, and release()
    // sends just one.
    if (m_db)
        return;
    const QString key = personnelNumbersKey(company);
    company.db().exec(QStringLiteral("select pg_advisory_lock(hashtext($1))"), {key});
    // Set only once the lock is granted, so an exec that throws leaves the object not held. The
    // connection must outlive this object, whose destructor may still use the pointer.
    m_db = &company.db();
    m_key = key;
}

void PersonnelNumbersLock::release()
{
    if (!m_db)
        return;
    zv::db::PgConnection *db = m_db;
    // Cleared before the unlock is sent, so after a failure the destructor does not try again.
    m_db = nullptr;
    try {
        db->exec(QStringLiteral("select pg_advisory_unlock(hashtext($1))"), {m_key});
    } catch (const zv::db::DbError &) {
        // a lost connection has given the lock back with its session
    }
}

NewEmployee insertEmployee(const Company &company, const QVariantMap &values, bool renumber)
{
    zv::db::PgConnection &db = company.db();
    const QSet<QString> personal = columnNames(company, u"personal"_qs);
    QVariantMap row = values;
    row.remove(u"id"_qs);
    // Comes before the transaction, so a wrong column name fails without taking the lock.
    requireColumns(personal, row, u"personal"_qs);

    zv::db::Transaction tx(db);
    // Must come before nextMarca reads the greatest number. The lock is kept until the commit, so
    // another clerk's insert waits here until this row is stored.
    lockPersonnelNumbers(company);
    if (renumber) {
        const QString marca = nextMarca(company);
        // An empty answer leaves the number from `values`, if there is one, as it was.
        if (!marca.isEmpty())
            row.insert(u"marca"_qs, marca);
    }

    QStringList cols;
    QStringList marks;
    QVariantList params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols.append(db.quoteIdentifier(it.key()));
        params.append(it.value());
        marks.append(QStringLiteral("$%1").arg(params.size()));
    }
    const QString target = company.table(u"personal"_qs);
    // SQL does not accept an empty column list, hence the `default values` form. `marca` is read
    // back from the stored row, so it is right even when it was not among the values.
    const zv::db::PgResult r =
        cols.isEmpty() ? db.exec(QStringLiteral("insert into %1 default values returning id, marca").arg(target))
                       : db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id, marca")
                                     .arg(target, cols.join(u", "), marks.join(u", ")),
                                 params);
    NewEmployee created;
    created.id = r.text(0, 0).toLongLong();
    created.marca = r.text(0, 1);

    // Every amount and count of the new pay row is 0.
    QStringList zero;
    QStringList falseFlags;
    for (const TableColumn &c : tableColumns(company, u"salarizare"_qs)) {
        if (c.name == u"id" || c.name == u"idpers" || c.name == u"luna" || c.name == u"anul")
            continue;
        // The test finds `id` anywhere in a name, as in `idfunctie` but also in `lichidare`; such
        // number columns are not put in the list of zeros.
        if (c.kind == ColumnKind::Number && !c.name.contains(u"id"))
            zero.append(c.name);
        else if (c.name == u"profesorconsultant")
            falseFlags.append(c.name);
    }
    created.payRowId = zv::core::insertMonthlyPayRow(company, created.id, zero, falseFlags);
    created.baseRowId = db.exec(QStringLiteral("insert into %1 (idpers) values ($1) returning id")
                                    .arg(company.table(u"bazacalcul"_qs)),
                                {created.id})
                            .text(0, 0)
                            .toLongLong();
    // The three rows become visible to others together, so nobody meets an employee who lacks his
    // pay row or base row.
    tx.commit();
    // Works on the committed row, so an exception here does not undo the insert.
    fillEmployeeEmptyColumns(company, created.id);
    return created;
}

void updateEmployee(const Company &company, qlonglong id, const QVariantMap &values)
{
    zv::db::PgConnection &db = company.db();
    QVariantMap row = values;
    row.remove(u"id"_qs);
    row.remove(u"bonus_dublu"_qs);
    // Tested after the two removals: a change of `bonus_dublu` alone ends here, since an update
    // with an empty set list would be a syntax error.
    if (row.isEmpty())
        return;
    requireColumns(columnNames(company, u"personal"_qs), row, u"personal"_qs);
    QStringList sets;
    // The id takes $1 for the where clause, so the column values start at $2.
    QVariantList params = {id};
    for (auto it = row.begin(); it != row.end(); ++it) {
        params.append(it.value());
        sets.append(QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(params.size()));
    }
    db.exec(QStringLiteral("update %1 set %2 where id = $1").arg(company.table(u"personal"_qs), sets.join(u", ")),
            params);
}

void fillEmployeeEmptyColumns(const Company &company, qlonglong id)
{
    fillEmptyColumns(company, u"personal"_qs, id, true);
}

const QStringList &employeeOwnedTables()
{
    // The delete loop filters each of these by `idpers`, so a table added here must have that
    // column. One that the company's schema lacks is skipped there.
    static const QStringList tables = {u"salarizare"_qs,   u"persoaneretineri"_qs, u"persoanesporuri"_qs,
                                       u"coasigurati"_qs,  u"bazacalcul"_qs,       u"studii"_qs,
                                       u"perseval"_qs,     u"conturilabanci"_qs,   u"responsabili"_qs};
    return tables;
}

namespace detail {

// Deletes the rows the employees chosen by `who` (a condition on `id` of `personal` with $1)
// own, then the employees. Runs inside the caller's transaction.
qlonglong deleteEmployeesWhere(const Company &company, const QString &who, const QVariant &param)
{
    zv::db::PgConnection &db = company.db();
    const QString personal = company.table(u"personal"_qs);
    // `who` is pasted into the SQL, so it must be a condition written in code, with its value
    // passed in `param`. The subquery is evaluated again in each delete, so the `personal` rows
    // have to stay until the last statement.
    const QString chosen = QStringLiteral("(select id from %1 where %2)").arg(personal, who);
    // Tickets refer to pay rows and not to the employee, so they go first; once `salarizare` is
    // emptied, the subquery would no longer find them.
    if (tableExists(company, u"tichete"_qs))
        db.exec(QStringLiteral("delete from %1 where idsalarizare in (select id from %2 where idpers in %3)")
                    .arg(company.table(u"tichete"_qs), company.table(u"salarizare"_qs), chosen),
                {param});
    for (const QString &t : employeeOwnedTables())
        if (tableExists(company, t))
            db.exec(QStringLiteral("delete from %1 where idpers in %2").arg(company.table(t), chosen), {param});
    return db.exec(QStringLiteral("delete from %1 where %2").arg(personal, who), {param}).affectedRows();
}

} // namespace detail

bool deleteEmployee(const Company &company, qlonglong id)
{
    zv::db::Transaction tx(company.db());
    const qlonglong n = detail::deleteEmployeesWhere(company, u"id = $1"_qs, id);
    tx.commit();
    return n > 0;
}

qlonglong ensureBaseRow(const Company &company, qlonglong idpers)
{
    zv::db::PgConnection &db = company.db();
    const QString t = company.table(u"bazacalcul"_qs);
    zv::db::Transaction tx(db);
    // Without the lock, two calls for one employee could both find no row and both insert one. The
    // two-key form takes 32-bit integers, so an `idpers` beyond that range fails at the cast.
    db.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1), $2::integer)"),
            {company.schema() + QStringLiteral(".bazacalcul"), idpers});
    // Should there be several rows, the lowest id is taken, so repeated calls agree.
    QVariant id = db.scalar(QStringLiteral("select id from %1 where idpers = $1 order by id limit 1").arg(t), {idpers});
    if (!id.isValid() || id.isNull())
        id = db.exec(QStringLiteral("insert into %1 (idpers) values ($1) returning id").arg(t), {idpers}).text(0, 0);
    tx.commit();
    return id.toLongLong();
}

QString duplicateCnpWarning(const Company &company, const QString &cnp, std::optional<qlonglong> currentId)
{
    // Employees without a CNP would otherwise be reported as duplicates of each other.
    if (cnp.trimmed().isEmpty())
        return {};
    const QString t = company.table(u"personal"_qs);
    // The `id <> $2` condition keeps an employee being edited from matching himself; one not yet
    // saved has no id to leave out.
    const zv::db::PgResult r =
        currentId ? company.db().exec(
                        QStringLiteral("select nume, prenume from %1 where cnp = $1 and id <> $2 order by id limit 1").arg(t),
                        {cnp, *currentId})
                  : company.db().exec(QStringLiteral("select nume, prenume from %1 where cnp = $1 order by id limit 1").arg(t),
                                      {cnp});
    if (r.rowCount() == 0)
        return {};
    return QStringLiteral("Cnp existent la ") + r.text(0, 0) + u' ' + r.text(0, 1);
}

} // namespace zv::personnel
