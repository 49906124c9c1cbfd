#pragma once

// The main database of an installation in a suite's database, as schemaseed makes it: the public
// tables the program reads, the group's rights on them and the users' functions of the
// `principal` script (installed by the suite's administrator connection); and login roles of
// the test, with unique names (the suites share the cluster's roles), dropped when they go.
// For the tests that link zv_schemaseed; they hold the ctest lock "norvale" (the installation's
// own test removes and counts the members of the groups).

#include <seedtexts.h>

#include <dberror.h>
#include <passwordverifier.h>
#include <pgconnection.h>
#include <testdatabase.h>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace zv::test {

/// The public tables, their group rights (those on the database come with the test database)
/// and the users' functions.
inline void seedMainDatabase(zv::db::PgConnection &admin)
{
    using namespace schemaseed;
    for (const QString &t : {schemeZoviravText(), caenText(), trezoreriiText(), corText(), zileLucratoareText(),
                             coduriBoliText(), sarbatoriText(), utilizatoriText()})
        admin.exec(t);
    for (const QString &t : groupRightsTexts())
        if (!t.contains(QLatin1String("ON DATABASE")))
            admin.exec(t);
    admin.exec(principalScript());
}

/// A login role of the test: a unique name starting with `prefix`, a password, the groups given.
class TestRole {
public:
    TestRole(zv::db::PgConnection &admin, const QString &prefix, const QStringList &groups)
        : m_admin(admin),
          m_name(QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->bounded(1000000))),
          m_password(QStringLiteral("Pa'ro\"la %1").arg(QRandomGenerator::global()->bounded(1000000)))
    {
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                       .arg(admin.quoteIdentifier(m_name), admin.quoteLiteral(zv::db::scramVerifier(admin, m_password, m_name))));
        for (const QString &g : groups)
            admin.exec(QStringLiteral("GRANT %1 TO %2").arg(admin.quoteIdentifier(g), admin.quoteIdentifier(m_name)));
    }
    ~TestRole() { dropRole(m_admin, m_name); }
    TestRole(const TestRole &) = delete;
    TestRole &operator=(const TestRole &) = delete;

    const QString &name() const { return m_name; }
    const QString &password() const { return m_password; }

    /// The settings of `database` as this role.
    zv::db::ConnectionSettings settings(const QString &database) const
    {
        zv::db::ConnectionSettings s = adminSettings(database);
        s.user = m_name;
        s.password = m_password;
        return s;
    }

    /// Drops a role of the test, when it exists, its sessions ended first.
    static void dropRole(zv::db::PgConnection &admin, const QString &name)
    {
        admin.tryExec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where usename = $1"), {name});
        admin.tryExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quoteIdentifier(name)));
    }

private:
    zv::db::PgConnection &m_admin;
    QString m_name;
    QString m_password;
};

/// A connection of `role` to `database`; throws with the server's message when refused.
inline std::unique_ptr<zv::db::PgConnection> connectAs(const TestRole &role, const QString &database)
{
    auto c = std::make_unique<zv::db::PgConnection>();
    if (!c->open(role.settings(database)))
        throw zv::db::DbError(c->lastError());
    return c;
}

} // namespace zv::test
