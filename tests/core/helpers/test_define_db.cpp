/*
 * Checks the ValueExists lookup and the QuoteSql helper against a real schema: which texts match,
 * which arguments throw, and that quoted text comes back from the server unchanged.
 */
#include <define.h>
#include <udm.h>
#include <testdatabase.h>

#include <dataseterror.h>

#include <QTemporaryDir>

class DefineDb : public zv::test::DbTest {};

TEST_F(DefineDb, ValueExistsIgnoresCaseAndBindsTheValue)
{
    db().exec(QStringLiteral("create schema zovirav0002; create table zovirav0002.sectii (id serial, denumire varchar(50));"
                             "insert into zovirav0002.sectii (denumire) values ('Contabilitate'), ('Ștanțare'), ('O''Brien');"));
    QTemporaryDir dir;
    Tdm dm(dir.path());
    ASSERT_TRUE(dm.db.open(database().settings()));
    dm.schema = QStringLiteral("zovirav0002.");
    EXPECT_TRUE(ValueExists(dm, "sectii", "denumire", "CONTABILITATE"));
    EXPECT_TRUE(ValueExists(dm, "sectii", "denumire", "ștanțare"));
    EXPECT_TRUE(ValueExists(dm, "sectii", "denumire", "o'brien"));
    // Compared as plain text, this matches no row; pasted between quotes into the SQL, it could
    // make the condition true.
    EXPECT_FALSE(ValueExists(dm, "sectii", "denumire", "x' or '1'='1"));
    // A column name cannot be bound like a value, so a malformed one must throw.
    EXPECT_THROW(ValueExists(dm, "sectii", "denumire) or (1=1", "x"), zv::data::DataSetError);
    EXPECT_THROW(ValueExists(dm, "lipsa", "denumire", "x"), zv::db::DbError);
    EXPECT_EQ(QuoteSql(dm.db, "a'b\\c"), dm.db.quoteLiteral("a'b\\c"));
    EXPECT_EQ(dm.db.scalar("select " + QuoteSql(dm.db, "a'b\\c")).toString(), "a'b\\c");
}
