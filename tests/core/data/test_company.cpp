// The open company: the schema of a company row, the company of the rules, and the check of
// the scripts that run inside one transaction.

#include <company.h>
#include <sqlscript.h>
#include <substitution.h>

#include <schemasteps.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::core;

// The name has to equal the prefix followed by the row's id, padded with zeros to at least four
// digits. A mismatch throws std::invalid_argument and is never corrected to the right name.
TEST(CompanySchemaName, TheRowOfTheCompanyListNamesItsOwnSchemaOnly)
{
    EXPECT_EQ(checkedSchemaName(7, QStringLiteral("zovirav0007")), QLatin1String("zovirav0007"));
    EXPECT_THROW(checkedSchemaName(7, QStringLiteral("zovirav0008")), std::invalid_argument);
    // Four digits is the minimum width, not a limit: id 12345 keeps all five.
    EXPECT_EQ(checkedSchemaName(12345, QStringLiteral("zovirav12345")), QLatin1String("zovirav12345"));
    // "zovirav07" carries the right number with the wrong padding, so the text must match and not
    // just the number.
    for (const char *bad : {"zovirav07", "public", ""})
        EXPECT_THROW(checkedSchemaName(7, QString::fromLatin1(bad)), std::invalid_argument) << bad;
    // Id 0 is refused although its name is padded correctly.
    EXPECT_THROW(checkedSchemaName(0, QStringLiteral("zovirav0000")), std::invalid_argument);
}

TEST(CompanySchemaName, ThePeriodOfTheSubstitutionTakesOnlyACompanySchema)
{
    // The dot is part of Period::schema, because the substitution replaces the placeholder
    // together with its dot: ":schema.t" becomes "zovirav0003.t".
    const Period p = companyPeriod(QStringLiteral("zovirav0003"), 2012, 5);
    EXPECT_EQ(p.schema, QLatin1String("zovirav0003."));
    EXPECT_EQ(p.anul, 2012);
    EXPECT_EQ(p.luna, 5);
    // The schema goes into the SQL as text, not as a bound parameter, so a name of another form
    // has to stop here.
    for (const char *bad : {"public", "pg_catalog", "x; drop table y; --"})
        EXPECT_THROW(companyPeriod(QString::fromLatin1(bad), 2012, 5), std::invalid_argument) << bad;
}

class CompanyTables : public zv::test::DbTest {};

TEST_F(CompanyTables, RefusesEveryOtherSchemaAndQuotesTheTable)
{
    // No row id is compared here, only the form of the name. It is case-sensitive, so a capital Z
    // is enough to be refused.
    for (const char *bad : {"public", "pg_catalog", "information_schema", "Zovirav0001", "zovirav01"})
        EXPECT_THROW(Company(db(), QString::fromLatin1(bad), 1, 2011), std::invalid_argument) << bad;
    // Company and setPeriod take the month before the year, while companyPeriod takes the year
    // first. Both are plain integers, so the compiler does not notice a swap.
    Company c(db(), QStringLiteral("zovirav0001"), 3, 2012);
    EXPECT_EQ(c.table(QStringLiteral("personal")), QLatin1String("\"zovirav0001\".\"personal\""));
    EXPECT_THROW(c.table(QStringLiteral("personal; drop table x")), std::invalid_argument);
    EXPECT_THROW(c.table(QString()), std::invalid_argument);
    c.setPeriod(4, 2013);
    EXPECT_EQ(c.luna(), 4);
    EXPECT_EQ(c.anul(), 2013);
}

TEST(TransactionControl, FoundOutsideQuotesBodiesAndComments)
{
    struct Case {
        const char *script;
        const char *found;
    };
    // The result is the first transaction statement as written, without its semicolon, or an empty
    // string. Whole words count: "prepare transaction" is found but "prepare q" is not, and
    // "start_date_fix" is not "start". Block comments nest as in PostgreSQL, so the "end" after
    // the outer comment is live code.
    const Case cases[] = {
        {"create schema :schema;", ""},
        {"create schema :schema; commit;", "commit"},
        {"COMMIT", "COMMIT"},
        {"begin; create table :schema.t (id int);", "begin"},
        {"create table t (id int);\n  -- the end\n  Rollback ;", "Rollback"},
        {"/* a /* nested */ note */ end", "end"},
        {"start transaction isolation level serializable; select 1", "start transaction isolation level serializable"},
        {"savepoint a; select 1", "savepoint a"},
        {"release savepoint a", "release savepoint a"},
        {"abort", "abort"},
        {"prepare transaction 'x'", "prepare transaction 'x'"},
        {"prepare q as select 1; execute q", ""},
        {"set transaction isolation level serializable", ""},
        {"start_date_fix(); select 1", ""},
        {"insert into t values ('commit; rollback')", ""},
        {"insert into t values ($x$;commit;$x$)", ""},
        {"create function :schema.f() returns void language plpgsql as $$ begin perform 1; end; $$;", ""},
        {"do $$ begin commit; end $$", ""},
        {"create table \"begin\" (id int)", ""},
        {"-- commit;\nselect 1", ""},
        {"select 1; -- note\nbegin transaction", "begin transaction"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(transactionControlStatement(QString::fromLatin1(c.script)), QLatin1String(c.found)) << c.script;
}

TEST(TransactionControl, NoShippedStepEndsItsTransaction)
{
    // With an empty list the loop below would pass without checking a single step.
    ASSERT_FALSE(zv::schema::steps().isEmpty());
    // A step that committed by itself would end the transaction around it, and a later failure
    // could no longer roll back the steps before it.
    for (const zv::schema::Step &s : zv::schema::steps())
        EXPECT_EQ(transactionControlStatement(s.sql), QString()) << s.text.toStdString();
    EXPECT_EQ(transactionControlStatement(zv::schema::paramsScript()), QString());
}
