/*
 * Checks the zv::data classes, mainly Table and Query, against a live PostgreSQL database whose
 * schema firma is dropped and rebuilt in the fixture's SetUp. A test typically opens a dataset,
 * moves through it or changes it, and then asks db() directly what the server holds, so that the
 * client's view and the stored rows are judged separately. DataSetTest supplies the connection,
 * the seeded tables and one closed Table and Query. PartsTest adds a table of about 2,700 rows and
 * turns on reading over several connections through a static setting of DataSet, which its
 * TearDown resets. Expected counts and texts come straight from the seeded values, so a change to
 * a seed has to be followed through the tests.
 */
#include <dataset.h>
#include <testdatabase.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QThread>

#include <QDate>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

using namespace zv::data;

namespace {

// Base of the tests below and of PartsTest. It leaves both members closed, so a test can still set
// the sort order, the hooks, the filter or the master before the first open.
class DataSetTest : public zv::test::DbTest {
protected:
    // Runs the base SetUp first, because the next statement already uses db(). Dropping the schema
    // with cascade removes whatever an earlier test created in it, such as extra tables or
    // columns.
    void SetUp() override
    {
        DbTest::SetUp();
        // The seeds carry the edge cases: section 1 has two people and section 2 has one;
        // 'ionescu' is in lower case to tell the two sort orders apart; ore is null in row 2 and
        // dataangajarii in row 3. The serial ids come out as 1 to 3 in the order listed, and tests
        // name rows by them.
        db().exec(QStringLiteral(
            "drop schema if exists firma cascade; create schema firma;"
            "create table firma.sectii (id serial primary key, denumire varchar(50), tip integer default 1);"
            "create table firma.personal (id serial primary key, idsectie integer, nume varchar(50),"
            "  prenume varchar(50), tarifar numeric(15,2) default 0, activ boolean default true,"
            "  dataangajarii date, ore integer, nota double precision, cod text default 'X''Y');"
            "create table firma.salarizare (id serial primary key, idpers integer, luna integer, anul integer,"
            "  salbrut numeric(15,2));"
            "create table firma.jurnal (id serial primary key, text varchar(100));"
            "insert into firma.sectii (denumire) values ('Contabilitate'), ('Productie');"
            "insert into firma.personal (idsectie, nume, prenume, tarifar, dataangajarii, ore, nota) values"
            "  (1, 'Popescu', 'Ion', 2500.50, '2010-03-01', 8, 1.5),"
            "  (2, 'ionescu', 'Maria', 3100, '2012-02-29', null, null),"
            "  (1, 'Avram', 'Dan', 0.10, null, 4, null);"
            "insert into firma.salarizare (idpers, luna, anul, salbrut) values (1, 1, 2012, 2500.50), (2, 1, 2012, 3100);"));
        table.setObjectName(QStringLiteral("tPersonal"));
        table.setConnection(&db());
        table.setTableName(QStringLiteral("firma.personal"));
        query.setObjectName(QStringLiteral("qSalarizare"));
        query.setConnection(&db());
    }
    // Closes both members, so a test may end while they are still open.
    void TearDown() override
    {
        table.close();
        query.close();
    }

    // Bound to firma.personal by SetUp. Without setSortedFields a test takes the rows as they
    // come, and several tests count on id 1 being the first.
    Table table;
    Query query;
};

// The length check runs in post(), not in setValue(): the 51 characters are accepted into the
// field and refused when the row is saved. The row stays in Edit, so the user can shorten the text
// and post again.
TEST_F(DataSetTest, ATextLongerThanItsColumnIsRefusedNamingTheColumnAndNothingIsWritten)
{
    // Added before open(), so that marca is among the fields the table reads from the server.
    db().exec(QStringLiteral("alter table firma.personal add column marca char(3)"));
    table.open();
    table.edit();
    // One character more than varchar(50) allows, which makes 51 the length that the message must
    // quote.
    table["nume"].setValue(QString(51, QLatin1Char('N')));
    try {
        table.post();
        // ADD_FAILURE records the failure and goes on, so the state and the stored row are still
        // checked afterwards.
        ADD_FAILURE() << "posted";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campul \"nume\" poate avea cel mult 50 caractere, iar textul lui are 51."
                                              " Scurtati textul si salvati din nou."));
    }
    EXPECT_EQ(table.state(), DataSetState::Edit);
    // Read through db(), because the field itself still holds the long text at this point.
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from firma.personal where id = 1")).toString(), "Popescu");
    // at the limit it saves; a char(n) column takes trailing blanks beyond its length, as the server does
    table["nume"].setValue(QString(50, QLatin1Char('N')));
    // Six characters for a char(3): the two letters fit, and the four blanks may be cut without
    // losing anything.
    table["marca"].setValue(QStringLiteral("AB    "));
    table.post();
    // Joining a char(3) to another text drops its padding, so the stored 'AB ' adds just AB after
    // the length 50.
    EXPECT_EQ(db().scalar(QStringLiteral("select length(nume) || marca from firma.personal where id = 1")).toString(), "50AB");
    // an insert is checked as well
    table.append();
    // Longer than the 50 characters of prenume, this time on a new row, so the check is shown to
    // cover inserts as well as updates.
    table["prenume"].setValue(QStringLiteral("Ion Ion Ion Ion Ion Ion Ion Ion Ion Ion Ion Ion Ion Ion"));
    EXPECT_THROW(table.post(), DataSetError);
    // The refused row is still pending after the exception. Cancelling drops it, and the count
    // stays at the three seeded rows.
    table.cancel();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.personal")).toInt(), 3);
}

TEST_F(DataSetTest, ManyRowsArriveWholeAndAFailureInALaterBatchReachesTheCaller)
{
    // Three column types in one large result: g is an integer, t a text and h a numeric. The last
    // row gives 12345 * 0.5 = 6172.5, which shows that the end of the result arrived undamaged.
    query.setSql(QStringLiteral("select g, 'r' || g as t, g * 0.5 as h from generate_series(1, 12345) g"));
    query.open();
    // Checked with ASSERT, because the values of the last row mean nothing if the count is wrong.
    ASSERT_EQ(query.recordCount(), 12345);
    query.last();
    EXPECT_EQ(query["g"].asInteger(), 12345);
    EXPECT_EQ(query["t"].asString(), "r12345");
    EXPECT_EQ(query["h"].asDecimal().toString(), "6172.5");
    query.close();
    // rows past the first batches fail on the server: the error comes through, nothing opens,
    // and the connection goes on working
    query.setSql(QStringLiteral("select 1 / (g - 9000) as x from generate_series(1, 12000) g"));
    // The division by zero comes at g = 9000, when thousands of good rows have already been
    // computed. open() must throw instead of presenting those rows as a complete result.
    EXPECT_THROW(query.open(), zv::db::DbError);
    EXPECT_FALSE(query.isActive());
    // A half-read result left on the connection would make this statement fail, so its answer
    // shows that the failed read was cleared away.
    EXPECT_EQ(db().scalar(QStringLiteral("select 42")).toInt(), 42);
    query.setSql(QStringLiteral("select 7 as x"));
    query.open();
    EXPECT_EQ(query["x"].asInteger(), 7);
}

// Covers the conversions of a typed field, and how NULL looks from each accessor. Row 1 has a
// value in every column read here, and row 2 has the null ore.
TEST_F(DataSetTest, TableOpensWithTypedFieldsAndNulls)
{
    table.setSortedFields(QStringLiteral("id"));
    table.open();
    ASSERT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table["nume"].asString(), "Popescu");
    EXPECT_EQ(table["tarifar"].dataType(), FieldType::Numeric);
    // The trailing zero comes from the scale of numeric(15,2). A value that had passed through a
    // double would print as 2500.5.
    EXPECT_EQ(table["tarifar"].asDecimal().toString(), "2500.50");
    EXPECT_DOUBLE_EQ(table["tarifar"].asFloat(), 2500.5);
    EXPECT_EQ(table["dataangajarii"].asDate(), QDate(2010, 3, 1));
    EXPECT_TRUE(table["activ"].asBoolean());
    EXPECT_EQ(table["ore"].asInteger(), 8);
    // The name is given in capitals on purpose: fields are found without regard to case.
    EXPECT_EQ(table["NOTA"].asFloat(), 1.5);
    // For a varchar the size is the declared length, the same limit that post() enforces.
    EXPECT_EQ(table["nume"].size(), 50);
    table.next();
    EXPECT_TRUE(table["ore"].isNull());
    EXPECT_FALSE(table["ore"].value().isValid());
    // NULL reads as 0 through asInteger(), so code that must tell NULL from zero has to ask
    // isNull() or look at value(), which is an invalid QVariant.
    EXPECT_EQ(table["ore"].asInteger(), 0);
    EXPECT_EQ(table["dataangajarii"].asDate(), QDate(2012, 2, 29));
    // findField() reports an unknown name with a null pointer, while fieldByName() throws. Callers
    // choose according to whether a missing column is expected.
    EXPECT_EQ(table.findField(QStringLiteral("nimic")), nullptr);
    EXPECT_THROW(table.fieldByName(QStringLiteral("nimic")), DataSetError);
}

TEST_F(DataSetTest, DuplicateJoinColumnsAreNumbered)
{
    // The join yields three columns called id. The first keeps its name and the later ones become
    // id_1 (from s.*) and id_2 (the repeated p.id), counted from left to right.
    query.setSql(QStringLiteral("select p.*, s.*, p.id from firma.personal p join firma.sectii s on s.id = p.idsectie "
                                "order by p.id"));
    query.open();
    EXPECT_EQ(query.fieldNames().mid(0, 2), (QStringList{"id", "idsectie"}));
    EXPECT_TRUE(query.fieldNames().contains("id_1"));
    EXPECT_TRUE(query.fieldNames().contains("id_2"));
    EXPECT_EQ(query["id_1"].asInteger(), 1); // the section's id
    EXPECT_EQ(query["denumire"].asString(), "Contabilitate");
}

// The text names four placeholders but three parameters, since :txt appears twice and is counted
// once. The casts written with a double colon must not be taken for parameters.
TEST_F(DataSetTest, ParametersAreBoundAndUnsetOnesAreNull)
{
    query.setSql(QStringLiteral("select count(*) as n, :txt::text as echo, :nimic::int is null as gol "
                                "from firma.personal where idsectie = :idsectie or nume = :txt"));
    EXPECT_EQ(query.params().size(), 3);
    query.paramByName(QStringLiteral("idsectie")).setValue(1);
    // The quotes would change the condition if the value were pasted into the statement: '1'='1'
    // would then match all three people. Bound as data it matches no name, and n stays at the 2
    // people of section 1.
    query.paramByName(QStringLiteral("txt")).setValue(QStringLiteral("x' or '1'='1"));
    query.open();
    EXPECT_EQ(query["n"].asInteger(), 2);
    EXPECT_EQ(query["echo"].asString(), "x' or '1'='1");
    // nimic was never given a value, so it goes to the server as NULL and "is null" is true.
    EXPECT_TRUE(query["gol"].asBoolean());
    EXPECT_THROW(query.paramByName(QStringLiteral("lipsa")), DataSetError);
    // a new text keeps the values of parameters of the same name
    query.setSql(QStringLiteral("select :idsectie::int as v"));
    query.open();
    // The 1 was set for the previous statement. setSql() replaced the text but carried over the
    // value of the parameter that has the same name.
    EXPECT_EQ(query["v"].asInteger(), 1);
}

// A server error keeps its SQLSTATE and its text on the way to the caller. 42P01 is PostgreSQL's
// code for a table that does not exist.
TEST_F(DataSetTest, ServerErrorReachesTheCaller)
{
    query.setSql(QStringLiteral("select * from firma.lipseste"));
    try {
        query.open();
        // FAIL leaves the test at once, since the checks that follow assume that open() threw.
        FAIL() << "opened";
    } catch (const zv::db::DbError &e) {
        EXPECT_EQ(e.sqlState(), "42P01");
        EXPECT_TRUE(e.message().contains("lipseste"));
    }
    EXPECT_FALSE(query.isActive());
    // the connection stays usable
    query.setSql(QStringLiteral("select 1 as x"));
    query.open();
    EXPECT_EQ(query["x"].asInteger(), 1);
}

// Fixes the order in which a dataset calls its hooks. The log is cleared after each step, so every
// list shows what a single call sets off.
TEST_F(DataSetTest, EventsFireInOrder)
{
    QStringList log;
    // Each hook keeps a reference to the log and a copy of the name pointer. The names are string
    // literals, so the pointers stay valid for as long as the hooks are in place.
    auto hook = [&](DataSet::Event &e, const char *name) { e = [&log, name](DataSet &) { log << name; }; };
    hook(table.beforeOpen, "BeforeOpen"); hook(table.afterOpen, "AfterOpen");
    hook(table.beforeClose, "BeforeClose"); hook(table.afterClose, "AfterClose");
    hook(table.beforeInsert, "BeforeInsert"); hook(table.onNewRecord, "NewRecord"); hook(table.afterInsert, "AfterInsert");
    hook(table.beforeEdit, "BeforeEdit"); hook(table.afterEdit, "AfterEdit");
    hook(table.beforePost, "BeforePost"); hook(table.afterPost, "AfterPost");
    hook(table.beforeCancel, "BeforeCancel"); hook(table.afterCancel, "AfterCancel");
    hook(table.beforeDelete, "BeforeDelete"); hook(table.afterDelete, "AfterDelete");
    hook(table.beforeScroll, "BeforeScroll"); hook(table.afterScroll, "AfterScroll");

    table.setSortedFields(QStringLiteral("id"));
    table.open();
    // Opening ends with AfterScroll but has no BeforeScroll, because there was no current row to
    // leave.
    EXPECT_EQ(log, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll"}));
    log.clear();
    table.next();
    EXPECT_EQ(log, (QStringList{"BeforeScroll", "AfterScroll"}));
    log.clear();
    // The current row is now id 2, since next() was called once after opening.
    table.edit();
    table["nume"].setValue(QStringLiteral("Ionescu"));
    table.next(); // leaving a changed row posts it
    // The save is finished before the move begins: BeforePost and AfterPost come ahead of
    // BeforeScroll. A hook on scrolling therefore meets a row that is already stored.
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}));
    log.clear();
    table.append();
    // NewRecord comes after BeforeScroll and before AfterInsert, so defaults set there are in
    // place when AfterInsert runs.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll"}));
    log.clear();
    table.cancel();
    // Cancelling a new row changes the current row, hence the AfterScroll without a BeforeScroll.
    EXPECT_EQ(log, (QStringList{"BeforeCancel", "AfterCancel", "AfterScroll"}));
    log.clear();
    table.remove();
    // The move lies inside the deletion: BeforeScroll comes before AfterDelete, and AfterScroll
    // closes the sequence on the new current row.
    EXPECT_EQ(log, (QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    log.clear();
    table.close();
    EXPECT_EQ(log, (QStringList{"BeforeClose", "AfterClose"}));
    // Of the three people one was deleted, and the row added by append() was cancelled before it
    // was written, which leaves two.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.personal")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from firma.personal where id = 2")).toString(), "Ionescu");
}

// A hook refuses a save by throwing Abort. The exception passes through post() to the caller, the
// typed values stay in the row, and the dataset remains in Edit until it is posted or cancelled.
TEST_F(DataSetTest, AbortInBeforePostKeepsTheEdit)
{
    table.open();
    table.beforePost = [](DataSet &) { throw Abort(); };
    table.edit();
    table["nume"].setValue(QStringLiteral("Nou"));
    EXPECT_THROW(table.post(), Abort);
    EXPECT_EQ(table.state(), DataSetState::Edit);
    table.cancel();
    EXPECT_NE(table["nume"].asString(), "Nou");
}

// Without an update object the table builds its own insert, update and delete. The test follows
// one row through all three, and checks that what the server fills in or changes comes back into
// the row.
TEST_F(DataSetTest, GeneratedStatementsWriteAndReturnServerValues)
{
    table.open();
    table.append();
    // constant column defaults are in place before the row is written
    EXPECT_EQ(table["tarifar"].asDecimal().toString(), "0.00");
    EXPECT_TRUE(table["activ"].asBoolean());
    // The default is written 'X''Y' in SQL, so taking it over means undoing the doubled quote and
    // not just copying the text of the default.
    EXPECT_EQ(table["cod"].asString(), "X'Y");
    // A quote and a backslash, the two characters that would come out changed if the value were
    // escaped wrongly on the way.
    table["nume"].setValue(QStringLiteral("O'Brien \\ test"));
    table["tarifar"].setValue(QStringLiteral("1234.56"));
    table["dataangajarii"].setValue(QDate(2020, 1, 31));
    // A text that is not a number is refused by setValue() itself, unlike a text that is too long.
    // The insert stays open, and the post() below still succeeds.
    EXPECT_THROW(table["ore"].setValue(QStringLiteral("opt")), DataSetError);
    table.post();
    const int id = table["id"].asInteger();
    // The id was not set by the test. It is the serial's next value after the three seeds, brought
    // back into the row by the insert.
    EXPECT_GT(id, 3);
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from firma.personal where id = $1"), {id}).toString(),
              "O'Brien \\ test");
    EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text from firma.personal where id = $1"), {id}).toString(),
              "1234.56");

    // only the changed column is written, in the "all" mode as well
    db().exec(QStringLiteral("update firma.personal set prenume = 'Altul' where id = $1"), {id});
    // The statement above changed prenume without the table knowing. Since the update writes ore
    // alone, 'Altul' survives on the server, and the row that comes back replaces the older value
    // held here.
    table.edit();
    table["ore"].setValue(7);
    table.post();
    EXPECT_EQ(table["prenume"].asString(), "Altul"); // the returned row
    table.updateAll = true;
    table.edit();
    // Run between edit() and post(), so the row being edited still holds 'Altul'. If updateAll
    // wrote the unchanged columns too, that older value would overwrite 'Altcineva'.
    db().exec(QStringLiteral("update firma.personal set prenume = 'Altcineva' where id = $1"), {id});
    table["ore"].setValue(6);
    table["nume"].setValue(table["nume"].asString()); // typed over with what it holds: no change
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select ore || '/' || prenume from firma.personal where id = $1"), {id}).toString(),
              "6/Altcineva");
    EXPECT_EQ(table["prenume"].asString(), "Altcineva");

    ASSERT_TRUE(table.locate(QStringLiteral("id"), id));
    table.remove();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.personal where id = $1"), {id}).toInt(), 0);
}

// With an update object the table runs the given statements instead of generated ones. A plain
// parameter takes the field's present value, and one with the OLD_ prefix takes the value from
// before the edit. Several statements separated by semicolons succeed or fail together.
TEST_F(DataSetTest, UpdateSqlRunsItsStatementsInOneTransaction)
{
    UpdateSql u;
    u.setObjectName(QStringLiteral("uPersonal"));
    u.insertSql = QStringLiteral("insert into firma.personal (nume, idsectie) values (:nume, :idsectie)");
    u.modifySql = QStringLiteral("update firma.personal set nume = :nume where id = :OLD_id;"
                                 "insert into firma.jurnal (text) values ('modificat ' || :OLD_nume)");
    u.deleteSql = QStringLiteral("delete from firma.personal where id = :OLD_id;"
                                 "delete from firma.salarizare where idpers = :OLD_id");
    table.setUpdateObject(&u);
    table.setSortedFields(QStringLiteral("id"));
    table.open();
    table.edit();
    table["nume"].setValue(QStringLiteral("Schimbat"));
    table.post();
    // The journal line is written after nume was changed, yet it holds 'Popescu', which shows that
    // :OLD_nume comes from the row as it was before the edit.
    EXPECT_EQ(db().scalar(QStringLiteral("select text from firma.jurnal")).toString(), "modificat Popescu");

    table.remove();
    // The second statement of deleteSql removes the pay rows of person 1; there is no foreign key
    // in the schema that would do it.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.salarizare where idpers = 1")).toInt(), 0);

    table.append();
    table["nume"].setValue(QStringLiteral("Nou"));
    table["idsectie"].setValue(2);
    table.post();
    EXPECT_GT(table["id"].asInteger(), 3); // returned by the insert

    // a failing second statement leaves nothing behind
    u.modifySql = QStringLiteral("update firma.personal set nume = :nume where id = :OLD_id;"
                                 "insert into firma.nuexista values (1)");
    table.first();
    table.edit();
    table["nume"].setValue(QStringLiteral("Pierdut"));
    // The first statement is valid and runs; the second names a table that does not exist. The
    // count below finds no 'Pierdut', so the update was rolled back with it.
    EXPECT_THROW(table.post(), zv::db::DbError);
    EXPECT_EQ(table.state(), DataSetState::Edit);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.personal where nume = 'Pierdut'")).toInt(), 0);
    // The failed post left the row in Edit with 'Pierdut' in it. Cancelling discards that value
    // instead of leaving it pending for the close in TearDown.
    table.cancel();
}

// These three work on the rows already read. A byte-wise order would put the lower-case 'ionescu'
// after 'Popescu', and the order expected here ignores case.
TEST_F(DataSetTest, LocateFilterAndSort)
{
    table.setSortedFields(QStringLiteral("nume"));
    table.open();
    QStringList order;
    for (table.first(); !table.eof(); table.next())
        order << table["nume"].asString();
    EXPECT_EQ(order, (QStringList{"Avram", "ionescu", "Popescu"})); // case-insensitive order

    // Without options locate() wants the whole value in the same case. With both options the key
    // need only be a beginning, so 'ION' finds 'ionescu'.
    EXPECT_FALSE(table.locate(QStringLiteral("nume"), QStringLiteral("ION")));
    EXPECT_TRUE(table.locate(QStringLiteral("nume"), QStringLiteral("ION"),
                             LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(table["prenume"].asString(), "Maria");
    // Several fields are separated by semicolons, with the values in the same order. Section 1
    // holds two people, so the first name is what picks 'Avram'.
    EXPECT_TRUE(table.locate(QStringLiteral("idsectie;prenume"), {1, QStringLiteral("Dan")}));
    // lookup() takes a key and the name of the wanted field, and returns that field's value from
    // the row found: id 2 gives 'Maria'.
    EXPECT_EQ(table.lookup(QStringLiteral("id"), {2}, QStringLiteral("prenume")).toString(), "Maria");

    // Each case pairs a filter with the number of the three people it keeps. For example,
    // "idsectie = 1 and ore > 5" keeps Popescu with 8 but not Avram with 4. In this language "=
    // null" finds nulls, an asterisk matches the rest of a text, and an empty filter keeps every
    // row.
    struct Case { const char *filter; int rows; };
    const Case cases[] = {
        {"idsectie = '1'", 2},
        {"idsectie = 1 and ore > 5", 1},
        {"(idsectie = 2) or (nume = 'Avram')", 2},
        {"not idsectie = 1", 1},
        {"ore = null", 1},
        {"nume = 'Po*'", 1},
        {"tarifar >= 2500.5", 2},
        {"activ = true", 3},
        {"", 3},
    };
    table.setFiltered(true);
    for (const Case &c : cases) {
        // Filtering is already on, so each new text takes effect at once, and recordCount() counts
        // the rows that pass.
        table.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(table.recordCount(), c.rows) << c.filter;
    }
    table.setFiltered(false);
    // The text is parsed when it is set, so an incomplete condition is refused even while
    // filtering is off.
    EXPECT_THROW(table.setFilter(QStringLiteral("nume = ")), DataSetError);
}

// Details follow their master through a DataSource. A table detail pairs a master field with one
// of its own, while a query detail is matched by parameter name.
TEST_F(DataSetTest, TableDetailFollowsMaster)
{
    Table sectii;
    sectii.setConnection(&db());
    sectii.setTableName(QStringLiteral("firma.sectii"));
    sectii.setSortedFields(QStringLiteral("id"));
    DataSource sSectii(&sectii);
    // The first name is the field of the master, the second the field of the detail:
    // personal.idsectie has to equal sectii.id.
    table.setMasterSource(&sSectii, QStringLiteral("id"), QStringLiteral("idsectie"));
    sectii.open();
    table.open();
    EXPECT_EQ(table.recordCount(), 2);
    // Moving the master is enough; the detail is not reopened by hand. Its count goes from the two
    // people of section 1 to the one of section 2.
    sectii.next();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table["prenume"].asString(), "Maria");

    // a query detail takes its parameters from the master's fields of the same name
    query.setSql(QStringLiteral("select count(*) as n from firma.personal where idsectie = :id"));
    query.setMasterSource(&sSectii);
    query.open();
    // The master stands on section 2 when the query is opened, so the count starts at 1. It
    // becomes 2 when the master returns to section 1.
    EXPECT_EQ(query["n"].asInteger(), 1);
    sectii.first();
    EXPECT_EQ(query["n"].asInteger(), 2);
}

// The refusals are made by the dataset, with a DataSetError and not a server error, and setting a
// field is refused as well as edit() and append().
TEST_F(DataSetTest, ReadOnlyQueryRefusesChangesAndExecRunsScripts)
{
    ReadOnlyQuery ro;
    ro.setConnection(&db());
    ro.setSql(QStringLiteral("select * from firma.sectii"));
    ro.open();
    EXPECT_THROW(ro.edit(), DataSetError);
    EXPECT_THROW(ro.append(), DataSetError);
    EXPECT_THROW(ro["denumire"].setValue(QStringLiteral("x")), DataSetError);

    query.setSql(QStringLiteral("insert into firma.jurnal (text) values ('a'); insert into firma.jurnal (text) values ('b')"));
    // The script has no parameters, so the scan for them is turned off. Both inserts run from one
    // execSql() call, as the count of 2 shows.
    query.paramCheck = false;
    query.execSql();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.jurnal")).toInt(), 2);
    Query q2;
    q2.setConnection(&db());
    q2.setSql(QStringLiteral("update firma.jurnal set text = :t where text = :old"));
    q2.setParam(QStringLiteral("t"), QStringLiteral("c"));
    q2.setParam(QStringLiteral("old"), QStringLiteral("a"));
    // execSql() returns the number of rows affected. One journal row holds 'a' and the other 'b',
    // so the result is 1.
    EXPECT_EQ(q2.execSql(), 1);
}

// The table stands on id 3 when the data change behind it. The added row gets id 4 and sorts last,
// so staying on the last position would show 'Aaa', while staying on the same record shows the new
// name of id 3.
TEST_F(DataSetTest, RefreshKeepsTheCurrentRow)
{
    table.setSortedFields(QStringLiteral("id"));
    table.open();
    table.last();
    db().exec(QStringLiteral("update firma.personal set nume = 'Schimbat' where id = 3"));
    db().exec(QStringLiteral("insert into firma.personal (nume) values ('Aaa')"));
    table.refresh();
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table["nume"].asString(), "Schimbat");
}

// The interval has no field type of its own here and is read as the server's text. The second
// query leaves it out, and the same numeric must read alike in both forms.
TEST_F(DataSetTest, TextColumnsOfUnknownTypesAndSequences)
{
    query.setSql(QStringLiteral("select interval '1 day' as i, 12.345::numeric as n, null::numeric(10,2) as z, "
                                "'2024-01-02 03:04:05'::timestamp as t"));
    query.open();
    EXPECT_EQ(query["i"].asString(), "1 day");
    EXPECT_EQ(query["n"].asDecimal().toString(), "12.345");
    EXPECT_TRUE(query["z"].isNull());
    EXPECT_EQ(query["t"].asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    query.close();
    query.setSql(QStringLiteral("select 12.345::numeric as n, -0.5::numeric(6,3) as m, true as b"));
    query.open(); // binary path
    EXPECT_EQ(query["n"].asDecimal().toString(), "12.345");
    // The declared scale of 3 shows in the text: -0.5 becomes -0.500, while a numeric without a
    // declared scale keeps the digits it was given.
    EXPECT_EQ(query["m"].asDecimal().toString(), "-0.500");

    Sequence seq;
    seq.setConnection(&db());
    seq.sequenceName = QStringLiteral("firma.jurnal_id_seq");
    // The start value depends on earlier inserts, so it is taken as the base and the next value is
    // compared with it. currentValue() must report the latest value without drawing another.
    const qlonglong a = seq.nextValue();
    EXPECT_EQ(seq.nextValue(), a + 1);
    EXPECT_EQ(seq.currentValue(), a + 1);
}

} // namespace

// A row changed again right after it was saved reaches the database, through generated
// statements and through an update object.
TEST_F(DataSetTest, DecimalsAreReadAndWrittenExactly)
{
    using zv::rtl::Decimal;
    // Sorted by id, so that the first row is Popescu with ore 8 and the last is Avram with ore 4.
    table.setSortedFields(QStringLiteral("id"));
    table.open();
    const Decimal rate = table["tarifar"].asDecimal();
    // Equality compares the numbers and not their scales: the field holds 2500.50 with two
    // decimals and still equals 2500.5.
    EXPECT_EQ(rate, Decimal::fromString(u"2500.5"));
    EXPECT_EQ(rate.scale(), 2);
    // Integer and double fields can be read as Decimal too, without a numeric column behind them.
    EXPECT_EQ(table["ore"].asDecimal(), Decimal(8));
    EXPECT_EQ(table["nota"].asDecimal().toString(), "1.5");
    table.last();
    EXPECT_EQ(table["ore"].asDecimal(), Decimal(4));
    table.locate(QStringLiteral("nume"), QStringLiteral("ionescu"));
    EXPECT_TRUE(table["ore"].asDecimal().isZero()); // NULL

    // a value a double cannot hold goes to the server as written, rounded to the column's scale
    table.edit();
    // The column keeps two decimals, so .455 is rounded to .46 when the value is set, before the
    // row is posted. Thirteen digits before the point and two after use up the 15 that
    // numeric(15,2) allows.
    table["tarifar"].setValue(Decimal::fromString(u"1234567890123.455"));
    EXPECT_EQ(table["tarifar"].asDecimal().toString(), "1234567890123.46");
    // An integer field accepts a Decimal with zero decimals: 12.00 is a whole number and is stored
    // as 12.
    table["ore"].setValue(Decimal::fromString(u"12.00"));
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text || '/' || ore from firma.personal where nume = 'ionescu'"))
                  .toString(),
              "1234567890123.46/12");
    table.edit();
    // 1.5 has a fraction and 3000000000 is above the 2147483647 that an integer column holds. Both
    // are refused without rounding or wrapping, and the field keeps its 12.
    EXPECT_THROW(table["ore"].setValue(Decimal::fromString(u"1.5")), DataSetError);
    EXPECT_THROW(table["ore"].setValue(Decimal::fromString(u"3000000000")), DataSetError);
    EXPECT_EQ(table["ore"].asInteger(), 12);
    table.cancel();
    // and as a bound parameter
    EXPECT_EQ(db().scalar(QStringLiteral("select ($1::numeric * 2)::text"), {QVariant::fromValue(Decimal::fromString(u"0.10000000000000001"))})
                  .toString(),
              "0.20000000000000002");

    // numerics of no fixed scale: exact text, and what a quotient carries beyond the type is rounded
    query.setSql(QStringLiteral("select 1234567.891::numeric as n, 6.66666666666666666666666::numeric as q, 'NaN'::numeric as nan, "
                                "1e30::numeric as big"));
    // Opening succeeds even with values that a Decimal cannot represent. The errors come when such
    // a field is asked for its Decimal, so the other columns of the row remain readable.
    query.open();
    EXPECT_EQ(query["n"].asDecimal().toString(), "1234567.891");
    EXPECT_EQ(query["q"].asDecimal().toString(), "6.666666666666666667");
    // Two different errors: NaN is not a number that can be converted, and 1e30 is a number too
    // large for the type.
    EXPECT_THROW(query["nan"].asDecimal(), zv::rtl::ConvertError);
    EXPECT_THROW(query["big"].asDecimal(), zv::rtl::MathError);
}

// Special dates and NaN have to survive in two situations: when another field of the row is saved,
// and when they are typed in and then cancelled. A value replaced by NULL or by an approximation
// would be written back and lost.
TEST_F(DataSetTest, DatesAndNumbersBeyondTheClientsTypesAreKeptAsStored)
{
    // firma.zile comes in binary form; firma.zilet, with an interval, in text form
    db().exec(QStringLiteral(
        "create table firma.zile (id serial primary key, d date, s numeric(10,2), t text);"
        "insert into firma.zile (d, s, t) values ('infinity', 'NaN', 'a'), ('-infinity', 1.5, 'b'),"
        "  ('10000-01-01', 2, 'c'), ('0044-03-15 BC', 3, 'd'), ('2024-02-29', 'NaN', 'e');"
        "create table firma.zilet as select *, interval '1 day' as i from firma.zile;"
        "alter table firma.zilet add primary key (id);"));
    // In the spelling the server uses for them, so that texts read by the client can be compared
    // with d::text.
    const QStringList expected = {QStringLiteral("infinity"), QStringLiteral("-infinity"), QStringLiteral("10000-01-01"),
                                  QStringLiteral("0044-03-15 BC"), QStringLiteral("2024-02-29")};
    for (const QString &name : {QStringLiteral("firma.zile"), QStringLiteral("firma.zilet")}) {
        SCOPED_TRACE(name.toStdString());
        // A fresh Table for each name, so nothing remembered about the fields of the first is used
        // for the second.
        Table t;
        t.setConnection(&db());
        t.setTableName(name);
        t.setSortedFields(QStringLiteral("id"));
        t.open();
        ASSERT_EQ(t.recordCount(), 5);
        QStringList read;
        for (t.first(); !t.eof(); t.next()) {
            // Infinity is a value. Reading it as NULL would make the row look as if it had no
            // date.
            EXPECT_FALSE(t["d"].isNull());
            read << t["d"].asString();
        }
        EXPECT_EQ(read, expected);
        t.first();
        EXPECT_FALSE(t["s"].isNull());
        EXPECT_EQ(t["s"].asString(), QStringLiteral("NaN"));
        EXPECT_TRUE(std::isnan(t["s"].asFloat()));
        // another field of each row changes: what was stored stays, in "all" mode as well
        for (bool all : {false, true}) {
            // With updateAll set in the second pass the other columns must still be left as they
            // are, although the client may hold them in a special form.
            t.updateAll = all;
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                // The suffix differs in each pass, so every post has a real change: 'a' becomes
                // 'a0' in the first and 'a01' in the second.
                t["t"].setValue(t["t"].asString() + QString::number(int(all)));
                t.post();
            }
        }
        // One text for the whole table, in order of id, so that a single comparison covers the
        // three columns of all five rows.
        EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(d::text || '/' || s::text || '/' || t, ';' order by id) "
                                             "from %1").arg(name))
                      .toString(),
                  QStringLiteral("infinity/NaN/a01;-infinity/1.50/b01;10000-01-01/2.00/c01;"
                                 "0044-03-15 BC/3.00/d01;2024-02-29/NaN/e01"));
        // such values may be given as the server writes them, and a cancelled edit restores them
        t.locate(QStringLiteral("t"), QStringLiteral("e01"));
        // The row was found by t, which after the two passes is 'e01'. Its d is an ordinary date
        // and its s is NaN, so the edit turns the date into an infinite one.
        t.edit();
        t["d"].setValue(QStringLiteral("-infinity"));
        t["s"].setValue(QStringLiteral("NaN"));
        t.post();
        // Replaces the special values with ordinary ones and then cancels. The old values must
        // come back in their special form, not as NULL or as a default.
        t.edit();
        t["d"].setValue(QDate(2024, 3, 1));
        t["s"].setValue(5);
        // A text date in day.month.year form is refused by the field, even though the special
        // spellings of the server are accepted.
        EXPECT_THROW(t["d"].setValue(QStringLiteral("31.12.2024")), DataSetError);
        t.cancel();
        EXPECT_EQ(t["d"].asString(), QStringLiteral("-infinity"));
        EXPECT_EQ(t["s"].asString(), QStringLiteral("NaN"));
        EXPECT_EQ(db().scalar(QStringLiteral("select d::text || '/' || s::text from %1 where t = 'e01'").arg(name)).toString(),
                  QStringLiteral("-infinity/NaN"));
    }
}

// A double converted to int outside the int range has no defined result in C++, so the range has
// to be checked before the conversion. The test tries values just outside, far outside and not
// finite, and then both ends of the range.
TEST_F(DataSetTest, AnIntegerFieldRefusesADoubleOutOfItsRange)
{
    table.open();
    table.edit();
    EXPECT_THROW(table["ore"].setValue(QStringLiteral("3000000000")), DataSetError);
    // Taken after the refused text, and compared after each refused double, so a refusal that had
    // already touched the field would show.
    const QVariant before = table["ore"].value();
    for (double bad : {3e9, -3e9, 1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
        try {
            table["ore"].setValue(bad);
            ADD_FAILURE() << bad;
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" nu este o valoare valida pentru campul ore")))
                << e.message().toStdString();
        }
        EXPECT_EQ(table["ore"].value(), before);
    }
    table["ore"].setValue(2147483647.0);
    EXPECT_EQ(table["ore"].asInteger(), 2147483647);
    table["ore"].setValue(-2147483648.0);
    // Written as a subtraction because 2147483648 does not fit an int, and the literal with a
    // minus sign in front would have a wider type.
    EXPECT_EQ(table["ore"].asInteger(), -2147483647 - 1);
    table["ore"].setValue(7.6);
    // A fraction in a double is rounded, 7.6 to 8, whereas a Decimal with a fraction is refused by
    // the same field.
    EXPECT_EQ(table["ore"].asInteger(), 8);
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select ore from firma.personal where id = $1"), {table["id"].value()}).toInt(), 8);
}

// After a save the row must count as unchanged from its new state. The test saves the same row
// three times without reopening the table, first with generated statements and then with an update
// object.
TEST_F(DataSetTest, AChangeRightAfterASaveIsWritten)
{
    zv::data::UpdateSql update;
    update.insertSql = QStringLiteral("insert into firma.sectii (denumire, tip) values (:denumire, :tip)");
    update.modifySql = QStringLiteral("update firma.sectii set denumire = :denumire, tip = :tip where id = :OLD_id");
    update.deleteSql = QStringLiteral("delete from firma.sectii where id = :OLD_id");
    Table sections;
    sections.setConnection(&db());
    sections.setTableName(QStringLiteral("firma.sectii"));
    // The cast gives both entries of the list the same pointer type; a bare nullptr beside &update
    // would not compile here.
    for (zv::data::UpdateSql *u : {static_cast<zv::data::UpdateSql *>(nullptr), &update}) {
        SCOPED_TRACE(u ? "update object" : "generated");
        // The table is closed before its update object is exchanged, so the second round starts
        // from a fresh read. In the first round it is not open yet.
        sections.close();
        sections.setUpdateObject(u);
        sections.open();
        sections.append();
        sections["denumire"].setValue(QStringLiteral("NOUA"));
        sections.post();
        const int id = sections["id"].asInteger();
        sections.edit();
        sections["denumire"].setValue(QStringLiteral("NOUA 2"));
        sections.post();
        // If the comparison used the values of the first save, "NOUA" would look unchanged here
        // and the server would keep "NOUA 2". It has to use those of the latest save.
        sections.edit();
        sections["tip"].setValue(0);
        sections["denumire"].setValue(QStringLiteral("NOUA"));  // back to a value it had before
        sections.post();
        EXPECT_EQ(db().scalar(QStringLiteral("select concat(denumire, '/', tip) from firma.sectii where id = $1"), {id})
                      .toString(),
                  "NOUA/0");
    }
}

// A new row given up while a view moves the current row away from it (a grid following the
// dataset) is dropped, not written.
TEST_F(DataSetTest, ANewRowCancelledWhileAViewMovesIsNotWritten)
{
    // Leaving a changed row normally posts it. A view that reacts to the removal by moving
    // elsewhere would therefore save the very row that is being cancelled, unless cancel() has
    // given the row up before it announces the removal.
    table.open();
    // Called from inside cancel(), while the new row is on its way out. The handler moves the
    // current row at once, in the same call.
    QObject::connect(&table, &zv::data::DataSet::rowAboutToBeRemoved, &table, [this](int row) {
        table.setRecNo(row == 0 ? 2 : row);  // what a view does with its current row
    });
    table.append();
    table["nume"].setValue(QStringLiteral("RENUNTAT"));
    table.cancel();
    EXPECT_EQ(table.state(), zv::data::DataSetState::Browse);
    // The server is asked first: a row written by mistake could be absent from the client's list
    // and still exist in the database.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.personal")).toInt(), 3);
    EXPECT_EQ(table.recordCount(), 3);
}

namespace {

// A large table is read in parts over further connections: the rows, their order and every
// value are those of the whole read, and the rows can be changed as usual.
class PartsTest : public DataSetTest {
protected:
    // Needs the schema created by the base SetUp. The table firma.mare goes away with that schema
    // at the next SetUp.
    void SetUp() override
    {
        DataSetTest::SetUp();
        // The 3000 rows vary by remainders, so nulls, escapes, special dates and negative amounts
        // are spread over the table and fall into different parts. Deleting every id divisible by
        // 11 removes 272 rows and leaves gaps, so neither ids nor row numbers can be worked out
        // from each other.
        db().exec(QStringLiteral(
            "create table firma.mare (id serial primary key, n integer, s smallint, b bigint, d numeric(15,2),"
            "  u numeric, f double precision, t text, v varchar(20), z date, ok boolean);"
            "insert into firma.mare (n, s, b, d, u, f, t, v, z, ok)"
            " select case when g % 7 = 0 then null else g end, (g % 300)::smallint, g::bigint * 1000000007,"
            "  g * 1.25 - 500, g / 3.0, g * 0.1 + 1e-9,"
            "  case g % 6 when 0 then null when 1 then E'tab\\there' when 2 then E'line\\nfeed\\\\back\\r'"
            "   when 3 then 'ăîșțâ ' || g when 4 then '\\N' else '' end,"
            "  'v' || g,"
            "  case g % 400 when 5 then 'infinity' when 6 then '-infinity' when 7 then date '0044-03-15 BC'"
            "   when 8 then date '0001-01-01' when 9 then date '12345-06-07' when 10 then date '2012-02-29'"
            "   else date '2012-01-01' + g % 400 end,"
            "  case when g % 3 = 0 then null else g % 2 = 0 end"
            " from generate_series(1, 3000) g;"
            "delete from firma.mare where id % 11 = 0;"));
    }
    void TearDown() override
    {
        // The setting is static and outlives the table that used it; left in place, it would
        // change how later tests read.
        DataSet::setParallelRead(0, 0);
        DataSetTest::TearDown();
    }

    /// Every row of `table` as texts, NULL apart from the empty text.
    static std::vector<QStringList> rowsOf(const DataSet &ds)
    {
        std::vector<QStringList> out;
        // Reads by row and field number and takes the dataset as const, so the current row is not
        // moved by the comparison.
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList row;
            for (int f = 0; f < ds.fieldCount(); ++f)
                row << (ds.isNullAt(r, f) ? QStringLiteral("<null>") : ds.textAt(r, f));
            out.push_back(row);
        }
        return out;
    }

    // The second argument of setParallelRead() is the size from which a table qualifies, and 1
    // lets this small one through. With parts = 1 the same function gives the reference that the
    // other reads are compared with.
    std::vector<QStringList> read(int parts)
    {
        DataSet::setParallelRead(parts, 1);
        Table t;
        t.setConnection(&db());
        t.setTableName(QStringLiteral("firma.mare"));
        t.open();
        return rowsOf(t);
    }
};

TEST_F(PartsTest, PartsGiveTheRowsOfTheWholeRead)
{
    const std::vector<QStringList> whole = read(1);
    // 3000 / 11 leaves 272 whole multiples, hence 2728 rows. The size is asserted before the rows
    // are compared by index.
    ASSERT_EQ(whole.size(), 3000u - 272u);
    const std::vector<QStringList> parts = read(4);
    ASSERT_EQ(parts.size(), whole.size());
    for (std::size_t r = 0; r < whole.size(); ++r)
        ASSERT_EQ(parts[r], whole[r]) << "row " << r;
    // the values themselves, escapes of the text form included
    const auto at = [&](int id) {
        // Finds a row by its id in column 0, because the deleted ids make its position differ from
        // its number.
        for (const QStringList &row : parts)
            if (row[0] == QString::number(id))
                return row;
        return QStringList();
    };
    // 7 is a multiple of 7, for which n was seeded as null.
    EXPECT_EQ(at(7)[1], "<null>");
    EXPECT_EQ(at(1)[7], "tab\there");
    EXPECT_EQ(at(2)[7], "line\nfeed\\back\r");
    EXPECT_EQ(at(3)[7], "ăîșțâ 3");
    // The text consists of a backslash and the letter N, which in PostgreSQL's COPY text form
    // stands for NULL. It has to come back as two characters, just as the empty text of row 5 has
    // to stay apart from the NULL of row 6.
    EXPECT_EQ(at(4)[7], "\\N");
    EXPECT_EQ(at(5)[7], "");
    EXPECT_EQ(at(6)[7], "<null>");
    // 2 * 1.25 - 500 = -497.50: a negative amount shown with the two decimals of its column.
    EXPECT_EQ(at(2)[4], "-497.50");
    // 3 * 1000000007 = 3000000021, which no longer fits 32 bits.
    EXPECT_EQ(at(3)[3], "3000000021");
    EXPECT_EQ(at(2)[9], "2012-01-03");
}

// The parts' further connections, and the one reading ahead, go when their read is done: a
// clerk holds one connection to the server while working (counted by the sessions' name).
TEST_F(PartsTest, AClerkHoldsOneConnectionOnceTheReadInPartsIsDone)
{
    // The process id in the name keeps sessions of another run of the tests out of the count.
    const QString name = QStringLiteral("zovirav parti %1").arg(QCoreApplication::applicationPid());
    // libpq takes the session's name from PGAPPNAME when it connects, so the variable is set
    // around this one open() and removed straight after it.
    qputenv("PGAPPNAME", name.toUtf8());
    zv::db::PgConnection clerk;
    const bool opened = clerk.open(database().settings());
    qunsetenv("PGAPPNAME");
    // Asserted after the variable is removed, since a failed ASSERT leaves the test and would keep
    // the name set for later connections.
    ASSERT_TRUE(opened);
    // the sessions of the clerk's name; a closed connection's server process leaves the list a
    // moment after its client closed it
    auto held = [&] {
        int n = 0;
        // Waits for at most 100 * 50 ms, that is 5 seconds, and stops as soon as one session is
        // left. If more remain, the last count is returned and the comparison fails with that
        // number.
        for (int tries = 0; tries < 100; ++tries) {
            n = db().scalar(QStringLiteral("select count(*) from pg_stat_activity where application_name = $1"), {name}).toInt();
            if (n <= 1)
                break;
            QThread::msleep(50);
        }
        return n;
    };
    // The starting point, before any read in parts: just the clerk's own session bears the name.
    EXPECT_EQ(held(), 1);
    DataSet::setParallelRead(4, 1);
    Table mare;
    mare.setConnection(&clerk);
    mare.setTableName(QStringLiteral("firma.mare"));
    mare.open();
    EXPECT_EQ(mare.recordCount(), 3000 - 272);
    EXPECT_EQ(held(), 1);
    mare.close();
    // readAheadLargest() returns the table whose read it started. It is asserted, because
    // otherwise the open() below would be an ordinary read and the count after it would show
    // nothing new.
    ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
    mare.open();
    EXPECT_EQ(mare.recordCount(), 3000 - 272);
    EXPECT_EQ(held(), 1);
    // the program's own name says who and where
    EXPECT_TRUE(db().scalar(QStringLiteral("select bool_or(application_name like 'zovirav %@%') from pg_stat_activity"))
                    .toBool());
}

TEST_F(PartsTest, PartsAreLeftWhereTheyCannotSeeWhatTheConnectionSees)
{
    // inside a transaction: the rows not yet committed are this connection's alone
    DataSet::setParallelRead(4, 1);
    // From here on the inserted rows can be seen by this session alone. A read over further
    // connections would return 2728 rows, and the expected number is 2738.
    db().exec(QStringLiteral("begin"));
    db().exec(QStringLiteral("insert into firma.mare (n) select g from generate_series(1, 10) g"));
    Table t;
    t.setConnection(&db());
    t.setTableName(QStringLiteral("firma.mare"));
    t.open();
    EXPECT_EQ(t.recordCount(), 3000 - 272 + 10);
    // Closed before the rollback, so the dataset does not go on holding ten rows that no longer
    // exist.
    t.close();
    db().exec(QStringLiteral("rollback"));
    // moments are read in binary form, whole; a view is not a table of pages
    db().exec(QStringLiteral("alter table firma.mare add column m timestamp default '2012-05-01 10:00';"
                             "create view firma.vmare as select * from firma.mare"));
    for (const QString &name : {QStringLiteral("firma.mare"), QStringLiteral("firma.vmare")}) {
        // The table object is used again under each name while closed. Both names must give the
        // full count, whichever way the read is made.
        t.setTableName(name);
        t.open();
        EXPECT_EQ(t.recordCount(), 3000 - 272) << name.toStdString();
        t.close();
    }
}

TEST_F(PartsTest, RowsReadInPartsAreWrittenAndAddedAsUsual)
{
    DataSet::setParallelRead(4, 1);
    Table t;
    t.setConnection(&db());
    t.setTableName(QStringLiteral("firma.mare"));
    t.open();
    // 1500 is not a multiple of 11, so the row survived the deletion, and it lies near the middle
    // of the table.
    ASSERT_TRUE(t.locate(QStringLiteral("id"), 1500));
    t.edit();
    t["d"].setValue(QStringLiteral("12.34"));
    t["t"].setValue(QStringLiteral("schimbat"));
    t.post();
    t.append();
    // No seeded row has 77 in n: as a multiple of 7 it was seeded as null, so the count below
    // finds just the new row.
    t["n"].setValue(77);
    t.post();
    EXPECT_EQ(t.recordCount(), 3000 - 272 + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select d::text || t from firma.mare where id = 1500")).toString(), "12.34schimbat");
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.mare where n = 77")).toInt(), 1);
    t.close();
    // Opened again to read the saved values back from the server, through the parts once more.
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("id"), 1500));
    EXPECT_EQ(t["d"].asDecimal().toString(), "12.34");
}

// A column holding one value in every row keeps it once; a value changed, added or put back
// later holds its row alone, in the whole read and the read in parts alike.
TEST_F(PartsTest, AColumnOfOneValueReadsChangesSortsAndFiltersRowByRow)
{
    // Ten columns get their defaults in every row. The last one, rar, is 3 in the six rows whose
    // number is a multiple of 500 and null elsewhere, which makes it the opposite case: one value,
    // but not in every row.
    db().exec(QStringLiteral(
        "create table firma.unica (id serial primary key, n integer default 5, s smallint default 2,"
        "  b bigint default 7000000000, d numeric(15,2) default 12.50, w numeric(15,2) default 1234567890123.45,"
        "  u numeric default 1.5, f double precision default 0.25, t text default 'acelasi', z date default '2012-01-31',"
        "  ok boolean default true, rar integer);"
        "insert into firma.unica (rar) select case when g % 500 = 0 then 3 end from generate_series(1, 3000) g;"));
    // The expected texts of columns 1 to 10; column 0 is the id. Hence the index f - 1 in the loop
    // below.
    const QStringList one = {"5", "2", "7000000000", "12.50", "1234567890123.45", "1.5", "0.25", "acelasi",
                             "2012-01-31", "True"};
    for (const int parts : {1, 4}) {
        SCOPED_TRACE(parts);
        DataSet::setParallelRead(parts, 1);
        Table t;
        t.setConnection(&db());
        t.setTableName(QStringLiteral("firma.unica"));
        t.setSortedFields(QStringLiteral("id"));
        t.open();
        ASSERT_EQ(t.recordCount(), 3000);
        for (int r = 0; r < t.recordCount(); ++r) {
            for (int f = 1; f <= one.size(); ++f)
                ASSERT_EQ(t.textAt(r, f), one[f - 1]) << r << " " << f;
            // Row r has id r + 1, so the filled rows are r = 499, 999 and so on up to 2999.
            ASSERT_EQ(t.isNullAt(r, 11), (r + 1) % 500 != 0) << r;
        }
        // the ids a value each (12,000 bytes), the other columns their flags and one value (a
        // value a row would take 132,000 bytes at least)
        EXPECT_LT(t.valueBytes(), std::size_t(30000));

        // one cell changed and saved: that row alone reads the new value
        ASSERT_TRUE(t.locate(QStringLiteral("id"), 1500));
        // Two columns of different storage are changed in one row, one an integer and one a
        // decimal wider than 32 bits.
        t.edit();
        t["n"].setValue(6);
        t["w"].setValue(QStringLiteral("-0.01"));
        t.post();
        EXPECT_EQ(db().scalar(QStringLiteral("select n || ' ' || w from firma.unica where id = 1500")).toString(), "6 -0.01");
        // Goes through the whole table and not just the changed row, because writing into a shared
        // value would show in the other 2999.
        for (int r = 0; r < t.recordCount(); ++r) {
            ASSERT_EQ(t.textAt(r, 1), r == 1499 ? "6" : "5") << r;
            ASSERT_EQ(t.textAt(r, 5), r == 1499 ? "-0.01" : "1234567890123.45") << r;
        }
        // Searching, filtering and sorting must each see the one differing cell: the search finds
        // id 1500, and the filters split the rows into 2999 and 1.
        EXPECT_TRUE(t.locate(QStringLiteral("n"), 6));
        EXPECT_EQ(t["id"].asInteger(), 1500);
        t.setFilter(QStringLiteral("n = 5"));
        t.setFiltered(true);
        EXPECT_EQ(t.recordCount(), 2999);
        t.setFilter(QStringLiteral("n > 5"));
        EXPECT_EQ(t.recordCount(), 1);
        t.setFilter(QStringLiteral("rar = 3"));
        EXPECT_EQ(t.recordCount(), 6);
        t.setFiltered(false);
        // Descending by n puts the row with 6 first. The remaining rows all tie at 5, so id
        // decides and row 1 follows.
        t.setSortedFields(QStringLiteral("n desc; id"));
        t.first();
        EXPECT_EQ(t["id"].asInteger(), 1500);
        t.next();
        EXPECT_EQ(t["id"].asInteger(), 1);
        // Back to the order by id, since the checks below address rows by number and expect id 10
        // at index 9.
        t.setSortedFields(QStringLiteral("id"));

        // an edit cancelled puts the one value back; a refused value leaves it
        ASSERT_TRUE(t.locate(QStringLiteral("id"), 10));
        t.edit();
        t["t"].setValue(QStringLiteral("altul"));
        t["z"].setValue(QDate(2013, 5, 6));
        // The refusal comes in the middle of an edit that has other changes pending. It must
        // neither alter s nor lose the text already typed into t.
        EXPECT_THROW(t["s"].setValue(QStringLiteral("doi")), DataSetError);
        EXPECT_EQ(t["t"].asString(), "altul");
        t.cancel();
        EXPECT_EQ(t["t"].asString(), "acelasi");
        EXPECT_EQ(t.textAt(9, 9), "2012-01-31");
        EXPECT_EQ(t.textAt(9, 2), "2");

        // a new row of other values, and one cancelled
        t.append();
        t["n"].setValue(9);
        t["t"].setValue(QStringLiteral("nou"));
        t.post();
        // Opens a second new row and gives it up, so that removing a row from the end is tried
        // after one has been kept there.
        t.append();
        t["n"].setValue(10);
        t.cancel();
        EXPECT_EQ(t.recordCount(), 3001);
        t.last();
        EXPECT_EQ(t["n"].asInteger(), 9);
        EXPECT_EQ(t["t"].asString(), "nou");
        EXPECT_EQ(t["d"].asDecimal().toString(), "12.50"); // the server's default, read back
        EXPECT_EQ(t.textAt(0, 8), "acelasi");
        // Row 1500 now has n = 6 and the new row has another text, so 2999 of the 3001 rows match
        // both conditions.
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from firma.unica where t = 'acelasi' and n = 5")).toInt(), 2999);
        // Restores the stored rows, because the second round expects the same 3000 rows with their
        // single values.
        db().exec(QStringLiteral("delete from firma.unica where id > 3000; update firma.unica set n = 5,"
                                 " w = 1234567890123.45 where id = 1500"));
    }
}

TEST_F(PartsTest, DecimalsBeyondThirtyTwoBitsReadInPartsAsWhole)
{
    // a few values whose mantissas need 64 bits, in different parts
    db().exec(QStringLiteral("update firma.mare set d = 1234567890123.45 * (1 - 2 * (id % 2)) where id % 997 = 0"));
    // Both reads come after the update. The new versions of the changed rows may lie elsewhere in
    // the table, so an earlier reference could differ in order.
    const std::vector<QStringList> whole = read(1);
    const std::vector<QStringList> parts = read(4);
    ASSERT_EQ(parts.size(), whole.size());
    for (std::size_t r = 0; r < whole.size(); ++r)
        ASSERT_EQ(parts[r], whole[r]) << "row " << r;
    DataSet::setParallelRead(4, 1);
    Table t;
    t.setConnection(&db());
    t.setTableName(QStringLiteral("firma.mare"));
    t.open();
    // The sign follows the id: 1994 is even and stays positive, while 997 is odd and is multiplied
    // by 1 - 2 = -1.
    ASSERT_TRUE(t.locate(QStringLiteral("id"), 1994));
    EXPECT_EQ(t["d"].asDecimal().toString(), "1234567890123.45");
    ASSERT_TRUE(t.locate(QStringLiteral("id"), 997));
    EXPECT_EQ(t["d"].asDecimal().toString(), "-1234567890123.45");
    // An ordinary small amount, checked beside the wide ones to show that a column holding both
    // sizes still gives the right value for each.
    ASSERT_TRUE(t.locate(QStringLiteral("id"), 2));
    EXPECT_EQ(t["d"].asDecimal().toString(), "-497.50");
}

TEST_F(PartsTest, ATableLargerThanAQuarterOfTheSharedBuffersIsReadInPartsByPageRanges)
{
    // a table larger than a quarter of the server's shared buffers (where a sequential scan
    // would pass its pages through a ring of buffers): each part reads its own range of pages,
    // every row once, in the table's order
    const qint64 buffers = db().scalar(QStringLiteral("select setting::int8 from pg_settings where name = 'shared_buffers'")).toLongLong();
    // Above 20000 pages the table would need more than 160 MB, so the test is skipped on such
    // servers.
    if (buffers / 4 > 20000)
        GTEST_SKIP() << "shared buffers too large for a table of the test";
    // Texts of 1900 characters put four rows on a page of 8 kB, so the row count aims at 100 pages
    // more than a quarter. With 16384 buffers that is 4 * 4196 = 16784 rows on about 4196 pages,
    // against a quarter of 4096. Deleting rows afterwards leaves the pages in place.
    db().exec(QStringLiteral("create table firma.lata (id integer primary key, n integer, pad text);"
                             "insert into firma.lata select g, case when g % 5 = 0 then null else g end, repeat('x', 1900)"
                             " from generate_series(1, %1) g;"
                             "delete from firma.lata where id % 13 = 0")
                  .arg(4 * (buffers / 4 + 100)));
    // Asserted, since with a smaller table the comparison would pass without touching the case it
    // is meant for.
    ASSERT_GT(db().scalar(QStringLiteral("select pg_relation_size('firma.lata') / 8192")).toLongLong(), buffers / 4);
    auto readLata = [&](int parts) {
        DataSet::setParallelRead(parts, 1);
        Table t;
        t.setConnection(&db());
        t.setTableName(QStringLiteral("firma.lata"));
        t.open();
        std::vector<QString> rows;
        // A row is reduced to its id, its n or a null mark, and the length of the long text. That
        // is enough to notice a lost, repeated or shifted row without keeping all the texts twice.
        for (int r = 0; r < t.recordCount(); ++r)
            rows.push_back(t.textAt(r, 0) + QLatin1Char('/') + (t.isNullAt(r, 1) ? QStringLiteral("<null>") : t.textAt(r, 1))
                           + QLatin1Char('/') + QString::number(t.textAt(r, 2).size()));
        return rows;
    };
    const std::vector<QString> whole = readLata(1);
    const std::vector<QString> parts = readLata(4);
    ASSERT_EQ(parts.size(), whole.size());
    for (std::size_t r = 0; r < whole.size(); ++r)
        ASSERT_EQ(parts[r], whole[r]) << "row " << r;
}

TEST_F(PartsTest, TheLargestTableIsReadAheadWhileTheConnectionServesOthers)
{
    // Read before the further connections are allowed, as the reference for both reads ahead
    // below.
    const std::vector<QStringList> whole = read(1);
    DataSet::setParallelRead(4, 1);
    // larger than the pay table, but with moments, which are read whole
    db().exec(QStringLiteral("create table firma.momente (id integer, m timestamp, pad text);"
                             "insert into firma.momente select g, '2012-05-01', repeat('m', 200) from generate_series(1, 4000) g"));
    Table sectii, momente, mare;
    for (auto [t, name] : {std::pair{&sectii, "firma.sectii"}, std::pair{&momente, "firma.momente"}, std::pair{&mare, "firma.mare"}}) {
        t->setConnection(&db());
        t->setTableName(QString::fromLatin1(name));
    }
    // sectii is much smaller and momente has a timestamp column, so mare is the one chosen. The
    // pointer returned tells the caller which read was started.
    ASSERT_EQ(DataSet::readAheadLargest({&sectii, &momente, &mare}), &mare);
    // a second read ahead on the same connection waits for the first to be taken
    EXPECT_EQ(DataSet::readAheadLargest({&sectii}), nullptr);
    // Both tables are opened on the connection that started the read ahead, while that read has
    // not been taken yet. They must get their own rows and not wait for it or mix with it.
    sectii.open();
    table.open();
    EXPECT_EQ(sectii.recordCount(), 2);
    EXPECT_EQ(table.recordCount(), 3);
    // Opening the table takes over the rows read ahead. From then on another read ahead can start
    // on this connection, as the second round shows.
    mare.open();
    EXPECT_EQ(rowsOf(mare), whole);
    mare.close();
    ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
    mare.open();
    EXPECT_EQ(rowsOf(mare), whole);

    // none: an open table, a table too small for parts, moments, a connection inside a transaction
    EXPECT_EQ(DataSet::readAheadLargest({&mare, &sectii, &momente}), nullptr);
    // An open table is not read ahead, so it is closed first; the size limit and the transaction
    // are then the sole reasons for the two refusals that follow.
    mare.close();
    DataSet::setParallelRead(4, 100000);
    EXPECT_EQ(DataSet::readAheadLargest({&mare}), nullptr);
    DataSet::setParallelRead(4, 1);
    db().exec(QStringLiteral("begin"));
    EXPECT_EQ(DataSet::readAheadLargest({&mare}), nullptr);
    db().exec(QStringLiteral("rollback"));
}

TEST_F(PartsTest, ATableReadAheadIsLeftWhereItWouldNotSeeWhatTheConnectionSees)
{
    DataSet::setParallelRead(4, 1);
    Table mare;
    mare.setConnection(&db());
    mare.setTableName(QStringLiteral("firma.mare"));
    // the connection's own transaction began after the read
    ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
    db().exec(QStringLiteral("begin"));
    db().exec(QStringLiteral("insert into firma.mare (n) select g from generate_series(1, 10) g"));
    // The rows read ahead were collected before the ten inserts. open() must set them aside and
    // read through its own connection, which sees 2738 rows.
    mare.open();
    EXPECT_EQ(mare.recordCount(), 3000 - 272 + 10);
    mare.close();
    db().exec(QStringLiteral("rollback"));
    // another table named since: the rows read ahead are not its rows
    ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
    // The name changes between the start of the read and the opening. The two rows of sectii show
    // that the 2728 read ahead were not delivered under the new name.
    mare.setTableName(QStringLiteral("firma.sectii"));
    mare.open();
    EXPECT_EQ(mare.recordCount(), 2);
    mare.close();
    // closed, or gone, before its opening
    mare.setTableName(QStringLiteral("firma.mare"));
    ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
    // Closing gives up the pending read. The assertion in the block below relies on it, because a
    // connection takes no second read ahead while the first is waiting.
    mare.close();
    {
        // Leaves its scope with a read still pending, so the destructor has to end that read
        // before the object is gone.
        Table gone;
        gone.setConnection(&db());
        gone.setTableName(QStringLiteral("firma.mare"));
        ASSERT_EQ(DataSet::readAheadLargest({&gone}), &gone);
    }
    mare.open();
    EXPECT_EQ(mare.recordCount(), 3000 - 272);
}

// The large tables read ahead at once, the largest in parts and the others each on a further
// connection of its own, give the rows of their own reads while the clerk's connection serves
// others; none of the further connections is left once they are taken, and a read ahead that
// cannot connect leaves every table to its own read.
TEST_F(PartsTest, TheTablesReadAheadAtOnceGiveTheRowsOfTheirOwnReads)
{
    const std::vector<QStringList> whole = read(1);
    db().exec(QStringLiteral("create table firma.copie as select * from firma.mare;"
                             "create table firma.momente (id integer, m timestamp, pad text);"
                             "insert into firma.momente select g, '2012-05-01', repeat('m', 200) from generate_series(1, 4000) g"));
    const int pages = db().scalar(QStringLiteral("select pg_relation_size('firma.mare') / 8192")).toInt();
    // The limits used below are a half and a quarter of this size, which need to stay clearly
    // above the single page of sectii.
    ASSERT_GE(pages, 16);
    // The sessions are counted by role in this test, so the clerk gets a role of its own. Roles
    // belong to the whole server and not to one database, hence the name built from the database's
    // and the removal at the end.
    const QString role = database().name() + QStringLiteral("_inainte");
    const QString quoted = db().quoteIdentifier(role);
    db().exec(QStringLiteral("create role %1 login password 'parola-de-test';"
                             "grant usage on schema firma to %1; grant select on all tables in schema firma to %1")
                  .arg(quoted));
    zv::db::ConnectionSettings settings = database().settings();
    settings.user = role;
    settings.password = QStringLiteral("parola-de-test");
    // three further connections at most, each table whole; five, each table in two parts
    // at once on connections of its own; the table of one page too small to be read ahead
    for (const auto &[connections, partPages] : {std::pair{2, pages / 2}, std::pair{3, pages / 4}}) {
        SCOPED_TRACE(connections);
        DataSet::setParallelRead(connections, partPages);
        zv::db::PgConnection clerk;
        ASSERT_TRUE(clerk.open(settings)) << clerk.lastError().toStdString();
        // Counts the clerk's session together with the further ones, because all of them log in
        // with the same role. It waits until at most the given number is left, for 5 seconds or
        // so.
        const auto held = [&](int most) {
            int n = 0;
            for (int tries = 0; tries < 100; ++tries) {
                n = db().scalar(QStringLiteral("select count(*) from pg_stat_activity where usename = $1"), {role}).toInt();
                if (n <= most)
                    break;
                QThread::msleep(50);
            }
            return n;
        };
        Table sectii, momente, mare, copie;
        for (auto [t, name] : {std::pair{&sectii, "firma.sectii"}, std::pair{&momente, "firma.momente"},
                               std::pair{&mare, "firma.mare"}, std::pair{&copie, "firma.copie"}}) {
            t->setConnection(&clerk);
            t->setTableName(QString::fromLatin1(name));
        }
        // The second round forbids the role to log in. Sessions that are already open go on
        // working, so the clerk can still read while new connections are refused.
        for (const bool connects : {true, false}) {
            SCOPED_TRACE(connects);
            if (!connects)
                db().exec(QStringLiteral("alter role %1 nologin").arg(quoted));
            // The result lists the tables whose reads were started, and it is the same when the
            // role cannot connect: a refused connection does not show here, but is made up for
            // when the table is opened.
            ASSERT_EQ(DataSet::readAheadTables({&sectii, &momente, &copie, &mare}), (QList<DataSet *>{&copie, &mare}));
            // The clerk's session plus the further ones: with connections = 2 at most 4 in all, so
            // 3 further, and with 3 at most 6, so 5 further.
            EXPECT_LE(held(2 * connections), 2 * connections);
            sectii.open();
            EXPECT_EQ(sectii.recordCount(), 2);
            // Taken in the opposite order to the list above, so neither read may depend on the
            // other being taken first.
            mare.open();
            copie.open();
            EXPECT_EQ(rowsOf(mare), whole);
            EXPECT_EQ(rowsOf(copie), whole);
            // Both reads are taken by now, and the clerk's own session has to be the one that
            // remains.
            EXPECT_EQ(held(1), 1);
            for (Table *t : {&sectii, &mare, &copie})
                t->close();
        }
        // Needed twice: for the reads just below, and for the clerk of the next round, who has to
        // log in anew.
        db().exec(QStringLiteral("alter role %1 login").arg(quoted));
        // closed before it is taken: the read is dropped, the table reads its own rows
        ASSERT_EQ(DataSet::readAheadTables({&mare, &copie}).size(), 2);
        // Gives up one of the two reads that run side by side. The other must still deliver its
        // rows, and mare, opened last, has to read its own.
        mare.close();
        copie.open();
        mare.open();
        EXPECT_EQ(rowsOf(mare), whole);
        EXPECT_EQ(rowsOf(copie), whole);
        EXPECT_EQ(held(1), 1);
    }
    // PostgreSQL refuses to drop a role that still holds privileges; "drop owned" removes the
    // grants made above.
    db().exec(QStringLiteral("drop owned by %1; drop role %1").arg(quoted));
}

// A read in parts opened to others: a connection that joins it once the parts are under way
// reads slices of its own, in the read's snapshot, and every row comes once, in the table's
// order, also where whole slices, or a whole part, hold no row.
TEST_F(PartsTest, AConnectionThatJoinsAReadInPartsReadsSlicesOfItsOwn)
{
    const int pages = db().scalar(QStringLiteral("select pg_relation_size('firma.mare') / 8192")).toInt();
    // The emptied range and its quarters are computed from the page count, so the table needs
    // enough pages for them to contain whole slices.
    ASSERT_GE(pages, 16);
    // The sink keeps each row's id and who stored it; the parts wait in their first row until the
    // connection that joins has stored one (or has read every slice left), so that it has some.
    class Sink : public zv::db::PartSink {
    public:
        bool accept(const std::vector<zv::db::ResultColumn> &columns) override { return !columns.empty(); }
        // Told the number of rows in advance, so that the threads can write by row number without
        // the vectors growing under them. The -1 marks a row that nobody stored. A vector of
        // atomics cannot be resized, hence the new one assigned in its place.
        bool prepare(std::size_t rows) override
        {
            ids.assign(rows, -1);
            stores = std::vector<std::atomic<int>>(rows);
            return true;
        }
        // Called by several threads at once, for different rows. The mutex guards just the
        // joiner's count and flag; the row's own data are written before it is taken.
        void store(std::size_t row, const char *const *values, const int *lengths) override
        {
            ids[row] = QByteArray(values[0], lengths[0]).toInt();
            // Counts the deliveries instead of setting a flag, so a row sent by two readers shows
            // up as 2.
            ++stores[row];
            std::unique_lock lock(mutex);
            if (std::this_thread::get_id() == joiner) {
                ++joinerRows;
                waiting.notify_all();
            } else {
                // Holds the parts back in their rows, since otherwise they could finish before the
                // other connection gets a slice. The wait releases the mutex and ends after 10
                // seconds at most, so a joiner that does not come cannot hang the test.
                waiting.wait_for(lock, std::chrono::seconds(10), [&] { return joinerRows > 0 || joinerDone; });
            }
        }
        // Called once the joining is over. It releases parts that are still waiting when the
        // joiner found no row to store.
        void joined()
        {
            const std::lock_guard lock(mutex);
            joinerDone = true;
            waiting.notify_all();
        }
        std::vector<int> ids;
        std::vector<std::atomic<int>> stores;
        // The thread that creates the sink is the one that later calls help(), so rows stored
        // under this id came through the joining connection.
        std::thread::id joiner = std::this_thread::get_id();
        std::mutex mutex;
        std::condition_variable waiting;
        int joinerRows = 0;
        bool joinerDone = false;
    };
    // the table as it is; its middle pages emptied (slices, and a part of four, without a row)
    const QString emptied = QStringLiteral("delete from firma.mare where ctid >= '(%1,0)'::tid and ctid < '(%2,0)'::tid")
                                .arg(pages / 4)
                                .arg(pages * 3 / 4);
    for (const QString &change : {QString(), emptied}) {
        SCOPED_TRACE(change.toStdString());
        // The second round empties the middle half. With 40 pages these are pages 10 to 29, so
        // with four equal ranges the second and third would be left without rows.
        if (!change.isEmpty())
            db().exec(change);
        std::vector<int> expected;
        // ctid is a row's place in the table, so this gives the order in which a plain read from
        // the first page to the last would meet the rows.
        const zv::db::PgResult order = db().exec(QStringLiteral("select id from firma.mare order by ctid"));
        for (int r = 0; r < order.rowCount(); ++r)
            expected.push_back(order.text(r, 0).toInt());
        zv::db::PgConnection reader, other;
        ASSERT_TRUE(reader.open(database().settings()));
        ASSERT_TRUE(other.open(database().settings()));
        zv::db::PartReadShare share;
        EXPECT_FALSE(share.help(other)); // no read open to others yet
        Sink sink;
        std::atomic<bool> done = false, read = false;
        std::thread parts([&] {
            // Runs on a thread of its own, because the call lasts until the read is complete and
            // the test thread has to join in the meantime. The share passed as the last argument
            // is what connects the two.
            read = reader.readTableInParts(QStringLiteral("firma.mare"), 4, 1, sink, &share);
            done = true;
        });
        bool joined = false;
        // help() returns false until the read is open to others, so it is tried again and again.
        // The loop also ends when the read is over, which covers a read that failed before it
        // could be joined.
        while (!done && !joined)
            joined = share.help(other);
        // Comes before parts.join(), so that no part sits out its 10 seconds waiting for a joiner
        // that has finished.
        sink.joined();
        parts.join();
        // The assertions stand after join(): a failed one leaves the function, and destroying a
        // thread that was not joined would end the whole program.
        ASSERT_TRUE(read);
        ASSERT_TRUE(joined);
        EXPECT_GT(sink.joinerRows, 0);
        // The connection that helped must be handed back without an open transaction, ready for
        // its ordinary work.
        EXPECT_FALSE(other.inTransaction());
        EXPECT_EQ(sink.ids, expected);
        // The ids alone would not show a row delivered twice with the same value; the counters do.
        for (std::size_t r = 0; r < sink.stores.size(); ++r)
            ASSERT_EQ(sink.stores[r], 1) << "row " << r;
        EXPECT_FALSE(share.help(other)); // the read is over
    }
}

// A failed read ahead must cost nothing but time. The table falls back on its own connection, and
// the failure does not keep later reads ahead from being tried.
TEST_F(PartsTest, AReadAheadThatCannotConnectLeavesTheTableToItsOwnRead)
{
    const std::vector<QStringList> whole = read(1);
    DataSet::setParallelRead(4, 1);
    const QString role = database().name() + QStringLiteral("_ahead");
    const QString quoted = db().quoteIdentifier(role);
    db().exec(QStringLiteral("create role %1 login password 'parola-de-test';"
                             "grant usage on schema firma to %1; grant select on all tables in schema firma to %1")
                  .arg(quoted));
    zv::db::ConnectionSettings settings = database().settings();
    settings.user = role;
    settings.password = QStringLiteral("parola-de-test");
    {
        // Opened while the role may still log in. The block closes this connection before the role
        // is dropped at the end.
        zv::db::PgConnection own;
        ASSERT_TRUE(own.open(settings)) << own.lastError().toStdString();
        db().exec(QStringLiteral("alter role %1 nologin").arg(quoted)); // no further connection
        Table mare;
        mare.setConnection(&own);
        mare.setTableName(QStringLiteral("firma.mare"));
        // Succeeds although no further connection can be made: the refusal comes to light after
        // the read has been started, and open() then reads the rows itself.
        ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
        mare.open();
        EXPECT_EQ(rowsOf(mare), whole);
        mare.close();
        // allowed again: the next read ahead connects
        db().exec(QStringLiteral("alter role %1 login").arg(quoted));
        ASSERT_EQ(DataSet::readAheadLargest({&mare}), &mare);
        mare.open();
        EXPECT_EQ(rowsOf(mare), whole);
    }
    // Takes back the grants first and then removes the role, which would otherwise stay on the
    // server after the test's database is gone.
    db().exec(QStringLiteral("drop owned by %1; drop role %1").arg(quoted));
}

} // namespace
