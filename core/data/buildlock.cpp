#include "buildlock.h"

#include "company.h"

#include <pgconnection.h>

namespace zv::core {

namespace {

/// The first key of the build locks (the second is the hash of the table's qualified name); the
/// company-open locks use 23126.
constexpr int kBuildLock = 23127;

QString qualified(const Company &company, const QString &table)
{
    return company.table(table);
}

/// The user and workstation of the session holding the lock of `key`, as the program names its
/// sessions ("zovirav <user>@<workstation>"), else the server's user name; empty when none holds it.
QString holderOf(zv::db::PgConnection &db, const QString &key)
{
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select a.application_name, a.usename::text from pg_catalog.pg_locks l"
                       " join pg_catalog.pg_stat_activity a on a.pid = l.pid"
                       " where l.locktype = 'advisory' and l.granted and l.objsubid = 2 and l.classid = $1::oid"
                       " and l.database = (select d.oid from pg_catalog.pg_database d where d.datname = pg_catalog.current_database())"
                       " and l.objid = (pg_catalog.hashtext($2)::bigint & 4294967295)::oid and l.pid <> pg_catalog.pg_backend_pid()"
                       " limit 1"),
        {kBuildLock, key});
    if (r.rowCount() == 0)
        return {};
    const QString name = r.text(0, 0);
    if (name.startsWith(QLatin1String("zovirav ")) && name.size() > 8)
        return name.mid(8);
    return r.text(0, 1);
}

} // namespace

QString BuildLock::busyMessage(const QString &work, const QString &holder)
{
    const QString who = holder.isEmpty() ? QStringLiteral("alt utilizator") : holder;
    return QStringLiteral("%1 nu se poate face acum: %2 reface chiar acum, de pe alt post de lucru, aceleasi tabele ale "
                          "firmei. Incercati din nou dupa ce acela termina.")
        .arg(work, who);
}

BuildLock::BuildLock(const Company &company, const QString &work, const QStringList &tables) : m_company(company)
{
    zv::db::PgConnection &db = company.db();
    for (const QString &table : tables) {
        const QString key = qualified(company, table);
        if (db.scalar(QStringLiteral("select pg_catalog.pg_try_advisory_lock($1, pg_catalog.hashtext($2))"), {kBuildLock, key})
                .toBool()) {
            m_held << key;
            continue;
        }
        const QString holder = holderOf(db, key);
        for (const QString &k : std::as_const(m_held))
            db.tryExec(QStringLiteral("select pg_catalog.pg_advisory_unlock($1, pg_catalog.hashtext($2))"), {kBuildLock, k});
        m_held.clear();
        throw BuildBusy(busyMessage(work, holder));
    }
}

BuildLock::~BuildLock()
{
    // A connection lost meanwhile took its locks with it; the failure to let go is then no error.
    for (const QString &key : std::as_const(m_held)) {
        try {
            m_company.db().tryExec(QStringLiteral("select pg_catalog.pg_advisory_unlock($1, pg_catalog.hashtext($2))"),
                                   {kBuildLock, key});
        } catch (...) {
        }
    }
}

} // namespace zv::core
