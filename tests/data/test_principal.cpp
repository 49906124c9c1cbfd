// The main-database script of update.xml: the functions through which the program's
// administrators create, change and drop users, and what the working role can no longer do. On
// the test cluster, as the working role of an installation (a member of norvale and
// norvaleadministrare, no right to create roles) and as a plain user (norvale only).
#include <maindatabase.h>
#include <passwordverifier.h>
#include <programgroup.h>

#include <gtest/gtest.h>

using zv::db::PgConnection;
using zv::test::TestRole;

namespace {

// A suite-wide database and two roles are shared by the tests, while each test gets its own
// connection as the working role. Statements under test go through asLucru or a plain user's
// connection; db() prepares the roles and reads the catalogs, so a check does not depend on the
// rights being tested.
class Principal : public zv::test::DbTest {
protected:
    // The base set-up comes first because seeding and both roles go through db(). The insert comes
    // last: it needs the utilizatori table and the name of the role just made.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::seedMainDatabase(db());
        lucru = new TestRole(db(), QStringLiteral("zvt_lucru"), {zv::schema::kProgramGroup, zv::schema::kAdministratorsGroup});
        simplu = new TestRole(db(), QStringLiteral("zvt_simplu"), {zv::schema::kProgramGroup});
        // The working role administers the program: its row says so.
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true)"), {lucru->name()});
    }
    // The roles were made through db(), so they are deleted before the base class takes its part
    // down.
    static void TearDownTestSuite()
    {
        delete lucru;
        delete simplu;
        DbTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        asLucru = zv::test::connectAs(*lucru, database().name());
    }
    // The connection is closed before any role is dropped. Googletest builds a new fixture object
    // for each test, so the list of names starts empty every time.
    void TearDown() override
    {
        asLucru.reset();
        for (const QString &name : made)
            TestRole::dropRole(db(), name);
    }

    /// A role name of this test (dropped at its end).
    QString nameOf(const QString &text)
    {
        // Roles belong to the whole cluster, not to one database, so the process id keeps two runs
        // apart: "zvt_strain" in process 4711 becomes "zvt_strain 4711". The space means the name
        // must be quoted wherever it is written into SQL. A name is noted before its role exists,
        // so a creation that is refused is also handed to dropRole.
        made << QStringLiteral("%1 %2").arg(text).arg(QCoreApplication::applicationPid());
        return made.last();
    }
    QString verifier(PgConnection &c, const QString &password, const QString &user)
    {
        return zv::db::scramVerifier(c, password, user);
    }
    QString groupsOf(const QString &role)
    {
        // In pg_auth_members, roleid is the group and member is the role inside it, so only direct
        // memberships are listed. The ordering lets tests compare against one fixed string, and
        // coalesce gives an empty string instead of NULL for a role without groups.
        return db().scalar(QStringLiteral("select coalesce(string_agg(g.rolname, ',' order by g.rolname), '') "
                                          "from pg_auth_members m join pg_roles g on g.oid = m.roleid "
                                          "join pg_roles r on r.oid = m.member where r.rolname = $1"),
                           {role}).toString();
    }

    static inline TestRole *lucru = nullptr;
    static inline TestRole *simplu = nullptr;
    std::unique_ptr<PgConnection> asLucru;
    QStringList made;
};

} // namespace

// Tries to raise the working role's rights first by plain SQL, then through the three functions,
// and afterwards reads the catalogs to see that nothing changed.
TEST_F(Principal, TheWorkingRoleCannotReachTheServersOwnRights)
{
    PgConnection &c = *asLucru;
    const QString self = c.quoteIdentifier(lucru->name());
    // A login role of the server that is in neither group of the program. The functions must
    // refuse to grant it the right or to drop it, although it is an ordinary role.
    const QString outsider = nameOf(QStringLiteral("zvt_strain"));
    db().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(db().quoteIdentifier(outsider)));
    const QStringList refused = {
        QStringLiteral("GRANT pg_execute_server_program TO %1").arg(self),
        QStringLiteral("GRANT pg_read_server_files TO %1").arg(self),
        QStringLiteral("GRANT pg_write_server_files TO %1").arg(self),
        QStringLiteral("GRANT pg_read_all_data TO %1").arg(self),
        QStringLiteral("GRANT postgres TO %1").arg(self),
        QStringLiteral("GRANT %1 TO %2").arg(c.quoteIdentifier(outsider), self),
        QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(self),
        QStringLiteral("ALTER ROLE %1 SUPERUSER").arg(self),
        QStringLiteral("ALTER ROLE %1 CREATEDB").arg(self),
        QStringLiteral("CREATE ROLE zvt_nou"),
        QStringLiteral("CREATE DATABASE zvt_nou"),
        QStringLiteral("COPY (select 1) TO PROGRAM 'id'"),
        // Through the functions: nothing but a user of the program.
        QStringLiteral("select public.creeaza_utilizator('pg_execute_server_program', %1, false)")
            .arg(c.quoteLiteral(verifier(c, QStringLiteral("x"), QStringLiteral("pg_execute_server_program")))),
        QStringLiteral("select public.creeaza_utilizator('norvale', %1, true)")
            .arg(c.quoteLiteral(verifier(c, QStringLiteral("x"), QStringLiteral("norvale")))),
        QStringLiteral("select public.drept_administrare('postgres', true)"),
        QStringLiteral("select public.drept_administrare(%1, true)").arg(c.quoteLiteral(outsider)),
        QStringLiteral("select public.sterge_utilizator('postgres')"),
        QStringLiteral("select public.sterge_utilizator('norvaleadministrare')"),
        QStringLiteral("select public.sterge_utilizator(%1)").arg(c.quoteLiteral(outsider)),
    };
    // Every statement runs even after one has failed its expectation, and the message names the
    // statement.
    for (const QString &sql : refused) {
        EXPECT_FALSE(c.tryExec(sql)) << sql.toStdString();
        // Ends a transaction that the failed statement may have left aborted, which would make the
        // next ones fail for the wrong reason. With no transaction open PostgreSQL only warns, so
        // the result is ignored.
        c.tryExec(QStringLiteral("rollback"));
    }
    // A refusal alone does not show that nothing was done, so the memberships are compared too:
    // the working role keeps exactly its two groups and the outsider still has none.
    EXPECT_EQ(groupsOf(lucru->name()), QStringLiteral("norvale,norvaleadministrare"));
    EXPECT_EQ(groupsOf(outsider), QString());
    const auto r = db().exec(QStringLiteral("select rolsuper, rolcreaterole, rolcreatedb from pg_roles where rolname = $1"),
                             {lucru->name()});
    // PostgreSQL writes a boolean as t or f, so three rights that are all off join to "fff".
    EXPECT_EQ(r.text(0, 0) + r.text(0, 1) + r.text(0, 2), QStringLiteral("fff"));
    // pg_execute_server_program is a predefined role that exists on the server anyway, without
    // login; the query therefore asks for roles that can log in.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_roles where rolname in ('zvt_nou', 'pg_execute_server_program') "
                                         "and rolcanlogin")).toInt(), 0);
}

// Follows one user through its whole life: created, logged in, given and refused the
// administrators' right, dropped, and dropped once more.
TEST_F(Principal, AUserIsAPlainLoginRoleOfTheGroupsWithTheNameAsTyped)
{
    PgConnection &c = *asLucru;
    // The space, the apostrophe and the double quotes would each break a statement the function
    // builds without quoting the name. The password has the same kinds of characters and a
    // backslash.
    const QString nume = nameOf(QStringLiteral("Ana Maria O'Neil \"Pop\""));
    const QString parola = QStringLiteral("o parola cu ' si \\ si \"");
    c.exec(QStringLiteral("select public.creeaza_utilizator($1, $2, $3)"), {nume, verifier(c, parola, nume), false});
    const auto r = db().exec(QStringLiteral("select rolcanlogin, rolsuper, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls, "
                                            "rolinherit from pg_roles where rolname = $1"),
                             {nume});
    ASSERT_EQ(r.rowCount(), 1);
    QString flags;
    // The flags are joined in the order of the select, so the first letter is rolcanlogin and the
    // last is rolinherit.
    for (int i = 0; i < r.columnCount(); ++i)
        flags += r.text(0, i);
    EXPECT_EQ(flags, QStringLiteral("tffffft")); // login, inherit, nothing else
    EXPECT_EQ(groupsOf(nume), QStringLiteral("norvale"));

    // Takes the server and database from the administrator's settings and replaces only the user
    // and the password.
    zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
    s.user = nume;
    s.password = parola;
    PgConnection user;
    // Logging in with the clear password shows that the role was stored with a verifier that fits
    // it, and session_user then shows that the name was kept character for character.
    ASSERT_TRUE(user.open(s)) << user.lastError().toStdString();
    EXPECT_EQ(user.scalar(QStringLiteral("select session_user")).toString(), nume);
    s.password = QStringLiteral("alta");
    PgConnection wrong;
    // Without this refusal the login above would prove little, since a server that asks for no
    // password would let anyone in.
    EXPECT_FALSE(wrong.open(s));

    // The administrators' group follows the right; a second grant or revoke is no error.
    for (bool admin : {true, true, false, false}) {
        // Each value is sent twice in a row, so the second call finds the membership already as
        // asked and must leave it so.
        c.exec(QStringLiteral("select public.drept_administrare($1, $2)"), {nume, admin});
        EXPECT_EQ(groupsOf(nume), admin ? QStringLiteral("norvale,norvaleadministrare") : QStringLiteral("norvale"));
    }
    user.close();
    // The function answers true when it dropped a role and false when there was none, as the
    // second call below shows.
    EXPECT_EQ(c.scalar(QStringLiteral("select public.sterge_utilizator($1)"), {nume}).toBool(), true);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_roles where rolname = $1"), {nume}).toInt(), 0);
    // A role that is gone: nothing to drop, no error.
    EXPECT_EQ(c.scalar(QStringLiteral("select public.sterge_utilizator($1)"), {nume}).toBool(), false);

    // An administrator of the program is made in both groups.
    const QString sef = nameOf(QStringLiteral("SEF"));
    c.exec(QStringLiteral("select public.creeaza_utilizator($1, $2, $3)"), {sef, verifier(c, parola, sef), true});
    EXPECT_EQ(groupsOf(sef), QStringLiteral("norvale,norvaleadministrare"));
}

// Gives creeaza_utilizator one bad argument at a time and checks the message as well, so that a
// refusal for some other reason does not pass.
TEST_F(Principal, WhatTheFunctionsRefuse)
{
    PgConnection &c = *asLucru;
    // A well-formed verifier, reused in the cases where the name is what is wrong.
    const QString v = verifier(c, QStringLiteral("x"), QStringLiteral("x"));
    struct Case {
        QString nume, verificator, message;
    };
    // PostgreSQL keeps 63 bytes of a role name and cuts off the rest, so 64 letters are one too
    // many. The limit counts bytes, not letters: the letter of the third case takes two bytes in
    // UTF-8, hence 32 of them are also refused. The last case expects the server's English wording
    // for a role that exists.
    const Case cases[] = {
        {QString(), v, QStringLiteral("Numele utilizatorului lipseste.")},
        {QString(64, QLatin1Char('a')), v, QStringLiteral("este prea lung")},
        {QString(32, QChar(0x0103)), v, QStringLiteral("este prea lung")}, // 32 letters, 64 bytes
        {nameOf(QStringLiteral("zvt_clar")), QStringLiteral("parola in clar"), QStringLiteral("verificator SCRAM-SHA-256")},
        {nameOf(QStringLiteral("zvt_md5")), QStringLiteral("md5") + QString(32, QLatin1Char('a')),
         QStringLiteral("verificator SCRAM-SHA-256")},
        {lucru->name(), v, QStringLiteral("already exists")},
    };
    for (const Case &k : cases) {
        EXPECT_FALSE(c.tryExec(QStringLiteral("select public.creeaza_utilizator($1, $2, false)"), {k.nume, k.verificator}))
            << k.nume.toStdString();
        EXPECT_TRUE(c.lastError().contains(k.message)) << c.lastError().toStdString();
    }
    // The names end in the process id, so they are matched by their beginning.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_roles where rolname like 'zvt_clar%' or rolname like 'zvt_md5%'"))
                  .toInt(),
              0);

    // A plain user of the program may call none of them.
    auto plain = zv::test::connectAs(*simplu, database().name());
    // The verifier can stand between plain apostrophes because its base64 text and separators
    // contain none.
    for (const QString &sql : {QStringLiteral("select public.creeaza_utilizator('zvt_x', '%1', false)").arg(v),
                               QStringLiteral("select public.drept_administrare(%1, true)").arg(plain->quoteLiteral(simplu->name())),
                               QStringLiteral("select public.sterge_utilizator(%1)").arg(plain->quoteLiteral(lucru->name()))}) {
        EXPECT_FALSE(plain->tryExec(sql)) << sql.toStdString();
        // 42501 is PostgreSQL's insufficient_privilege. Checking the code shows that the call
        // itself was denied, not that an argument was found wrong.
        EXPECT_EQ(plain->lastSqlState(), QStringLiteral("42501")) << plain->lastError().toStdString();
    }
    EXPECT_EQ(groupsOf(simplu->name()), QStringLiteral("norvale"));
}

// Checks the rights on the utilizatori table from both sides, then widens them by hand and lets
// the script narrow them again.
TEST_F(Principal, EveryUserReadsTheUsersRightsAndOnlyAnAdministratorWritesThem)
{
    auto plain = zv::test::connectAs(*simplu, database().name());
    const QString nume = plain->quoteLiteral(simplu->name());
    // One statement for each kind of writing. The insert would make the plain user an
    // administrator in the table.
    const QStringList writes = {
        QStringLiteral("insert into public.utilizatori (nume, administrare) values (%1, true)").arg(nume),
        QStringLiteral("update public.utilizatori set administrare = true"),
        QStringLiteral("delete from public.utilizatori"),
    };
    // Used before and after the script runs. Equal counts on both connections mean that the plain
    // user sees all the rows, not merely that it may select.
    auto plainWritesNothing = [&] {
        EXPECT_EQ(plain->scalar(QStringLiteral("select count(*) from public.utilizatori")).toInt(),
                  db().scalar(QStringLiteral("select count(*) from public.utilizatori")).toInt());
        for (const QString &sql : writes) {
            EXPECT_FALSE(plain->tryExec(sql)) << sql.toStdString();
            EXPECT_EQ(plain->lastSqlState(), QStringLiteral("42501")) << plain->lastError().toStdString();
        }
    };
    plainWritesNothing();
    // The users window, as an administrator of the program.
    PgConnection &admin = *asLucru;
    // Insert, update and delete are each used once on the same row, found by the returned id, so
    // the table ends with the rows it had.
    const QString id = admin.scalar(QStringLiteral("insert into public.utilizatori (nume, salarizare) values ($1, true) returning id"),
                                    {simplu->name()}).toString();
    admin.exec(QStringLiteral("update public.utilizatori set personal = true where id = $1"), {id});
    admin.exec(QStringLiteral("delete from public.utilizatori where id = $1"), {id});

    // An installation made before gave the whole group every right; the script, run by the
    // server's administrator, takes the writing back.
    db().exec(QStringLiteral("grant all on public.utilizatori to norvale"));
    // PostgreSQL checks the update right even when no row matches, so "where false" tests the
    // right without changing data. It must succeed here, or the refusal after the script would
    // show nothing.
    EXPECT_TRUE(plain->tryExec(QStringLiteral("update public.utilizatori set guest = guest where false")));
    EXPECT_TRUE(db().tryExec(schemaseed::principalScript())) << db().lastError().toStdString();
    plainWritesNothing();
    // The script must take the writing from the whole group without taking it from the program's
    // administrators.
    EXPECT_TRUE(admin.tryExec(QStringLiteral("update public.utilizatori set guest = guest where false"))) << admin.lastError().toStdString();
}

// Lets a role that holds CREATEROLE and CREATEDB run the script itself, then checks that it has
// lost both and who owns the functions.
TEST_F(Principal, TheWorkingRoleOfAnOlderInstallationGivesUpCreatingRoles)
{
    // An installation made before the users' functions: gestiune could create roles and databases.
    TestRole::dropRole(db(), QStringLiteral("gestiune"));
    const QString password = QStringLiteral("veche");
    db().exec(QStringLiteral("CREATE ROLE gestiune LOGIN CREATEROLE CREATEDB PASSWORD %1")
                  .arg(db().quoteLiteral(zv::db::scramVerifier(db(), password, QStringLiteral("gestiune")))));
    db().exec(QStringLiteral("GRANT norvale TO gestiune"));
    zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
    s.user = QStringLiteral("gestiune");
    s.password = password;
    {
        // The block closes gestiune's connection before the results are read through db().
        PgConnection g;
        ASSERT_TRUE(g.open(s)) << g.lastError().toStdString();
        // Run as the program runs the main-database script: its error ignored.
        EXPECT_TRUE(g.tryExec(schemaseed::principalScript())) << g.lastError().toStdString();
    }
    const auto r = db().exec(QStringLiteral("select rolcreaterole, rolcreatedb from pg_roles where rolname = 'gestiune'"));
    EXPECT_EQ(r.text(0, 0) + r.text(0, 1), QStringLiteral("ff"));
    // The users' functions stay the administrator's, the companies' the owner's.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(distinct pg_get_userbyid(proowner), ',') from pg_proc "
                                         "where pronamespace = 'public'::regnamespace and proname like '%utilizator%'")).toString(),
              QStringLiteral("postgres"));
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(distinct pg_get_userbyid(proowner), ',') from pg_proc "
                                         "where pronamespace = 'public'::regnamespace and proname like '%firma%'")).toString(),
              QStringLiteral("norvaleproprietar"));
    // Run again by the server's administrator, it changes nothing of the users.
    EXPECT_TRUE(db().tryExec(schemaseed::principalScript())) << db().lastError().toStdString();
    // Two runs of the script leave the role in the program's group and do not add it to the
    // administrators'.
    EXPECT_EQ(groupsOf(QStringLiteral("gestiune")), QStringLiteral("norvale"));
    TestRole::dropRole(db(), QStringLiteral("gestiune"));
}
