/*
 * Checks the text helpers for SQL and decimal numbers by strings alone, with no database involved.
 * SQL with named parameters must come back as text with numbered markers plus the list of names, a
 * script as separate statements, and a table name quoted or refused by an exception. Decimal texts
 * go to a scaled integer and back, both ways with the same scale. The tests share no state.
 */
#include <columnstore.h>
#include <dataseterror.h>
#include <sqltext.h>

#include <gtest/gtest.h>

using namespace zv::data;

TEST(ParseParameters, NamedParametersBecomeMarkers)
{
    struct Case { const char *sql; const char *text; QStringList names; };
    // Markers are numbered by first appearance and names compare without letter case: :x, :X, :y
    // gives $1, $1, $2 and keeps the first spelling. Quotes, comments, $$ bodies, :: casts and
    // array slices hold no parameters.
    const Case cases[] = {
        {"select * from t where a = :a and b = :b", "select * from t where a = $1 and b = $2", {"a", "b"}},
        {"select :x, :X, :y", "select $1, $1, $2", {"x", "y"}},
        {"select a::int from t where b = :b", "select a::int from t where b = $1", {"b"}},
        {"select ':no' , \":nope\" from t -- :c\n where d = :d", "select ':no' , \":nope\" from t -- :c\n where d = $1", {"d"}},
        {"select $$ :q $$, a[1:2] from t /* :z */", "select $$ :q $$, a[1:2] from t /* :z */", {}},
        {"select 'it''s :x', :OLD_id", "select 'it''s :x', $1", {"OLD_id"}},
        {"select * from :schema.personal where idsectie=:idsectie", "select * from $1.personal where idsectie=$2", {"schema", "idsectie"}},
    };
    for (const Case &c : cases) {
        const ParsedStatement p = parseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(SplitStatements, SplitsOutsideQuotes)
{
    // The semicolon inside quotes does not cut, and the blank piece between the last two
    // semicolons is dropped.
    EXPECT_EQ(splitStatements("delete from a where id=:OLD_id; delete from b where x=';'; ;"),
              (QStringList{"delete from a where id=:OLD_id", "delete from b where x=';'"}));
    EXPECT_EQ(splitStatements("  "), QStringList{});
    EXPECT_EQ(splitStatements("create function f() returns int as $$ select 1; $$ language sql"),
              QStringList{"create function f() returns int as $$ select 1; $$ language sql"});
}

TEST(QuotedTableName, AcceptsPlainNamesOnly)
{
    // Names are folded to lower case before they are quoted, since quoting makes the letter case
    // count.
    EXPECT_EQ(quotedTableName("zovirav0001.personal"), "\"zovirav0001\".\"personal\"");
    EXPECT_EQ(quotedTableName("Scheme_Zovirav"), "\"scheme_zovirav\"");
    for (const char *bad : {"", "a.b.c", "x; drop table y", "a.\"b\"", ":schema.personal", "1abc"})
        EXPECT_THROW(quotedTableName(bad), DataSetError) << bad;
}

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct Case { const char *text; int scale; bool ok; qint64 mantissa; const char *printed; };
    // The mantissa is the value times 10^scale, with halves rounded away from zero: -0.125 at
    // scale 2 gives -13, while 0.124 gives 12.
    const Case cases[] = {
        {"12.5", 2, true, 1250, "12.50"},
        {"-0.125", 2, true, -13, "-0.13"},
        {"0.124", 2, true, 12, "0.12"},
        {"7", 0, true, 7, "7"},
        {"-7", 3, true, -7000, "-7.000"},
        {"1e2", 2, true, 10000, "100.00"},
        {"abc", 2, false, 0, ""},
        {"1.2.3", 2, false, 0, ""},
        {"", 2, false, 0, ""},
    };
    for (const Case &c : cases) {
        std::int64_t m = 0;
        EXPECT_EQ(parseDecimal(QString::fromLatin1(c.text), c.scale, &m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.mantissa) << c.text;
            EXPECT_EQ(decimalText(m, c.scale), QString::fromLatin1(c.printed)) << c.text;
        }
    }
}
