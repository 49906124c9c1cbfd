/*
 * Prepares and checks employee rows: the starting values of a new one, the next free personnel
 * number, the calculation base row and the warning for a personal code already in use. Two kinds
 * of PostgreSQL advisory lock keep sessions from colliding. The personnel number lock belongs to
 * the session and lasts until release(), whereas the one for the base row ends with its
 * transaction. nextMarca takes no lock itself, so a caller that needs the number to stay free must
 * hold PersonnelNumbersLock from before the call until the row is saved.
 */
#include "employees.h"

#include <company.h>
#include <fondgarantare.h>
#include <tablecolumns.h>

#include <dberror.h>
#include <pgconnection.h>

namespace zv::personnel {

using namespace zv::core;

namespace {

QString personnelNumbersKey(const Company &company)
{
    // The schema is part of the key, so each company has its own lock text.
    return company.schema() + QStringLiteral(".personal.marca");
}

} // namespace

QVariantMap newEmployeeDefaults(int tipsalarizare)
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
    // This must follow the loop above, since it replaces the true just inserted.
    if (FaraFondGarantare(tipsalarizare))
        v.insert(u"plateste_garantare"_qs, false);
    for (const char *c : {"pensionar", "efunctionarpublic", "engleza", "franceza", "germana", "italiana", "rusa",
                          "permisa", "permisb", "permisc", "permisd", "permise", "starecivila", "handicapat",
                          "angajatperioadadeterminata", "angajatextern", "tarifarlamedie", "inacord",
                          "bonus_dublu", "norma_inegala"})
        v.insert(QString::fromLatin1(c), false);
    return v;
}

QString nextMarca(const Company &company)
{
    // Never fails, so it may run inside a transaction: a number that is not all digits
    // shows as `alldigits` false instead of a failing cast.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select bool_and(m ~ '^[0-9]{1,18}$') as alldigits,"
                       " max(case when m ~ '^[0-9]{1,18}$' then m::numeric end) as greatest"
                       " from (select trim(marca) as m from %1 where trim(coalesce(marca, '')) <> '') as numbers")
            .arg(company.table(u"personal"_qs)));
    // Gives no proposal when there are no numbers yet or when one of them is not 1 to 18 digits.
    // Numbers are compared by value, so 9 and 10 give 11.
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.text(0, 0) != u"t" || r.isNull(0, 1))
        return {};
    bool ok = false;
    const qlonglong greatest = r.text(0, 1).toLongLong(&ok);
    // The limit keeps the result within 2147483647, the largest 32-bit integer.
    if (!ok || greatest > 2147483646)
        return {};
    return QString::number(greatest + 1);
}

void PersonnelNumbersLock::hold(const Company &company)
{
    // PostgreSQL counts session locks, so a second one would need a second unlock.
    if (m_db)
        return;
    const QString key = personnelNumbersKey(company);
    company.db().exec(QStringLiteral("select pg_advisory_lock(hashtext($1))"), {key});
    // Recorded only after the lock is granted, so a failed call leaves nothing to release; the
    // unlock must use this same connection and key.
    m_db = &company.db();
    m_key = key;
}

void PersonnelNumbersLock::release()
{
    if (!m_db)
        return;
    zv::db::PgConnection *db = m_db;
    // Cleared before the unlock, so a failure cannot lead to a second attempt.
    m_db = nullptr;
    try {
        db->exec(QStringLiteral("select pg_advisory_unlock(hashtext($1))"), {m_key});
    } catch (const zv::db::DbError &) {
        // a lost connection has given the lock back with its session
    }
}

void fillEmployeeEmptyColumns(const Company &company, qlonglong id)
{
    fillEmptyColumns(company, u"personal"_qs, id, true);
}

qlonglong ensureBaseRow(const Company &company, qlonglong idpers)
{
    zv::db::PgConnection &db = company.db();
    const QString t = company.table(u"bazacalcul"_qs);
    zv::db::Transaction tx(db);
    // Taken before the search, so that two sessions cannot both find no row and both insert one.
    // The two-key form takes 32-bit integers, hence the cast.
    db.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1), $2::integer)"),
            {company.schema() + QStringLiteral(".bazacalcul"), idpers});
    // If the employee has several rows, the lowest id is chosen every time.
    QVariant id = db.scalar(QStringLiteral("select id from %1 where idpers = $1 order by id limit 1").arg(t), {idpers});
    if (!id.isValid() || id.isNull())
        id = db.exec(QStringLiteral("insert into %1 (idpers) values ($1) returning id").arg(t), {idpers}).text(0, 0);
    tx.commit();
    return id.toLongLong();
}

QString duplicateCnpWarning(const Company &company, const QString &cnp, std::optional<qlonglong> currentId)
{
    if (cnp.trimmed().isEmpty())
        return {};
    const QString t = company.table(u"personal"_qs);
    // When an existing employee is edited, his own row is excluded, or his unchanged code would be
    // reported as a duplicate.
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
