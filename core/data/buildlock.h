#pragma once

// The lock under which a build refills work tables of a company (a declaration's tables, the
// saved tax sheets, the staffing tables' totals, ...): one build at a time per table and company,
// a second one refused at once with a message that names who holds it.

#include <dberror.h>

#include <QString>
#include <QStringList>

namespace zv::core {

class Company;

/// Thrown when another session holds the lock of one of the tables: `message()` says in Romanian
/// what cannot be done, who is refilling the tables (the user and workstation of the other
/// session's `application_name`) and to try again once that has ended. No SQLSTATE.
class BuildBusy : public zv::db::DbError {
public:
    using zv::db::DbError::DbError;
};

/// Holds, for the session of `company`'s connection, the locks of the company's work tables
/// `tables` (plain names, "a3a", "ff", ...) from its making to its end; every read, computation
/// and write of the build runs while it lives, and no clerk's answer is awaited inside it. Taken
/// without waiting: when another session holds one, the ones taken are let go and BuildBusy is
/// thrown, `work` ("Declaratia catre casa de sanatate") naming what the clerk asked for. A lock
/// of the session (not of a transaction), so it needs a connection kept by the session: a pooler
/// in session mode, not transaction mode.
class BuildLock {
public:
    BuildLock(const Company &company, const QString &work, const QStringList &tables);
    ~BuildLock();
    BuildLock(const BuildLock &) = delete;
    BuildLock &operator=(const BuildLock &) = delete;

    /// The message of BuildBusy for `work`, the other session named by `holder` (its user and
    /// workstation; empty when it ended meanwhile).
    static QString busyMessage(const QString &work, const QString &holder);

private:
    const Company &m_company;
    QStringList m_held;
};

} // namespace zv::core
