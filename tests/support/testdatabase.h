#pragma once

#include <pgconnection.h>
#include "qtprinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv::test {

/// The administrator's settings on the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT,
/// _PGPASSWORD), for `database`.
zv::db::ConnectionSettings adminSettings(const QString &database = QStringLiteral("postgres"));

/// True when the environment names a test cluster.
bool haveTestCluster();

/// A database created with a unique name on the test cluster and dropped when destroyed; the
/// program's groups exist (programgroups.h) and have their rights on it.
class TestDatabase {
public:
    explicit TestDatabase(const QString &prefix);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_name; }
    zv::db::ConnectionSettings settings() const { return adminSettings(m_name); }

private:
    QString m_name;
};

/// Base of database suites: a fresh database for the suite and an open admin connection to it.
class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static TestDatabase &database();
    static zv::db::PgConnection &db();

private:
    static std::unique_ptr<TestDatabase> s_database;
    static std::unique_ptr<zv::db::PgConnection> s_connection;
};

} // namespace zv::test
