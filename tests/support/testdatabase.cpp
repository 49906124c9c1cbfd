/*
 * Gives a database suite its own PostgreSQL database, from creation to drop. TestDatabase creates
 * and drops it over short administrator connections to another database, since a session cannot
 * drop the one it is connected to. DbTest keeps one database and one open connection in static
 * members shared by the tests of a suite, so rows written by one test are still there for the next
 * unless that test or its fixture removes them.
 */
#include "testdatabase.h"
#include "programgroups.h"

#include <dberror.h>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace zv::test {

zv::db::ConnectionSettings adminSettings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // An unset or non-numeric port reads as 0, so both fall back to the default port.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

bool haveTestCluster() { return qEnvironmentVariableIsSet("ZOVIRAV_TEST_PGPORT"); }

TestDatabase::TestDatabase(const QString &prefix)
{
    // The process id and the random number keep parallel test programs apart. The prefix is cut to
    // 30 characters so that the name stays under PostgreSQL's limit of 63 bytes, beyond which it
    // would be truncated.
    m_name = QStringLiteral("zvt_%1_%2_%3")
                 .arg(prefix.toLower().left(30))
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(1000000));
    zv::db::PgConnection admin;
    if (!admin.open(adminSettings()))
        throw zv::db::DbError(admin.lastError());
    admin.exec(QStringLiteral("CREATE DATABASE %1 WITH ENCODING='UTF8'").arg(admin.quoteIdentifier(m_name)));
    ensureProgramGroups(admin, m_name);
}

TestDatabase::~TestDatabase()
{
    zv::db::PgConnection admin;
    // FORCE ends sessions still connected, such as those of a second clerk, which would otherwise
    // block the drop.
    if (admin.open(adminSettings()))
        admin.tryExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(admin.quoteIdentifier(m_name)));
}

std::unique_ptr<TestDatabase> DbTest::s_database;
std::unique_ptr<zv::db::PgConnection> DbTest::s_connection;

void DbTest::SetUpTestSuite()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString suite = QStringLiteral("suite");
    if (const ::testing::TestSuite *ts = ::testing::UnitTest::GetInstance()->current_test_suite())
        suite = QString::fromLatin1(ts->name());
    (void)info;
    s_database = std::make_unique<TestDatabase>(suite);
    s_connection = std::make_unique<zv::db::PgConnection>();
    if (!s_connection->open(s_database->settings()))
        throw zv::db::DbError(s_connection->lastError());
}

void DbTest::TearDownTestSuite()
{
    // The connection goes first, because it is a session on the database that the next line drops.
    s_connection.reset();
    s_database.reset();
}

void DbTest::SetUp()
{
    ASSERT_TRUE(s_connection && s_connection->isOpen()) << "no test database";
}

TestDatabase &DbTest::database() { return *s_database; }
zv::db::PgConnection &DbTest::db() { return *s_connection; }

} // namespace zv::test
