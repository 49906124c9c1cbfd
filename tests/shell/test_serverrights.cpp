// The server keeps the program's rights: on a main database as the main-database script makes it,
// with a company made and upgraded the program's way by an administrator of the program, a clerk
// cannot plant anything that a session of the server's administrator then runs (the company's
// trigger function, a trigger on the company list or on a nomenclature, a function in public that
// would win over the catalogue's, a trigger on a company table), and the rights of the users' rows
// are the server's: what a clerk, a guest and a role without a row may do. On the test cluster,
// as roles of the test.
#include <companies.h>
#include <menurights.h>
#include <updatescript.h>

#include <tfutilizatori.h>
#include <utilizatori.h>

#include <udm.h>
#include <vextorgrid.h>

#include <maindatabase.h>
#include <programgroup.h>
#include <schemasteps.h>

#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::shell;
using zv::test::TestRole;

namespace {

class ServerRights : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::seedMainDatabase(db());
        administrator = new TestRole(db(), QStringLiteral("zvt_admin"), {zv::schema::kProgramGroup});
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true)"), {administrator->name()});
        db().exec(QStringLiteral("select public.drepturi_utilizator($1)"), {administrator->name()});
    }
    static void TearDownTestSuite()
    {
        delete administrator;
        DbTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        QString error;
        const std::optional<QDomDocument> doc = loadScriptFile(QStringLiteral(ZOVIRAV_UPDATE_XML), &error);
        ASSERT_TRUE(doc) << error.toStdString();
        updateXml = *doc;
        ASSERT_TRUE(a.settings.load(QStringLiteral(ZOVIRAV_SETTINGS_XML), &error)) << error.toStdString();
        // The server's administrator shows the company list once: the main-database script and
        // the registration of the steps.
        runMainScripts(db(), updateXml, QString());
        ASSERT_TRUE(a.db.open(administrator->settings(database().name()))) << a.db.lastError().toStdString();
        company = createCompany(a.db, a.settings, QStringLiteral("ALFA SRL"));
        open(company);
        other = createCompany(a.db, a.settings, QStringLiteral("BETA SRL"));
        open(other);
        ASSERT_EQ(boxes.texts(), QStringList{});
    }
    void TearDown() override
    {
        clerk.reset();
        a.db.close();
        for (const QString &name : made)
            TestRole::dropRole(db(), name);
    }

    /// A user made by the administrator through the users' functions, with the right `right`
    /// (salarizare, personal or guest; several apart by blanks; none when empty), and a
    /// connection of his.
    std::unique_ptr<zv::db::PgConnection> newUser(const QString &right)
    {
        made << QStringLiteral("zvt_%1_%2").arg(QString(right).replace(QLatin1Char(' '), QLatin1Char('_'))).arg(QCoreApplication::applicationPid());
        const QString parola = QStringLiteral("parola %1").arg(right);
        zv::data::Table utilizatori;
        utilizatori.setConnection(&a.db);
        utilizatori.setTableName(QStringLiteral("utilizatori"));
        utilizatori.open();
        utilizatori.append();
        utilizatori[QStringLiteral("nume")].setValue(made.last());
        for (const QString &r : right.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            utilizatori[r].setValue(true);
        zv::admin::adaugaUtilizator(utilizatori, parola);
        zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
        s.user = made.last();
        s.password = parola;
        auto c = std::make_unique<zv::db::PgConnection>();
        EXPECT_TRUE(c->open(s)) << c->lastError().toStdString();
        return c;
    }
    /// The company opened by the administrator, its steps run.
    void open(const CompanyRow &row)
    {
        try {
            openCompany(a, row, updateXml, {});
        } catch (const UpgradeError &e) {
            ADD_FAILURE() << e.text.toStdString() << "\n" << e.serverMessage.toStdString();
        }
    }
    bool superuser(const QString &role)
    {
        return db().scalar(QStringLiteral("select rolsuper or rolcreaterole or rolcreatedb from pg_roles where rolname = $1"),
                           {role}).toBool();
    }
    /// The server's SQLSTATE of `sql` run by `c`, empty when it ran.
    QString refusal(zv::db::PgConnection &c, const QString &sql)
    {
        try {
            c.exec(sql);
            return {};
        } catch (const zv::db::DbError &e) {
            return e.sqlState().isEmpty() ? QStringLiteral("?") : e.sqlState();
        }
    }

    static inline TestRole *administrator = nullptr;
    QDomDocument updateXml;
    Session a;
    CompanyRow company, other;
    std::unique_ptr<zv::db::PgConnection> clerk;
    QStringList made;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(ServerRights, AClerkPlantsNothingTheServersAdministratorRuns)
{
    clerk = newUser(QStringLiteral("personal"));
    const QString me = made.last();
    const QString s = company.nume;
    // What the planted code would do, run by the server's administrator.
    const QString escalate = QStringLiteral("alter role %1 superuser; copy (select 1) to program 'id'").arg(clerk->quoteIdentifier(me));
    clerk->exec(QStringLiteral("create function pg_temp.planted() returns trigger language plpgsql as $$ begin "
                               "reset role; %1; return new; end $$").arg(escalate));
    struct Plant {
        const char *way;
        QString sql;
    };
    const Plant plants[] = {
        {"the company's trigger function",
         QStringLiteral("create or replace function %1.zv_parametri_numeluna() returns trigger language plpgsql as $$ begin "
                        "%2; return new; end $$").arg(s, escalate)},
        {"a trigger on the company list",
         QStringLiteral("create trigger planted before update on public.scheme_zovirav for each row execute function pg_temp.planted()")},
        {"a trigger on a nomenclature",
         QStringLiteral("create trigger planted before delete on public.cor for each row execute function pg_temp.planted()")},
        {"a function in public",
         QStringLiteral("create function public.upper(character varying) returns text language plpgsql as $$ begin "
                        "%1; return pg_catalog.upper($1::text); end $$").arg(escalate)},
        {"a trigger on a company table",
         QStringLiteral("create trigger planted before insert on %1.parametri for each row execute function pg_temp.planted()").arg(s)},
        {"a table of his in public", QStringLiteral("create table public.planted (id int)")},
        {"a schema of his", QStringLiteral("create schema planted")},
        {"a function in the company", QStringLiteral("create function %1.planted() returns int language sql as 'select 1'").arg(s)},
    };
    for (const Plant &p : plants)
        EXPECT_EQ(refusal(*clerk, p.sql), QStringLiteral("42501")) << p.way;

    // The administrator's operations that would have run them: the month opening, the company's
    // data, the COR reload, the data repair's search, an upgrade step.
    db().exec(QStringLiteral("insert into %1.parametri (luna, anul, zilelucratoare) values (1, 2012, 21)").arg(s));
    db().exec(QStringLiteral("update public.scheme_zovirav set numefirma = numefirma where id = $1"), {company.id});
    db().exec(QStringLiteral("delete from public.cor where cod = -1"));
    db().exec(QStringLiteral("select count(*) from public.cor where strpos(upper(denumire), upper($1)) > 0"), {QStringLiteral("x")});
    zv::schema::applySteps(db(), s, QList<zv::schema::Step>{{{1, 9999}, QStringLiteral("proba"), {},
                                                            QStringLiteral("insert into :schema.parametri (luna, anul) values (2, 2012)")}},
                           {company.versiuneMajor, company.versiuneMinor});
    EXPECT_FALSE(superuser(me));
    clerk->exec(QStringLiteral("drop function pg_temp.planted()"));
}

TEST_F(ServerRights, EveryObjectOfTheCompanyIsTheOwnersWithTheRightsGrantsOnly)
{
    const QString s = company.nume;
    // Objects owned by another than the owner.
    EXPECT_EQ(db().scalar(QStringLiteral(
                  "select coalesce(string_agg(distinct o, ','), '') from ("
                  " select pg_get_userbyid(nspowner) o from pg_namespace where nspname = $1"
                  " union all select pg_get_userbyid(relowner) from pg_class where relnamespace = $1::regnamespace"
                  " union all select pg_get_userbyid(proowner) from pg_proc where pronamespace = $1::regnamespace"
                  " union all select pg_get_userbyid(typowner) from pg_type where typnamespace = $1::regnamespace) x"
                  " where o <> 'norvaleproprietar'"), {s}).toString(),
              QString());
    // Every grant to another than the owner, as "kind grantee privilege", against the list.
    const QString grants = db().scalar(QStringLiteral(
        "select coalesce(string_agg(distinct g, ',' order by g), '') from ("
        " select c.relkind::text || ' ' || case a.grantee when 0 then 'PUBLIC' else pg_get_userbyid(a.grantee) end"
        "   || ' ' || a.privilege_type g"
        " from pg_class c, aclexplode(c.relacl) a where c.relnamespace = $1::text::regnamespace and a.grantee <> c.relowner"
        " union all select 'f ' || case a.grantee when 0 then 'PUBLIC' else pg_get_userbyid(a.grantee) end || ' ' || a.privilege_type"
        " from pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a"
        " where p.pronamespace = $1::text::regnamespace and a.grantee <> p.proowner"
        " union all select 'n ' || case a.grantee when 0 then 'PUBLIC' else pg_get_userbyid(a.grantee) end || ' ' || a.privilege_type"
        " from pg_namespace n, aclexplode(n.nspacl) a where n.nspname::text = $1::text and a.grantee <> n.nspowner) x"), {s}).toString();
    EXPECT_EQ(grants, QStringLiteral("S norvaleinserare SELECT,S norvaleinserare UPDATE,S norvaleinserare USAGE,"
                                     "S norvalevizualizare SELECT,f norvale EXECUTE,n norvale USAGE,"
                                     "r norvaleinserare INSERT,r norvalemodificare UPDATE,r norvalestergere DELETE,"
                                     "r norvalevizualizare SELECT,v norvalevizualizare SELECT"));
    // Nobody but the owner creates in the database or in public.
    EXPECT_EQ(db().scalar(QStringLiteral(
                  "select string_agg(r.rolname, ',' order by r.rolname) from pg_roles r"
                  " where has_database_privilege(r.oid, current_database(), 'CREATE') and not r.rolsuper"
                  "   and r.rolname like 'norvale%'")).toString(),
              QStringLiteral("norvaleproprietar"));
    EXPECT_FALSE(db().scalar(QStringLiteral("select has_schema_privilege('norvale', 'public', 'CREATE')")).toBool());
    // No login role is a member of the owner.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_auth_members where roleid = 'norvaleproprietar'::regrole")).toInt(), 0);
}

TEST_F(ServerRights, TheRightsOfTheRowsAreTheServers)
{
    clerk = newUser(QStringLiteral("personal"));
    const QString me = made.last();
    const QString s = company.nume;
    // A clerk works in the company's rows...
    EXPECT_EQ(refusal(*clerk, QStringLiteral("insert into %1.sectii (denumire, tip) values ('PRODUCTIE', 1)").arg(s)), QString());
    EXPECT_EQ(refusal(*clerk, QStringLiteral("select count(*) from %1.personal").arg(s)), QString());
    // ...but neither removes a company, nor its definitions, nor changes the users' rights.
    EXPECT_EQ(refusal(*clerk, QStringLiteral("drop schema %1 cascade").arg(other.nume)), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("select public.sterge_firma(%1)").arg(other.id)), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("truncate %1.personal").arg(other.nume)), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("update public.utilizatori set administrare = true")), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("delete from public.utilizatori")), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("select public.drepturi_utilizator(session_user)")), QStringLiteral("42501"));
    // An unregistered step is refused by the owner's function, a registered one already applied too.
    EXPECT_EQ(refusal(*clerk, QStringLiteral("select public.aplica_pas_firma('%1', 99, 1, 'x', 'drop schema :schema cascade')").arg(s)),
              QStringLiteral("P0001"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname in ($1, $2)"), {s, other.nume}).toInt(), 2);
    EXPECT_FALSE(superuser(me));

    // A guest reads and writes nothing: the server refuses, whatever the menus.
    auto guest = newUser(QStringLiteral("guest"));
    EXPECT_EQ(refusal(*guest, QStringLiteral("select count(*) from %1.personal").arg(s)), QString());
    EXPECT_EQ(refusal(*guest, QStringLiteral("insert into %1.salarizare (idpers, luna, anul) values (1, 1, 2012)").arg(s)),
              QStringLiteral("42501"));

    // A role without a row has no right; its row given, it has the row's.
    TestRole bare(db(), QStringLiteral("zvt_farasrand"), {zv::schema::kProgramGroup});
    auto c = zv::test::connectAs(bare, database().name());
    EXPECT_EQ(refusal(*c, QStringLiteral("select count(*) from %1.personal").arg(s)), QStringLiteral("42501"));
    EXPECT_FALSE(readRights(*c).administrare);
    db().exec(QStringLiteral("insert into public.utilizatori (nume, guest) values ($1, true)"), {bare.name()});
    runMainScripts(db(), updateXml, QString());
    EXPECT_EQ(refusal(*c, QStringLiteral("select count(*) from %1.personal").arg(s)), QString());

    // The working role is an administrator only when its row says so.
    db().exec(QStringLiteral("update public.utilizatori set administrare = false where nume = $1"), {administrator->name()});
    runMainScripts(db(), updateXml, QString());
    EXPECT_FALSE(db().scalar(QStringLiteral("select pg_has_role($1, 'norvaleadministrare', 'member')"), {administrator->name()}).toBool());
    db().exec(QStringLiteral("update public.utilizatori set administrare = true where nume = $1"), {administrator->name()});
    db().exec(QStringLiteral("select public.drepturi_utilizator($1)"), {administrator->name()});
}

TEST_F(ServerRights, EachKindOfUserHasTheServersRightsOfItsKind)
{
    const QString s = company.nume;
    const QString denied = QStringLiteral("42501");
    // The row's marks, then what the server lets the user do: read an employee, change a pay
    // row, add a section, change the users' rights, remove a company (empty: it ran).
    struct Case {
        const char *marks;
        bool writes, administers;
    };
    const Case cases[] = {
        {"", true, false},                      // no mark: a user of the whole program
        {"salarizare", true, false},            // the payroll user
        {"personal", true, false},              // the personnel user
        {"salarizare personal", true, false},   // closed to both menus, still works in the rows
        {"guest", false, false},                // the visitor reads only
        {"guest salarizare", false, false},     // a visitor of the payroll too
        {"administrare", true, true},
        {"administrare guest", true, true},
    };
    for (const Case &c : cases) {
        auto user = newUser(QString::fromLatin1(c.marks));
        const std::string kind = c.marks;
        EXPECT_EQ(refusal(*user, QStringLiteral("select count(*) from %1.personal").arg(s)), QString()) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update %1.salarizare set orelucrate = orelucrate where idpers = -1").arg(s)),
                  c.writes ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("insert into %1.sectii (denumire, tip) values ('PROBA', 1)").arg(s)),
                  c.writes ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update public.utilizatori set guest = guest where nume = session_user")),
                  c.administers ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("select public.sterge_firma(-1)")), c.administers ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("drop schema %1 cascade").arg(other.nume)), denied) << kind;
        EXPECT_FALSE(superuser(made.last())) << kind;
        user.reset();
    }
}

TEST_F(ServerRights, AUserTickedForPayrollAndPersonnelInTheWindowOpensBothAndWorks)
{
    QTemporaryDir dir;
    Tdm dm(dir.path());
    ASSERT_TRUE(dm.db.open(administrator->settings(database().name()))) << dm.db.lastError().toStdString();
    dm.tUtilizatori.open();
    zv::admin::TfUtilizatori form(dm);
    form.show();
    // The boxes the clerk leaves ticked ("Salarizare", "Personal", "Vizitator"), then the main
    // menu's payroll buttons 1, 2, 4 and personnel buttons 3, 8 for the user as he logs in, and whether the server takes his
    // change of a pay row.
    struct Case {
        bool salarizare, personal, vizitator;
        const char *menus;
        bool writes;
    };
    const Case cases[] = {
        {true, true, false, "OOOOO", true},
        {true, false, false, "OOORR", true},
        {false, true, false, "RRROO", true},
        {false, false, false, "RRRRR", true},
        {true, true, true, "OOOOO", false},
    };
    for (const Case &c : cases) {
        boxes.clear();
        made << QStringLiteral("zvt_fereastra_%1%2%3_%4").arg(int(c.salarizare)).arg(int(c.personal)).arg(int(c.vizitator))
                    .arg(QCoreApplication::applicationPid());
        QTest::keyClick(form.dbg, Qt::Key_Insert);
        form.nume->setText(made.last());
        emit form.nume->textEdited(made.last());
        form.parola->setText(QStringLiteral("parola"));
        form.reparola->setText(QStringLiteral("parola"));
        ASSERT_TRUE(form.c2->isChecked() && form.c3->isChecked());
        if (!c.salarizare)
            form.c2->click();
        if (!c.personal)
            form.c3->click();
        if (c.vizitator)
            form.DBCheckBox1->click();
        form.jx1->click();
        ASSERT_EQ(boxes.texts(), QStringList{}) << made.last().toStdString();

        zv::db::ConnectionSettings settings = zv::test::adminSettings(database().name());
        settings.user = made.last();
        settings.password = QStringLiteral("parola");
        zv::db::PgConnection user;
        ASSERT_TRUE(user.open(settings)) << user.lastError().toStdString();
        const Rights rights = readRights(user);
        QString menus;
        for (int button : {1, 2, 4, 3, 8})
            menus += menuVerdict(button, rights) == MenuVerdict::Open ? QLatin1Char('O') : QLatin1Char('R');
        EXPECT_EQ(menus, QLatin1String(c.menus)) << made.last().toStdString();
        EXPECT_EQ(refusal(user, QStringLiteral("update %1.salarizare set orelucrate = orelucrate where idpers = -1").arg(company.nume)),
                  c.writes ? QString() : QStringLiteral("42501")) << made.last().toStdString();
    }
}
