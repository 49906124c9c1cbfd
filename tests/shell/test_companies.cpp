/*
 * Checks the life of a company schema on a live test database: creation from the settings' script,
 * opening with versioned upgrade steps, deletion, and the login and rights that go before. Small
 * helpers paste each test's update document together as text, and the default steps write their
 * version to a jurnal table, from which a test reads back which steps ran and in what order. Two
 * connections take part: db() prepares and inspects the data, while session.db, opened by
 * connected(), is the one on which companies are opened. Server tables outlive a test, so the
 * fixture empties them before each one. Message boxes are scripted, so their texts can be
 * compared.
 */
#include <companies.h>
#include <menurights.h>
#include <prevmonth.h>
#include <startup.h>
#include <updatescript.h>

#include <seedtexts.h>
#include <testdatabase.h>

#include <dberror.h>
#include <messageboxes.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace zv::shell;

namespace {

/// A company schema fixture: the new-company script of the settings and a small update.xml.
const char *const kSettings = R"(<?xml version="1.0"?>
<setari>
  <informatiiutilizator><gazda valoare="127.0.0.1"/><port valoare="5432"/><utilizator valoare="x"/>
    <protocol valoare="postgresql"/><bazadedate valoare="norvale"/></informatiiutilizator>
  <sql><scheme>create schema :schema;
create table :schema.parametri (id serial primary key, luna integer, anul integer, numeluna varchar(20),
  zilelucratoare integer default 0);</scheme></sql>
</setari>)";

// The fragments are pasted in as raw XML, so each must be well formed. An empty params leaves its
// element out altogether: "<inscheme/>" alone gives a postgresql element holding only inscheme,
// and with "select 1/0" a params element follows it.
QDomDocument updateXml(const QString &inscheme, const QString &params = {}, const QString &principal = {})
{
    QDomDocument doc;
    const QString text = QStringLiteral("<update><sql><postgresql>") + principal + inscheme +
                         (params.isEmpty() ? QString() : QStringLiteral("<params>") + params + QStringLiteral("</params>")) +
                         QStringLiteral("</postgresql></sql></update>");
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_TRUE(doc.setContent(text));
    return doc;
}

/// Steps that each add one row to a log table, so that the order of the applied steps shows.
QString step(int major, int minor, const QString &extra = {}, const QString &sql = {})
{
    // Given its own sql, a step writes nothing to jurnal unless that sql does. The default body
    // creates the table only if it is missing, so it works both after addJournal and in a company
    // that has no jurnal yet.
    const QString body = sql.isEmpty()
        ? QStringLiteral("create table if not exists :schema.jurnal (v text); insert into :schema.jurnal values ('%1.%2');")
              .arg(major).arg(minor)
        : sql;
    // CDATA lets the SQL hold characters such as < unescaped. The last arg call fills %3 and %4 in
    // one pass, so a percent marker inside extra or the SQL is not replaced in turn. step(3, 6)
    // gives major 3, minor 6, text v3.6 and a body that logs 3.6.
    return QStringLiteral("<pas major=\"%1\" minor=\"%2\" text=\"v%1.%2\" %3><![CDATA[%4]]></pas>")
        .arg(major).arg(minor).arg(extra, body);
}

// GoogleTest makes a new object of this class for each test, so folder, session and boxes start
// fresh, whereas whatever a test leaves on the server stays until the next SetUp.
class Companies : public zv::test::DbTest {
protected:
    // Runs once for the whole suite. Being static, it hides the base's function instead of
    // overriding it, so the base's has to be called by name.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::utilizatoriText());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("delete from public.utilizatori"));
        // Tests leave their companies behind, and checks such as the one for exactly one listed
        // company need an empty list at the start. The list is read whole before the loop, so
        // deleting from the table does not disturb the iteration.
        for (const CompanyRow &c : listCompanies(db()))
            deleteCompany(db(), c);
        QDomDocument d;
        d.setContent(QString::fromUtf8(kSettings));
        session.settings.document() = d;
        // The running program counts as 8.4. The tests lean on these numbers: an opening is
        // expected to leave 8 and 4 in the session's version, and a company at 8.5 is newer than
        // the program.
        session.program = {8, 4, true};
        session.programFolder = folder.path();
        boxes.clear();
    }

    /// A session on the test database, through its own connection.
    Session &connected()
    {
        // Opened on first use, so a second call keeps the same connection. It is separate from
        // db(), which lets a test have a company open in one session while another tries to delete
        // it.
        if (!session.db.isOpen())
            session.db.open(database().settings());
        return session;
    }
    // Reads the row from the server at each call. A CompanyRow is a snapshot, so a test has to
    // call this again after an opening to see the recorded version. An unknown id marks the test
    // as failed and gives back an empty row.
    CompanyRow company(qint64 id)
    {
        for (const CompanyRow &c : listCompanies(db()))
            if (c.id == id)
                return c;
        ADD_FAILURE() << "no company " << id;
        return {};
    }
    // A new company starts at 0.0, so the wanted version is written over it and the row read
    // again; the row that createCompany returned would still carry the old numbers.
    CompanyRow newCompanyAt(int major, int minor)
    {
        CompanyRow c = createCompany(db(), session.settings);
        db().exec(QStringLiteral("update public.scheme_zovirav set versiune_major = $1, versiune_minor = $2 where id = $3"),
                  {major, minor, c.id});
        return company(c.id);
    }
    // the table the steps write to, the group's like every table of a company the program creates
    void addJournal(const CompanyRow &c)
    {
        // A schema name cannot be a bound parameter, hence the joined text. With no "if not
        // exists", this can be called only once for a company, and before any step that makes the
        // table itself.
        db().exec(QStringLiteral("create table ") + c.nume + QStringLiteral(".jurnal (v text)"));
        db().exec(QStringLiteral("alter table ") + c.nume + QStringLiteral(".jurnal owner to norvale"));
    }
    // The query has no order by: comparing with a list of steps relies on a small table that is
    // only added to being read back in insertion order.
    QStringList journal(const CompanyRow &c)
    {
        QStringList out;
        const auto r = db().exec(QStringLiteral("select v from ") + c.nume + QStringLiteral(".jurnal"));
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }

    QTemporaryDir folder;
    Session session;
    // boxes must be declared before scoped: members are built in this order and destroyed in
    // reverse, so the boxes exist for as long as scoped points to them.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST(CompanySchemaName, FromTheRowId)
{
    // The id is padded to at least four digits and never cut: 1 gives 0001, while 10000 keeps its
    // five digits.
    EXPECT_EQ(companySchemaName(1), QLatin1String("zovirav0001"));
    EXPECT_EQ(companySchemaName(999), QLatin1String("zovirav0999"));
    EXPECT_EQ(companySchemaName(10000), QLatin1String("zovirav10000"));
    EXPECT_EQ(checkedSchemaName(7, QStringLiteral("zovirav0007")), QLatin1String("zovirav0007"));
    // The refused pairs are another id's name, a missing padding, a capital letter, the id 0
    // although its name has the right form, SQL added behind a good name, and a different schema.
    // The match must be exact because schema names are joined into SQL text.
    for (const auto &[id, name] : {std::pair<qint64, const char *>{7, "zovirav0008"}, {7, "zovirav7"}, {7, "Zovirav0007"},
                                   {0, "zovirav0000"}, {7, "zovirav0007; drop schema public"}, {7, "public"}})
        EXPECT_THROW(checkedSchemaName(id, QString::fromLatin1(name)), std::invalid_argument) << name;
}

TEST_F(Companies, CreateOpenDelete)
{
    Session &s = connected();
    const CompanyRow created = createCompany(db(), s.settings);
    EXPECT_EQ(created.nume, companySchemaName(created.id));
    CompanyRow row = company(created.id);
    EXPECT_EQ(row.luna, 1);
    EXPECT_EQ(row.anul, 2012);
    // The three defaults are read as one text: 30, true and 0 give 30true0. In SQL a null joined
    // to text makes the whole result null, so a default that is not set fails the comparison too.
    EXPECT_EQ(db().scalar(QStringLiteral("select ziualichidarii::text || lichidareainluna::text || sector::text "
                                         "from public.scheme_zovirav where id = $1"), {row.id}).toString(),
              QLatin1String("30true0"));
    // With versions that are not negative, the sum is 0 only when both parts are 0, so steps 1.1
    // and 1.2 below both lie above the company's version.
    EXPECT_EQ(row.versiuneMajor * 100 + row.versiuneMinor, 0);

    // first opening: every step runs; no month row yet: the company's own first month, no row made
    const QDomDocument doc = updateXml(QStringLiteral("<inscheme>") + step(1, 1) + step(1, 2) + QStringLiteral("</inscheme>"));
    openCompany(s, row, doc, {});
    // Read through the other connection, which sees only committed work: the steps must have been
    // committed by the time openCompany returns.
    EXPECT_EQ(journal(row), QStringList({"1.1", "1.2"}));
    EXPECT_EQ(s.dm.luna, 1);
    EXPECT_EQ(s.dm.anul, 2012);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1.parametri").arg(row.nume)).toInt(), 0);
    EXPECT_EQ(s.dm.schema, row.nume + QLatin1Char('.'));
    EXPECT_EQ(s.dm.idFirma, QString::number(row.id));
    EXPECT_EQ(company(row.id).versiuneMinor, 2);
    EXPECT_EQ(s.versiuneMajor, 8); // the program's version again
    // Asked on the session's own connection, since search_path belongs to one connection. With
    // this order an unqualified table name is looked for in the company's schema first and then in
    // public.
    EXPECT_EQ(s.db.scalar(QStringLiteral("show search_path")).toString(), row.nume + QStringLiteral(", public"));

    // with months the period is the row's; February follows the year
    db().exec(QStringLiteral("insert into ") + row.nume + QStringLiteral(".parametri (luna, anul) values (3, 2012)"));
    // Only the company row changes its year; the parametri row stays at 3/2012, so a year of 2013
    // in the session can come only from the company row. Going back to 2012 at the end shows that
    // February's 28 days do not stick once a common year has been opened.
    for (const auto &[anul, february] : {std::pair{2012, 29}, std::pair{2013, 28}, std::pair{2012, 29}}) {
        db().exec(QStringLiteral("update public.scheme_zovirav set luna = 3, anul = $1 where id = $2"), {anul, row.id});
        openCompany(s, company(row.id), doc, {});
        EXPECT_EQ(s.dm.luna, 3);
        EXPECT_EQ(s.dm.anul, anul);
        EXPECT_EQ(s.dm.zileLuna[2], february);
    }
    EXPECT_EQ(journal(row).size(), 2); // nothing ran twice

    // open in the session: another connection may not delete it, the session itself may
    try {
        // A try block in place of EXPECT_THROW, because the text of the error is checked as well
        // as its type.
        deleteCompany(db(), company(row.id));
        ADD_FAILURE() << "deleted while open elsewhere";
    } catch (const zv::db::DbError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Firma %1 este deschisa pe alt post de lucru; nu poate fi stearsa acum.").arg(row.nume));
    }
    EXPECT_EQ(listCompanies(db()).size(), 1);
    deleteCompany(s.db, company(row.id));
    EXPECT_TRUE(listCompanies(db()).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname = $1"), {row.nume}).toInt(), 0);
    // a row whose name is not its id's schema is never dropped
    CompanyRow forged;
    // The expected type is the one checkedSchemaName throws for a name that does not fit its id.
    // An error from the server would arrive as DbError, so this also shows that the refusal does
    // not come from a failed statement.
    forged.id = row.id + 1;
    forged.nume = QStringLiteral("public");
    EXPECT_THROW(deleteCompany(db(), forged), std::invalid_argument);
}

TEST_F(Companies, FailingNewCompanyScriptLeavesNothing)
{
    // Replaces the text node inside the scheme element, which changes this session's settings
    // only. The script creates the schema before it fails on the unknown type, so there is
    // something to undo when the error comes.
    session.settings.document().documentElement().firstChildElement("sql").firstChildElement("scheme")
        .firstChild().setNodeValue(QStringLiteral("create schema :schema; create table :schema.x (y nosuchtype);"));
    EXPECT_THROW(createCompany(db(), session.settings), zv::db::DbError);
    EXPECT_TRUE(listCompanies(db()).isEmpty());
}

TEST_F(Companies, VersionedUpgradeCases)
{
    Session &s = connected();
    // In the first case the company is at 3.5: step 3.4 is passed over, 3.6 and 4.0 run, and 3.7,
    // which stands after 4.0 in the document, is passed over because the company is already at
    // 4.0. Steps are thus taken in document order, each compared with the version reached so far.
    const struct {
        int atMajor, atMinor;
        QString steps;
        QStringList ran;
        int endMajor, endMinor;
    } cases[] = {
        {3, 5, step(3, 4) + step(3, 6) + step(4, 0) + step(3, 7), {"3.6", "4.0"}, 4, 0},
        {3, 5, step(3, 5), {}, 3, 5},
        {3, 9, step(3, 10), {"3.10"}, 3, 10}, // compared as numbers
        {0, 0, step(0, 1) + step(1, 0) + step(1, 1), {"0.1", "1.0", "1.1"}, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps.toStdString());
        CompanyRow row = newCompanyAt(c.atMajor, c.atMinor);
        // Needed for the case in which no step runs: nothing else would create the table that
        // journal() reads.
        addJournal(row);
        openCompany(s, row, updateXml(QStringLiteral("<inscheme>") + c.steps + QStringLiteral("</inscheme>")), {});
        EXPECT_EQ(journal(row), c.ran);
        const CompanyRow after = company(row.id);
        EXPECT_EQ(after.versiuneMajor, c.endMajor);
        EXPECT_EQ(after.versiuneMinor, c.endMinor);
        // When nothing ran, no step's text was recorded, so there is none to compare. Otherwise it
        // is that of the last step run: after 3.10 it is v3.10.
        if (!c.ran.isEmpty()) {
            EXPECT_EQ(after.versiuneText, QLatin1String("v") + c.ran.last());
        }
    }
}

// The company list read at 3.4, another workstation upgrades to 3.6 meanwhile: the late opening
// runs 3.7 only (3.6 run twice would fail), the recorded version is the newest and never
// goes back.
TEST_F(Companies, ALateOpeningRunsNoStepTwice)
{
    Session &s = connected();
    const CompanyRow stale = newCompanyAt(3, 4);
    addJournal(stale);
    // Unlike the default body, this one creates its table without "if not exists", so a repeated
    // 3.6 shows as an error and not merely as a second journal row.
    const QString once = QStringLiteral("create table :schema.o36 (x integer); insert into :schema.jurnal values ('3.6');");
    const QString upTo36 = step(3, 5) + step(3, 6, {}, once);

    Session other;
    // QDomDocument copies share their nodes, so a plain assignment would let both sessions write
    // to the same settings; cloneNode makes a separate tree.
    other.settings.document() = session.settings.document().cloneNode().toDocument();
    other.program = session.program;
    other.programFolder = session.programFolder;
    ASSERT_TRUE(other.db.open(database().settings()));
    openCompany(other, stale, updateXml(QStringLiteral("<inscheme>") + upTo36 + QStringLiteral("</inscheme>")), {});
    EXPECT_EQ(journal(stale), QStringList({"3.5", "3.6"}));

    // The row passed in still says 3.4, yet 3.5 and 3.6 must not run again. The opening therefore
    // has to go by the version now on the server and not by the one in its argument.
    openCompany(s, stale, updateXml(QStringLiteral("<inscheme>") + upTo36 + step(3, 7) + QStringLiteral("</inscheme>")), {});
    EXPECT_EQ(journal(stale), QStringList({"3.5", "3.6", "3.7"}));
    EXPECT_EQ(company(stale.id).versiuneMinor, 7);
    EXPECT_EQ(s.dm.firma.versiuneMinor, 7);
    EXPECT_TRUE(s.dm.firmaDeschisa);

    // the first workstation, still at 3.6 in its list, opens again: nothing runs, 3.7 stays
    openCompany(other, stale, updateXml(QStringLiteral("<inscheme>") + upTo36 + QStringLiteral("</inscheme>")), {});
    EXPECT_EQ(journal(stale).size(), 3);
    EXPECT_EQ(company(stale.id).versiuneMinor, 7);
}

TEST_F(Companies, FailingStepStopsTheOpeningAndIsRolledBackWhole)
{
    Session &s = connected();
    CompanyRow row = newCompanyAt(3, 5);
    addJournal(row);
    // Marker values that no opening in this test would set, so that finding them unchanged
    // afterwards proves the session was left alone.
    s.dm.anul = 2020;
    s.dm.schema = QStringLiteral("before.");
    // The insert succeeds and only the division fails, so an empty journal afterwards proves a
    // rollback and not just a statement that never ran.
    const QString failing = QStringLiteral("insert into :schema.jurnal values ('half'); select 1/0;");
    const QDomDocument doc = updateXml(QStringLiteral("<inscheme>") + step(3, 6, QStringLiteral("mesaj=\"Atentie\""), failing) +
                                       step(3, 7) + QStringLiteral("</inscheme>"));
    try {
        openCompany(s, row, doc, {});
        FAIL() << "the opening must stop";
    } catch (const UpgradeError &e) {
        // The version 3.6 and the step's text v3.6 are joined with a dot, which gives 3.6.v3.6.
        EXPECT_EQ(e.text, QLatin1String("A intervenit o eroare in versiunea 3.6.v3.6"));
    }
    // The step's own message, from its mesaj attribute, comes first and the error after it. Step
    // 3.7 adds no box and no journal row, since the opening ended at 3.6.
    EXPECT_EQ(boxes.texts(), QStringList({"Atentie", "A intervenit o eroare in versiunea 3.6.v3.6"}));
    EXPECT_TRUE(journal(row).isEmpty()); // the half-applied step left nothing
    EXPECT_EQ(company(row.id).versiuneMinor, 5);
    EXPECT_EQ(s.dm.anul, 2020); // the period was not touched
    EXPECT_EQ(s.dm.schema, QLatin1String("before."));
}

TEST_F(Companies, NewCompanyScriptThatEndsItsTransactionIsRefusedBeforeItRuns)
{
    // The three scripts put the transaction command in the middle, at the start, and at the end
    // without a closing semicolon.
    for (const char *script : {"create schema :schema; commit; create table :schema.x (id int);",
                               "begin; create schema :schema;", "create schema :schema; rollback"}) {
        session.settings.document().documentElement().firstChildElement("sql").firstChildElement("scheme")
            .firstChild().setNodeValue(QString::fromLatin1(script));
        // A sequence does not go back on rollback, so it gives away even an attempt that was
        // undone. is_called is included because last_value alone is the same for a fresh sequence
        // and for one used once: 1:false against 1:true.
        const auto sequence = [this] {
            return db().scalar(QStringLiteral("select last_value || ':' || is_called from public.scheme_zovirav_id_seq")).toString();
        };
        const QString before = sequence();
        try {
            createCompany(db(), session.settings);
            FAIL() << "refused: " << script;
        } catch (const zv::db::DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Scriptul de creare a firmei (sql/scheme din zovirav.xml) "
                                                              "contine comanda de tranzactie")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(listCompanies(db()).isEmpty()) << script;
        EXPECT_EQ(sequence(), before) << "nothing ran: " << script;
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname like 'zovirav%'")).toInt(), 0);
    }
}

TEST_F(Companies, UpgradeStepThatEndsItsTransactionIsRefusedBeforeAnyStepRuns)
{
    Session &s = connected();
    CompanyRow row = newCompanyAt(3, 5);
    addJournal(row);
    // Run as it stands, the commit would make the row 'half' permanent before the division fails,
    // and no rollback could remove it. The step before it, 3.6, is harmless, so an empty journal
    // shows that all pending steps are checked before the first one runs.
    const QString committing = QStringLiteral("insert into :schema.jurnal values ('half'); commit; select 1/0;");
    const QDomDocument doc = updateXml(QStringLiteral("<inscheme>") + step(3, 6) + step(3, 7, {}, committing) +
                                       step(3, 8) + QStringLiteral("</inscheme>"));
    try {
        openCompany(s, row, doc, {});
        FAIL() << "the opening must stop";
    } catch (const UpgradeError &e) {
        EXPECT_EQ(e.text, QLatin1String("Versiunea 3.7.v3.7 din update.xml contine comanda de tranzactie \"commit\". "
                                        "Actualizarea firmei nu a fost facuta."));
    }
    EXPECT_EQ(boxes.texts(), QStringList({"Versiunea 3.7.v3.7 din update.xml contine comanda de tranzactie \"commit\". "
                                          "Actualizarea firmei nu a fost facuta."}));
    EXPECT_TRUE(journal(row).isEmpty()); // not even the step before it ran
    EXPECT_EQ(company(row.id).versiuneMinor, 5);

    // a step the company already has is not looked at
    CompanyRow later = newCompanyAt(3, 7);
    addJournal(later);
    boxes.clear();
    openCompany(s, later, doc, {});
    EXPECT_EQ(journal(later), QStringList({"3.8"}));
}

TEST_F(Companies, PercentagesAndProgramVersion)
{
    Session &s = connected();
    const QDomDocument failingParams = updateXml(QStringLiteral("<inscheme/>"), QStringLiteral("select 1/0"));
    // Against the program's 8.4, only the company at 8.5 makes the update mandatory; one at the
    // same version or at 8.3 does not.
    for (const auto &[minor, mandatory] : {std::pair{5, true}, std::pair{4, false}, std::pair{3, false}}) {
        boxes.clear();
        CompanyRow row = newCompanyAt(8, minor);
        openCompany(s, row, failingParams, {}); // a failing percentages script does not stop the opening
        EXPECT_EQ(boxes.texts(), QStringList({"A intervenit o eroare in modificarea procentelor de calcul!"}));
        EXPECT_EQ(s.actualizareObligatorie, mandatory) << "company at 8." << minor;
        EXPECT_EQ(s.versiuneMinor, 4);
    }
}

TEST_F(Companies, MainDatabaseScripts)
{
    CompanyRow first = createCompany(db(), session.settings);
    const QString principal = QStringLiteral(
        "<principal>  \n\t  </principal>"
        "<principal_1>create table :schema.din_principal (x int)</principal_1>"
        "<principal_2>select * from nowhere</principal_2>");
    // Of the three blocks only the middle one counts: the first holds nothing but white space, and
    // the last fails on a missing table. The failure neither stops the call with an exception nor
    // undoes the table made before it.
    EXPECT_EQ(runMainScripts(db(), updateXml({}, {}, principal), first.nume), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_tables where schemaname = $1 and tablename = 'din_principal'"),
                          {first.nume}).toInt(), 1);
}

TEST_F(Companies, RightsOfTheLoggedInRole)
{
    // session_user is the role that logged in and, unlike current_user, does not change with set
    // role.
    const QString me = db().scalar(QStringLiteral("select session_user")).toString();
    // Without a row: no right, as the server gives it none.
    Rights r = readRights(db());
    EXPECT_TRUE(r.active);
    EXPECT_FALSE(r.administrare || r.salarizare || r.personal || r.guest);

    db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true)"), {me});
    r = readRights(db());
    EXPECT_TRUE(r.administrare);
    db().exec(QStringLiteral("delete from public.utilizatori where nume = $1"), {me});

    db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare, salarizare, personal, guest) values ($1, false, false, false, false)"), {me});
    r = readRights(db());
    EXPECT_FALSE(r.administrare || r.salarizare || r.personal || r.guest);

    // No where clause is needed, as the table holds just the one row inserted above. The null
    // stands for a right never filled in and must read as not granted.
    db().exec(QStringLiteral("update public.utilizatori set personal = true, salarizare = null"));
    r = readRights(db());
    EXPECT_TRUE(r.personal);
    EXPECT_FALSE(r.salarizare);
}

TEST_F(Companies, CountryCodeOnlyOnTheRunThatAddsTheColumn)
{
    CompanyRow a = createCompany(db(), session.settings);
    // Puts the table back to the state before the column was added, so that the next call has to
    // add it and fill the existing row.
    db().tryExec(QStringLiteral("alter table public.scheme_zovirav drop column codtara"));
    addCompanyListColumns(db());
    EXPECT_EQ(db().scalar(QStringLiteral("select codtara from public.scheme_zovirav where id = $1"), {a.id}).toString(),
              QLatin1String("RO"));
    db().exec(QStringLiteral("update public.scheme_zovirav set codtara = 'MD'"));
    // The second run finds the column in place and must leave its values alone; otherwise the MD
    // chosen for a company would turn back into RO.
    addCompanyListColumns(db());
    EXPECT_EQ(db().scalar(QStringLiteral("select codtara from public.scheme_zovirav where id = $1"), {a.id}).toString(),
              QLatin1String("MD"));
}

TEST_F(Companies, LastCompanyAndSwitchesFromAppIni)
{
    QList<CompanyRow> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].id = i + 1;
        rows[i].nume = companySchemaName(i + 1);
    }
    const QString ini = folder.filePath(QStringLiteral("app.ini"));
    // row is an index counted from 0, so id 2 is row 1. A missing firma key acts like 1, while 0
    // ignores the remembered id. An id of 0, an empty one and one not in the list all fall back to
    // the first row.
    const struct {
        const char *firma;
        const char *id;
        int row;
    } cases[] = {{nullptr, "2", 1}, {"1", "3", 2}, {"0", "3", 0}, {"1", "0", 0}, {"1", "", 0}, {"1", "9", 0}};
    for (const auto &c : cases) {
        // QSettings keeps the keys already in a file, so without the removal a value from the
        // previous case would carry over into this one.
        QFile::remove(ini);
        {
            // The inner block ends the life of this object, whose destructor writes the file,
            // before readCompanyOptions reads it.
            QSettings s(ini, QSettings::IniFormat);
            if (c.firma)
                s.setValue(QStringLiteral("Configurari/firma"), QString::fromLatin1(c.firma));
            s.setValue(QStringLiteral("Configurari/id_firma"), QString::fromLatin1(c.id));
        }
        EXPECT_EQ(initialRow(rows, readCompanyOptions(ini)), c.row) << (c.firma ? c.firma : "-") << " " << c.id;
    }
    // The switch is read as a number, and anything but 0 is on: 7 counts as on, while the word
    // true is no number and counts as off.
    for (const auto &[text, on] : {std::pair{"1", true}, std::pair{"true", false}, std::pair{"0", false}, std::pair{"7", true}}) {
        QFile::remove(ini);
        QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Configurari/Tolvina"), QString::fromLatin1(text));
        EXPECT_EQ(readCompanyOptions(ini).tolvina, on) << text;
    }
    EXPECT_FALSE(readCompanyOptions(ini).gablen);
}

TEST_F(Companies, PreviousMonthPicker)
{
    const struct {
        int luna, anul;
        const char *cui;
    } rows[] = {{1, 2009, "RO1"}, {12, 2009, "RO1"}, {2, 2010, "RO1"}, {3, 2010, "RO1"}, {4, 2010, "RO1"},
                {2, 2011, "RO1"}, {7, 2011, "RO1"}, {1, 2010, "RO2"}, {5, 2011, "O'Neil"}, {1, 2009, "O'Neil"}};
    // The rows get explicit ids from 101 up and no schemas behind them, so the test removes them
    // at the end with a plain delete.
    int id = 100;
    for (const auto &r : rows) {
        ++id;
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, luna, anul, cui) values ($1, $2, $3, $4, $5)"),
                  {id, companySchemaName(id), r.luna, r.anul, QString::fromLatin1(r.cui)});
    }
    // The reference period is fixed at 3/2010 and each result row becomes month/year, so one list
    // checks both the choice and the order of the rows.
    auto periods = [&](const char *cui, bool later) {
        QStringList out;
        const auto r = selectOtherPeriods(db(), QString::fromLatin1(cui), 3, 2010, later);
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, QStringLiteral("luna")) + QLatin1Char('/') + r.text(i, QStringLiteral("anul"));
        return out;
    };
    EXPECT_EQ(periods("RO1", true), QStringList({"4/2010", "2/2011", "7/2011"}));
    EXPECT_EQ(periods("RO1", false), QStringList({"1/2009", "2/2010", "2/2011"}));
    // The apostrophe in the name would end a quoted SQL text early, so this case fails if the
    // value is joined into the query without quoting.
    EXPECT_EQ(periods("O'Neil", false), QStringList({"1/2009"}));
    EXPECT_EQ(periods("RO9", true), QStringList());
    db().exec(QStringLiteral("delete from public.scheme_zovirav"));
}

TEST_F(Companies, WorkingDaysOfTheCurrentMonth)
{
    Session &s = connected();
    CompanyRow row = createCompany(db(), s.settings);
    openCompany(s, row, updateXml(QStringLiteral("<inscheme/>")), {});
    EXPECT_EQ(workingDays(s), 0); // no row
    EXPECT_EQ(s.dm.anul, 2012);   // the new company's own first month
    db().exec(QStringLiteral("insert into ") + row.nume + QStringLiteral(".parametri (luna, anul, zilelucratoare) values (1, 2012, 0), (2, 2012, 20)"));
    EXPECT_EQ(workingDays(s), 0);
    // Only the session's month changes and no company is opened again: workingDays takes the
    // period from the session at each call, so it now finds the row of 2/2012 with its 20 days.
    s.dm.luna = 2;
    EXPECT_EQ(workingDays(s), 20);
}

namespace {
/// Login answers from a script; records the dialogs shown.
class ScriptedStartup : public StartupUi {
public:
    struct Login {
        bool enter;
        QString user, password;
    };
    QList<Login> logins;
    QList<QStringList> serverAnswers; // gazda, port, bazadedate; empty = Renunta
    QStringList shown;

    bool login(SettingsDocument &settings, QString &password) override
    {
        shown << QStringLiteral("login");
        // A script that has run out counts as giving up, so a start-up that asks more often than
        // expected ends and does not loop.
        if (logins.isEmpty())
            return false;
        const Login l = logins.takeFirst();
        if (!l.enter)
            return false;
        // The user name goes into the settings, which can be saved to disk; the password travels
        // only through the output argument.
        settings.setValue(QStringLiteral("informatiiutilizator/utilizator"), l.user);
        password = l.password;
        return true;
    }
    void serverSettings(SettingsDocument &settings) override
    {
        shown << QStringLiteral("server");
        const QStringList a = serverAnswers.isEmpty() ? QStringList() : serverAnswers.takeFirst();
        // Any answer without exactly three values leaves the settings as they were, which is how
        // the dialog's cancel is played.
        if (a.size() == 3) {
            settings.setValue(QStringLiteral("informatiiutilizator/gazda"), a[0]);
            settings.setValue(QStringLiteral("informatiiutilizator/port"), a[1]);
            settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), a[2]);
        }
    }
};
} // namespace

TEST_F(Companies, AWrongPasswordOrUserAsksTheLoginAgainWithoutTheServerQuestion)
{
    const auto admin = database().settings();
    Session s;
    QDomDocument d;
    d.setContent(QString::fromUtf8(kSettings));
    s.settings.document() = d;
    s.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
    s.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
    s.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
    ScriptedStartup ui;
    // a mistyped password, an unknown user, then the right ones
    ui.logins = {{true, admin.user, QStringLiteral("wrong-Pa55")},
                 {true, QStringLiteral("nimeni_") + QString::number(QCoreApplication::applicationPid()), QStringLiteral("wrong-Pa55")},
                 {true, admin.user, admin.password}};
    // The test cluster has to ask for a password: under PostgreSQL's trust authentication the
    // first, wrong one would connect and the login would be shown only once.
    EXPECT_TRUE(loginAndConnect(s, ui));
    EXPECT_TRUE(s.db.isOpen());
    EXPECT_EQ(ui.shown, QStringList({"login", "login", "login"}));
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("Utilizatorul sau parola nu sunt corecte.\nScrieti-le din nou.")));

    // Renunta on the login that comes back ends the start-up, without the server settings
    Session t;
    t.settings.document() = d.cloneNode().toDocument();
    t.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
    t.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
    t.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
    ScriptedStartup ui2;
    ui2.logins = {{true, admin.user, QStringLiteral("wrong-Pa55")}, {false, {}, {}}};
    EXPECT_FALSE(loginAndConnect(t, ui2));
    EXPECT_EQ(ui2.shown, QStringList({"login", "login"}));
    EXPECT_FALSE(t.db.isOpen());
}

TEST_F(Companies, AServerFailureAsksForTheServerSettingsThenGiveUp)
{
    const auto admin = database().settings();
    const QString path = folder.filePath(QStringLiteral("zovirav.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kSettings);
    }
    Session s;
    // Loaded from a real file, unlike in the other login tests, because the end of this one saves
    // the settings and reads the file back.
    ASSERT_TRUE(s.settings.load(path));
    // the right user and password, a database the server does not have
    s.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
    s.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
    s.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), QStringLiteral("nu_exista_baza"));
    ScriptedStartup ui;
    ui.logins = {{true, admin.user, admin.password}, {false, {}, {}}};
    ui.serverAnswers = {{admin.host, QString::number(admin.port), admin.database}};
    boxes.answer(zv::ui::Answer::Yes);
    EXPECT_FALSE(loginAndConnect(s, ui));
    // After the server settings are corrected the login is asked again before any new attempt, and
    // the second scripted login gives up, so the call returns false although the server is now the
    // right one.
    EXPECT_EQ(ui.shown, QStringList({"login", "server", "login"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(
        QLatin1String("Conectarea la server-ul de baze de date\na esuat generand mesajul '")));
    EXPECT_TRUE(boxes.texts().first().endsWith(QLatin1String("'\nDoriti sa modificati setarile pentru server?")));
    // Every text contains the empty string, so with an empty password the check would fail for no
    // reason.
    if (!admin.password.isEmpty())
        EXPECT_FALSE(boxes.texts().first().contains(admin.password));
    EXPECT_FALSE(s.db.isOpen());

    // leaving the program saves the settings: the user name and the new server, never the password
    ASSERT_TRUE(s.settings.save());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.contains("<utilizator valoare=\"" + admin.user.toUtf8() + "\"/>"));
    EXPECT_TRUE(saved.contains("<port valoare=\"" + QByteArray::number(admin.port) + "\"/>"));
    EXPECT_TRUE(saved.contains("<bazadedate valoare=\"" + admin.database.toUtf8() + "\"/>"));
    if (!admin.password.isEmpty())
        EXPECT_FALSE(saved.contains(admin.password.toUtf8()));
}

TEST_F(Companies, LoginConnectsAndReadsTheRights)
{
    const auto admin = database().settings();
    Session s;
    QDomDocument d;
    d.setContent(QString::fromUtf8(kSettings));
    s.settings.document() = d;
    s.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
    s.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
    s.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
    ScriptedStartup ui;
    ui.logins = {{true, admin.user, admin.password}};
    // An answer held ready in case a box appears; a successful login must not use it, which the
    // check for no boxes shown confirms.
    boxes.answer(zv::ui::Answer::No);
    db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true)"), {admin.user});
    EXPECT_TRUE(loginAndConnect(s, ui));
    EXPECT_TRUE(s.db.isOpen());
    EXPECT_TRUE(s.dm.drepturiActive && s.dm.dreptAdministrare);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Once connected, the connection's settings no longer carry the password, so it cannot be read
    // back from the session.
    EXPECT_TRUE(s.db.settings().password.isEmpty());

    // a failed attempt answered No ends the start-up
    Session t;
    t.settings.document() = d.cloneNode().toDocument();
    t.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
    t.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
    t.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), QStringLiteral("nu_exista_baza"));
    ScriptedStartup ui2;
    ui2.logins = {{true, admin.user, admin.password}};
    boxes.answer(zv::ui::Answer::No);
    EXPECT_FALSE(loginAndConnect(t, ui2));
    EXPECT_EQ(ui2.shown, QStringList({"login"}));
}
