// The companies belong to the owner of the companies, for every user of the program: a user made
// by an administrator through the users' functions, no superuser and no member of anything but the
// groups of his rights, opens a company another user created, runs its upgrade steps (the shipped
// ones and a later one, registered by the server's administrator), works and runs the payroll in
// it, backs it up with pg_dump and restores it; and a company made before the owner owned the
// companies is handed over by the server's administrator. On the test cluster, as roles of the test.
#include <companies.h>
#include <atentie.h>
#include <updatescript.h>

#include <backup.h>
#include <restore.h>
#include <utilizatori.h>

#include <maindatabase.h>
#include <programgroup.h>

#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>

#include <QThread>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::shell;
using zv::test::TestRole;

namespace {

class CompaniesOfTheGroup : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::seedMainDatabase(db());
        gestiune = new TestRole(db(), QStringLiteral("zvt_gestiune"), {zv::schema::kProgramGroup, zv::schema::kAdministratorsGroup});
        // The working role administers the program: its row says so, and its groups follow it.
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true)"), {gestiune->name()});
        db().exec(QStringLiteral("select public.drepturi_utilizator($1)"), {gestiune->name()});
    }
    static void TearDownTestSuite()
    {
        delete gestiune;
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
        ASSERT_TRUE(a.db.open(gestiune->settings(database().name()))) << a.db.lastError().toStdString();
    }
    void TearDown() override
    {
        b.db.close();
        a.db.close();
        for (const QString &name : made)
            TestRole::dropRole(db(), name);
    }

    /// A user made by the administrator `a` as the users' window makes it: its role and its row,
    /// a user of the whole program (both menus ticked, no mark), who adds employees too.
    QString newUser(const QString &parola)
    {
        made << QStringLiteral("Contabil %1").arg(QCoreApplication::applicationPid());
        zv::data::Table utilizatori;
        utilizatori.setConnection(&a.db);
        utilizatori.setTableName(QStringLiteral("utilizatori"));
        utilizatori.open();
        utilizatori.append();
        utilizatori[QStringLiteral("nume")].setValue(made.last());
        zv::admin::adaugaUtilizator(utilizatori, parola);
        return made.last();
    }
    /// The version of the step that hands a company over to the group.
    std::pair<int, int> handOverStep()
    {
        const QDomElement inscheme = updateXml.documentElement().firstChildElement(QStringLiteral("sql"))
                                         .firstChildElement(QStringLiteral("postgresql")).firstChildElement(QStringLiteral("inscheme"));
        for (QDomElement e = inscheme.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (e.attribute(QStringLiteral("text")) == QLatin1String("grupul-programului"))
                return {e.attribute(QStringLiteral("major")).toInt(), e.attribute(QStringLiteral("minor")).toInt()};
        ADD_FAILURE() << "no step grupul-programului";
        return {0, 0};
    }
    /// The update script with the steps up to `last` only, and `extra` after them.
    QDomDocument steps(int lastMajor, int lastMinor, const QString &extra = {})
    {
        QDomDocument doc = updateXml.cloneNode(true).toDocument();
        QDomElement inscheme = doc.documentElement().firstChildElement(QStringLiteral("sql"))
                                   .firstChildElement(QStringLiteral("postgresql")).firstChildElement(QStringLiteral("inscheme"));
        QList<QDomElement> later;
        for (QDomElement e = inscheme.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const int major = e.attribute(QStringLiteral("major")).toInt(), minor = e.attribute(QStringLiteral("minor")).toInt();
            if (major * 10000 + minor > lastMajor * 10000 + lastMinor)
                later << e;
        }
        for (QDomElement &e : later)
            inscheme.removeChild(e);
        if (!extra.isEmpty()) {
            QDomElement step = doc.createElement(QStringLiteral("pas"));
            step.setAttribute(QStringLiteral("major"), 1);
            step.setAttribute(QStringLiteral("minor"), 9999);
            step.setAttribute(QStringLiteral("text"), QStringLiteral("proba"));
            step.appendChild(doc.createCDATASection(extra));
            inscheme.appendChild(step);
        }
        return doc;
    }
    CompanyRow row(qint64 id)
    {
        for (const CompanyRow &c : listCompanies(db()))
            if (c.id == id)
                return c;
        ADD_FAILURE() << "no company " << id;
        return {};
    }
    /// Owners of the schema and of everything in it other than the owner of the companies.
    QString strangers(const QString &schema)
    {
        return db().scalar(QStringLiteral(
                   "select coalesce(string_agg(distinct o, ','), '') from ("
                   " select pg_get_userbyid(nspowner) o from pg_namespace where nspname = $1"
                   " union all select pg_get_userbyid(relowner) from pg_class where relnamespace = $1::regnamespace"
                   " union all select pg_get_userbyid(proowner) from pg_proc where pronamespace = $1::regnamespace"
                   " union all select pg_get_userbyid(typowner) from pg_type where typnamespace = $1::regnamespace) x"
                   " where o <> 'norvaleproprietar'"),
                   {schema}).toString();
    }

    static inline TestRole *gestiune = nullptr;
    QDomDocument updateXml;
    Session a, b;
    QStringList made;
    QTemporaryDir folder;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(CompaniesOfTheGroup, ANewUserWorksInACompanyAnotherUserCreated)
{
    const CompanyRow created = createCompany(a.db, a.settings, QStringLiteral("ALFA SRL"));
    const QString schema = created.nume;
    EXPECT_EQ(strangers(schema), QString());

    const QString parola = QStringLiteral("parola contabilului");
    const QString user = newUser(parola);
    zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
    s.user = user;
    s.password = parola;
    ASSERT_TRUE(b.db.open(s)) << b.db.lastError().toStdString();
    EXPECT_EQ(b.db.scalar(QStringLiteral("select rolsuper::text || rolcreaterole::text || rolcreatedb::text from pg_roles "
                                         "where rolname = session_user")).toString(),
              QStringLiteral("falsefalsefalse"));

    // Its first opening: every shipped step and a later one, run by the new user.
    const QString later = QStringLiteral("create table :schema.proba (id serial primary key, text varchar(20));\n"
                                         "create or replace function :schema.proba_numar() returns bigint language sql "
                                         "as 'select count(*) from :schema.proba';");
    // The server's administrator shows the company list with this update first: the steps are registered.
    runMainScripts(db(), steps(99, 0, later), QString());
    try {
        openCompany(b, created, steps(99, 0, later), {});
    } catch (const UpgradeError &e) {
        FAIL() << e.text.toStdString() << "\n" << e.serverMessage.toStdString();
    }
    EXPECT_EQ(row(created.id).versiuneMinor, 9999);
    EXPECT_EQ(strangers(schema), QString());

    // Work and the payroll, as the new user.
    zv::db::PgConnection &c = b.db;
    c.exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu) values (1, 2012, 21, 700, 2117)"));
    const qlonglong section = c.scalar(QStringLiteral("insert into sectii (denumire, tip) values ('PRODUCTIE', 1) returning id")).toLongLong();
    const qlonglong person = c.scalar(QStringLiteral("insert into personal (nume, prenume, idsectie) values ('POP', 'ION', $1) "
                                                     "returning id"), {section}).toLongLong();
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2012, 2000, 168)"), {person});
    const zv::db::PgResult sheet = c.exec(QStringLiteral("select salbrut from calcul_stat(-1, 1, 2012, $1, 0, 1)"), {person});
    ASSERT_EQ(sheet.rowCount(), 1);
    EXPECT_GT(sheet.text(0, 0).toDouble(), 0.0);
    c.exec(QStringLiteral("insert into proba (text) values ('de la contabil')"));

    // What the new user's opening made is the owner's: the creator works with it too.
    a.db.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    EXPECT_EQ(a.db.scalar(QStringLiteral("select proba_numar()")).toLongLong(), 1);
    a.db.exec(QStringLiteral("update proba set text = 'vazut' where id = 1"));

    // The backup of the company, as the new user.
    zv::admin::BackupSource source;
    source.db = &c;
    source.schema = schema;
    source.idFirma = created.id;
    source.luna = 1;
    source.anul = 2012;
    source.folder = folder.path();
    zv::admin::BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    ASSERT_EQ(zv::admin::SalvareDate(source, true, services), zv::admin::BackupOutcome::Saved) << boxes.texts().join('|').toStdString();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Backup/%1/salarizare-ALFA SRL-01-2012.dud").arg(schema));
    ASSERT_TRUE(QFileInfo::exists(file));

    // The restore is an administrator's: the clerk's is refused and changes nothing, the
    // administrator's brings back the employee's name as it was saved.
    c.exec(QStringLiteral("update personal set nume = 'SCHIMBAT'"));
    QProcess bunzip2;
    bunzip2.start(QStringLiteral("bunzip2"), {QStringLiteral("-c"), file});
    ASSERT_TRUE(bunzip2.waitForFinished(60000));
    QByteArray dump = bunzip2.readAllStandardOutput();
    QBuffer input(&dump);
    input.open(QIODevice::ReadOnly);
    EXPECT_THROW(zv::admin::restoreBackup(c, input, schema, created.id), zv::db::DbError);
    EXPECT_EQ(c.scalar(QStringLiteral("select string_agg(nume, ',') from personal")).toString(), QStringLiteral("SCHIMBAT"));
    QBuffer again(&dump);
    again.open(QIODevice::ReadOnly);
    zv::admin::restoreBackup(a.db, again, schema, created.id);
    EXPECT_EQ(c.scalar(QStringLiteral("select string_agg(nume, ',') from personal")).toString(), QStringLiteral("POP"));

    // And the company can be deleted by an administrator of the program, not by the clerk.
    EXPECT_THROW(deleteCompany(c, row(created.id)), zv::db::DbError);
    c.close(); // the company open on one workstation only
    deleteCompany(a.db, row(created.id));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname = $1"), {schema}).toInt(), 0);
}

TEST_F(CompaniesOfTheGroup, ACompanyOfOneUserIsHandedToTheOwnerByTheServersAdministrator)
{
    // As every company was before: its schema and its tables the working role's.
    const qint64 id = db().scalar(QStringLiteral("select nextval('public.scheme_zovirav_id_seq')")).toLongLong();
    const QString schema = zv::schema::companySchemaName(id);
    db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values ($1, $2, 'VECHE', 1, 2012)"),
              {id, schema});
    db().exec(QStringLiteral("create schema %1 authorization %2").arg(db().quoteIdentifier(schema), db().quoteIdentifier(gestiune->name())));
    a.db.exec(QStringLiteral("create table %1.proba (id serial primary key)").arg(a.db.quoteIdentifier(schema)));
    EXPECT_EQ(strangers(schema), gestiune->name());
    runMainScripts(db(), updateXml, QString());
    db().exec(QStringLiteral("alter schema %1 owner to %2").arg(db().quoteIdentifier(schema), db().quoteIdentifier(gestiune->name())));
    EXPECT_EQ(strangers(schema), gestiune->name());

    // No user takes it over: the owner's function runs no step on it, and its owner cannot either.
    const QString parola = QStringLiteral("alta parola");
    zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
    s.user = newUser(parola);
    s.password = parola;
    ASSERT_TRUE(b.db.open(s));
    EXPECT_THROW(openCompany(b, row(id), updateXml, {}), UpgradeError);
    EXPECT_THROW(openCompany(a, row(id), updateXml, {}), UpgradeError);
    EXPECT_EQ(row(id).versiuneMinor, 0);

    // The server's administrator's main-database script hands it to the owner; then any user opens it.
    runMainScripts(db(), updateXml, QString());
    EXPECT_EQ(strangers(schema), QString());
    boxes.clear();
    openCompany(b, row(id), updateXml, {});
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_TRUE(b.db.tryExec(QStringLiteral("insert into sectii (denumire, tip) values ('NOUA', 1)"))) << b.db.lastError().toStdString();
    b.db.close(); // the company open on one workstation only
    // the server lets go of a closed session's locks a moment after it is closed
    const QVariant own = a.db.scalar(QStringLiteral("select pg_backend_pid()"));
    for (int i = 0; i < 100 && db().scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid::bigint = $1"
                                                          " and pid <> $2 and database = (select oid from pg_database"
                                                          " where datname = current_database())"),
                                           {id, own}).toLongLong() > 0; ++i)
        QThread::msleep(20);
    deleteCompany(a.db, row(id));
}
