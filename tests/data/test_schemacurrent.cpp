/*
 * Checks how the SQL of the schema steps is reduced to the definitions that still hold after the
 * last one. A list of StepText goes through currentTexts, which gives definitions, errors and,
 * through files(), the text of the files to be written. One test runs this over the real steps and
 * compares the result with the folder in the source tree. The others, which need no database, use
 * short steps written in place to fix the rules for identity, replacement, dropping and errors.
 */
#include <schemagen/currenttexts.h>

#include <gtest/gtest.h>

using zv::schema::CurrentTexts;
using zv::schema::Definition;
using zv::schema::StepText;

namespace {

// Puts all definitions on one line for failure messages, each as kind, name, identity, step and
// line, ending for example in "f(integer) @0001.0002-b.sql:5".
QString describe(const CurrentTexts &c)
{
    QStringList out;
    for (const Definition &d : c.definitions)
        out.append(QStringLiteral("%1 %2(%3) @%4:%5").arg(int(d.kind)).arg(d.name, d.identity, d.step).arg(d.line));
    return out.join(QStringLiteral("; "));
}

// The name alone is not enough, since overloads and triggers share names: the identity is the
// argument types of a function, the table of a trigger, and empty for a view or a function without
// arguments. The pointer leads into c, so it must not outlive it.
const Definition *find(const CurrentTexts &c, const QString &name, const QString &identity = {})
{
    for (const Definition &d : c.definitions)
        if (d.name == name && d.identity == identity)
            return &d;
    return nullptr;
}

} // namespace

// The folder a reader opens is the steps' present: while a step changes an object and the folder
// is not refreshed, this fails and says how to refresh it.
TEST(SchemaCurrent, TheFolderHoldsTheLastDefinitionOfEveryObject)
{
    // The source folder is compiled in, so the test reads the same steps from whatever directory
    // it is started.
    const QString steps = QStringLiteral(ZOVIRAV_SOURCE_DIR "/data/schema");
    const auto current = zv::schema::currentTexts(zv::schema::readSteps(steps));
    // Stops here when the steps were not found; otherwise a wrong path would be reported as a
    // folder out of date.
    ASSERT_GT(current.definitions.size(), 100) << "the steps of " << qPrintable(steps) << " were not read";
    EXPECT_TRUE(current.errors.isEmpty()) << qPrintable(current.errors.join(QLatin1Char('\n')));
    const QStringList stale = zv::schema::differences(current.files(), steps + QStringLiteral("/current"));
    EXPECT_TRUE(stale.isEmpty()) << "data/schema/current is out of date:\n  " << qPrintable(stale.join(QStringLiteral("\n  ")))
                                 << "\nrefresh it with\n  cmake --build " ZOVIRAV_BINARY_DIR " --target schema_current\n"
                                    "and commit the folder with the step";
}

// Two spellings of one signature must give the same text, or a later step would add a second
// function instead of replacing the first.
TEST(SchemaCurrent, ArgumentTypesAreTheFunctionsIdentity)
{
    struct Case { const char *arguments; const char *types; };
    // Names, defaults and line breaks fall away, and short type names become the full ones: int is
    // integer, varchar is character varying. The comma inside numeric(12,2) does not separate
    // arguments, and the size is dropped, as PostgreSQL does not tell functions apart by it. An
    // out argument is not counted but an inout one is, so "in integer, out numeric, inout text"
    // leaves "integer, text".
    const Case cases[] = {
        {"p_anul integer, p_luna integer", "integer, integer"},
        {"x numeric", "numeric"},
        {"", ""},
        {"integer, numeric(12,2)", "integer, numeric"},
        {"p_a int default 1, p_b varchar = 'x', p_c bool", "integer, character varying, boolean"},
        {"p_r :schema.zv_retinere_rand [], p_ids integer[]", ":schema.zv_retinere_rand[], integer[]"},
        {"in p_a integer, out p_b numeric, inout p_c text", "integer, text"},
        {"double precision, p_d double precision, character varying(40)",
         "double precision, double precision, character varying"},
        {"p_anul\n    integer,\n p_luna   integer", "integer, integer"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zv::schema::argumentTypes(QString::fromUtf8(c.arguments)).toStdString(), c.types) << c.arguments;
}

// Two steps contain replacements, drops and text that only looks like SQL; the second must win
// wherever both define the same object.
TEST(SchemaCurrent, ALaterStepReplacesAnObjectAndADropRemovesIt)
{
    const QList<StepText> steps = {
        {QStringLiteral("0001.0001-a.sql"),
         QStringLiteral("create table :schema.t (id int);\n"
                        "create or replace function :schema.f(p_a integer)\nreturns integer language sql as $$ select 1; $$;\n"
                        "create or replace function :schema.f(p_a integer, p_b numeric default 0)\n"
                        "returns integer language sql as $$ select 2 $$;\n"
                        "create or replace function :schema.g() returns void language plpgsql as $f$\n"
                        "begin\n    -- create or replace function :schema.h() is no definition; nor this ;\n"
                        "    execute 'create view :schema.w as select 1';\nend\n$f$;\n"
                        "create or replace view :schema.v as select ';' as x;\n"
                        "create trigger tr before update on :schema.t for each row execute function :schema.tr();\n"
                        "create trigger tr before update on :schema.u for each row execute function :schema.tr();\n"
                        "create or replace function :schema.tr() returns trigger language plpgsql as $$ begin return new; end $$;\n")},
        {QStringLiteral("0001.0002-b.sql"),
         QStringLiteral("-- an old comment, apart\n\n"
                        "-- f now gives 3\n-- for every row\ncreate or replace function :schema.f(p_x int)\n"
                        "returns integer language sql as $$ select 3 $$;\n"
                        "drop function :schema.f(integer,\n    numeric);\n"
                        "drop function if exists :schema.nu_exista(integer);\n"
                        "drop trigger if exists tr on :schema.u;\n"
                        "/* a block comment; with a ; */ create or replace view :schema.v as select 2 as x;\n")},
    };
    const auto c = zv::schema::currentTexts(steps);
    EXPECT_TRUE(c.errors.isEmpty()) << qPrintable(c.errors.join(QLatin1Char('\n')));
    // The first step leaves seven: two f, g, v, the function tr and its triggers on t and u; the
    // table is not counted. The second replaces f(integer) and v, which adds nothing, and drops
    // f(integer, numeric) and the trigger on u, so five remain. The drop of nu_exista says "if
    // exists" and is no error.
    EXPECT_EQ(c.definitions.size(), 5) << qPrintable(describe(c));

    const Definition *f = find(c, QStringLiteral("f"), QStringLiteral("integer"));
    ASSERT_NE(f, nullptr) << qPrintable(describe(c));
    EXPECT_EQ(f->step.toStdString(), "0001.0002-b.sql");
    // Counts to the create statement itself, although the text below begins with the two comment
    // lines above it. The blank line keeps the older comment out.
    EXPECT_EQ(f->line, 5);
    EXPECT_EQ(f->text.toStdString(), "-- f now gives 3\n-- for every row\ncreate or replace function :schema.f(p_x int)\n"
                                     "returns integer language sql as $$ select 3 $$;");
    EXPECT_EQ(find(c, QStringLiteral("f"), QStringLiteral("integer, numeric")), nullptr) << "dropped by its types";
    EXPECT_EQ(find(c, QStringLiteral("h")), nullptr) << "a comment in a body is no definition";
    EXPECT_EQ(find(c, QStringLiteral("w")), nullptr) << "a string in a body is no definition";
    ASSERT_NE(find(c, QStringLiteral("g")), nullptr);
    // The semicolons inside the $f$ body must not end the statement, so the text runs to the
    // closing mark.
    EXPECT_TRUE(find(c, QStringLiteral("g"))->text.endsWith(QLatin1String("end\n$f$;")));

    const Definition *v = find(c, QStringLiteral("v"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, Definition::View);
    // A block comment on the same line is left out of the text, and its semicolon does not split
    // the statement.
    EXPECT_EQ(v->text.toStdString(), "create or replace view :schema.v as select 2 as x;");
    EXPECT_NE(find(c, QStringLiteral("tr"), QStringLiteral("t")), nullptr);
    EXPECT_EQ(find(c, QStringLiteral("tr"), QStringLiteral("u")), nullptr) << "its drop names the table";

    // a function and the triggers of its name share one file, the function first
    const auto files = c.files();
    // Five definitions make four files, because the function tr and the trigger tr go together.
    EXPECT_EQ(files.keys(), QStringList({QStringLiteral("f.sql"), QStringLiteral("g.sql"), QStringLiteral("tr.sql"),
                                         QStringLiteral("v.sql")}));
    // The order matters to whoever runs the file from the top: the trigger needs its function to
    // exist.
    const QByteArray tr = files.value(QStringLiteral("tr.sql"));
    EXPECT_LT(tr.indexOf("returns trigger"), tr.indexOf("create trigger tr before update on :schema.t")) << tr.constData();
    EXPECT_TRUE(files.value(QStringLiteral("f.sql")).contains("-- step 0001.0002-b.sql, line 5\n-- f now gives 3\n"));
}

// A do block creates the trigger through format, so no single table can be read from it; the block
// itself is kept as the definition.
TEST(SchemaCurrent, ABlockThatPutsATriggerOnManyTablesIsItsDefinition)
{
    // The first step leaves paza on a and b, alta on b and veche on a. Dropping table b takes its
    // two triggers along, the block drops veche and the remaining paza on whatever table it meets,
    // and then creates paza anew: one definition is left.
    const QList<StepText> steps = {
        {QStringLiteral("0001.0001-a.sql"),
         QStringLiteral("create trigger paza before update on :schema.a for each row execute function :schema.paza();\n"
                        "create trigger paza before update on :schema.b for each row execute function :schema.paza();\n"
                        "create trigger alta after delete on :schema.b for each row execute function :schema.alta();\n"
                        "create trigger veche before update on :schema.a for each row execute function :schema.paza();\n")},
        {QStringLiteral("0001.0002-b.sql"),
         QStringLiteral("drop table :schema.b;\n"
                        "do $$\ndeclare t record;\nbegin\n  for t in select 1 loop\n"
                        "    execute format('drop trigger if exists veche on :schema.%I', t);\n"
                        "    execute format('drop trigger if exists paza on :schema.%I', t);\n"
                        "    execute format('create trigger paza before insert or update on :schema.%I '\n"
                        "                   'for each row execute function :schema.paza()', t);\n  end loop;\nend\n$$;\n")},
    };
    const auto c = zv::schema::currentTexts(steps);
    EXPECT_TRUE(c.errors.isEmpty()) << qPrintable(c.errors.join(QLatin1Char('\n')));
    ASSERT_EQ(c.definitions.size(), 1) << qPrintable(describe(c));
    EXPECT_EQ(c.definitions[0].name.toStdString(), "paza");
    // The star stands where the table name of a trigger would be, since the block covers many.
    EXPECT_EQ(c.definitions[0].identity.toStdString(), "*");
    EXPECT_TRUE(c.definitions[0].text.startsWith(QLatin1String("do $$")));
}

TEST(SchemaCurrent, ADropOfWhatNoStepDefinedIsAnError)
{
    // such a step would fail on the server; here it means the reading of a definition went wrong
    const QList<StepText> steps = {
        {QStringLiteral("0001.0001-a.sql"),
         QStringLiteral("create or replace function :schema.f(p_a integer) returns integer language sql as $$ select 1 $$;\n"
                        "drop function :schema.f(numeric);\ndrop view :schema.nu;\ndrop trigger t on :schema.x;\n")}};
    const auto c = zv::schema::currentTexts(steps);
    // One error for each drop: f exists only with integer, not numeric, and neither the view nor
    // the trigger was ever created. None of them says "if exists".
    EXPECT_EQ(c.errors.size(), 3) << qPrintable(c.errors.join(QLatin1Char('\n')));
    // A drop with other argument types must not remove the overload that does exist.
    EXPECT_NE(find(c, QStringLiteral("f"), QStringLiteral("integer")), nullptr);
}
