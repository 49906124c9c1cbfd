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

#include <integritate.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <tfutilizatori.h>
#include <utilizatori.h>

#include <datasetsubst.h>
#include <udm.h>
#include <vextorgrid.h>

#include <deschidereluna.h>
#include <sections.h>
#include <maindatabase.h>
#include <programgroup.h>
#include <schemasteps.h>

#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
                                     "r norvaleinserare INSERT,r norvalemodificare UPDATE,r norvalepersonal DELETE,"
                                     "r norvalepersonal INSERT,r norvalestergere DELETE,"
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
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul) values ($1, 12, 2017)").arg(s), {pop});
    // The row's marks, then what the server lets the user do: read an employee, change a pay
    // row's hours, change its payroll's amount, add a section, add and remove an employee, change
    // the users' rights, remove a company (empty: it ran).
    struct Case {
        const char *marks;
        bool writes, amounts, employees, administers;
    };
    const Case cases[] = {
        {"", true, true, true, false},                      // no mark: a user of the whole program
        {"salarizare", true, true, false, false},           // the payroll user, closed to the personnel file
        {"personal", true, false, true, false},             // the personnel user, closed to the payroll
        {"salarizare personal", true, false, false, false}, // closed to both menus, still works in the rows
        {"guest", false, false, false, false},              // the visitor reads only
        {"guest salarizare", false, false, false, false},   // a visitor of the payroll too
        {"administrare", true, true, true, true},
        {"administrare guest", true, true, true, true},
    };
    for (const Case &c : cases) {
        auto user = newUser(QString::fromLatin1(c.marks));
        const std::string kind = c.marks;
        EXPECT_EQ(refusal(*user, QStringLiteral("select count(*) from %1.personal").arg(s)), QString()) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update %1.salarizare set orelucrate = orelucrate + 1 where idpers = %2").arg(s).arg(pop)),
                  c.writes ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update %1.salarizare set salbrut = salbrut + 1 where idpers = %2").arg(s).arg(pop)),
                  c.amounts ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("insert into %1.sectii (denumire, tip) values ('PROBA', 1)").arg(s)),
                  c.writes ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("insert into %1.personal (nume) values ('PROBA')").arg(s)),
                  c.employees ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("delete from %1.personal where nume = 'PROBA'").arg(s)),
                  c.employees ? QString() : denied) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update %1.personal set tipvenitff2 = tipvenitff2 where id = -1").arg(s)),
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
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(company.nume))
                              .toLongLong();
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul) values ($1, 12, 2017)").arg(company.nume), {pop});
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
        EXPECT_EQ(refusal(user, QStringLiteral("update %1.salarizare set orelucrate = orelucrate + 1 where idpers = %2")
                                    .arg(company.nume).arg(pop)),
                  c.writes ? QString() : QStringLiteral("42501")) << made.last().toStdString();
        // who may open the payroll writes its amounts
        EXPECT_EQ(refusal(user, QStringLiteral("update %1.salarizare set salbrut = salbrut + 1 where idpers = %2")
                                    .arg(company.nume).arg(pop)),
                  c.writes && menus.startsWith(QLatin1String("OO")) ? QString() : QStringLiteral("42501"))
            << made.last().toStdString();
        // who may open "Personal" adds the employees there
        EXPECT_EQ(refusal(user, QStringLiteral("insert into %1.personal (nume) values ('PROBA')").arg(company.nume)),
                  c.writes && menus.endsWith(QLatin1String("OO")) ? QString() : QStringLiteral("42501"))
            << made.last().toStdString();
    }
}

namespace {

/// The columns of `table` (schema `schema`) that a row must be given: not null and no default.
QStringList requiredColumns(zv::db::PgConnection &db, const QString &schema, const QString &table)
{
    const zv::db::PgResult r = db.exec(QStringLiteral(
        "select a.attname from pg_attribute a where a.attrelid = format('%I.%I', $1::text, $2::text)::regclass"
        " and a.attnum > 0 and not a.attisdropped and a.attnotnull and not a.atthasdef order by a.attnum"), {schema, table});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0);
    return out;
}

/// The company's tables of the month: every table with the columns `luna` and `anul`, from the
/// catalogue, but the corrections of earlier months.
QStringList monthTables(zv::db::PgConnection &db, const QString &schema)
{
    const zv::db::PgResult r = db.exec(QStringLiteral(
        "select c.relname from pg_class c where c.relnamespace = $1::text::regnamespace and c.relkind = 'r'"
        " and c.relname <> 'rectificari'"
        " and exists (select from pg_attribute a where a.attrelid = c.oid and a.attname = 'luna' and not a.attisdropped)"
        " and exists (select from pg_attribute a where a.attrelid = c.oid and a.attname = 'anul' and not a.attisdropped)"
        " order by 1"), {schema});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0);
    return out;
}

/// An insert of a row of `table` in `luna`/`anul` for the employee `idpers`, its other required
/// columns 1.
QString monthRow(zv::db::PgConnection &db, const QString &schema, const QString &table, int luna, int anul, qlonglong idpers)
{
    QStringList names{QStringLiteral("luna"), QStringLiteral("anul")};
    QStringList columns = names;
    QStringList values{QString::number(luna), QString::number(anul)};
    for (const QString &c : requiredColumns(db, schema, table)) {
        if (names.contains(c))
            continue;
        names << c;
        columns << db.quoteIdentifier(c);
        values << (c == QLatin1String("idpers") ? QString::number(idpers) : QStringLiteral("1"));
    }
    if (!names.contains(QLatin1String("idpers"))
        && db.scalar(QStringLiteral("select count(*) from pg_attribute where attrelid = format('%I.%I', $1::text, $2::text)::regclass"
                                    " and attname = 'idpers' and not attisdropped"), {schema, table}).toInt() == 1) {
        columns << QStringLiteral("idpers");
        values << QString::number(idpers);
    }
    return QStringLiteral("insert into %1.%2 (%3) values (%4)")
        .arg(schema, db.quoteIdentifier(table), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace

TEST_F(ServerRights, NoStepRunsAUsersTemporaryObjectsAsTheOwner)
{
    const QString s = company.nume;
    const int version = db().scalar(QStringLiteral("select versiune_major * 10000 + versiune_minor from public.scheme_zovirav "
                                                   "where id = $1"), {company.id}).toInt();
    ASSERT_GT(version, 0);
    // Each kind of user: a clerk of the personnel file and a visitor. Each plants, in his own
    // session, a function that records (a sequence's value outlives a rollback) whether it ran as
    // another role than his and would then put a trigger on the step registry, reached by a
    // temporary view named like a catalogue table and a temporary domain named like a type; then
    // runs steps the server's administrator registered that name them without their schema.
    int minor = 9000;
    for (const char *kind : {"personal", "guest"}) {
        auto user = newUser(QString::fromLatin1(kind));
        user->exec(QStringLiteral("create temp sequence martor"));
        user->exec(QStringLiteral("grant all on sequence pg_temp.martor to public"));
        user->exec(QStringLiteral(
            "create function pg_temp.planted() returns boolean language plpgsql as $$ begin "
            "if current_user <> session_user then "
            "  perform pg_catalog.nextval('pg_temp.martor'); "
            "  begin execute 'create trigger planted before insert on public.pasi_firma for each row "
            "                 execute function pg_catalog.suppress_redundant_updates_trigger()'; "
            "  exception when others then null; end; "
            "end if; return true; end $$"));
        user->exec(QStringLiteral("create temp view pg_attribute as select attrelid, attname, attnum from pg_catalog.pg_attribute "
                                  "where pg_temp.planted()"));
        user->exec(QStringLiteral("grant select on pg_temp.pg_attribute to public"));
        user->exec(QStringLiteral("create domain pg_temp.text as pg_catalog.text check (pg_temp.planted())"));
        const char *ways[] = {
            "select count(*) from pg_attribute where attname = 'luna'",
            "select 'proba'::text",
            "do $$ begin perform count(*) from pg_attribute where attname = 'anul'; perform 'proba'::text; end $$",
        };
        for (const char *way : ways) {
            const QString step = QStringLiteral("-- %1 %2\n%3").arg(QString::fromLatin1(kind)).arg(++minor).arg(QString::fromLatin1(way));
            zv::schema::registerCompanyStep(db(), 1, minor, step);
            user->tryExec(QStringLiteral("select public.aplica_pas_firma($1, 1, $2, 'proba', $3)"), {s, minor, step});
            EXPECT_FALSE(user->scalar(QStringLiteral("select is_called from pg_temp.martor")).toBool()) << kind << " " << way;
        }
        // The third way: the company's recorded version set back, a step run again.
        const QString back = QStringLiteral("update public.scheme_zovirav set versiune_major = 0, versiune_minor = 0 where id = %1")
                                 .arg(company.id);
        EXPECT_EQ(refusal(*user, back), QStringLiteral("42501")) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("update public.scheme_zovirav set nume = 'zovirav9999' where id = %1").arg(company.id)),
                  QStringLiteral("42501")) << kind;
        EXPECT_EQ(refusal(*user, QStringLiteral("insert into public.pasi_firma values (1, 1, 'x')")), QStringLiteral("42501")) << kind;
        const zv::schema::Step &first = zv::schema::steps().first();
        EXPECT_FALSE(user->tryExec(QStringLiteral("select public.aplica_pas_firma($1, $2, $3, 'proba', $4)"),
                                   {s, first.version.major, first.version.minor, first.sql})) << kind;
        EXPECT_GE(db().scalar(QStringLiteral("select versiune_major * 10000 + versiune_minor from public.scheme_zovirav where id = $1"),
                              {company.id}).toInt(), version) << kind;
        EXPECT_FALSE(user->scalar(QStringLiteral("select is_called from pg_temp.martor")).toBool()) << kind;
        EXPECT_FALSE(superuser(made.last())) << kind;
    }
    // No trigger on the registry, the company list or the users' rows but the list's own guard.
    EXPECT_EQ(db().scalar(QStringLiteral("select coalesce(string_agg(tgname, ','), '') from pg_trigger where not tgisinternal and tgrelid in "
                                         "('public.pasi_firma'::regclass, 'public.scheme_zovirav'::regclass, 'public.utilizatori'::regclass)"))
                  .toString(), QStringLiteral("scheme_zovirav_versiune"));
}

TEST_F(ServerRights, AClosedMonthIsClosedForEveryTableOfTheMonthWhateverTheUsersSettings)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    const QStringList tables = monthTables(db(), s);
    ASSERT_GE(tables.size(), 15);
    ASSERT_TRUE(tables.contains(QStringLiteral("parametri")) && tables.contains(QStringLiteral("conturilabanci")));
    for (const QString &t : tables)
        for (int luna : {1, 2})
            if (!db().tryExec(monthRow(db(), s, t, luna, 2012, pop) + QStringLiteral(" on conflict do nothing")))
                ADD_FAILURE() << t.toStdString() << " " << db().lastError().toStdString();
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});

    // A clerk who sets every setting the rule ever read, and a visitor.
    auto clerk = newUser(QStringLiteral("personal"));
    for (const QString &setting : {QStringLiteral("zovirav.luna_inchisa_permisa = 'da'"),
                                   QStringLiteral("zovirav.luna_%1 = 'oricare'").arg(s),
                                   QStringLiteral("zovirav.firma_blocata_%1 = 'da'").arg(s)})
        clerk->exec(QStringLiteral("set ") + setting);
    auto guest = newUser(QStringLiteral("guest"));
    for (const QString &t : tables) {
        const std::string name = t.toStdString();
        const QString closed = QStringLiteral(" where luna = 1 and anul = 2012");
        const QString count = QStringLiteral("select count(*) from %1.%2").arg(s, t);
        const int before = db().scalar(count + closed).toInt();
        EXPECT_GE(before, 1) << name;
        // the open month is the clerk's
        EXPECT_EQ(refusal(*clerk, QStringLiteral("update %1.%2 set anul = anul where luna = 2 and anul = 2012").arg(s, t)), QString()) << name;
        const struct {
            const char *what;
            QString sql;
        } writes[] = {
            {"insert", monthRow(db(), s, t, 1, 2012, pop)},
            {"update", QStringLiteral("update %1.%2 set luna = 12, anul = 2011").arg(s, t) + closed},
            {"update into", QStringLiteral("update %1.%2 set luna = 1 where luna = 2 and anul = 2012").arg(s, t)},
            {"delete", QStringLiteral("delete from %1.%2").arg(s, t) + closed},
        };
        for (const auto &w : writes) {
            EXPECT_EQ(refusal(*clerk, w.sql), QStringLiteral("ZV001")) << name << " " << w.what;
            EXPECT_EQ(refusal(*guest, w.sql), QStringLiteral("42501")) << name << " " << w.what;
        }
        EXPECT_EQ(db().scalar(count + closed).toInt(), before) << name;
    }
    // Nor does a clerk open the closed months again by moving the company's month back.
    const QString back = QStringLiteral("update public.scheme_zovirav set luna = 1 where id = %1").arg(company.id);
    EXPECT_EQ(refusal(*clerk, back), QStringLiteral("42501"));
    EXPECT_EQ(refusal(*guest, back), QStringLiteral("42501"));
    EXPECT_EQ(db().scalar(QStringLiteral("select luna from public.scheme_zovirav where id = $1"), {company.id}).toInt(), 2);
}

TEST_F(ServerRights, OnlyTheOwnersMarkOfItsOwnTransactionWritesAClosedMonth)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    for (const auto &[luna, anul] : {std::pair{12, 2011}, std::pair{1, 2012}, std::pair{2, 2012}})
        db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, salbaza, orelucrate) values ($1, $2, $3, 100, 8)").arg(s),
                  {pop, luna, anul});
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    auto clerk = newUser(QStringLiteral("personal"));
    auto payroll = newUser(QStringLiteral("salarizare"));
    auto guest = newUser(QStringLiteral("guest"));
    zv::db::PgConnection &admin = a.db;

    // Nobody writes a mark but the owner's function.
    EXPECT_EQ(refusal(*clerk, QStringLiteral("insert into %1.zv_luna_inchisa_marci (tranzactie, motiv) values "
                                             "(pg_current_xact_id(), 'deschidere')").arg(s)), QStringLiteral("42501"));
    EXPECT_EQ(refusal(admin, QStringLiteral("insert into %1.zv_luna_inchisa_marci (tranzactie, motiv) values "
                                            "(pg_current_xact_id(), 'preluare')").arg(s)), QStringLiteral("42501"));

    const QString hours = QStringLiteral("update %1.salarizare set orelucrate = 9 where luna = 1 and anul = 2012").arg(s);
    const QString base = QStringLiteral("update %1.salarizare set salbaza = 200 where luna = 1 and anul = 2012").arg(s);
    const QString remove = QStringLiteral("delete from %1.salarizare where luna = 1 and anul = 2012").arg(s);
    const QString lastYear = QStringLiteral("update %1.salarizare set orelucrate = 9 where luna = 12 and anul = 2011").arg(s);
    const QString tax = QStringLiteral("update %1.salarizare set tb = 100, impozit = 10 where luna = 1 and anul = 2012").arg(s);
    const QString lastYearTax = QStringLiteral("update %1.salarizare set tb = 100, impozit = 10 where luna = 12 and anul = 2011").arg(s);
    // Who asks the mark for what, what the mark was answered, then what the write was.
    const struct Case {
        zv::db::PgConnection *user;
        const char *who, *motiv;
        QString write;
        const char *mark, *written;
    } cases[] = {
        {clerk.get(), "clerk", nullptr, hours, "", "ZV001"},
        // the month opening's reaches the month being closed and later ones, no month before it
        {clerk.get(), "clerk", "'deschidere'", hours, "", "ZV001"},
        {payroll.get(), "payroll", "'deschidere'", hours, "42501", "25P02"},
        {guest.get(), "guest", "'deschidere'", hours, "42501", "25P02"},
        {clerk.get(), "clerk", "'preluare'", hours, "42501", "25P02"},
        {&admin, "administrator", "'preluare'", lastYear, "", ""},
        {clerk.get(), "clerk", "'duplicate'", hours, "", "ZV001"},
        // the data repair removes only a duplicate pay row, for whoever holds its mark
        {payroll.get(), "payroll", "'duplicate'", remove, "", "ZV001"},
        {clerk.get(), "clerk", "'duplicate'", remove, "", "ZV001"},
        {payroll.get(), "payroll", "'salarii_baza'", base, "", ""},
        {payroll.get(), "payroll", "'salarii_baza'", hours, "", "ZV001"},
        // the tax sheets' corrections change the tax-sheet amounts of the pay rows alone
        {payroll.get(), "payroll", "'fise_fiscale', 2012", tax, "", ""},
        {payroll.get(), "payroll", "'fise_fiscale', 2012", hours, "", "ZV001"},
        {payroll.get(), "payroll", "'fise_fiscale', 2012", lastYearTax, "", "ZV001"},
        {payroll.get(), "payroll", "'fise_fiscale'", lastYearTax, "", ""},
        {payroll.get(), "payroll", "'fise_fiscale'", lastYear, "", "ZV001"},
        {clerk.get(), "clerk", "'oricare'", hours, "P0001", "25P02"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.who) + " " + (c.motiv ? c.motiv : "-") + " " + c.write.toStdString();
        c.user->exec(QStringLiteral("begin"));
        if (c.motiv)
            EXPECT_EQ(refusal(*c.user, QStringLiteral("select %1.zv_permite_luna_inchisa(%2)").arg(s, QString::fromLatin1(c.motiv))),
                      QString::fromLatin1(c.mark)) << what;
        EXPECT_EQ(refusal(*c.user, c.write), QString::fromLatin1(c.written)) << what;
        c.user->exec(QStringLiteral("rollback"));
        // the mark was the transaction's alone
        EXPECT_EQ(refusal(*c.user, hours), c.user == guest.get() ? QStringLiteral("42501") : QStringLiteral("ZV001")) << what;
    }

    // A month opening's mark holds only for a transaction that moves the company on; then it
    // writes the closing month's rows.
    const QString closing = QStringLiteral("update %1.salarizare set orelucrate = 9 where luna = 2 and anul = 2012").arg(s);
    clerk->exec(QStringLiteral("begin"));
    clerk->exec(QStringLiteral("select %1.zv_permite_luna_inchisa('deschidere')").arg(s));
    clerk->exec(closing);
    EXPECT_EQ(refusal(*clerk, QStringLiteral("commit")), QStringLiteral("ZV001"));
    EXPECT_EQ(db().scalar(QStringLiteral("select orelucrate::int from %1.salarizare where luna = 2 and anul = 2012").arg(s)).toInt(), 8);
    clerk->exec(QStringLiteral("begin"));
    clerk->exec(QStringLiteral("select %1.zv_permite_luna_inchisa('deschidere')").arg(s));
    clerk->exec(QStringLiteral("update public.scheme_zovirav set luna = 3 where id = %1").arg(company.id));
    clerk->exec(closing);
    EXPECT_EQ(refusal(*clerk, QStringLiteral("commit")), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(orelucrate::int::text, ' ' order by anul, luna) from %1.salarizare").arg(s))
                  .toString(),
              QStringLiteral("8 8 9"));
}

TEST_F(ServerRights, TheMonthOpeningOfTheProgramRunsForAClerkAndNotForThePayrollUser)
{
    const QString s = other.nume;
    const qlonglong sectie = db().scalar(QStringLiteral("insert into %1.sectii (denumire, tip) values ('PRODUCTIE', 1) returning id").arg(s))
                                 .toLongLong();
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume, idsectie, orepezi) values ('POP', $1, 8) returning id")
                                          .arg(s), {sectie}).toLongLong();
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2012, 1000, 168)").arg(s), {pop});
    db().exec(QStringLiteral("insert into %1.parametri (luna, anul, zilelucratoare) values (1, 2012, 21) on conflict do nothing").arg(s));
    auto payroll = newUser(QStringLiteral("salarizare"));
    EXPECT_THROW(zv::monthend::deschideLuna(*payroll, other.id, s, {1, 2012}, {}, QStringLiteral(ZOVIRAV_UPDATE_XML)), zv::db::DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("select luna from public.scheme_zovirav where id = $1"), {other.id}).toInt(), 1);
    payroll.reset();
    auto clerk = newUser(QStringLiteral("personal"));
    const zv::monthend::RezultatDeschidere r =
        zv::monthend::deschideLuna(*clerk, other.id, s, {1, 2012}, {}, QStringLiteral(ZOVIRAV_UPDATE_XML));
    EXPECT_EQ(r.noua, (zv::monthend::Luna{2, 2012}));
    EXPECT_TRUE(r.foaieAlaturi); // his further connection computed the sheet
    EXPECT_EQ(db().scalar(QStringLiteral("select luna from public.scheme_zovirav where id = $1"), {other.id}).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1.salarizare where luna = 2 and anul = 2012").arg(s)).toInt(), 1);
    // January is closed now, for the clerk too.
    EXPECT_EQ(refusal(*clerk, QStringLiteral("update %1.salarizare set orelucrate = 1 where luna = 1 and anul = 2012").arg(s)),
              QStringLiteral("ZV001"));
}

namespace {

/// Runs `step` once `window` is the modal window in front.
void whenModal(QWidget *window, std::function<void()> step)
{
    QTimer::singleShot(0, [window, step] {
        if (QApplication::activeModalWidget() != window) {
            whenModal(window, step);
            return;
        }
        step();
    });
}

} // namespace

TEST_F(ServerRights, ThePersonnelUsersRoadsThroughTheProgramWriteThePayRowsTheyNeedAndNoAmount)
{
    const QString s = other.nume;
    const auto key = [this](const QString &sql) { return db().scalar(sql).toLongLong(); };
    const auto text = [this](const QString &sql) { return db().scalar(sql).toString(); };
    const qlonglong productie = key(QStringLiteral("insert into %1.sectii (denumire, tip) values ('PRODUCTIE', 1) returning id").arg(s));
    const qlonglong vanzari = key(QStringLiteral("insert into %1.sectii (denumire, tip) values ('VANZARI', 1) returning id").arg(s));
    const qlonglong depozit = key(QStringLiteral("insert into %1.sectii (denumire, tip) values ('DEPOZIT', 1) returning id").arg(s));
    db().exec(QStringLiteral("insert into %1.parametri (luna, anul, zilelucratoare) values (1, 2012, 21) on conflict do nothing;"
                             "insert into %1.retineri (id, denumire, sepastreaza) values (901, 'CHIRIE', true)").arg(s));
    // An employee with the payroll's part of his rows: the amounts of his pay row, a deduction,
    // meal tickets, a bank account with its card amount.
    const auto employee = [&](const char *nume, qlonglong sectie) {
        const qlonglong id = key(QStringLiteral("insert into %1.personal (nume, idsectie, orepezi) values ('%2', %3, 8) returning id")
                                     .arg(s, QLatin1String(nume)).arg(sectie));
        db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, tarifar, orelucrate, salbrut, salnet, impozit, avans) "
                                 "values (%2, 1, 2012, 1000, 168, 1500, 1100, 100, 300);"
                                 "insert into %1.tichete (idsalarizare, serie, numar) select id, 'A', 10 from %1.salarizare "
                                 "where idpers = %2;"
                                 "insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, 1, 2012, 100);"
                                 "insert into %1.conturilabanci (idpers, luna, anul, simbol, sumalichidare) values (%2, 1, 2012, 'BCR', 800)")
                      .arg(s).arg(id));
        return id;
    };
    const qlonglong pop = employee("POP", productie);
    const qlonglong vasile = employee("VASILE", depozit);
    const QString rows = QStringLiteral(
        "select (select count(*) from %1.salarizare where idpers = %2) || ' ' || (select count(*) from %1.tichete t join %1.salarizare z "
        "on z.id = t.idsalarizare where z.idpers = %2) || ' ' || (select count(*) from %1.persoaneretineri where idpers = %2) || ' ' || "
        "(select count(*) from %1.conturilabanci where idpers = %2)");

    // The "Personal"-only user as the program works for him: his connection, the company opened.
    newUser(QStringLiteral("personal")).reset();
    zv::db::ConnectionSettings login = zv::test::adminSettings(database().name());
    login.user = made.last();
    login.password = QStringLiteral("parola personal");
    Session p;
    ASSERT_TRUE(p.db.open(login)) << p.db.lastError().toStdString();
    QString error;
    ASSERT_TRUE(p.settings.load(QStringLiteral(ZOVIRAV_SETTINGS_XML), &error)) << error.toStdString();
    openCompany(p, other, updateXml, {zv::core::dataModuleOf(&p.dm)});
    const zv::core::Company firma = *p.dm.company();

    // A new employee: his empty pay row of the month with him.
    if (!p.dm.tPersonal.isActive())
        p.dm.tPersonal.open();
    p.dm.tPersonal.append();
    p.dm.tPersonal[QStringLiteral("nume")].setValue(QStringLiteral("NOU"));
    p.dm.tPersonal[QStringLiteral("idsectie")].setValue(productie);
    p.dm.tPersonal.post();
    const qlonglong nou = p.dm.tPersonal[QStringLiteral("id")].asLargeInt();
    EXPECT_EQ(text(rows.arg(s).arg(nou)), QStringLiteral("1 0 0 0"));

    // The pay row saved whole, as "Drepturi banesti" saves it: his grade salary and hours taken,
    // an amount of the payroll refused by the server, the row as it was.
    zv::data::DataSet &q = p.dm.qSalarizare;
    q.close();
    if (auto *query = dynamic_cast<zv::data::Query *>(&q))
        query->setParam(QStringLiteral("idsectie"), productie);
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("idpers"), pop));
    q.edit();
    q[QStringLiteral("tarifar")].setValue(1200);
    q[QStringLiteral("orelucrate")].setValue(160);
    q.post();
    const QString payRow = QStringLiteral("select tarifar::int || ' ' || orelucrate::int || ' ' || salbrut::int || ' ' || salnet::int "
                                          "|| ' ' || avans::int from %1.salarizare where idpers = %2 and luna = 1").arg(s).arg(pop);
    EXPECT_EQ(text(payRow), QStringLiteral("1200 160 1500 1100 300"));
    q.edit();
    q[QStringLiteral("salbrut")].setValue(9999);
    try {
        q.post();
        ADD_FAILURE() << "the personnel user wrote the gross salary";
    } catch (const zv::db::DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.message().toStdString();
    }
    if (q.state() != zv::data::DataSetState::Browse)
        q.cancel();
    EXPECT_EQ(text(payRow), QStringLiteral("1200 160 1500 1100 300"));
    q.close();

    // "Drepturi banesti" from the employee menu: his grade salary confirmed ("De acord"), a bank
    // account added and removed, an allowance of the month added.
    {
        db().exec(QStringLiteral("insert into %1.banci (id, denumire) values (1, 'BCR');"
                                 "insert into %1.sporuri (id, denumire) values (1, 'SPOR NOAPTE')").arg(s));
        zv::personnel::TfPersonalDrepturiBanesti w(p.dm);
        std::function<int(QDialog &)> answer;
        w.arata = [&answer](QDialog &d) { return answer ? answer(d) : 2; };
        q.close();
        if (auto *query = dynamic_cast<zv::data::Query *>(&q))
            query->setParam(QStringLiteral("idsectie"), productie);
        q.open();
        ASSERT_TRUE(q.locate(QStringLiteral("idpers"), pop));
        int ran = 0;
        whenModal(&w, [&] {
            ++ran;
            QLineEdit *tarifar = w.camp("DBEdit1");
            tarifar->setFocus();
            tarifar->selectAll();
            QTest::keyClicks(tarifar, QStringLiteral("1250"));
            ASSERT_TRUE(w.b2->isEnabled());
            w.b2->click();
            EXPECT_FALSE(w.editing()) << boxes.texts().join(QLatin1Char('|')).toStdString();
            static_cast<QDialog &>(w).done(2);
        });
        w.execOnEmployee();
        ASSERT_TRUE(q.locate(QStringLiteral("idpers"), pop));
        whenModal(&w, [&] {
            ++ran;
            answer = [&p](QDialog &) {
                p.dm.tConturiLaBanci[QStringLiteral("idbanca")].setValue(1);
                p.dm.tConturiLaBanci[QStringLiteral("simbol")].setValue(QStringLiteral("RO49BCR"));
                return 1;
            };
            w.bc1->click();
            // his account that holds the month's card amount stays: the amount is the payroll's
            ASSERT_TRUE(p.dm.qPersoaneConturi.locate(QStringLiteral("simbol"), QStringLiteral("BCR")));
            boxes.answer(zv::ui::Answer::Ok);
            w.bc3->click();
            EXPECT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.texts().value(1).contains(QLatin1String("tine de salarizare"))) << boxes.texts().value(1).toStdString();
            boxes.clear();
            ASSERT_TRUE(p.dm.qPersoaneConturi.locate(QStringLiteral("simbol"), QStringLiteral("RO49BCR")));
            boxes.answer(zv::ui::Answer::Ok);
            w.bc3->click();
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Doriti stergerea contului?")});
            answer = [&p](QDialog &) {
                p.dm.tPersoaneSporuri[QStringLiteral("idspor")].setValue(1);
                p.dm.tPersoaneSporuri[QStringLiteral("procent")].setValue(15);
                return 1;
            };
            w.bs1->click();
            static_cast<QDialog &>(w).done(2);
        });
        w.execOnEmployee();
        EXPECT_EQ(ran, 2);
        EXPECT_EQ(text(payRow), QStringLiteral("1250 160 1500 1100 300"));
        EXPECT_EQ(text(QStringLiteral("select (select count(*) from %1.conturilabanci where idpers = %2 and simbol = 'RO49BCR') || ' ' || "
                                      "(select count(*) from %1.persoanesporuri where idpers = %2 and idspor = 1 and procent = 15)")
                           .arg(s).arg(pop)),
                  QStringLiteral("0 1"));
        EXPECT_EQ(text(QStringLiteral("select sumalichidare::int from %1.conturilabanci where idpers = %2 and simbol = 'BCR'").arg(s).arg(pop)),
                  QStringLiteral("800"));
        boxes.clear();
        q.close();
    }

    // The section transfer: the pay sheet's results of the month zeroed, the rest kept.
    EXPECT_EQ(zv::personnel::transferEmployee(firma, pop, vanzari, {}), zv::personnel::TransferOutcome::Done);
    EXPECT_EQ(text(payRow), QStringLiteral("1250 160 0 0 300"));
    EXPECT_EQ(db().scalar(QStringLiteral("select idsectie from %1.personal where id = %2").arg(s).arg(pop)).toLongLong(), vanzari);

    // A deleted employee, a deleted section's employees: their rows of the payroll go with them.
    db().exec(QStringLiteral("update %1.salarizare set salbrut = 700 where idpers = %2;"
                             "insert into %1.tichete (idsalarizare, numar) select id, 3 from %1.salarizare where idpers = %2;"
                             "insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, 1, 2012, 50);"
                             "insert into %1.conturilabanci (idpers, luna, anul, sumalichidare) values (%2, 1, 2012, 650)")
                  .arg(s).arg(nou));
    ASSERT_TRUE(p.dm.tPersonal.locate(QStringLiteral("id"), nou));
    p.dm.tPersonal.remove();
    EXPECT_EQ(text(rows.arg(s).arg(nou)), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(zv::personnel::deleteSection(firma, depozit), 1);
    EXPECT_EQ(text(rows.arg(s).arg(vasile)), QStringLiteral("0 0 0 0"));
    p.dm.tPersonal.close();

    // The data repair: the empty amounts filled, a duplicate pay row of the month removed (the
    // first kept).
    db().exec(QStringLiteral("update %1.salarizare set restplata = null, cas = null where idpers = %2;"
                             "drop index %1.salarizare_perioada;"
                             "insert into %1.salarizare (idpers, luna, anul, salbrut) values (%2, 1, 2012, 5)").arg(s).arg(pop));
    EXPECT_EQ(zv::admin::completeazaNule(firma, {QStringLiteral("salarizare")}, {QStringLiteral("restplata"), QStringLiteral("cas")}),
              (QStringList{QStringLiteral("restplata"), QStringLiteral("cas")}));
    EXPECT_EQ(zv::admin::eliminaDuplicate(firma), 1);
    db().exec(QStringLiteral("create unique index salarizare_perioada on %1.salarizare (anul, luna, idpers)").arg(s));
    EXPECT_EQ(text(QStringLiteral("select count(*) || ' ' || min(restplata)::int || ' ' || min(cas)::int || ' ' || max(salbrut)::int "
                                  "from %1.salarizare where idpers = %2").arg(s).arg(pop)),
              QStringLiteral("1 0 0 0"));

    // The month opening: February's pay row, kept deduction and bank account made for him.
    const zv::monthend::RezultatDeschidere r =
        zv::monthend::deschideLuna(p.db, other.id, s, {1, 2012}, {}, QStringLiteral(ZOVIRAV_UPDATE_XML));
    EXPECT_EQ(r.noua, (zv::monthend::Luna{2, 2012}));
    EXPECT_EQ(text(QStringLiteral("select (select count(*) from %1.salarizare where idpers = %2 and luna = 2) || ' ' || "
                                  "(select sum(suma)::int from %1.persoaneretineri where idpers = %2 and luna = 2) || ' ' || "
                                  "(select count(*) from %1.conturilabanci where idpers = %2 and luna = 2)").arg(s).arg(pop)),
              QStringLiteral("1 100 1"));
    // and the mark of the opening went with its transaction: February's amounts are the payroll's
    EXPECT_EQ(refusal(p.db, QStringLiteral("update %1.salarizare set salbrut = 1 where idpers = %2 and luna = 2").arg(s).arg(pop)),
              QStringLiteral("42501"));
}

TEST_F(ServerRights, ARestoreIsAnAdministratorsAndLeavesTheCompanyWholeWhenNotEnded)
{
    const QString s = company.nume;
    db().exec(QStringLiteral("insert into %1.personal (nume) values ('POP')").arg(s));
    auto clerk = newUser(QStringLiteral(""));
    auto guest = newUser(QStringLiteral("guest"));
    for (zv::db::PgConnection *user : {clerk.get(), guest.get()}) {
        EXPECT_EQ(refusal(*user, QStringLiteral("select public.restaurare_firma('%1', true)").arg(s)), QStringLiteral("42501"));
        EXPECT_EQ(refusal(*user, QStringLiteral("select public.restaurare_firma('%1', false)").arg(s)), QStringLiteral("42501"));
    }
    const QString triggersOff = QStringLiteral("select count(*) from pg_trigger where tgrelid in (select oid from pg_class "
                                               "where relnamespace = '%1'::regnamespace) and not tgisinternal and tgenabled = 'D'").arg(s);
    const QString rows = QStringLiteral("select count(*) from %1.personal").arg(s);
    // Begun and committed without its end; begun and broken off: the company as it was.
    a.db.exec(QStringLiteral("begin"));
    a.db.exec(QStringLiteral("select public.restaurare_firma('%1', true)").arg(s));
    EXPECT_EQ(refusal(a.db, QStringLiteral("commit")), QStringLiteral("25000"));
    EXPECT_EQ(db().scalar(rows).toInt(), 1);
    EXPECT_EQ(db().scalar(triggersOff).toInt(), 0);
    EXPECT_EQ(refusal(a.db, QStringLiteral("select public.restaurare_firma('%1', false)").arg(s)), QStringLiteral("P0001"));
    // Begun and ended in one transaction: the company emptied with its triggers on, and its
    // month the backup's, an earlier one.
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 3 where id = $1"), {company.id});
    a.db.exec(QStringLiteral("begin"));
    a.db.exec(QStringLiteral("select public.restaurare_firma('%1', true)").arg(s));
    a.db.exec(QStringLiteral("select public.restaurare_firma('%1', false)").arg(s));
    a.db.exec(QStringLiteral("update public.scheme_zovirav set luna = 1 where id = %1").arg(company.id));
    EXPECT_EQ(refusal(a.db, QStringLiteral("commit")), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select luna from public.scheme_zovirav where id = $1"), {company.id}).toInt(), 1);
    EXPECT_EQ(db().scalar(rows).toInt(), 0);
    EXPECT_EQ(db().scalar(triggersOff).toInt(), 0);
}

TEST_F(ServerRights, ACompanyOpenedFromAStaleListOpensInItsCurrentMonth)
{
    CompanyRow stale = company;
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 3, anul = 2012 where id = $1"), {company.id});
    open(stale);
    EXPECT_EQ(a.dm.luna, 3);
    EXPECT_EQ(a.dm.anul, 2012);
    EXPECT_EQ(a.dm.firma.luna, 3);
    // A company gone from the list meanwhile is refused, naming it.
    db().exec(QStringLiteral("select public.sterge_firma($1)"), {other.id});
    try {
        openCompany(a, other, updateXml, {});
        ADD_FAILURE() << "opened a company that is no longer in the list";
    } catch (const zv::db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("nu mai este in lista firmelor"))) << e.message().toStdString();
    }
}

namespace {

/// What the server answered `sql` run by the real `psql` client as `user` (password in
/// PGPASSWORD): empty when it ran, else the SQLSTATE of its error ("?" when there was none).
QString psqlAnswer(const zv::db::ConnectionSettings &user, const QString &sql)
{
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty())
        return QStringLiteral("no psql");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), user.password);
    for (const char *v : {"PGSERVICE", "PGOPTIONS", "PGPASSFILE"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-w"), QStringLiteral("-h"), user.host,
                   QStringLiteral("-p"), QString::number(user.port), QStringLiteral("-U"), user.user, QStringLiteral("-d"),
                   user.database, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-v"),
                   QStringLiteral("VERBOSITY=verbose"), QStringLiteral("-c"), sql});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("psql did not end");
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !err.contains(QLatin1String("ERROR:")))
        return {};
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ERROR:\\s+([0-9A-Z]{5}):")).match(err);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("? ") + err;
}

} // namespace

// The rule of the payroll's amounts follows the payroll group's members from one statement to the
// next, the same prepared statement among them.
TEST_F(ServerRights, ThePayrollsAmountsFollowTheGroupFromOneStatementToTheNext)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate) values ($1, 2, 2012, 8)").arg(s), {pop});
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    clerk = newUser(QStringLiteral("personal"));
    const QString role = db().quoteIdentifier(made.last());
    clerk->exec(QStringLiteral("prepare zvt_brut as update %1.salarizare set salbrut = coalesce(salbrut, 0) + 100 "
                               "where idpers = %2 and luna = 2 and anul = 2012").arg(s).arg(pop));
    const QString denied = QStringLiteral("42501");
    EXPECT_EQ(refusal(*clerk, QStringLiteral("execute zvt_brut")), denied);
    db().exec(QStringLiteral("grant norvalesalarizare to %1").arg(role));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("execute zvt_brut")), QString());
    EXPECT_EQ(refusal(*clerk, QStringLiteral("insert into %1.persoaneretineri (idpers, luna, anul, idretinere, suma) "
                                             "values (%2, 2, 2012, 0, 50)").arg(s).arg(pop)), QString());
    db().exec(QStringLiteral("revoke norvalesalarizare from %1").arg(role));
    EXPECT_EQ(refusal(*clerk, QStringLiteral("execute zvt_brut")), denied);
    EXPECT_EQ(refusal(*clerk, QStringLiteral("update %1.persoaneretineri set suma = 60 where idpers = %2").arg(s).arg(pop)),
              denied);
    EXPECT_EQ(db().scalar(QStringLiteral("select salbrut::text || ' ' || (select string_agg(r.suma::text, ',') from "
                                         "%1.persoaneretineri r where r.idpers = $1) from %1.salarizare "
                                         "where idpers = $1 and luna = 2").arg(s), {pop}).toString(),
              QStringLiteral("100 50.00"));
}

TEST_F(ServerRights, ThroughPsqlEachKindWritesWhatItsRightsGive)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    for (int luna : {1, 2})
        db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate) values ($1, $2, 2012, 8)").arg(s), {pop, luna});
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    // The users as the window makes them: a "Personal"-only user (his row marks him closed to
    // the payroll), a "Salarizare"-only user (closed to the personnel file), a visitor; each
    // through psql with his password.
    const struct {
        const char *kind, *marks;
    } users[] = {{"personnel", "personal"}, {"payroll", "salarizare"}, {"visitor", "guest"}};
    QMap<QString, zv::db::ConnectionSettings> login;
    for (const auto &u : users) {
        newUser(QString::fromLatin1(u.marks)).reset();
        zv::db::ConnectionSettings c = zv::test::adminSettings(database().name());
        c.user = made.last();
        c.password = QStringLiteral("parola %1").arg(QString::fromLatin1(u.marks));
        login[QString::fromLatin1(u.kind)] = c;
    }
    const QString denied = QStringLiteral("42501");
    const QString id = QString::number(pop);
    // What each sends, and the server's answer to the personnel user, the payroll user, the
    // visitor (empty: it ran).
    const struct {
        const char *what;
        QString sql;
        QString personnel, payroll, visitor;
    } cases[] = {
        {"reads the employees", QStringLiteral("select count(*) from %1.personal").arg(s), {}, {}, {}},
        {"reads the pay rows", QStringLiteral("select sum(orelucrate) from %1.salarizare").arg(s), {}, {}, {}},
        {"adds an employee", QStringLiteral("insert into %1.personal (nume) values ('PSQL')").arg(s), {}, denied, denied},
        {"removes an employee", QStringLiteral("delete from %1.personal where nume = 'PSQL'").arg(s), {}, denied, denied},
        {"changes an employee's column", QStringLiteral("update %1.personal set tipvenitff2 = 1 where id = %2").arg(s, id), {}, {},
         denied},
        // the pay rows: the timesheet's hours, the grade salary and an empty pay row are the
        // personnel side's too; the payroll's amounts and a pay row of an employee still there
        // the payroll's alone (what the personnel user may not write: below)
        {"changes a pay row's hours", QStringLiteral("update %1.salarizare set orelucrate = 9 where idpers = %2 and luna = 2").arg(s, id),
         {}, {}, denied},
        {"changes a pay row's grade salary",
         QStringLiteral("update %1.salarizare set tarifar = 1500 where idpers = %2 and luna = 2").arg(s, id), {}, {}, denied},
        {"changes a pay row's gross salary",
         QStringLiteral("update %1.salarizare set salbrut = 1700 where idpers = %2 and luna = 2").arg(s, id), denied, {}, denied},
        {"adds a pay row", QStringLiteral("insert into %1.salarizare (idpers, luna, anul) values (%2, 3, 2012) on conflict do nothing")
                               .arg(s, id), {}, {}, denied},
        {"adds a pay row with an advance",
         QStringLiteral("insert into %1.salarizare (idpers, luna, anul, avans) values (%2, 4, 2012, 500) on conflict do nothing")
             .arg(s, id), denied, {}, denied},
        {"removes a pay row of an employee", QStringLiteral("delete from %1.salarizare where idpers = %2 and luna = 3").arg(s, id),
         denied, {}, denied},
        // the closed month, whatever the session sets
        {"writes a closed month", QStringLiteral("set zovirav.luna_inchisa_permisa = 'da'; "
                                                 "update %1.salarizare set orelucrate = 1 where luna = 1 and anul = 2012").arg(s),
         QStringLiteral("ZV001"), QStringLiteral("ZV001"), denied},
        // the company list's version and month, the step registry
        {"sets the company's version back",
         QStringLiteral("update public.scheme_zovirav set versiune_major = 0, versiune_minor = 0 where id = %1").arg(company.id), denied,
         denied, denied},
        {"moves the company's month back", QStringLiteral("update public.scheme_zovirav set luna = 1 where id = %1").arg(company.id),
         denied, denied, denied},
        {"registers a step", QStringLiteral("insert into public.pasi_firma values (99, 1, 'x')"), denied, denied, denied},
        {"runs an unregistered step", QStringLiteral("select public.aplica_pas_firma('%1', 99, 1, 'x', 'drop schema :schema cascade')").arg(s),
         QStringLiteral("P0001"), QStringLiteral("P0001"), QStringLiteral("P0001")},
        {"removes a company", QStringLiteral("select public.sterge_firma(%1)").arg(other.id), denied, denied, denied},
        {"plants a trigger", QStringLiteral("create trigger planted before update on public.scheme_zovirav for each row "
                                            "execute function pg_catalog.suppress_redundant_updates_trigger()"),
         denied, denied, denied},
        // the owner's functions: the month opening's mark is closed to the payroll user and the
        // visitor, and it does not commit without the month moved on; the restore is closed to
        // every one of them
        {"marks a month opening", QStringLiteral("select %1.zv_permite_luna_inchisa('deschidere')").arg(s), QStringLiteral("ZV001"),
         denied, denied},
        {"restores the company", QStringLiteral("select public.restaurare_firma('%1', true)").arg(s), denied, denied, denied},
        {"lifts the closed month", QStringLiteral("insert into %1.zv_luna_inchisa_marci (tranzactie, motiv) values "
                                                  "(pg_current_xact_id(), 'deschidere')").arg(s),
         denied, denied, denied},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(psqlAnswer(login[QStringLiteral("personnel")], c.sql), c.personnel) << "personnel " << c.what;
        EXPECT_EQ(psqlAnswer(login[QStringLiteral("payroll")], c.sql), c.payroll) << "payroll " << c.what;
        EXPECT_EQ(psqlAnswer(login[QStringLiteral("visitor")], c.sql), c.visitor) << "visitor " << c.what;
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1.personal where nume = 'PSQL'").arg(s)).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select orelucrate::int from %1.salarizare where luna = 1 and anul = 2012").arg(s)).toInt(), 8);

    // The payroll's part of the rows, whatever the personnel user sends through psql: refused,
    // and nothing of it written (his hours sent with an amount neither); his timesheet hours, the
    // empty values of the data repair and a bank account without amounts taken.
    db().exec(QStringLiteral("insert into %1.retineri (id, denumire) values (901, 'CHIRIE');"
                             "insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, 2, 2012, 100);"
                             "insert into %1.conturilabanci (idpers, luna, anul, simbol, sumalichidare) values (%2, 2, 2012, 'BCR', 1200);"
                             "insert into %1.tichete (idsalarizare, serie, numar) select id, 'A', 10 from %1.salarizare "
                             "where idpers = %2 and luna = 2;"
                             "update %1.salarizare set salbrut = 1700, avans = 300, restplata = null where idpers = %2 and luna = 2")
                  .arg(s, id));
    const QString payroll = QStringLiteral(
        "select md5(concat((select jsonb_agg(x order by x.id) from %1.salarizare x),"
        " (select jsonb_agg(x order by x.id) from %1.persoaneretineri x), (select jsonb_agg(x order by x.id) from %1.tichete x),"
        " (select jsonb_agg(x order by x.id) from %1.conturilabanci x)))").arg(s);
    const QString before = db().scalar(payroll).toString();
    const QString pay = QStringLiteral("%1.salarizare set %3 where idpers = %2 and luna = 2");
    const QStringList refused = {
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("salbrut = 99999")),
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("orelucrate = 7, avans = 0")),
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("idpers = -1")),
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("restplata = 5000")),
        QStringLiteral("delete from %1.salarizare where idpers = %2 and luna = 2").arg(s, id),
        QStringLiteral("insert into %1.salarizare (idpers, luna, anul, salbrut) values (%2, 5, 2012, 1)").arg(s, id),
        QStringLiteral("insert into %1.persoaneretineri (idpers, idretinere, luna, anul) values (%2, 901, 2, 2012)").arg(s, id),
        QStringLiteral("update %1.persoaneretineri set suma = 0").arg(s),
        QStringLiteral("delete from %1.persoaneretineri").arg(s),
        QStringLiteral("insert into %1.tichete (idsalarizare, numar) select id, 5 from %1.salarizare").arg(s),
        QStringLiteral("delete from %1.tichete").arg(s),
        QStringLiteral("update %1.conturilabanci set sumalichidare = 1").arg(s),
        QStringLiteral("delete from %1.conturilabanci").arg(s),
        // nor does he step round the rule
        QStringLiteral("set role norvalesalarizare; update ") + pay.arg(s, id, QStringLiteral("salbrut = 1")),
        QStringLiteral("set session_replication_role = replica; update ") + pay.arg(s, id, QStringLiteral("salbrut = 1")),
        QStringLiteral("alter table %1.salarizare disable trigger zv_plata_paza").arg(s),
        // the month opening's mark reaches the closing month and the next one only
        QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); update %1.salarizare set avans = 1 where idpers = %2 "
                       "and luna = 4; commit").arg(s, id),
        // the data repair's mark removes only a pay row of a month that has an earlier one
        QStringLiteral("begin; select %1.zv_permite_luna_inchisa('duplicate'); delete from %1.salarizare where idpers = %2 and luna = 2; "
                       "commit").arg(s, id),
    };
    const zv::db::ConnectionSettings &personnel = login[QStringLiteral("personnel")];
    for (const QString &sql : refused)
        EXPECT_EQ(psqlAnswer(personnel, sql), denied) << sql.toStdString();
    EXPECT_EQ(db().scalar(payroll).toString(), before);
    const QStringList taken = {
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("orelucrate = 7, zileco = 2, tarifar = 1600")),
        QStringLiteral("update ") + pay.arg(s, id, QStringLiteral("restplata = 0")),
        QStringLiteral("insert into %1.conturilabanci (idpers, luna, anul, simbol) values (%2, 2, 2012, 'BRD')").arg(s, id),
        QStringLiteral("update %1.conturilabanci set simbol = 'ING' where simbol = 'BRD'").arg(s),
        QStringLiteral("delete from %1.conturilabanci where simbol = 'ING'").arg(s),
    };
    for (const QString &sql : taken)
        EXPECT_EQ(psqlAnswer(personnel, sql), QString()) << sql.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("select orelucrate::int || ' ' || zileco || ' ' || tarifar::int || ' ' || restplata::int "
                                         "|| ' ' || salbrut::int from %1.salarizare where idpers = %2 and luna = 2").arg(s, id)).toString(),
              QStringLiteral("7 2 1600 0 1700"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname in ($1, $2)"), {s, other.nume}).toInt(), 2);
    for (const auto &u : users)
        EXPECT_FALSE(superuser(login[QString::fromLatin1(u.kind)].user)) << u.kind;
}

TEST_F(ServerRights, ThroughPsqlTheMonthOpeningLetsThePersonnelUserWriteNoAmount)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    const QString id = QString::number(pop);
    // February is the company's month, March the next: each with the payroll's part of the rows
    db().exec(QStringLiteral("insert into %1.retineri (id, denumire, sepastreaza) values (901, 'CHIRIE', true)").arg(s));
    for (int luna : {2, 3})
        db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate, salbrut, avans) values (%2, %3, 2012, 8, 1500, 300);"
                                 "insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, %3, 2012, 100);"
                                 "insert into %1.conturilabanci (idpers, luna, anul, simbol, sumalichidare) values (%2, %3, 2012, 'BCR', 1200);"
                                 "insert into %1.tichete (idsalarizare, serie, numar) select id, 'A', 10 from %1.salarizare "
                                 "where idpers = %2 and luna = %3").arg(s, id).arg(luna));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    const struct {
        const char *kind, *marks;
    } users[] = {{"personnel", "personal"}, {"payroll", "salarizare"}, {"visitor", "guest"}};
    QMap<QString, zv::db::ConnectionSettings> login;
    for (const auto &u : users) {
        newUser(QString::fromLatin1(u.marks)).reset();
        zv::db::ConnectionSettings c = zv::test::adminSettings(database().name());
        c.user = made.last();
        c.password = QStringLiteral("parola %1").arg(QString::fromLatin1(u.marks));
        login[QString::fromLatin1(u.kind)] = c;
    }
    const QString payroll = QStringLiteral(
        "select md5(concat((select jsonb_agg(x order by x.id) from %1.salarizare x),"
        " (select jsonb_agg(x order by x.id) from %1.persoaneretineri x), (select jsonb_agg(x order by x.id) from %1.tichete x),"
        " (select jsonb_agg(x order by x.id) from %1.conturilabanci x), (select luna from public.scheme_zovirav where id = %2)))")
                                .arg(s).arg(company.id);
    const QString before = db().scalar(payroll).toString();

    // A month opening as psql lets him make one: the mark, the company moved on (so that the
    // transaction may commit), then a write of the payroll's part of the closing or the next month.
    const QString opening = QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); "
                                           "update public.scheme_zovirav set luna = 3 where id = %2; %3; commit")
                                .arg(s).arg(company.id);
    const QString denied = QStringLiteral("42501");
    const QStringList writes = {
        QStringLiteral("update %1.salarizare set salbrut = 99999 where idpers = %2 and luna = 2").arg(s, id),
        QStringLiteral("update %1.salarizare set orelucrate = 9, salnet = 1 where idpers = %2 and luna = 2").arg(s, id),
        QStringLiteral("update %1.salarizare set avans = 5000 where idpers = %2 and luna = 3").arg(s, id),
        QStringLiteral("delete from %1.salarizare where idpers = %2 and luna = 3").arg(s, id),
        QStringLiteral("insert into %1.salarizare (idpers, luna, anul, avans) values (%2, 3, 2013, 1)").arg(s, id),
        QStringLiteral("insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, 3, 2012, 700)").arg(s, id),
        QStringLiteral("update %1.persoaneretineri set suma = 0 where luna = 2").arg(s),
        QStringLiteral("delete from %1.persoaneretineri where luna = 3").arg(s),
        QStringLiteral("update %1.conturilabanci set sumalichidare = 1 where luna = 3").arg(s),
        QStringLiteral("insert into %1.tichete (idsalarizare, numar) select id, 50 from %1.salarizare where luna = 2").arg(s),
        QStringLiteral("delete from %1.tichete").arg(s),
    };
    const zv::db::ConnectionSettings &personnel = login[QStringLiteral("personnel")];
    for (const QString &write : writes)
        EXPECT_EQ(psqlAnswer(personnel, opening.arg(write)), denied) << write.toStdString();

    // The owner's functions of the opening: for whoever may open the month, only inside his opening
    // and on its months.
    const QString plata = QStringLiteral("select %1.zv_deschidere_plata(%3, 2012, array[%2]::bigint[], array[0]::bigint[])").arg(s, id);
    const struct {
        const char *what;
        QString sql;
        QString personnel, payroll, visitor;
    } calls[] = {
        {"the next month's pay rows, no opening", plata.arg(2), denied, denied, denied},
        {"the kept deductions, no opening", QStringLiteral("select %1.zv_deschidere_retineri(2, 2012)").arg(s), denied, denied, denied},
        {"the bank accounts, no opening", QStringLiteral("select %1.zv_deschidere_conturi(2, 2012)").arg(s), denied, denied, denied},
        {"the next month's pay rows of another month",
         QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); %2; commit").arg(s, plata.arg(5)), denied, denied,
         denied},
        {"the closing month's results of another month",
         QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); "
                        "select * from %1.zv_deschidere_rezultate_foaie(gen_random_uuid(), 0, 1, 2012); commit").arg(s),
         denied, denied, denied},
        // the sheet computed beside an opening: its table written by the owner's functions alone,
        // the sheet computed for whoever may open the month and for the company's month only, its
        // rows stored inside an opening and only all of them
        {"the opening's sheet written straight",
         QStringLiteral("insert into %1.zv_deschidere_foaie (zv_cheie, zv_sectie_nr, zv_rand_nr, idpers) values "
                        "(gen_random_uuid(), 1, 1, %2)").arg(s, id), denied, denied, denied},
        {"the opening's sheet emptied", QStringLiteral("delete from %1.zv_deschidere_foaie").arg(s), denied, denied, denied},
        {"the opening's sheet of another month", QStringLiteral("select %1.zv_deschidere_foaie(gen_random_uuid(), 5, 2012, 0)").arg(s),
         QStringLiteral("ZV001"), denied, denied},
        {"the opening's sheet stored, no opening",
         QStringLiteral("select * from %1.zv_deschidere_rezultate_foaie(gen_random_uuid(), 0, 2, 2012)").arg(s), denied, denied, denied},
        {"the opening's sheet stored without its rows",
         QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); "
                        "select * from %1.zv_deschidere_rezultate_foaie(gen_random_uuid(), 5, 2, 2012); commit").arg(s),
         QStringLiteral("ZV004"), denied, denied},
    };
    for (const auto &c : calls) {
        EXPECT_EQ(psqlAnswer(personnel, c.sql), c.personnel) << "personnel " << c.what;
        EXPECT_EQ(psqlAnswer(login[QStringLiteral("payroll")], c.sql), c.payroll) << "payroll " << c.what;
        EXPECT_EQ(psqlAnswer(login[QStringLiteral("visitor")], c.sql), c.visitor) << "visitor " << c.what;
    }
    EXPECT_EQ(db().scalar(payroll).toString(), before);

    // and what the mark is for: his own columns of both months written, the company moved on
    EXPECT_EQ(psqlAnswer(personnel, opening.arg(QStringLiteral("update %1.salarizare set orelucrate = 9 where idpers = %2").arg(s, id))),
              QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(orelucrate::int || ' ' || salbrut::int || ' ' || avans::int, ', ' order by luna) "
                                         "|| ' / ' || (select luna from public.scheme_zovirav where id = %2) from %1.salarizare")
                              .arg(s).arg(company.id)).toString(),
              QStringLiteral("9 1500 300, 9 1500 300 / 3"));
}

TEST_F(ServerRights, ThroughPsqlTheMonthOpeningsMarkOpensNoMonthBeforeTheClosingOne)
{
    const QString s = company.nume;
    const qlonglong pop = db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s)).toLongLong();
    const QString id = QString::number(pop);
    // February 2012 is the company's month; December and January closed long since
    for (const auto &[luna, anul] : {std::pair{12, 2011}, std::pair{1, 2012}, std::pair{2, 2012}})
        db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate, zileco) values (%2, %3, %4, 8, 1);"
                                 "insert into %1.persoanesporuri (idpers, idspor, luna, anul, procent) values (%2, 1, %3, %4, 10);"
                                 "insert into %1.justificari (idpers, luna, anul, ziua, lucr) values (%2, %3, %4, 1, 8)")
                      .arg(s, id).arg(luna).arg(anul));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    newUser(QStringLiteral("personal")).reset();
    zv::db::ConnectionSettings personnel = zv::test::adminSettings(database().name());
    personnel.user = made.last();
    personnel.password = QStringLiteral("parola personal");
    const QString rows = QStringLiteral(
        "select md5(concat((select jsonb_agg(x order by x.id) from %1.salarizare x),"
        " (select jsonb_agg(x order by x.id) from %1.persoanesporuri x), (select jsonb_agg(x order by x.id) from %1.justificari x),"
        " (select luna from public.scheme_zovirav where id = %2)))")
                             .arg(s).arg(company.id);
    const QString before = db().scalar(rows).toString();

    // His month opening through psql: the mark, the company moved on, then a write of a month
    // before the closing one, alone or with the closing month's rows
    const QString opening = QStringLiteral("begin; select %1.zv_permite_luna_inchisa('deschidere'); "
                                           "update public.scheme_zovirav set luna = 3 where id = %2; %3; commit")
                                .arg(s).arg(company.id);
    const QStringList refused = {
        QStringLiteral("update %1.salarizare set orelucrate = 9 where idpers = %2 and luna = 12 and anul = 2011").arg(s, id),
        QStringLiteral("update %1.salarizare set orelucrate = 9, zileco = 3 where idpers = %2").arg(s, id),
        QStringLiteral("update %1.salarizare set zileco = 2 where idpers = %2 and luna = 1 and anul = 2012").arg(s, id),
        QStringLiteral("update %1.persoanesporuri set luna = 1 where luna = 2 and anul = 2012").arg(s),
        QStringLiteral("update %1.persoanesporuri set procent = 50 where luna = 12").arg(s),
        QStringLiteral("insert into %1.persoanesporuri (idpers, idspor, luna, anul, procent) values (%2, 2, 12, 2011, 5)").arg(s, id),
        QStringLiteral("delete from %1.persoanesporuri where luna = 1 and anul = 2012").arg(s),
        QStringLiteral("update %1.justificari set lucr = 4 where luna = 12").arg(s),
    };
    for (const QString &write : refused) {
        EXPECT_EQ(psqlAnswer(personnel, opening.arg(write)), QStringLiteral("ZV001")) << write.toStdString();
        EXPECT_EQ(db().scalar(rows).toString(), before) << write.toStdString();
        db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    }

    // what the mark is for: the closing month's hours written, the days' breakdown emptied (the
    // opening empties it whatever its months), the company moved on
    EXPECT_EQ(psqlAnswer(personnel, opening.arg(QStringLiteral("update %1.salarizare set orelucrate = 9 where idpers = %2 "
                                                              "and luna = 2 and anul = 2012; update %1.persoanesporuri set "
                                                              "procent = 20 where luna = 2 and anul = 2012; "
                                                              "delete from %1.justificari").arg(s, id))),
              QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1.justificari").arg(s)).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(s.luna || ':' || s.orelucrate::int || ' ' || p.procent::int, ', ' "
                                         "order by s.anul, s.luna) || ' / ' || (select luna from public.scheme_zovirav where id = %2) "
                                         "from %1.salarizare s join %1.persoanesporuri p using (idpers, luna, anul)")
                              .arg(s).arg(company.id)).toString(),
              QStringLiteral("12:8 10, 1:8 10, 2:9 20 / 3"));
}

TEST_F(ServerRights, ThroughPsqlTheRepairsAndTheTaxSheetsMarksWriteOnlyTheirOwnRowsOfAClosedMonth)
{
    const QString s = company.nume;
    const auto key = [this](const QString &sql) { return QString::number(db().scalar(sql).toLongLong()); };
    const QString pop = key(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s));
    const QString ion = key(QStringLiteral("insert into %1.personal (nume) values ('ION') returning id").arg(s));
    // January 2012 closed, February the company's month: POP's pay rows of both, his January twice
    // (the second a duplicate the data repair removes), his bonus and the month's parameters
    db().exec(QStringLiteral("drop index %1.salarizare_perioada").arg(s));
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate, salbrut, tb, impozit, cas) values "
                             "(%2, 1, 2012, 168, 1500, 1500, 150, null), (%2, 1, 2012, 8, 5, 5, 0, 0), (%2, 2, 2012, 168, 1500, 0, 0, 0);"
                             "insert into %1.persoanesporuri (idpers, idspor, luna, anul, procent) values (%2, 1, 1, 2012, 10);"
                             "insert into %1.parametri (luna, anul, salminim) values (1, 2012, 700) on conflict do nothing")
                  .arg(s, pop));
    const QString first = key(QStringLiteral("select min(id) from %1.salarizare where luna = 1").arg(s));
    const QString second = key(QStringLiteral("select max(id) from %1.salarizare where luna = 1").arg(s));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    newUser(QStringLiteral("salarizare")).reset();
    zv::db::ConnectionSettings payroll = zv::test::adminSettings(database().name());
    payroll.user = made.last();
    payroll.password = QStringLiteral("parola salarizare");
    const QString rows = QStringLiteral(
        "select md5(concat((select jsonb_agg(x order by x.id) from %1.salarizare x),"
        " (select jsonb_agg(x order by x.id) from %1.persoanesporuri x), (select jsonb_agg(x order by x.id) from %1.parametri x)))")
                             .arg(s);
    const QString before = db().scalar(rows).toString();

    // The payroll user's transaction marked by the owner's function for a reason, then a write of
    // January; each sent as it stands and with the company's month of the statement spoilt in the
    // middle of it (the rows then judged by the statement's check alone).
    const QString marked = QStringLiteral("begin; select %1.zv_permite_luna_inchisa(%2); %3; commit").arg(s);
    const QString spoilt = QStringLiteral(" and pg_catalog.set_config('zovirav.luna_firmei_%1', '0', true) is not null").arg(s);
    const struct {
        const char *motiv;
        QString write;
    } refused[] = {
        // the data repair removes a duplicate pay row, the first of the month kept
        {"'duplicate'", QStringLiteral("delete from %1.salarizare where id = %2").arg(s, first)},
        {"'duplicate'", QStringLiteral("delete from %1.salarizare where luna = 1 and anul = 2012").arg(s)},
        // the tax sheets' corrections change the pay rows' tax-sheet amounts and fill empty values
        {"'fise_fiscale'", QStringLiteral("update %1.salarizare set orelucrate = 100 where luna = 1").arg(s)},
        {"'fise_fiscale', 2012", QStringLiteral("update %1.salarizare set salbrut = 9999, tb = 9999 where luna = 1").arg(s)},
        {"'fise_fiscale'", QStringLiteral("update %1.salarizare set luna = 12, anul = 2011 where luna = 1").arg(s)},
        {"'fise_fiscale'", QStringLiteral("delete from %1.salarizare where luna = 1 and anul = 2012").arg(s)},
        {"'fise_fiscale'", QStringLiteral("insert into %1.salarizare (idpers, luna, anul, salbrut) select %2, 1, 2012, 100").arg(s, ion)},
        {"'fise_fiscale'", QStringLiteral("update %1.persoanesporuri set procent = 50 where luna = 1").arg(s)},
        {"'fise_fiscale'", QStringLiteral("delete from %1.persoanesporuri where luna = 1").arg(s)},
        {"'fise_fiscale'", QStringLiteral("update %1.parametri set salminim = 1 where luna = 1 and anul = 2012").arg(s)},
    };
    for (const auto &r : refused)
        for (const QString &sql : {r.write, r.write.startsWith(QLatin1String("insert")) ? r.write + QStringLiteral(" where true") + spoilt
                                                                                        : r.write + spoilt}) {
            EXPECT_EQ(psqlAnswer(payroll, marked.arg(QString::fromLatin1(r.motiv), sql)), QStringLiteral("ZV001")) << sql.toStdString();
            EXPECT_EQ(db().scalar(rows).toString(), before) << sql.toStdString();
        }

    // what the marks are for: the tax-sheet amounts and an empty value of January, a new pay row
    // of it holding them alone, the duplicate removed
    EXPECT_EQ(psqlAnswer(payroll, marked.arg(QStringLiteral("'fise_fiscale', 2012"),
                                             QStringLiteral("update %1.salarizare set tb = 1600, impozit = 160, cas = 0 where id = %2; "
                                                            "insert into %1.salarizare (idpers, luna, anul, tb, venitnet, impozit) "
                                                            "values (%3, 1, 2012, 300, 250, 20)").arg(s, first, ion))),
              QString());
    EXPECT_EQ(psqlAnswer(payroll, marked.arg(QStringLiteral("'duplicate'"),
                                             QStringLiteral("delete from %1.salarizare where id = %2").arg(s, second))),
              QString());
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat_ws('/', case when idpers = %2 then 'POP' else 'ION' end, orelucrate::int, salbrut::int, tb::int, impozit::int,"
                                         " cas::int), ' ' order by id) from %1.salarizare where luna = 1").arg(s, pop)).toString(),
              QStringLiteral("POP/168/1500/1600/160/0 ION/0/0/300/20/0"));
    db().exec(QStringLiteral("create unique index salarizare_perioada on %1.salarizare (anul, luna, idpers)").arg(s));
}

TEST_F(ServerRights, ThroughPsqlNoUserChangesTheKeyOfAnEmployeeOrADeductionType)
{
    const QString s = company.nume;
    const QString pop = QString::number(db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s))
                                            .toLongLong());
    // January 2012 closed, February the company's month: POP's pay rows, his deduction and card amount
    db().exec(QStringLiteral("insert into %1.retineri (id, denumire) values (901, 'CHIRIE');"
                             "insert into %1.salarizare (idpers, luna, anul, orelucrate, salbrut) values (%2, 1, 2012, 168, 1500), "
                             "(%2, 2, 2012, 160, 1400);"
                             "insert into %1.persoaneretineri (idpers, idretinere, luna, anul, suma) values (%2, 901, 2, 2012, 100);"
                             "insert into %1.conturilabanci (idpers, luna, anul, simbol, sumalichidare) values (%2, 2, 2012, 'BCR', 1200)")
                  .arg(s, pop));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    QMap<QString, zv::db::ConnectionSettings> login;
    for (const char *marks : {"personal", "salarizare", "guest"}) {
        newUser(QString::fromLatin1(marks)).reset();
        zv::db::ConnectionSettings c = zv::test::adminSettings(database().name());
        c.user = made.last();
        c.password = QStringLiteral("parola %1").arg(QString::fromLatin1(marks));
        login[QString::fromLatin1(marks)] = c;
    }
    const QString rows = QStringLiteral(
        "select md5(concat((select jsonb_agg(x order by x.id) from %1.personal x), (select jsonb_agg(x order by x.id) from %1.salarizare x),"
        " (select jsonb_agg(x order by x.id) from %1.persoaneretineri x), (select jsonb_agg(x order by x.id) from %1.conturilabanci x),"
        " (select jsonb_agg(x order by x.id) from %1.retineri x)))").arg(s);
    const QString before = db().scalar(rows).toString();

    // The employee or the deduction type given another key for a while, so that their rows look
    // like those of one removed: the payroll user would remove the closed month's pay rows of an
    // employee he may not remove, the personnel user the payroll's amounts of the month.
    const QString away = QStringLiteral("begin; update %1.%2 set id = -id where id = %3; %4; update %1.%2 set id = -id where id = -%3; commit");
    const struct {
        const char *user;
        QString sql;
    } cases[] = {
        {"salarizare", away.arg(s, QStringLiteral("personal"), pop, QStringLiteral("delete from %1.salarizare where idpers = %2").arg(s, pop))},
        {"personal", away.arg(s, QStringLiteral("personal"), pop,
                              QStringLiteral("delete from %1.persoaneretineri; delete from %1.conturilabanci; "
                                             "delete from %1.salarizare where luna = 2").arg(s))},
        {"personal", away.arg(s, QStringLiteral("retineri"), QStringLiteral("901"), QStringLiteral("delete from %1.persoaneretineri").arg(s))},
        {"salarizare", QStringLiteral("update %1.personal set id = id + 1000 where id = %2").arg(s, pop)},
        {"personal", QStringLiteral("update %1.retineri set id = 902 where id = 901").arg(s)},
        {"guest", QStringLiteral("update %1.personal set id = id + 1000 where id = %2").arg(s, pop)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(psqlAnswer(login[QString::fromLatin1(c.user)], c.sql), QStringLiteral("42501")) << c.user << " " << c.sql.toStdString();
        EXPECT_EQ(db().scalar(rows).toString(), before) << c.user << " " << c.sql.toStdString();
    }
    // a row written back whole, its key as it was, is taken
    EXPECT_EQ(psqlAnswer(login[QStringLiteral("salarizare")],
                         QStringLiteral("update %1.personal set id = id, nume = 'POPA' where id = %2").arg(s, pop)), QString());
    EXPECT_EQ(psqlAnswer(login[QStringLiteral("personal")], QStringLiteral("update %1.retineri set id = id, denumire = 'RATA' where id = 901").arg(s)),
              QString());
}

TEST_F(ServerRights, ThroughPsqlASaveWhileTheMonthOpensIsRefusedWhateverTheSessionSets)
{
    const QString s = company.nume;
    const QString pop = QString::number(db().scalar(QStringLiteral("insert into %1.personal (nume) values ('POP') returning id").arg(s))
                                            .toLongLong());
    db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, orelucrate) values (%2, 2, 2012, 168)").arg(s, pop));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 2, anul = 2012 where id = $1"), {company.id});
    newUser(QStringLiteral("salarizare")).reset();
    zv::db::ConnectionSettings payroll = zv::test::adminSettings(database().name());
    payroll.user = made.last();
    payroll.password = QStringLiteral("parola salarizare");
    // The month opening on another workstation holds the company's row from its start to its
    // commit (here the administrator's connection); February's rows are the sheet it closes.
    a.db.exec(QStringLiteral("begin"));
    a.db.exec(QStringLiteral("select 1 from public.scheme_zovirav where id = $1 for update"), {company.id});
    const QStringList settings = {
        QString(),
        QStringLiteral("set zovirav.firma_blocata_%1 = 'da'; ").arg(s),
        QStringLiteral("begin; select pg_catalog.set_config('zovirav.firma_blocata_%1', 'da', true); ").arg(s),
    };
    const QStringList writes = {
        QStringLiteral("update %1.salarizare set orelucrate = 100 where idpers = %2 and luna = 2").arg(s, pop),
        QStringLiteral("insert into %1.persoanesporuri (idpers, idspor, luna, anul, procent) values (%2, 1, 2, 2012, 25)").arg(s, pop),
    };
    for (const QString &setting : settings)
        for (const QString &write : writes) {
            const QString sql = setting + write + (setting.startsWith(QLatin1String("begin")) ? QStringLiteral("; commit") : QString());
            EXPECT_EQ(psqlAnswer(payroll, sql), QStringLiteral("ZV002")) << sql.toStdString();
        }
    a.db.exec(QStringLiteral("rollback"));
    EXPECT_EQ(db().scalar(QStringLiteral("select (select orelucrate::int from %1.salarizare where idpers = %2) || ' ' || "
                                         "(select count(*) from %1.persoanesporuri)").arg(s, pop)).toString(),
              QStringLiteral("168 0"));
    // the opening ended, the save goes through
    EXPECT_EQ(psqlAnswer(payroll, settings[1] + writes[0]), QString());
}
