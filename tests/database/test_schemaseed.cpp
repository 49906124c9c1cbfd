// The database creation run against the test cluster: it makes cluster-wide databases and
// roles, so every test starts by removing what an earlier run left.

#include <schemaseed.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <messageboxes.h>

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace schemaseed;
using zv::db::PgConnection;

namespace {

// These names go unquoted into DROP DATABASE, so they must stay plain lower-case identifiers.
const QStringList kDatabases = {"norvale", "norvale_car", "norvale_mfix", "quastel", "telvu"};
// The roles an earlier run left. The program's groups and the owner of the companies stay: the
// other suites' databases hold company schemas, functions and grants of theirs
// (tests/support/programgroups.h).
const QStringList kRoles = {"gestiune"};
// As they outlive a run, the seed finds these groups already made from the second fixture onwards
// and must still finish without a message.
const QStringList kGroups = {"norvale", "norvalevizualizare", "norvaleinserare", "norvalemodificare",
                             "norvalestergere", "norvalepersonal", "norvalesalarizare", "norvaleadministrare",
                             "norvaleproprietar"};
// Given to the seed as the role's password and used again below to log in as gestiune, so both
// places must keep the same value.
const QString kGestiunePassword = QStringLiteral("parola-de-test-1");

// Points the seed at the same server that the suite's own connections use. Fields not set here
// keep the defaults of SeedOptions.
SeedOptions testOptions()
{
    const zv::db::ConnectionSettings s = zv::test::adminSettings();
    SeedOptions o;
    o.host = s.host;
    o.port = s.port;
    o.adminPassword = s.password;
    o.gestiunePassword = kGestiunePassword;
    return o;
}

// Runs both before and after a fixture test, so an interrupted run does not disturb the next one.
// IF EXISTS makes it work on a server that holds none of this. It returns void because ASSERT_TRUE
// can only be used in such a function.
void removeInstallation()
{
    PgConnection admin;
    ASSERT_TRUE(admin.open(zv::test::adminSettings())) << admin.lastError().toStdString();
    // Databases go before roles, because PostgreSQL refuses to drop a role while objects or grants
    // in a database still depend on it. FORCE ends sessions still connected, which would otherwise
    // block the drop. A database name cannot be a bound parameter, hence arg().
    for (const QString &d : kDatabases)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(d));
    for (const QString &r : kRoles)
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
}

// A failed open is left for the caller to notice, as the fixture does with isOpen().
PgConnection connectTo(const QString &database)
{
    PgConnection c;
    c.open(zv::test::adminSettings(database));
    return c;
}

// Reads the first value of the result as a number, so it serves for more than count(*): the tests
// below also use it for a month's working days and for the id of an INSERT ... RETURNING. A value
// that does not convert reads as 0.
qlonglong count(PgConnection &c, const QString &sql, const QVariantList &params = {})
{
    return c.scalar(sql, params).toLongLong();
}

// Every table of the public schema with its row count and columns: what a second run must not change.
QString snapshot(PgConnection &c)
{
    QString out;
    // Both queries are ordered, so an unchanged database gives the same text twice. A caen table
    // with 615 rows adds "caen=615;" to it. Row contents are not part of the snapshot, just their
    // number.
    const auto tables = c.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                              "WHERE table_schema = 'public' ORDER BY 1"), {});
    for (int i = 0; i < tables.rowCount(); ++i) {
        const QString t = tables.text(i, 0);
        out += t + QLatin1Char('=') +
               QString::number(count(c, QStringLiteral("SELECT count(*) FROM public.%1").arg(t))) +
               QLatin1Char(';');
    }
    // Without coalesce, a column that has no default would make the whole concatenation null, and
    // string_agg would silently leave that column out.
    out += c.scalar(QStringLiteral("SELECT string_agg(table_name || '.' || column_name || ':' || "
                                   "coalesce(column_default, ''), ',' ORDER BY table_name, ordinal_position) "
                                   "FROM information_schema.columns WHERE table_schema = 'public'")).toString();
    return out;
}

// Gives each test a freshly seeded installation, so a test may insert, update and delete without
// regard for the others. The database names are fixed and belong to the whole server, so two of
// these tests must not run against the same server at once.
class SchemaSeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeInstallation();
        // Has to be in place before the seed runs, so that its messages land in boxes, where a
        // test can look at them.
        zv::ui::ScopedMessageBoxes scope(&boxes);
        // A fatal failure here makes googletest skip the test body, while TearDown still runs and
        // removes what was created.
        ASSERT_EQ(runSchemaSeed(testOptions()), 0);
        norvale = connectTo(QStringLiteral("norvale"));
        ASSERT_TRUE(norvale.isOpen()) << norvale.lastError().toStdString();
    }
    void TearDown() override
    {
        // Closed first, so that the drop of norvale does not have to cut this session off.
        norvale.close();
        removeInstallation();
    }

    // A member and not a local of SetUp, because the first test reads the messages of the seeding
    // after SetUp has returned.
    zv::ui::ScriptedMessageBoxes boxes;
    PgConnection norvale;
};

} // namespace

TEST_F(SchemaSeed, CreatesDatabasesRolesAndLanguages)
{
    // The seed returns 0 even when it cannot connect, so the absence of messages is the real sign
    // that the seeding went through.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    PgConnection admin = connectTo(QStringLiteral("postgres"));
    for (const QString &d : kDatabases) {
        // The encoding is part of the condition, so a database that exists with another encoding
        // counts as 0 and fails as a missing one does.
        EXPECT_EQ(count(admin, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1 "
                                              "AND pg_encoding_to_char(encoding) = 'UTF8'"), {d}), 1) << d.toStdString();
    }
    for (const QString &r : kRoles + kGroups)
        EXPECT_EQ(count(admin, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = $1"), {r}), 1) << r.toStdString();

    // The working role may create neither roles nor databases: it is no stepping stone to the
    // server's own rights.
    const auto g = admin.exec(QStringLiteral("SELECT rolcanlogin, rolcreatedb, rolcreaterole, rolsuper, rolinherit "
                                             "FROM pg_roles WHERE rolname = 'gestiune'"), {});
    ASSERT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.toBool(0, QStringLiteral("rolcanlogin")), true);
    EXPECT_EQ(g.toBool(0, QStringLiteral("rolcreatedb")), false);
    EXPECT_EQ(g.toBool(0, QStringLiteral("rolcreaterole")), false);
    EXPECT_EQ(g.toBool(0, QStringLiteral("rolsuper")), false);
    // With rolinherit the role uses the rights of its groups directly, without a SET ROLE first.
    EXPECT_EQ(g.toBool(0, QStringLiteral("rolinherit")), true);
    // Only gestiune is in the groups: the program's users and, its row marking no kind of user,
    // those that read and write the rows (not the administrators'); the owner of the companies is
    // in the group and nobody is in the owner. (The login roles other suites make for a while on
    // the same server, all named "zvt_...", are not the seed's.)
    EXPECT_EQ(admin.scalar(QStringLiteral(
                  "SELECT string_agg(r.rolname || '>' || m.rolname, ',' ORDER BY m.rolname, r.rolname) FROM pg_auth_members a "
                  "JOIN pg_roles r ON r.oid = a.member JOIN pg_roles m ON m.oid = a.roleid "
                  "WHERE m.rolname LIKE 'norvale%' AND r.rolname NOT LIKE 'zvt\\_%'")).toString(),
              QStringLiteral("gestiune>norvale,norvaleproprietar>norvale,gestiune>norvaleinserare,gestiune>norvalemodificare,"
                             "gestiune>norvalepersonal,gestiune>norvalesalarizare,gestiune>norvalestergere,gestiune>norvalevizualizare"));
    // The companies' owner is no account to connect with. Its rights reach others through
    // functions it owns that run as their definer, which the next test lists.
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = 'norvaleproprietar'")).toBool(), false);
    // The stored password is a hash, and it works.
    EXPECT_TRUE(admin.scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'gestiune'"))
                    .toString().startsWith(QStringLiteral("SCRAM-SHA-256$")));
    zv::db::ConnectionSettings asGestiune = zv::test::adminSettings(QStringLiteral("norvale"));
    asGestiune.user = QStringLiteral("gestiune");
    asGestiune.password = kGestiunePassword;
    PgConnection working;
    ASSERT_TRUE(working.open(asGestiune)) << working.lastError().toStdString();
    // The working role reads the shared lists, and changes neither a definition nor, without the
    // administrator's mark in its row, the users' rights or the list of companies; it creates
    // nothing.
    EXPECT_TRUE(working.tryExec(QStringLiteral("SELECT count(*) FROM public.zilelucratoare"))) << working.lastError().toStdString();
    // tryExec reports a refused statement as false, so a run of forbidden statements can be tried
    // on one connection without ending the test.
    EXPECT_FALSE(working.tryExec(QStringLiteral("ALTER TABLE public.scheme_zovirav ADD COLUMN proba int")));
    // Tries the role's own row on purpose: if gestiune could set its own administrator's mark, the
    // mark would protect nothing.
    EXPECT_FALSE(working.tryExec(QStringLiteral("UPDATE public.utilizatori SET administrare = true WHERE nume = 'gestiune'")));
    EXPECT_FALSE(working.tryExec(QStringLiteral("INSERT INTO public.scheme_zovirav (nume) VALUES ('zovirav0001')")));
    EXPECT_FALSE(working.tryExec(QStringLiteral("CREATE SCHEMA zovirav0001")));
    EXPECT_FALSE(working.tryExec(QStringLiteral("CREATE TABLE public.proba (id int)")));
    // A trigger runs with the rights of whoever fires it, so adding one to a shared list would let
    // the role act through other users. The function is built into PostgreSQL, so the refusal
    // comes from the missing right and not from an unknown function.
    EXPECT_FALSE(working.tryExec(QStringLiteral("CREATE TRIGGER proba BEFORE DELETE ON public.cor FOR EACH ROW "
                                                "EXECUTE FUNCTION suppress_redundant_updates_trigger()")));

    // quastel is not in this list; further down it is checked just for having no tables in its
    // public schema.
    for (const QString &d : {QStringLiteral("norvale"), QStringLiteral("telvu"), QStringLiteral("norvale_mfix"),
                             QStringLiteral("norvale_car")}) {
        PgConnection c = connectTo(d);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT string_agg(lanname, ',' ORDER BY lanname) FROM pg_language "
                                          "WHERE lanname LIKE 'pl%'")).toString(),
                  QStringLiteral("plperl,plperlu,plpgsql")) << d.toStdString();
        // False marks plperlu as an untrusted language, in which PostgreSQL lets only superusers
        // create functions.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT lanpltrusted FROM pg_language WHERE lanname = 'plperlu'")).toBool(),
                  false);
    }
    PgConnection telvu = connectTo(QStringLiteral("telvu"));
    EXPECT_EQ(count(telvu, QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'telvu'")), 1);
    PgConnection quastel = connectTo(QStringLiteral("quastel"));
    EXPECT_EQ(count(quastel, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")), 0);
}

// Compares the functions of the public schema with a complete list, so an added function, a
// changed signature, another owner or a grant too many fails here. Whoever adds a function to the
// seed has to add its row below.
TEST_F(SchemaSeed, UsersAreMadeOnlyThroughTheAdministratorsFunctions)
{
    // Each function belongs to the server's administrator, runs with its rights on a fixed search
    // path, and only the administrators' group may call it.
    const auto f = norvale.exec(QStringLiteral(
        "SELECT p.oid::regprocedure::text AS f, pg_get_userbyid(p.proowner) AS owner, p.prosecdef, "
        "array_to_string(p.proconfig, ';') AS config, "
        "has_function_privilege('norvaleadministrare', p.oid, 'EXECUTE') AS admins, "
        "has_function_privilege('norvale', p.oid, 'EXECUTE') AS users, "
        "has_function_privilege('public', p.oid, 'EXECUTE') AS public "
        "FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace ORDER BY 1"), {});
    // The companies' functions belong to their owner: the one that runs a registered step is for
    // every user, the restore's for those who may delete rows, the others for the administrators;
    // the grants' own function is for its callers alone and runs with their rights.
    struct Function {
        // The name is the signature as regprocedure prints it, with the argument types spelled
        // PostgreSQL's way and no schema, as public is on the search path. alsoFor may be null;
        // otherwise it names one more role that must be able to call the function.
        const char *name, *owner;
        bool definer, admins, users;
        const char *alsoFor;
    };
    // Rows are matched by position with the result of the query, so they must stand in the order
    // of its ORDER BY, that is by signature.
    const Function expected[] = {
        {"aplica_pas_firma(text,integer,integer,text,text)", "norvaleproprietar", true, false, true, nullptr},
        {"creeaza_schema_firma(text)", "norvaleproprietar", true, true, false, nullptr},
        {"creeaza_utilizator(text,text,boolean)", "postgres", true, true, false, nullptr},
        {"drept_administrare(text,boolean)", "postgres", true, true, false, nullptr},
        {"drepturi_firma(text)", "norvaleproprietar", false, false, false, nullptr},
        {"drepturi_utilizator(text)", "postgres", true, true, false, nullptr},
        {"restaurare_firma(text,boolean)", "norvaleproprietar", true, true, false, nullptr},
        {"restaurare_neincheiata()", "norvaleproprietar", true, false, false, nullptr},
        {"scheme_zovirav_luna_inapoi(text)", "norvaleproprietar", true, false, true, nullptr},
        {"scheme_zovirav_versiune()", "norvaleproprietar", false, false, false, nullptr},
        {"sterge_firma(bigint)", "norvaleproprietar", true, true, false, nullptr},
        {"sterge_utilizator(text)", "postgres", true, true, false, nullptr},
    };
    // Fatal, because the loop indexes expected by the row number: one function more in the
    // database would read past the end of the array.
    ASSERT_EQ(f.rowCount(), int(std::size(expected)));
    for (int i = 0; i < f.rowCount(); ++i) {
        const Function &e = expected[i];
        EXPECT_EQ(f.text(i, QStringLiteral("f")), QString::fromLatin1(e.name));
        EXPECT_EQ(f.text(i, QStringLiteral("owner")), QString::fromLatin1(e.owner)) << e.name;
        EXPECT_EQ(f.toBool(i, QStringLiteral("prosecdef")), e.definer) << e.name;
        // A function that runs with its owner's rights would otherwise look names up along the
        // caller's search path. pg_temp is named last because PostgreSQL searches the temporary
        // schema first when the path leaves it out.
        EXPECT_EQ(f.text(i, QStringLiteral("config")), QStringLiteral("search_path=pg_catalog, pg_temp")) << e.name;
        EXPECT_EQ(f.toBool(i, QStringLiteral("admins")), e.admins) << e.name;
        EXPECT_EQ(f.toBool(i, QStringLiteral("users")), e.users) << e.name;
        // PostgreSQL grants EXECUTE on a new function to PUBLIC by default, so this holds only if
        // the seed revokes it for each function.
        EXPECT_EQ(f.toBool(i, QStringLiteral("public")), false) << e.name;
        if (e.alsoFor)
            EXPECT_TRUE(norvale.scalar(QStringLiteral("SELECT has_function_privilege($1, $2, 'EXECUTE')"),
                                       {QString::fromLatin1(e.alsoFor), QStringLiteral("public.") + QString::fromLatin1(e.name)})
                            .toBool()) << e.name;
    }
}

TEST_F(SchemaSeed, PublicTablesWithTheirKeysAndDefaults)
{
    const QString tables = norvale.scalar(QStringLiteral(
        "SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'public'")).toString();
    // The whole list is compared, so a table too many fails just as a missing one does.
    EXPECT_EQ(tables, QStringLiteral("caen,coduriboli,cor,pasi_firma,restaurari_deschise,sarbatori,scheme,scheme_contabilitate,"
                                     "scheme_zovirav,trezorerii,utilizatori,zilelucratoare"));
    const QString keys = norvale.scalar(QStringLiteral(
        "SELECT string_agg(conrelid::regclass::text || ':' || conname, ',' ORDER BY conname) "
        "FROM pg_constraint WHERE contype = 'p' AND connamespace = 'public'::regnamespace")).toString();
    // The names sort by byte value, which puts "cheiePrimara..." with its capital P before
    // "cheieprimara...". PostgreSQL folds unquoted names to lower case, so the capitals also show
    // that these keys were created with quoted names.
    EXPECT_EQ(keys, QStringLiteral("caen:cheiePrimaraCaen,coduriboli:cheiePrimaraCoduriboli,cor:cheiePrimaraCor,"
                                   "scheme:cheiePrimaraScheme,scheme_contabilitate:cheiePrimaraSchemeContabilitate,"
                                   "trezorerii:cheiePrimaraTrezorerii,zilelucratoare:cheiePrimaraZilelucratoare,"
                                   "scheme_zovirav:cheieprimaraschemesalarii,utilizatori:cheieprimarautilizatori,"
                                   "pasi_firma:pasi_firma_pkey,restaurari_deschise:restaurari_deschise_pkey"));

    // An empty defaultValue stands for a column without a default, as the query turns null into
    // ''. Other defaults are written as PostgreSQL prints them, a text one with its cast.
    struct Column { const char *table, *column, *type, *defaultValue; };
    const Column columns[] = {
        {"scheme_zovirav", "luna", "smallint", "1"},
        {"scheme_zovirav", "anul", "smallint", "2009"},
        {"scheme_zovirav", "versiune_major", "smallint", "0"},
        {"scheme_zovirav", "sector", "numeric", "0"},
        {"scheme_zovirav", "f2", "character varying", ""},
        {"scheme", "anul", "smallint", "2009"},
        {"scheme", "id_lock", "integer", "0"},
        {"scheme_contabilitate", "luna", "smallint", "3"},
        {"scheme_contabilitate", "anul", "smallint", "2006"},
        {"scheme_contabilitate", "functie", "character varying", "'CALITATE NECOMPLETATA VEZI 8 CU 1'::character varying"},
        {"utilizatori", "administrare", "boolean", "false"},
        {"caen", "tarif", "numeric", ""},
        {"zilelucratoare", "id", "integer", "nextval('zilelucratoare_id_seq'::regclass)"},
    };
    for (const Column &c : columns) {
        const auto r = norvale.exec(QStringLiteral("SELECT data_type, coalesce(column_default, '') AS d "
                                                   "FROM information_schema.columns WHERE table_schema = 'public' "
                                                   "AND table_name = $1 AND column_name = $2"),
                                    {QString::fromLatin1(c.table), QString::fromLatin1(c.column)});
        // A misspelled table or column gives no row; stopping here names it, before the reads of
        // row 0 below.
        ASSERT_EQ(r.rowCount(), 1) << c.table << "." << c.column;
        EXPECT_EQ(r.text(0, QStringLiteral("data_type")), QString::fromLatin1(c.type)) << c.table << "." << c.column;
        EXPECT_EQ(r.text(0, QStringLiteral("d")), QString::fromLatin1(c.defaultValue)) << c.table << "." << c.column;
    }
    // The key column of zilelucratoare stands last; f2 stands after c3 in scheme_zovirav.
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = "
                                            "'zilelucratoare' ORDER BY ordinal_position DESC LIMIT 1")).toString(),
              QStringLiteral("id"));
    // The cut at 33 pins the position as well as the order: apart from these seven, no column may
    // have a higher number.
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                                            "information_schema.columns WHERE table_name = 'scheme_zovirav' AND "
                                            "ordinal_position > 33")).toString(),
              QStringLiteral("c3,f2,prefix,sufix,sector,coditm,codtara"));
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE relname = 'utilizatori'")).toString(),
              QStringLiteral("postgres"));
    // Companion lists: revoked from PUBLIC, granted to the group.
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT has_table_privilege('norvale', 'public.scheme', 'INSERT')")).toBool(), true);
    // has_table_privilege also counts what PUBLIC holds, so false for this group shows that PUBLIC
    // cannot read the table either.
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT has_table_privilege('norvalevizualizare', 'public.scheme', 'SELECT')")).toBool(), false);

    PgConnection mfix = connectTo(QStringLiteral("norvale_mfix"));
    // Compares the number of columns in the two databases, not their names or types.
    EXPECT_EQ(count(mfix, QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = 'scheme_contabilitate'")),
              count(norvale, QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name = 'scheme_contabilitate'")));
    PgConnection car = connectTo(QStringLiteral("norvale_car"));
    // directorgeneral is asked for but missing from the expected list: scheme_car must not have
    // that column, while the other three must appear in this order.
    EXPECT_EQ(car.scalar(QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns "
                                        "WHERE table_name = 'scheme_car' AND column_name IN ('presedinte', 'directorgeneral', "
                                        "'cod_unitate', 'versiune_minor_r')")).toString(),
              QStringLiteral("presedinte,cod_unitate,versiune_minor_r"));
    EXPECT_EQ(count(car, QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = 'cheiePrimaraSchemeCar'")), 1);
}

TEST_F(SchemaSeed, SeedRowsAndSequencesPastThem)
{
    const auto users = norvale.exec(QStringLiteral("SELECT id, nume, salarizare, personal, guest, administrare "
                                                   "FROM utilizatori ORDER BY id"), {});
    ASSERT_EQ(users.rowCount(), 2);
    EXPECT_EQ(users.text(0, QStringLiteral("nume")), QStringLiteral("postgres"));
    EXPECT_EQ(users.toBool(0, QStringLiteral("administrare")), true);
    EXPECT_EQ(users.toBool(0, QStringLiteral("salarizare")), false);
    EXPECT_EQ(users.text(1, QStringLiteral("nume")), QStringLiteral("gestiune"));
    for (const char *right : {"salarizare", "personal", "guest", "administrare"})
        EXPECT_EQ(users.toBool(1, QString::fromLatin1(right)), false) << right;

    // 18 years of 12 months, 2001 to 2018.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM zilelucratoare")), 216);
    // The id follows from the month: January 2001 is 0 * 12 + 1 = 1, and December 2018 is 17 * 12
    // + 12 = 216.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM zilelucratoare WHERE id <> (anul - 2001) * 12 + luna")), 0);
    struct Days { int year, month, days; };
    // January 2001 has 23 weekdays, less 1 and 2 January, which gives 21. April 2017 has 20, less
    // Orthodox Easter Monday on the 17th, which gives 19. In December 2018 the 1st is a Saturday
    // and takes nothing off, so 21 weekdays less the 25th and 26th leave 19.
    for (const Days d : {Days{2001, 1, 21}, Days{2009, 1, 20}, Days{2012, 2, 21}, Days{2016, 2, 21},
                         Days{2017, 4, 19}, Days{2006, 12, 18}, Days{2018, 12, 19}}) {
        EXPECT_EQ(count(norvale, QStringLiteral("SELECT zilelucratoare FROM zilelucratoare WHERE anul = $1 AND luna = $2"),
                        {d.year, d.month}), d.days) << d.year << "/" << d.month;
    }
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM zilelucratoare WHERE anul > 2018")), 0);

    // bool_and is true only if every name starts with the blank of the stored form followed by a
    // T, and the shortest length shows that none was left without its padding.
    const auto tz = norvale.exec(QStringLiteral("SELECT count(*) AS n, min(length(denumire)) AS shortest, "
                                                "bool_and(denumire LIKE ' T%') AS blank, min(cod) AS first, max(cod) AS last "
                                                "FROM trezorerii"), {});
    EXPECT_EQ(tz.toLongLong(0, QStringLiteral("n")), 202);
    EXPECT_EQ(tz.toLongLong(0, QStringLiteral("shortest")), 50);
    EXPECT_EQ(tz.toBool(0, QStringLiteral("blank")), true);
    EXPECT_EQ(tz.toLongLong(0, QStringLiteral("first")), 2);
    EXPECT_EQ(tz.toLongLong(0, QStringLiteral("last")), 706);
    // Pairs each row with the one of the next id and counts the pairs whose code does not rise.
    // None may be found, so ids follow the order of the codes, though the codes themselves have
    // gaps: 202 rows span 2 to 706.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM trezorerii t1 JOIN trezorerii t2 ON t2.id = t1.id + 1 "
                                            "WHERE t2.cod <= t1.cod")), 0);
    // The CAEN classes of the 2011 single declaration, with the work-accident rates the program
    // knows (the others without one).
    const auto cn = norvale.exec(QStringLiteral("SELECT count(*) AS n, count(tarif) AS cu_tarif, min(caen) AS first, "
                                                "max(caen) AS last, count(DISTINCT caen) AS distinct_codes FROM caen"), {});
    EXPECT_EQ(cn.toLongLong(0, QStringLiteral("n")), 615);
    // As many distinct codes as rows, so no class appears twice.
    EXPECT_EQ(cn.toLongLong(0, QStringLiteral("distinct_codes")), 615);
    // count(tarif) passes over nulls, so it gives the number of classes that have a rate.
    EXPECT_EQ(cn.toLongLong(0, QStringLiteral("cu_tarif")), 3);
    EXPECT_EQ(cn.text(0, QStringLiteral("first")), QStringLiteral("0111"));
    EXPECT_EQ(cn.text(0, QStringLiteral("last")), QStringLiteral("9900"));
    // The rates are compared as text, so the scale counts too: 0.150 keeps its last zero.
    EXPECT_EQ(norvale.exec(QStringLiteral("SELECT string_agg(caen || '=' || tarif, ',' ORDER BY caen) FROM caen "
                                          "WHERE tarif IS NOT NULL"), {}).text(0, 0),
              QStringLiteral("0111=0.242,4120=0.279,8531=0.150"));
    // Nomenclatures that the installation does not ship are empty.
    for (const char *t : {"cor", "coduriboli", "scheme_zovirav", "scheme"})
        EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))), 0) << t;

    // Rows the program adds without an id follow the seeds.
    EXPECT_EQ(count(norvale, QStringLiteral("INSERT INTO zilelucratoare (luna, anul, zilelucratoare) VALUES (1, 2019, 22) RETURNING id")), 217);
    // A row inserted with an explicit id does not move the sequence, so the seed must set the
    // sequence past its rows; otherwise this insert would draw an id already taken. Two users make
    // the next one 3, while the empty scheme_zovirav starts at 1.
    EXPECT_EQ(count(norvale, QStringLiteral("INSERT INTO utilizatori (nume) VALUES ('ana') RETURNING id")), 3);
    EXPECT_EQ(count(norvale, QStringLiteral("INSERT INTO trezorerii (cod, denumire) VALUES (999, 'x') RETURNING id")), 203);
    EXPECT_EQ(count(norvale, QStringLiteral("INSERT INTO scheme_zovirav (nume) VALUES ('zovirav0001') RETURNING id")), 1);
}

TEST_F(SchemaSeed, TheMainDatabaseUpdateFillsAnEmptyCaenListAsTheSeedDoes)
{
    // CAEN_UPDATE_SQL is a path set by the build, so the test runs the update script itself and
    // not a copy of it.
    QFile f(QStringLiteral(CAEN_UPDATE_SQL));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(f.readAll());
    // Reduces the list to its row count and a hash over ids and contents. The coalesce calls keep
    // a row with a null in the hash, since string_agg skips null values, and '-' keeps a missing
    // rate apart from any number.
    const auto rows = [this] {
        return norvale.scalar(QStringLiteral("SELECT count(*) || ':' || md5(string_agg(id || '|' || caen || '|' || "
                                             "coalesce(descriere, '') || '|' || coalesce(tarif::text, '-'), ',' "
                                             "ORDER BY id)) FROM caen")).toString();
    };
    const QString seeded = rows();
    // Guards the comparisons below: without it, two equally empty lists would pass as equal.
    ASSERT_TRUE(seeded.startsWith(QStringLiteral("615:"))) << seeded.toStdString();
    // an installation made before the list was shipped
    norvale.exec(QStringLiteral("DELETE FROM caen"));
    ASSERT_TRUE(norvale.tryExec(script)) << norvale.lastError().toStdString();
    // The ids are part of the hash, so the script must write the ids the seed wrote. New ones
    // drawn from the sequence would fail, because DELETE does not set the sequence back.
    EXPECT_EQ(rows(), seeded);
    // run again on every later update: nothing added
    ASSERT_TRUE(norvale.tryExec(script)) << norvale.lastError().toStdString();
    EXPECT_EQ(rows(), seeded);
    // After two runs of the script the next free id is still the one just past the 615 rows.
    EXPECT_EQ(count(norvale, QStringLiteral("INSERT INTO caen (caen) VALUES ('9999') RETURNING id")), 616);
}

namespace {

// The calendar of 2009 to 2018 computed apart from the program, by python3 with dateutil's
// Orthodox Easter: "YYYY-MM-DD" holidays, then "M/YYYY=N" working days, one a line.
QStringList independentCalendar()
{
    QProcess p;
    // The script starts at the left margin because Python reads indentation. Pentecost Monday is
    // 50 days after Easter Sunday, and range(2009, 2019) ends with 2018. Holidays are kept in a
    // set, so two on the same date would count once. The weekday count walks 31 days from the
    // first of the month and drops those that fall into the next month; Python's weekday() gives 0
    // for Monday, so below 5 means Monday to Friday.
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import datetime as dt
from dateutil.easter import easter, EASTER_ORTHODOX
for y in range(2009, 2019):
    e = easter(y, EASTER_ORTHODOX)
    h = {dt.date(y, 1, 1), dt.date(y, 1, 2), e + dt.timedelta(days=1), dt.date(y, 5, 1), e + dt.timedelta(days=50),
         dt.date(y, 8, 15), dt.date(y, 12, 1), dt.date(y, 12, 25), dt.date(y, 12, 26)}
    if y >= 2012: h.add(dt.date(y, 11, 30))
    if y >= 2017: h |= {dt.date(y, 1, 24), dt.date(y, 6, 1)}
    for d in sorted(h): print(d.isoformat())
for y in range(2009, 2019):
    for m in range(1, 13):
        n = sum(1 for k in range(31) if (dt.date(y, m, 1) + dt.timedelta(days=k)).month == m
                and (dt.date(y, m, 1) + dt.timedelta(days=k)).weekday() < 5)
        print('%d/%d=%d' % (m, y, n))
)")});
    // If python3 or dateutil is missing, the error text is returned in place of the calendar. The
    // caller then fails on the number of months and prints this text, so the cause is visible.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("python3: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(SchemaSeed, TheLegalHolidaysAndTheWorkingDaysOfTheCalendar)
{
    const QStringList calendar = independentCalendar();
    QStringList holidays, weekdays;
    // Only the lines with working days contain '=', which is enough to tell the two kinds apart.
    for (const QString &line : calendar)
        (line.contains(QLatin1Char('=')) ? weekdays : holidays) << line;
    // 10 years of 12 months. Fatal, as nothing below means anything without the calendar.
    ASSERT_EQ(weekdays.size(), 120) << calendar.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT string_agg(to_char(data, 'YYYY-MM-DD'), ' ' ORDER BY data) FROM sarbatori "
                                            "WHERE sarbatoare")).toString(),
              holidays.join(QLatin1Char(' ')));
    // The query before looked at marked rows alone; equal totals show that a new installation has
    // no unmarked ones.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM sarbatori")), holidays.size());
    // Working days: the weekdays less the holidays that fall on them.
    QStringList expected;
    for (const QString &w : weekdays) {
        const QString month = w.section(QLatin1Char('='), 0, 0);
        // "11/2012=22" splits into the month "11/2012" and 22 weekdays. St Andrew's day, 30
        // November 2012, is a Friday, so 21 are expected.
        int n = w.section(QLatin1Char('='), 1).toInt();
        for (const QString &h : holidays) {
            const QDate d = QDate::fromString(h, Qt::ISODate);
            // The month is written without a leading zero, as the Python lines have it. Qt counts
            // days of the week from 1 for Monday, so up to 5 is a weekday; a holiday at the
            // weekend takes nothing off.
            if (QStringLiteral("%1/%2").arg(d.month()).arg(d.year()) == month && d.dayOfWeek() <= 5)
                --n;
        }
        expected << QStringLiteral("%1=%2").arg(month).arg(n);
    }
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT string_agg(luna || '/' || anul || '=' || zilelucratoare, ' ' ORDER BY anul, "
                                            "luna) FROM zilelucratoare WHERE anul BETWEEN 2009 AND 2018")).toString(),
              expected.join(QLatin1Char(' ')));
    // Known months: St Andrew's day from 2012, Pentecost Monday, 1 June and 24 January from 2017.
    struct Days { int year, month, days; };
    // These figures do not depend on the Python calendar. November 2011 keeps its 22 weekdays
    // because 30 November was not yet a holiday. June 2012 has 21, less Pentecost Monday on the
    // 4th, which gives 20. June 2017 has 22, less the 1st and Pentecost Monday on the 5th, which
    // gives 20.
    for (const Days d : {Days{2012, 11, 21}, Days{2011, 11, 22}, Days{2012, 6, 20}, Days{2009, 6, 21}, Days{2017, 6, 20},
                         Days{2017, 1, 20}, Days{2016, 1, 20}, Days{2012, 12, 19}})
        EXPECT_EQ(count(norvale, QStringLiteral("SELECT zilelucratoare FROM zilelucratoare WHERE anul = $1 AND luna = $2"),
                        {d.year, d.month}), d.days) << d.year << "/" << d.month;
}

TEST_F(SchemaSeed, TheMainDatabaseScriptMendsAnOlderInstallationsCalendarButNotTheClerksFigures)
{
    // As an installation seeded before: no holidays, the working days shipped then, one month the
    // clerk changed (June 2012 from 21 to 19), one holiday the clerk unmarked (1 May 2012).
    const struct { int luna, anul, vechi; } shipped[] = {{6, 2009, 22}, {8, 2011, 23}, {6, 2012, 21}, {11, 2012, 22},
                                                        {6, 2017, 22}, {11, 2018, 22}};
    // The fixture has just seeded the current calendar, so it is taken back by hand to the older
    // state before the script runs.
    norvale.exec(QStringLiteral("DELETE FROM sarbatori"));
    // 2 May is not a legal holiday of the calendar and 1 May is one. Both rows must come through
    // as they are, which shows that the script neither removes a date it does not know nor marks
    // an existing one again.
    norvale.exec(QStringLiteral("INSERT INTO sarbatori (data, sarbatoare) VALUES ('2012-05-01', false), ('2012-05-02', false)"));
    for (const auto &r : shipped)
        norvale.exec(QStringLiteral("UPDATE zilelucratoare SET zilelucratoare = $3 WHERE luna = $1 AND anul = $2"),
                     {r.luna, r.anul, r.vechi});
    // The loop has put June 2012 to the shipped 21; 19 differs both from that and from the correct
    // 20, so any overwriting by the script would show.
    norvale.exec(QStringLiteral("UPDATE zilelucratoare SET zilelucratoare = 19 WHERE luna = 6 AND anul = 2012"));
    norvale.exec(principalScript());
    norvale.exec(principalScript()); // a second run adds nothing
    // Months that still hold the shipped figure go down by their holidays on weekdays: August 2011
    // from 23 to 22 for the 15th, June 2017 from 22 to 20 for two of them. June 2012 no longer
    // holds the shipped 21 and stays at 19.
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT string_agg(luna || '/' || anul || '=' || zilelucratoare, ' ' ORDER BY anul, "
                                            "luna) FROM zilelucratoare WHERE (luna, anul) IN ((6, 2009), (8, 2011), (6, 2012), "
                                            "(11, 2012), (6, 2017), (11, 2018))")).toString(),
              QStringLiteral("6/2009=21 8/2011=22 6/2012=19 11/2012=21 6/2017=20 11/2018=21"));
    // No date may occur twice, neither from the second run nor from 1 May being added beside the
    // clerk's unmarked row.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM sarbatori")), count(norvale, QStringLiteral(
        "SELECT count(DISTINCT data) FROM sarbatori")));
    EXPECT_EQ(norvale.scalar(QStringLiteral("SELECT string_agg(to_char(data, 'DD.MM') || '=' || sarbatoare, ' ' ORDER BY data) "
                                            "FROM sarbatori WHERE data BETWEEN '2012-04-01' AND '2012-06-30'")).toString(),
              QStringLiteral("16.04=true 01.05=false 02.05=false 04.06=true"));
    // The legal holidays are 9 a year for 2009 to 2011, 10 for 2012 to 2016 and 12 for 2017 and
    // 2018: 27 + 50 + 24 = 101. The unmarked 1 May 2012 takes one off.
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM sarbatori WHERE sarbatoare")), 100);
}

TEST_F(SchemaSeed, SecondRunChangesNothing)
{
    const QString before = snapshot(norvale);
    // A separate recorder, so that messages of this run are not mixed with those of the seeding in
    // SetUp. The inner block puts the previous message boxes back before the checks.
    zv::ui::ScriptedMessageBoxes again;
    {
        zv::ui::ScopedMessageBoxes scope(&again);
        EXPECT_EQ(runSchemaSeed(testOptions()), 0);
    }
    EXPECT_TRUE(again.shown().isEmpty());
    // The snapshot also holds the column defaults, so a default altered by the second run would be
    // found even though no row was added.
    EXPECT_EQ(snapshot(norvale), before);
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM zilelucratoare")), 216);
    EXPECT_EQ(count(norvale, QStringLiteral("SELECT count(*) FROM utilizatori")), 2);
}

// Uses no fixture, as no server is reached and nothing has to be created or removed. The seed must
// go on to the next connection after a failed one, and not stop at the first.
TEST(SchemaSeedRun, UnreachableServerGivesOneMessagePerConnection)
{
    SeedOptions o = testOptions();
    o.port = 1; // nothing listens there
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    EXPECT_EQ(runSchemaSeed(o), 0);
    // Fatal, since with no messages at all the loop below would check nothing and pass.
    ASSERT_EQ(boxes.shown().size(), 5);
    for (const auto &m : boxes.shown()) {
        EXPECT_EQ(m.type, zv::ui::MsgType::Error);
        EXPECT_FALSE(m.text.isEmpty());
    }
}

TEST(SchemaSeedRun, ProgramExitsZeroAndWritesTheMessagesToStandardError)
{
    QProcess p;
    // Starts from the environment of the test itself, so the program still finds its libraries;
    // just the two passwords are added, which keeps them off the command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOVIRAV_PG_ADMIN_PASSWORD"), QStringLiteral("secret-never-shown"));
    env.insert(QStringLiteral("ZOVIRAV_GESTIUNE_PASSWORD"), QStringLiteral("another-secret"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SCHEMASEED_PROGRAM), {QStringLiteral("127.0.0.1"), QStringLiteral("1")});
    // Gives the program an end of file on standard input, so it could not wait there for an
    // answer.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    // Checked before the exit code, which has a meaning only when the process did not crash.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Five failed connections, each expected to name the host once in its message.
    EXPECT_EQ(err.count(QStringLiteral("127.0.0.1")), 5) << err.toStdString();
    // The word occurs in both passwords, so one search covers the two of them.
    EXPECT_FALSE(err.contains(QStringLiteral("secret")));
}

// The two arguments count only as a pair. If either is missing or empty, or the port is not a
// number, both fall back, so a given host is never combined with the default port. Arguments after
// the second are ignored.
TEST(SchemaSeedArguments, HostAndPortFallBackTogether)
{
    struct Case { QStringList args; const char *host; int port; };
    const Case cases[] = {
        {{}, "127.0.0.1", 5432},
        {{"db.firma.ro"}, "127.0.0.1", 5432},
        {{"db.firma.ro", ""}, "127.0.0.1", 5432},
        {{"", "5433"}, "127.0.0.1", 5432},
        {{"db.firma.ro", "cinci"}, "127.0.0.1", 5432},
        {{"db.firma.ro", "5433"}, "db.firma.ro", 5433},
        {{"10.0.0.2", "6000", "extra"}, "10.0.0.2", 6000},
    };
    for (const Case &c : cases) {
        SeedOptions o;
        // Neither value is a default or occurs in the cases, so a fallback passes only if
        // applyHostAndPort writes both fields itself.
        o.host = QStringLiteral("x");
        o.port = 1;
        applyHostAndPort(c.args, o);
        EXPECT_EQ(o.host, QString::fromLatin1(c.host)) << c.args.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(o.port, c.port) << c.args.join(QLatin1Char('|')).toStdString();
    }
}
