/*
 * Exercises the connection class against a running PostgreSQL server, so the server's own answers
 * confirm what was sent. The fixture's tests work on its db() connection, while cancelling and
 * failed opens use connections of their own. Errors are followed along both routes: exec throws
 * DbError, tryExec returns false and leaves the SQL state on the connection. Transactions are
 * scopes that roll back unless committed, and inside an open transaction they become savepoints.
 */
#include <dberror.h>
#include <pgarray.h>
#include <pgconnection.h>
#include <testdatabase.h>

#include <QDate>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace zv::db;

class PgConnectionTest : public zv::test::DbTest {};

TEST_F(PgConnectionTest, BoundParametersAndColumnsByName)
{
    db().exec(QStringLiteral("CREATE TABLE t (id serial, nume varchar(50), suma numeric(10,2), activ bool, data date)"));
    // A value that would change a statement built as text stays a value.
    const QString tricky = QStringLiteral("O'Brien'); DROP TABLE t; --");
    db().exec(QStringLiteral("INSERT INTO t (nume, suma, activ, data) VALUES ($1, $2, $3, $4)"),
              {tricky, 1234.5, true, QDate(2009, 2, 28)});
    // An empty QVariant is stored as NULL, whatever the type of the column.
    db().exec(QStringLiteral("INSERT INTO t (nume, suma, activ, data) VALUES ($1, $2, $3, $4)"),
              {QVariant(), QVariant(), false, QVariant()});

    const PgResult r = db().exec(QStringLiteral("SELECT id, nume, suma, activ, data FROM t ORDER BY id"), {});
    ASSERT_EQ(r.rowCount(), 2);
    // Column names are found regardless of case: the table has "nume".
    EXPECT_EQ(r.text(0, QStringLiteral("NUME")), tricky);
    EXPECT_EQ(r.toDouble(0, QStringLiteral("suma")), 1234.5);
    // The text is the server's own form, with the two decimals of numeric(10,2), although 1234.5
    // was bound.
    EXPECT_EQ(r.text(0, QStringLiteral("suma")), QStringLiteral("1234.50"));
    EXPECT_EQ(r.toBool(0, QStringLiteral("activ")), true);
    EXPECT_EQ(r.value(0, QStringLiteral("data")).toDate(), QDate(2009, 2, 28));
    EXPECT_TRUE(r.isNull(1, QStringLiteral("nume")));
    // A NULL number gives an empty optional, so it can't be mistaken for 0.
    EXPECT_FALSE(r.toDouble(1, QStringLiteral("suma")).has_value());
    // An unknown column is -1 when its index is asked for, but an exception when its value is
    // read.
    EXPECT_EQ(r.columnIndex(QStringLiteral("nu_exista")), -1);
    EXPECT_THROW(r.text(0, QStringLiteral("nu_exista")), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM t WHERE nume IS NULL")).toInt(), 1);
}

// A list of ids goes as one bound array: the server reads every number back, in order, whatever
// the list's length or integer type; an empty list matches nothing.
TEST_F(PgConnectionTest, IntegerArraysBindAsOneValue)
{
    struct Case { QString literal; const char *server; };
    const std::array<qint64, 3> luni = {1, 12, 3};
    // The server text is the elements, a bar, then their count. 9007199254740993 is 2^53 + 1,
    // which a double can't hold, so a detour through floating point would change the last digit.
    const Case cases[] = {
        {integerArray(QList<int>{3, 1, 2}), "3,1,2|3"},
        {integerArray(QList<qlonglong>{-5, 9007199254740993LL}), "-5,9007199254740993|2"},
        {integerArray(luni), "1,12,3|3"},
        {integerArray(QList<int>{}), "|0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT concat(array_to_string($1::bigint[], ','), '|', "
                                             "coalesce(cardinality($1::bigint[]), 0))"),
                              {c.literal}).toString().toStdString(),
                  c.server) << c.literal.toStdString();
    }
    // Comparing with any() of an empty array is true for no row, so none of the five numbers is
    // counted.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM generate_series(1, 5) g WHERE g = any($1::int[])"),
                          {integerArray(QList<int>{})}).toInt(), 0);
}

TEST_F(PgConnectionTest, ServerErrorsReachTheCaller)
{
    try {
        db().exec(QStringLiteral("SELECT * FROM tabel_inexistent"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("tabel_inexistent"))) << e.message().toStdString();
        // 42P01 is PostgreSQL's code for an undefined table; unlike the message, it does not
        // depend on the server's language.
        EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
    }
    EXPECT_FALSE(db().tryExec(QStringLiteral("SELECT 1/0")));
    // 22012 is division by zero, read from the connection because tryExec throws nothing.
    EXPECT_EQ(db().lastSqlState(), QStringLiteral("22012"));
    EXPECT_TRUE(db().tryExec(QStringLiteral("SELECT 1")));
}

TEST_F(PgConnectionTest, TransactionRollsBackUnlessCommitted)
{
    db().exec(QStringLiteral("CREATE TABLE tr (v int)"));
    {
        // The end of the block destroys the object without a commit, which rolls the insert back.
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO tr VALUES (1)"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tr")).toInt(), 0);
    {
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO tr VALUES (2)"));
        t.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tr")).toInt(), 1);
}

TEST_F(PgConnectionTest, ATransactionInsideAnotherIsASavepointOfIt)
{
    db().exec(QStringLiteral("CREATE TABLE tn (v int)"));
    // committed inside: the outer transaction still decides
    db().exec(QStringLiteral("BEGIN"));
    // The transaction is opened by hand, so the Transaction below finds one already running and
    // sets a savepoint in it.
    db().exec(QStringLiteral("INSERT INTO tn VALUES (1)"));
    {
        Transaction inner(db());
        db().exec(QStringLiteral("INSERT INTO tn VALUES (2)"));
        // Releases the savepoint and ends nothing else; the later ROLLBACK still removes both
        // rows.
        inner.commit();
    }
    EXPECT_TRUE(db().inTransaction());
    db().exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tn")).toInt(), 0);

    // left without commit inside: only its own work goes
    {
        Transaction outer(db());
        db().exec(QStringLiteral("INSERT INTO tn VALUES (1)"));
        {
            // Dropping this one undoes row 3 as well as row 2: the innermost commit merely handed
            // its work to this savepoint.
            Transaction inner(db());
            db().exec(QStringLiteral("INSERT INTO tn VALUES (2)"));
            {
                Transaction innermost(db());
                db().exec(QStringLiteral("INSERT INTO tn VALUES (3)"));
                innermost.commit();
            }
        }
        {
            // An error makes PostgreSQL refuse further statements until a rollback. Going back to
            // this savepoint lifts that, so the insert of 4 can succeed.
            Transaction failing(db());
            EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO tn VALUES (1/0)")), DbError);
        } // rolled back to its savepoint: the outer transaction goes on
        db().exec(QStringLiteral("INSERT INTO tn VALUES (4)"));
        outer.commit();
    }
    EXPECT_FALSE(db().inTransaction());
    // Rows 1 and 4 were written directly in the outer transaction; 2 and 3 went with their
    // savepoint.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(v::text, ',' ORDER BY v) FROM tn")).toString(),
              QStringLiteral("1,4"));

    // inside a failed transaction there is nothing to nest in
    db().exec(QStringLiteral("BEGIN"));
    EXPECT_FALSE(db().tryExec(QStringLiteral("SELECT 1/0")));
    // The constructor itself throws, because a failed transaction accepts no new savepoint.
    EXPECT_THROW(Transaction t(db()), DbError);
    db().exec(QStringLiteral("ROLLBACK"));
}

TEST_F(PgConnectionTest, AnInvalidDateOrTimeGoesAsNull)
{
    // The casts give the parameters their types. An empty text in place of NULL would be refused
    // by them as invalid input.
    const PgResult r = db().exec(QStringLiteral("SELECT $1::date IS NULL, $2::timestamp IS NULL, $3::time IS NULL"),
                                 {QDate(), QDateTime(), QTime()});
    EXPECT_EQ(r.text(0, 0), QStringLiteral("t"));
    EXPECT_EQ(r.text(0, 1), QStringLiteral("t"));
    EXPECT_EQ(r.text(0, 2), QStringLiteral("t"));
}

TEST_F(PgConnectionTest, QuotingByTheConnectionsRules)
{
    EXPECT_EQ(db().quoteIdentifier(QStringLiteral("zovirav0001")), QStringLiteral("\"zovirav0001\""));
    // A double quote inside a name is doubled, which keeps it part of the identifier.
    EXPECT_EQ(db().quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    const QString literal = db().quoteLiteral(QStringLiteral("it's a \\ test"));
    // The server reads the literal back, so the test does not depend on how the backslash was
    // escaped.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ") + literal).toString(), QStringLiteral("it's a \\ test"));
}

// A statement running on a connection is cancelled from another thread: it fails at once with the
// server's cancel, and the connection takes the next statement; with nothing running the cancel
// changes nothing.
TEST_F(PgConnectionTest, AStatementIsCancelledFromAnotherThread)
{
    PgConnection other;
    other.openLike(db().parameters());
    const std::function<void()> cancel = other.canceller();
    ASSERT_TRUE(cancel);
    // Cancelling an idle connection must leave it usable, as the next select shows.
    cancel();
    EXPECT_EQ(other.scalar(QStringLiteral("select 1")).toInt(), 1);
    // sent again until the statement ends, in case the first comes before it starts
    std::atomic<bool> done = false;
    // The thread uses cancel and done by reference; both outlive it because it is joined before
    // the test ends.
    std::thread canceller([&cancel, &done] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            cancel();
        }
    });
    try {
        other.exec(QStringLiteral("select pg_sleep(60)"));
        // Records the failure without leaving the test. FAIL() would return here, and destroying a
        // thread not yet joined ends the whole program.
        ADD_FAILURE() << "not cancelled";
    } catch (const DbError &e) {
        // 57014 is PostgreSQL's code for a cancelled query.
        EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    }
    // Must come before the join, or the loop would keep running and the join would wait forever.
    done = true;
    canceller.join();
    // Runs after the join, when the thread can send no further cancel that might hit this
    // statement.
    EXPECT_EQ(other.scalar(QStringLiteral("select 2")).toInt(), 2);
    // A connection that was not opened gives an empty function, so callers can test it before
    // calling.
    EXPECT_FALSE(PgConnection().canceller());
}

TEST(PgConnection, FailedOpenKeepsTheReasonButNeverThePassword)
{
    ConnectionSettings s = zv::test::adminSettings();
    // A distinctive text, so that finding it in the error message could not be a coincidence.
    s.password = QStringLiteral("parola-gresita-XYZ");
    PgConnection c;
    EXPECT_FALSE(c.open(s));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.lastError().isEmpty());
    EXPECT_FALSE(c.lastError().contains(s.password));
    // The settings kept after a failed open have their password removed.
    EXPECT_TRUE(c.settings().password.isEmpty());
    EXPECT_THROW(c.exec(QStringLiteral("SELECT 1")), DbError);

    ConnectionSettings closed = zv::test::adminSettings();
    // A port where no server is expected, so this open fails before any login. It reuses the same
    // object, which must accept another attempt after a failure.
    closed.port = 1;
    EXPECT_FALSE(c.open(closed));
    EXPECT_FALSE(c.lastError().isEmpty());
}
