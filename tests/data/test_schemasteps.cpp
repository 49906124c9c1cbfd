/*
 * Checks the chain that builds a company's schema and keeps it current: an ordered list of SQL
 * steps, the substitution of the schema name into them, their application, and the parameters
 * script run afterwards. The plain tests compare the step list with its rules and with the update
 * XML and need no server. The fixture tests run on a live database, where public.scheme_zovirav
 * holds for each company the version reached and the open month. Creating or stepping a schema
 * moves that version, while the parameters script reads the month, so a test sets the row before
 * it calls either one.
 */
#include <schemagen/currenttexts.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <dberror.h>

#include <QDomDocument>
#include <QFile>

#include <stdexcept>

using zv::schema::Step;
using zv::schema::Version;

namespace {

// Every company table that a dataset or statement of the program opens.
const char *const kCompanyTables[] = {
    "nationalitate", "cetatenii", "a11", "a12", "a3a", "a3b", "a3c", "acord", "ajutor_social",
    "coasigurati_sociali", "banci", "bazacalcul", "bazelasporuri", "bazesporuri", "cap1", "cap2",
    "casesanatate", "cm1", "cm2", "coasigurati", "concediimedicale", "conturi", "conturilabanci", "d100",
    "d102", "functii", "judete", "localitati", "note_cont", "obligatii", "operatii", "opeuri", "opsanatate",
    "parametri", "persoaneretineri", "persoanesporuri", "personal", "rectificari", "responsabili", "retineri",
    "salarizare", "personal_decizii", "sectii", "sporuri", "stat_social", "statii", "studii", "tari", "tichete",
    "transev", "causale", "justificari", "centre_cost", "repartizare_centre", "note_bugetare", "ff",
    "persoane_note", "cercetare", "contracte_cercetare", "trepte_ierarhice", "punctelucru", "criterii",
    "perseval", "evaluari", "posturi", "personal_recrutat", "categorii", "cumulsialtele", "prezenta",
    "compartimente", "formatii", "export", "tip_act_identitate", "directoare", "corespondente", "arhiva",
    "personal_acte_aditionale", "dda", "sdda", "sectii_conventii", "note", "asigurata", "asiguratb",
    "asiguratc", "asiguratd", "evaluaricriterii", "temeiuri_legale"};

// Fixture for the tests that need a server. Its helpers read PostgreSQL's catalog and the version
// row directly, so a result is judged by what the database holds and not by what the functions
// under test return.
class SchemaSteps : public zv::test::DbTest {
protected:
    // The base set-up comes first because db() is used right after it. The seed text has to run
    // before any test, since the tests insert into public.scheme_zovirav without creating it.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    // Counts ordinary tables only, as pg_tables leaves views out. A test compares the count before
    // and after a call to see that no table was added or dropped.
    int tableCount(const QString &schema)
    {
        return db().scalar(QStringLiteral("select count(*) from pg_tables where schemaname = $1"), {schema}).toInt();
    }
    // Schema and table are bound as values and compared as text, so a missing schema gives false
    // instead of an SQL error, and the match is case-sensitive.
    bool tableExists(const QString &schema, const QString &table)
    {
        return db().scalar(QStringLiteral("select count(*) from pg_tables where schemaname = $1 and tablename = $2"),
                           {schema, table}).toInt() == 1;
    }
    // Reads the first row found under the name, so the test must have inserted the company's row
    // beforehand.
    Version recorded(const QString &schema)
    {
        auto r = db().exec(QStringLiteral("select versiune_major, versiune_minor from public.scheme_zovirav "
                                          "where nume = $1"), {schema});
        return {r.value(0, 0).toInt(), r.value(0, 1).toInt()};
    }
};

} // namespace

TEST(SchemaStepList, StepsAreOrderedLabelledAndWithinTheProgramVersion)
{
    const auto &list = zv::schema::steps();
    // Stops the test on an empty list, because list.last() at the end needs at least one element.
    ASSERT_FALSE(list.isEmpty());
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(list[i].text.isEmpty());
        // 25 is also the width of the versiune_text column where the pay sheet's test creates
        // public.scheme_zovirav.
        EXPECT_LE(list[i].text.size(), 25);
        // Each step must name at least one object through the placeholder, dot included; otherwise
        // nothing in its script would follow the company it is applied to.
        EXPECT_TRUE(list[i].sql.contains(QLatin1String(":schema.")));
        if (i > 0) {
            // The order is strict, so two steps cannot share a version. A step runs only when it
            // is newer than the version reached; a second one with the same number would be
            // skipped without a word.
            EXPECT_TRUE(list[i - 1].version < list[i].version) << i;
        }
    }
    EXPECT_EQ(zv::schema::lastVersion(), list.last().version);
}

TEST(SchemaStepList, OnlyACompanySchemaNameIsSubstituted)
{
    // the program's one check of a company schema name (schemaname.h)
    struct Case { const char *name; bool valid; };
    // The rule is about form only: zovirav0000 passes although its number is zero. The refused
    // names include one with a second statement behind a valid name and one with a double quote,
    // either of which would change the meaning of the SQL it is pasted into.
    const Case cases[] = {{"zovirav0001", true}, {"zovirav0000", true}, {"zovirav12345", true},
                          {"test_firma", false}, {"zovirav001", false},
                          {"Zovirav0001", false}, {"zovirav0001; drop table x", false}, {"", false},
                          {"public", false},     {"pg_catalog", false}, {"1firma", false},
                          {"a\"b", false},       {"zovirav0001.", false}};
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // A schema name is an identifier and cannot be sent as a bound parameter, so it becomes
        // part of the SQL text. That is why a name outside the pattern has to throw before any
        // text is returned.
        if (c.valid)
            EXPECT_EQ(zv::schema::substituteSchema(QStringLiteral("select * from :schema.personal"), name),
                      QStringLiteral("select * from ") + name + QStringLiteral(".personal"));
        else
            EXPECT_THROW(zv::schema::substituteSchema(QStringLiteral(":schema"), name), std::invalid_argument) << c.name;
    }
    // Substitution is plain text replacement: every :schema is replaced, with or without a dot
    // after it and even inside an SQL comment.
    EXPECT_EQ(zv::schema::substituteSchema(QStringLiteral("select * from :schema.personal; -- :schema"),
                                           QStringLiteral("zovirav0007")),
              QStringLiteral("select * from zovirav0007.personal; -- zovirav0007"));
    EXPECT_THROW(zv::schema::substituteSchema(QStringLiteral(":schema"), QStringLiteral("x;y")),
                 std::invalid_argument);
}

TEST(UpdateXml, HoldsEveryNodeAndTheStepsAsTheLibraryEmbedsThem)
{
    // The path is a string literal supplied by the build through a macro, so the test reads the
    // XML file from disk and compares it with the steps compiled into the library.
    QFile f(QStringLiteral(ZOVIRAV_UPDATE_XML));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&f));
    // firstChildElement on a null element gives another null element, so the chain can be written
    // without checks and the single assertion below covers every level.
    const QDomElement pg = doc.documentElement().firstChildElement(QStringLiteral("sql"))
                               .firstChildElement(QStringLiteral("postgresql"));
    ASSERT_FALSE(pg.isNull());
    for (const char *n : {"principal", "principal_1", "principal_2", "inscheme", "params", "scoli"})
        EXPECT_FALSE(pg.firstChildElement(QString::fromLatin1(n)).isNull()) << n;
    // The script must be equal character for character, so a change made on one side only, even in
    // white space, fails here.
    EXPECT_EQ(pg.firstChildElement(QStringLiteral("params")).text(), zv::schema::paramsScript());

    const auto &list = zv::schema::steps();
    int i = 0;
    // Walks the XML elements and the compiled steps side by side, with i as the position in both.
    // Order matters as much as content: two swapped steps fail although both lists hold the same
    // ones.
    for (QDomElement e = pg.firstChildElement(QStringLiteral("inscheme")).firstChildElement(); !e.isNull();
         e = e.nextSiblingElement(), ++i) {
        // Ends the test when the XML has more steps than the library, before list[i] would read
        // past the end. The opposite case, an XML that is too short, is caught by the final
        // comparison of i with the list's size.
        ASSERT_LT(i, list.size());
        // A missing or unreadable number turns into 0 in toInt, so it shows up as a version
        // mismatch.
        EXPECT_EQ(e.attribute(QStringLiteral("major")).toInt(), list[i].version.major);
        EXPECT_EQ(e.attribute(QStringLiteral("minor")).toInt(), list[i].version.minor);
        EXPECT_EQ(e.attribute(QStringLiteral("text")), list[i].text);
        // The attribute must be absent, not merely empty, when a step has no message: mesaj=""
        // against an empty message fails.
        EXPECT_EQ(e.hasAttribute(QStringLiteral("mesaj")), !list[i].message.isEmpty());
        EXPECT_EQ(e.text(), list[i].sql) << "step " << i << " differs from its file";
    }
    EXPECT_EQ(i, list.size());
}

TEST_F(SchemaSteps, NewCompanyGetsEveryTableAndItsVersionRecorded)
{
    const QString schema = QStringLiteral("zovirav0001");
    // The row goes in before the schema is created, so that there is a place for the version that
    // recorded() reads back below.
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume) values ($1)"), {schema});
    // The return value is the version reached. It is checked here against the last step and
    // further down against the row in the database, since the two could disagree.
    EXPECT_EQ(zv::schema::createCompanySchema(db(), schema), zv::schema::lastVersion());
    for (const char *t : kCompanyTables)
        EXPECT_TRUE(tableExists(schema, QString::fromLatin1(t))) << t;
    EXPECT_EQ(recorded(schema), zv::schema::lastVersion());

    // At its version, nothing runs again.
    const int tables = tableCount(schema);
    // Without a list of its own the call takes the program's steps. Starting from the last version
    // none of them is newer, so the same version comes back and the table count stays as it was.
    EXPECT_EQ(zv::schema::applySteps(db(), schema, zv::schema::lastVersion()), zv::schema::lastVersion());
    EXPECT_EQ(tableCount(schema), tables);

    // A new employee's pay row takes 0 in every amount by default, and there is one per month.
    db().exec(QStringLiteral("insert into zovirav0001.personal (nume) values ('POP')"));
    // Only the person and the month are given, so whatever the next query reads comes from the
    // column defaults.
    db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul) values (1, 1, 2011)"));
    auto r = db().exec(QStringLiteral("select salbrut, sumaco, tarifar, profesorconsultant from zovirav0001.salarizare"));
    EXPECT_EQ(r.value(0, 0).toInt(), 0);
    EXPECT_EQ(r.value(0, 1).toInt(), 0);
    EXPECT_FALSE(r.value(0, 3).toBool());
    // The same person and month a second time must be refused by the database itself; tryExec
    // reports that as false, where exec would throw.
    EXPECT_FALSE(db().tryExec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul) values (1, 1, 2011)")));
}

// data/schema/current holds what the server holds after the steps: every function (each overload),
// view and trigger of a new company, and nothing the steps dropped.
TEST_F(SchemaSteps, TheCurrentTextsAreTheObjectsOfANewCompany)
{
    // The server's side is read from the catalogs and the files' side from the parsed texts. Both
    // are written as the same kind of line, such as "view x" or "trigger x on table", and then
    // compared as sorted lists.
    const QString schema = QStringLiteral("zovirav0009");
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume) values ($1)"), {schema});
    zv::schema::createCompanySchema(db(), schema);
    QStringList server;
    // Overloads share a proname, so the argument list is needed to tell them apart; with the name
    // alone, one missing overload could hide behind another.
    auto functions = db().exec(QStringLiteral("select p.proname, pg_catalog.pg_get_function_identity_arguments(p.oid) "
                                              "from pg_catalog.pg_proc p where p.pronamespace = $1::regnamespace"), {schema});
    for (int i = 0; i < functions.rowCount(); ++i) {
        const QString name = functions.value(i, 0).toString();
        // the law's figures' table writes these two out of its rows (zv_cifre_lege_scrie)
        if (name == QLatin1String("zv_cifra") || name == QLatin1String("zv_cifre_lege_randuri"))
            continue;
        // The server writes a type of the company's schema with the real schema name, while the
        // texts use the placeholder. Turning zovirav0009. back into :schema. lets the two sides
        // match.
        const QString arguments = functions.value(i, 1).toString().replace(schema + QLatin1Char('.'), QStringLiteral(":schema."));
        // The catalog's argument list can carry parameter names as well, so it is reduced to
        // types, the form in which the definitions hold their identity.
        server.append(QStringLiteral("function %1(%2)").arg(name, zv::schema::argumentTypes(arguments)));
    }
    auto views = db().exec(QStringLiteral("select viewname from pg_catalog.pg_views where schemaname = $1"), {schema});
    for (int i = 0; i < views.rowCount(); ++i)
        server.append(QStringLiteral("view %1").arg(views.value(i, 0).toString()));
    // Internal triggers are left out because PostgreSQL makes them itself, for foreign keys for
    // example, and no step text defines them.
    auto triggers = db().exec(QStringLiteral("select distinct t.tgname, c.relname from pg_catalog.pg_trigger t "
                                             "join pg_catalog.pg_class c on c.oid = t.tgrelid "
                                             "where c.relnamespace = $1::regnamespace and not t.tgisinternal"), {schema});
    QStringList manyTables;
    // The steps are read from the source directory here, not taken from the compiled list, and the
    // current texts are derived from them.
    const auto current = zv::schema::currentTexts(zv::schema::readSteps(QStringLiteral(ZOVIRAV_SOURCE_DIR "/data/schema")));
    QStringList texts;
    // Fills both texts and manyTables. A trigger whose identity is * names no single table, so it
    // gets no line in texts and is checked by its name alone; the loop over the server's triggers
    // further down needs manyTables complete.
    for (const auto &d : current.definitions) {
        if (d.kind == zv::schema::Definition::Function)
            texts.append(QStringLiteral("function %1(%2)").arg(d.name, d.identity));
        else if (d.kind == zv::schema::Definition::View)
            texts.append(QStringLiteral("view %1").arg(d.name));
        else if (d.identity == QLatin1String("*"))
            manyTables.append(d.name);
        else
            texts.append(QStringLiteral("trigger %1 on %2").arg(d.name, d.identity));
    }
    QStringList onManyTables;
    for (int i = 0; i < triggers.rowCount(); ++i) {
        const QString name = triggers.value(i, 0).toString();
        if (manyTables.contains(name))
            onManyTables.append(name); // a block of its step puts it on every table it fits
        else
            server.append(QStringLiteral("trigger %1 on %2").arg(name, triggers.value(i, 1).toString()));
    }
    // Such a trigger must sit on at least two tables. The query returns one row per trigger and
    // table, so counting the name counts the tables.
    for (const QString &name : std::as_const(manyTables))
        EXPECT_GT(onManyTables.count(name), 1) << qPrintable(name);
    // Neither side has a guaranteed order, so both are sorted first. They are compared as one text
    // with a line per object, which also catches duplicates and lets a failure show the lines that
    // differ.
    server.sort();
    texts.sort();
    EXPECT_EQ(server.join(QLatin1Char('\n')).toStdString(), texts.join(QLatin1Char('\n')).toStdString());
}

TEST_F(SchemaSteps, NoStepRunsOnASchemaThatIsNotACompanys)
{
    // The step is valid SQL and would succeed in any existing schema, so only the check of the
    // name can stop it.
    const QList<Step> list = {{{1, 0}, QStringLiteral("t"), {}, QStringLiteral("create table :schema.strain (id int);")}};
    for (const char *name : {"public", "pg_catalog", "firma_test", "zovirav01"}) {
        // The type of the exception matters: invalid_argument means that the name was refused,
        // whereas a DbError would mean that SQL had already reached the server.
        EXPECT_THROW(zv::schema::applySteps(db(), QString::fromLatin1(name), list), std::invalid_argument) << name;
        EXPECT_THROW(zv::schema::applyParams(db(), QString::fromLatin1(name)), std::invalid_argument) << name;
    }
    EXPECT_THROW(zv::schema::createCompanySchema(db(), QStringLiteral("firma_test")), std::invalid_argument);
    // The exception alone does not prove that nothing ran, so the catalog is asked whether the
    // step left its table in public.
    EXPECT_FALSE(tableExists(QStringLiteral("public"), QStringLiteral("strain")));
    // to_regnamespace gives NULL for a schema that does not exist, where a cast to regnamespace
    // would raise an error.
    EXPECT_TRUE(db().scalar(QStringLiteral("select to_regnamespace('firma_test')")).isNull());
}

TEST_F(SchemaSteps, FailingStepIsRolledBackAndTheVersionStaysAtTheLastGoodStep)
{
    const QString schema = QStringLiteral("zovirav0003");
    // The schema is made by hand and left empty, so the tables found later can only come from the
    // short lists below.
    db().exec(QStringLiteral("create schema zovirav0003"));
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, versiune_major, versiune_minor) "
                             "values ($1, 3, 5)"), {schema});
    // Starting at 3.5, one step is too old, one works, one creates a table and then fails on the
    // missing table lipsa, and one comes after the failure. Each creates a table of its own, so
    // the tables show which steps took effect.
    const QList<Step> list = {
        {{3, 4}, QStringLiteral("vechi"), {}, QStringLiteral("create table :schema.vechi (id int);")},
        {{3, 6}, QStringLiteral("bun"), {}, QStringLiteral("create table :schema.bun (id int);")},
        {{3, 7}, QStringLiteral("rau"), {},
         QStringLiteral("create table :schema.jumatate (id int);\ninsert into :schema.lipsa values (1);")},
        {{4, 0}, QStringLiteral("urmator"), {}, QStringLiteral("create table :schema.urmator (id int);")},
    };
    // The exception is caught by hand because its text is checked too: it must begin with the
    // version and the label of the failing step, here 3.7 and rau.
    try {
        zv::schema::applySteps(db(), schema, list, {3, 5});
        FAIL() << "the failing step did not throw";
    } catch (const zv::db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A intervenit o eroare in versiunea 3.7.rau"))) << e.what();
    }
    EXPECT_FALSE(tableExists(schema, QStringLiteral("vechi")));   // 3.4 is not newer than 3.5
    EXPECT_TRUE(tableExists(schema, QStringLiteral("bun")));
    EXPECT_FALSE(tableExists(schema, QStringLiteral("jumatate"))); // the failing step left nothing
    EXPECT_FALSE(tableExists(schema, QStringLiteral("urmator")));
    // Step 3.6 stays in place although 3.7 failed in the same call, so each step is kept or undone
    // together with its own version number. Step 4.0 was never tried.
    EXPECT_EQ(recorded(schema), (Version{3, 6}));

    // A step listed after a newer one is skipped; the rest runs from the version reached.
    const QList<Step> order = {
        {{4, 0}, QStringLiteral("patru"), {}, QStringLiteral("create table :schema.patru (id int);")},
        {{3, 9}, QStringLiteral("sarit"), {}, QStringLiteral("create table :schema.sarit (id int);")},
    };
    // Each step is compared with the version reached so far, not with the starting one. From 3.6,
    // step 4.0 runs first and moves the version to 4.0; 3.9 is then older and is skipped, though
    // it is newer than 3.6.
    EXPECT_EQ(zv::schema::applySteps(db(), schema, order, {3, 6}), (Version{4, 0}));
    EXPECT_TRUE(tableExists(schema, QStringLiteral("patru")));
    EXPECT_FALSE(tableExists(schema, QStringLiteral("sarit")));
    EXPECT_EQ(recorded(schema), (Version{4, 0}));
}

TEST_F(SchemaSteps, ParamsBringTheOpenMonthToTheLawAndLeaveTheRestAlone)
{
    const QString schema = QStringLiteral("zovirav0002");
    // luna and anul in this row are the open month, October 2014, the month that applyParams works
    // on.
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, luna, anul) values ($1, 10, 2014)"), {schema});
    zv::schema::createCompanySchema(db(), schema);
    // The open month with defaults loaded (old rates), another month, and an open-month copy never loaded.
    db().exec(QStringLiteral("insert into zovirav0002.parametri (luna, anul, salminim, salmediu, procentcasangajator, "
                             "procentsomajangajator, procentfambp, zilelucratoare) values "
                             "(10, 2014, 500, 1836, 20.8, 1, 0.4, 23), (9, 2014, 500, 1836, 20.8, 1, 0.4, 22)"));
    zv::schema::applyParams(db(), schema);
    // Numbers are read as text so that their scale is compared as well, and the rows are ordered
    // by month: row 0 is September, row 1 October.
    auto r = db().exec(QStringLiteral("select luna, salminim::text, salmediu::text, procentcasangajator::text, "
                                      "procentsomajangajator::text, procentfambp::text, zilelucratoare, "
                                      "deducerepersonala::text from zovirav0002.parametri order by luna"));
    ASSERT_EQ(r.rowCount(), 2);
    // September: not the open month, unchanged.
    EXPECT_EQ(r.text(0, 1), QStringLiteral("500.00"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("20.8000"));
    // October 2014: minimum 900, average 2298, employer CAS 15.8, unemployment 0.5; own choices kept.
    EXPECT_EQ(r.text(1, 1), QStringLiteral("900.00"));
    EXPECT_EQ(r.text(1, 2), QStringLiteral("2298.00"));
    EXPECT_EQ(r.text(1, 3), QStringLiteral("15.8000"));
    EXPECT_EQ(r.text(1, 4), QStringLiteral("0.5000"));
    EXPECT_EQ(r.text(1, 5), QStringLiteral("0.4000"));
    EXPECT_EQ(r.value(1, 6).toInt(), 23);
    // deducerepersonala was not in the insert at all, so the 250 was brought by the script.
    EXPECT_EQ(r.text(1, 7), QStringLiteral("250.00"));

    // A month whose defaults were never loaded stays at salminim 0.
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 1, anul = 2016 where nume = $1"), {schema});
    db().exec(QStringLiteral("insert into zovirav0002.parametri (luna, anul) values (1, 2016)"));
    zv::schema::applyParams(db(), schema);
    EXPECT_EQ(db().scalar(QStringLiteral("select salminim::int from zovirav0002.parametri where anul = 2016")).toInt(), 0);
    // Any salminim other than 0 marks the defaults as loaded. With 1 in place the next run fills
    // the month, and the personal deduction becomes 300, the figure in force from January 2016.
    db().exec(QStringLiteral("update zovirav0002.parametri set salminim = 1 where anul = 2016"));
    zv::schema::applyParams(db(), schema);
    EXPECT_EQ(db().scalar(QStringLiteral("select deducerepersonala::int from zovirav0002.parametri where anul = 2016")).toInt(), 300);
}

TEST_F(SchemaSteps, ParamsFollowTheLawOfTheMonthAndKeepTheClerksOwnFigures)
{
    const QString schema = QStringLiteral("zovirav0003");
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, luna, anul) values ($1, 1, 2013)"), {schema});
    zv::schema::createCompanySchema(db(), schema);
    // Opens a month as the program would. The row has to be moved first, because applyParams
    // receives only the schema and finds the month there.
    const auto open = [&](int luna, int anul) {
        db().exec(QStringLiteral("update public.scheme_zovirav set luna = $2, anul = $3 where nume = $1"), {schema, luna, anul});
        zv::schema::applyParams(db(), schema);
    };
    // The column name is an identifier and goes in through %1, while the month and year are bound
    // as $1 and $2, which arg() leaves alone.
    const auto figure = [&](int luna, int anul, const char *column) {
        return db().scalar(QStringLiteral("select %1::text from zovirav0003.parametri where luna = $1 and anul = $2")
                               .arg(QLatin1String(column)), {luna, anul}).toString();
    };
    // Months with their defaults loaded (the form's 1836 and 500), opened one after the other.
    struct Case {
        int luna, anul;
        const char *salmediu, *salminim;
    } cases[] = {
        {12, 2012, "2117.00", "700.00"},
        {1, 2013, "2117.00", "700.00"},
        {2, 2013, "2223.00", "750.00"},
        {7, 2013, "2223.00", "800.00"},
    };
    for (const Case &c : cases) {
        // Every month starts from the same 500 and 1836, so the differences come from the law of
        // that month: July 2013 keeps the average wage of February, 2223, but raises the minimum
        // from 750 to 800.
        db().exec(QStringLiteral("insert into zovirav0003.parametri (luna, anul, salminim, salmediu) values ($1, $2, 500, 1836)"),
                  {c.luna, c.anul});
        open(c.luna, c.anul);
        EXPECT_EQ(figure(c.luna, c.anul, "salmediu"), QLatin1String(c.salmediu)) << c.luna << "/" << c.anul;
        EXPECT_EQ(figure(c.luna, c.anul, "salminim"), QLatin1String(c.salminim)) << c.luna << "/" << c.anul;
    }

    // The clerk types his own average wage and health rate into January 2013: a later opening keeps
    // them and still brings what he did not touch to the law (the minimum wage, which an earlier
    // script is taken to have written as 1).
    db().exec(QStringLiteral("update zovirav0003.parametri set salmediu = 2150, procentcassangajator = 5.3, salminim = 1 "
                             "where luna = 1 and anul = 2013"));
    // parametri_lege keeps, for each month and column, the figure a script last wrote. With 1 on
    // both sides the minimum wage counts as untouched by the clerk, and the next opening may
    // replace it.
    db().exec(QStringLiteral("update zovirav0003.parametri_lege set valoare = 1 "
                             "where luna = 1 and anul = 2013 and coloana = 'salminim'"));
    open(1, 2013);
    // 2150 differs from the figure noted in parametri_lege, so it is taken as the clerk's own and
    // kept, although the law gives 2117 for this month.
    EXPECT_EQ(figure(1, 2013, "salmediu"), QStringLiteral("2150.00"));
    EXPECT_EQ(figure(1, 2013, "procentcassangajator"), QStringLiteral("5.3000"));
    EXPECT_EQ(figure(1, 2013, "salminim"), QStringLiteral("700.00"));

    // A figure an earlier script wrote and nobody changed since follows the law as it stands now.
    db().exec(QStringLiteral("update zovirav0003.parametri set salmediu = 2223 where luna = 1 and anul = 2013"));
    // Now the parameter and its note both say 2223, so the value counts as written by a script,
    // and the opening below brings it back to 2117.
    db().exec(QStringLiteral("update zovirav0003.parametri_lege set valoare = 2223 "
                             "where luna = 1 and anul = 2013 and coloana = 'salmediu'"));
    open(1, 2013);
    EXPECT_EQ(figure(1, 2013, "salmediu"), QStringLiteral("2117.00"));
    EXPECT_EQ(figure(1, 2013, "procentcassangajator"), QStringLiteral("5.3000"));
}

TEST_F(SchemaSteps, TheLawsFiguresOfEachMonthComeFromOneTable)
{
    const QString schema = QStringLiteral("zovirav0004");
    // No open month is set here, because zv_cifra is given the year and the month as arguments.
    zv::schema::createCompanySchema(db(), schema);
    // The year comes before the month, the reverse of the order used for parametri in the other
    // tests; swapped arguments would still compile, as both are int.
    const auto figure = [&](const char *cod, int anul, int luna) {
        return db().scalar(QStringLiteral("select zovirav0004.zv_cifra($1, $2, $3)::text"),
                           {QString::fromLatin1(cod), anul, luna}).toString();
    };
    // The months on each side of a change (and before a code's first row, which holds back).
    struct Case {
        // A figure holds from its first month until the next row of the same code. One that ends
        // therefore needs a row with 0: the pension ceiling is 5 in January 2017 and 0 from
        // February.
        const char *cod;
        int anul, luna;
        const char *valoare;
    } cases[] = {
        {"salmediu", 2012, 12, "2117"}, {"salmediu", 2013, 1, "2117"}, {"salmediu", 2013, 2, "2223"},
        {"salmediu", 2017, 1, "2681"}, {"salmediu", 2017, 2, "3131"},
        {"salminim", 2013, 1, "700"}, {"salminim", 2013, 2, "750"}, {"salminim", 2013, 7, "800"},
        {"salminim", 2016, 4, "1050"}, {"salminim", 2016, 5, "1250"}, {"salminim", 2017, 2, "1450"},
        {"procentcasangajat", 2009, 1, "9.5"}, {"procentcasangajat", 2009, 2, "10.5"},
        {"procentcasangajator", 2014, 9, "20.8"}, {"procentcasangajator", 2014, 10, "15.8"},
        {"procentcasgrupa1", 2009, 1, "28.5"}, {"procentcasgrupa1", 2014, 10, "25.8"},
        {"deducerepersonala", 2015, 12, "250"}, {"deducerepersonala", 2016, 1, "300"},
        {"deducere_prag_intreg", 2015, 1, "1000"}, {"deducere_prag_intreg", 2016, 1, "1500"},
        {"deducere_dependenti_4", 2015, 1, "400"}, {"deducere_dependenti_4", 2016, 1, "500"},
        {"plafon_cas_salarii_medii", 2017, 1, "5"}, {"plafon_cas_salarii_medii", 2017, 2, "0"},
        {"plafon_cas_angajator_salarii_medii", 2010, 12, "0"}, {"plafon_cas_angajator_salarii_medii", 2011, 1, "5"},
        {"plafon_cass_salarii_medii", 2016, 12, "0"}, {"plafon_cass_salarii_medii", 2017, 1, "5"},
        {"plafon_cass_salarii_medii", 2017, 2, "0"},
        {"tichete_impozabile", 2010, 6, "0"}, {"tichete_impozabile", 2010, 7, "1"},
        {"baza_minima_salariu_minim", 2017, 7, "0"}, {"baza_minima_salariu_minim", 2017, 8, "1"},
        {"stagiu_cm_luni", 2010, 6, "1"}, {"stagiu_cm_luni", 2010, 7, "6"},
        {"scutire_somaj_tehnic", 2010, 12, "1"}, {"scutire_somaj_tehnic", 2011, 1, "0"},
        {"scutire_somaj_tehnic", 2012, 6, "0"}, {"scutire_somaj_tehnic", 2012, 7, "0"},
        {"captii_l118_l285", 2010, 12, "0"}, {"captii_l118_l285", 2011, 1, "1"},
        {"d112_format", 2010, 12, "0"}, {"d112_format", 2011, 1, "1"}, {"d112_format", 2012, 6, "1"},
        {"d112_format", 2012, 7, "2"}, {"d112_format", 2013, 12, "2"}, {"d112_format", 2014, 1, "3"},
        {"procentcassangajat", 2008, 6, "6.5"}, {"procentcassangajat", 2008, 7, "5.5"},
        {"procentcassangajator", 2008, 11, "5.5"}, {"procentcassangajator", 2008, 12, "5.2"},
        {"implicit_sectiune_ini", 2007, 12, "2007"}, {"implicit_sectiune_ini", 2008, 1, "2008"},
        {"implicit_salminim_lege", 2006, 12, "0"}, {"implicit_salminim_lege", 2009, 12, "1"},
        {"implicit_salminim_lege", 2010, 1, "0"}, {"implicit_salmediu", 2009, 1, "0"},
        {"implicit_salmediu", 2009, 2, "1693"}, {"implicit_procentcasgrupa1", 2009, 2, "30.8"},
        {"salminim_compensare", 2011, 1, "540"},
        {"cass_angajator_cu_cmru", 2008, 7, "0"}, {"cass_angajator_cu_cmru", 2008, 8, "1"},
        {"cass_angajator_cu_cmru", 2011, 1, "0"}, {"handicap_numar_mediu", 2008, 12, "1"},
        {"salminim", 2008, 9, "500"}, {"salminim", 2008, 10, "540"},
        {"deschidere_salmediu_lege", 2012, 12, "1"}, {"deschidere_salmediu_lege", 2013, 1, "0"},
        {"pensii_fambp_cu_baza_cas_cm", 2007, 12, "0"}, {"pensii_fambp_cu_baza_cas_cm", 2008, 1, "1"},
        {"params_lege", 2008, 12, "0"}, {"params_lege", 2009, 1, "1"}, {"params_lege", 2017, 12, "1"},
        {"params_lege", 2018, 1, "0"}, {"baza_bruta_cu_stimulente", 2005, 3, "0"},
        {"tarife_caen_lista", 2010, 12, "0"}, {"tarife_caen_lista", 2011, 1, "1"}, {"tarife_caen_lista", 2012, 12, "1"},
        {"tarife_caen_lista", 2013, 1, "0"}, {"evidenta_plata_cu_control", 2008, 12, "0"},
        {"evidenta_plata_cu_control", 2009, 1, "1"}, {"bonus_randament_trepte", 2010, 8, "0"},
        {"bonus_randament_trepte", 2010, 9, "1"}, {"somaj_rectificare_somaj_tehnic", 2009, 2, "0"},
        {"somaj_rectificare_somaj_tehnic", 2009, 3, "1"}, {"somaj_rectificare_somaj_tehnic", 2009, 7, "1"},
        {"somaj_rectificare_somaj_tehnic", 2009, 8, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(figure(c.cod, c.anul, c.luna), QLatin1String(c.valoare)) << c.cod << " " << c.luna << "/" << c.anul;
    // An unknown code gives no value instead of 0, because 0 is itself a real figure, as for
    // tichete_impozabile in June 2010.
    EXPECT_EQ(figure("nu_exista", 2013, 1), QString());
    // Every figure names its legal source.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0004.cifre_lege where trim(sursa) = ''")).toInt(), 0);

    // A new figure of the law is one row: the rules read it at once, and no longer once it is gone.
    db().exec(QStringLiteral("insert into zovirav0004.cifre_lege (de_la, cod, valoare, sursa) "
                             "values ('2018-01-01', 'salminim', 1900, 'randul unui an nou')"));
    // The new row applies from its own month on: January 2018 reads 1900, while December 2017
    // still reads the 1450 in force before it.
    EXPECT_EQ(figure("salminim", 2018, 1), QStringLiteral("1900"));
    EXPECT_EQ(figure("salminim", 2017, 12), QStringLiteral("1450"));
    db().exec(QStringLiteral("delete from zovirav0004.cifre_lege where de_la = '2018-01-01' and cod = 'salminim'"));
    // With the row gone, the latest earlier one carries on, so January 2018 falls back to 1450.
    EXPECT_EQ(figure("salminim", 2018, 1), QStringLiteral("1450"));
    // A row always starts on the first of its month.
    EXPECT_THROW(db().exec(QStringLiteral("insert into zovirav0004.cifre_lege (de_la, cod, valoare, sursa) "
                                          "values ('2018-01-15', 'salminim', 1900, 'x')")),
                 zv::db::DbError);
}
