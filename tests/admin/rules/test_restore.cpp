/*
 * Checks that a company's backup can be restored into its own schema or another company's, and
 * that a bad one changes nothing. The fixture makes a backup through SalvareDate, decompresses it
 * and replays the text through restoreBackup; the tests compare the schema's contents and the
 * company's identity row before and after. The RestoreStatements tests use no server and cover the
 * steps under the replay: cutting the text into statements, classifying and rewriting each one,
 * and reading the identity line. The last tests go through RestaurareDate, the menu's path, with
 * prepared answers and callbacks in place of the dialogs.
 */
#include "backupfixture.h"
#include <atentie.h>

#include <backup.h>
#include <restore.h>
#include <bzip2.h>

#include <pgresult.h>

#include <QBuffer>
#include <QFileInfo>

using namespace zv::admin;
using zv::test::BackupTest;

namespace {

// Adds the way back to the backup fixture: text out of a real backup, a replay into any company
// id, and the identity row as one comparable text.
class RestoreTest : public BackupTest {
protected:
    /// A backup of company `id` through the program's own backup, decompressed.
    QByteArray backupText(qint64 id = 1)
    {
        const QString target = QDir(folder.path()).filePath(QStringLiteral("r%1.dud").arg(id));
        // A test may back up the same id again, so the earlier file is removed and the backup does
        // not meet it.
        QFile::remove(target);
        BackupServices services;
        services.intrebari = zv::core::intrebariProgram();
        services.chooseFile = [&](const QString &) { return std::optional<QString>(target); };
        EXPECT_EQ(SalvareDate(source(id), false, services), BackupOutcome::Saved);
        // Drops the messages of the backup itself. Later tests read the restore's messages by
        // position, so leftovers would shift them.
        boxes.clear();
        return bunzip2(target);
    }

    // Replays a text into company `into`, whose schema name is built from the id padded to four
    // digits: 2 gives zovirav0002. Exceptions of the restore pass through to the test. The batch
    // size counts statements.
    RestoredCompany restore(const QByteArray &text, qint64 into, int batchSize = 50)
    {
        QBuffer b;
        b.setData(text);
        b.open(QIODevice::ReadOnly);
        RestoreOptions o;
        o.batchSize = batchSize;
        return restoreBackup(db(), b, QStringLiteral("zovirav%1").arg(into, 4, 10, QLatin1Char('0')), into, o);
    }

    // The company's row in public as one text. Its last field, nume, is the schema name, so a
    // comparison also shows that a restore did not rename the target.
    QString identity(qint64 id)
    {
        return db().scalar(QStringLiteral("select row(numefirma, judet, luna, anul, cui, sector, nume)::text from public.scheme_zovirav"
                                          " where id = $1"), {id}).toString();
    }
};

} // namespace

TEST_F(RestoreTest, EveryTableComesBackAsItWasAtTheBackup)
{
    fillCompany();
    const QMap<QString, QString> before = contents(QStringLiteral("zovirav0001"));
    const QString identityBefore = identity(1);
    // The backup has to come after the two snapshots and before the changes below, or the
    // comparisons would prove nothing.
    const QByteArray text = backupText();
    // Changes after the backup: rows added, changed and removed, the company's month moved on.
    db().exec(QStringLiteral("update zovirav0001.personal set nume = 'SCHIMBAT' where id = 3"));
    db().exec(QStringLiteral("delete from zovirav0001.salarizare where idpers = 5"));
    db().exec(QStringLiteral("insert into zovirav0001.sectii (denumire, tip) values ('NOUA', 1)"));
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 6, judet = 'ALBA' where id = 1"));
    const RestoredCompany r = restore(text, 1);
    // The month comes from the backup: 5, although the row in public says 6 by now.
    EXPECT_EQ(r.luna, 5);
    EXPECT_EQ(r.anul, 2010);
    EXPECT_EQ(r.numefirma, QStringLiteral("ALFA SRL"));
    EXPECT_EQ(contents(QStringLiteral("zovirav0001")), before);
    EXPECT_EQ(identity(1), identityBefore);
    // The sequences go on after the restored rows.
    const qlonglong next = db().scalar(QStringLiteral("insert into zovirav0001.sectii (denumire, tip) values ('X', 1) returning id")).toLongLong();
    EXPECT_EQ(next, 3);
    // A name with a line break, a semicolon and "--", and the bonus type "Spor sarbatori legale".
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from zovirav0001.personal where marca = '7'")).toString(),
              QStringLiteral("O'NEIL\nDOUA LINII; -- nu e comentariu"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.sporuri where denumire in"
                                         " ('Spor sarbatori legale', 'Spor utilizatori')")).toInt(), 2);
    // The connection's own settings are back after the restore's transaction.
    EXPECT_EQ(db().scalar(QStringLiteral("show search_path")).toString(), QStringLiteral("\"$user\", public"));
}

TEST_F(RestoreTest, OneCompanysBackupIntoAnother)
{
    fillCompany();
    // The target starts with data of its own, so the equality below can only come from the replay
    // and from the old rows being gone.
    fillCompany(QStringLiteral("zovirav0002"), 5);
    const QMap<QString, QString> a = contents(QStringLiteral("zovirav0001"));
    const QByteArray text = backupText(1);
    const RestoredCompany r = restore(text, 2);
    // The schema name written in the backup is reported as it stands, although the rows went to
    // zovirav0002.
    EXPECT_EQ(r.recordedSchema, QStringLiteral("zovirav0001"));
    EXPECT_EQ(contents(QStringLiteral("zovirav0002")), a);
    EXPECT_EQ(contents(QStringLiteral("zovirav0001")), a); // A untouched
    // B keeps its id and schema name, takes A's identity and month.
    EXPECT_EQ(identity(2), QStringLiteral("(\"ALFA SRL\",CLUJ,5,2010,RO123,3,zovirav0002)"));
    // The target's row was updated in place: still two companies, none added.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from public.scheme_zovirav")).toInt(), 2);
}

// A restore is all or nothing. An error from the server raises RestoreFailed, and the statements
// already replayed have to be rolled back with the failing one, the identity row included.
TEST_F(RestoreTest, AFailureInTheMiddleLeavesTheCompanyAsItWas)
{
    fillCompany();
    fillCompany(QStringLiteral("zovirav0002"), 5);
    const QMap<QString, QString> b = contents(QStringLiteral("zovirav0002"));
    const QString identityB = identity(2);
    QByteArray text = backupText(1);
    // The 80th pay row carries a value its column cannot take: its batch fails on the server.
    qsizetype at = -1;
    // Steps from one pay row to the next; the start at -1 makes the first search begin at 0. With
    // 50 statements to a batch, the 80th pay row cannot be in the first one, so earlier batches
    // have already reached the server when this one fails.
    for (int i = 0; i < 80; ++i)
        at = text.indexOf("INSERT INTO zovirav0001.salarizare", at + 1);
    ASSERT_GT(at, 0);
    // The 8 is the length of "VALUES (", which leaves the position of the row's first value.
    const qsizetype values = text.indexOf("VALUES (", at) + 8;
    text.insert(values, "'not a number'");
    // The inserted text is 14 characters long with its quotes. What follows it up to the next
    // comma is the old value; removing it keeps the number of values right, so only the type is
    // wrong.
    text.remove(values + 14, text.indexOf(',', values + 14) - (values + 14));
    try {
        restore(text, 2);
        ADD_FAILURE() << "the restore went through";
    } catch (const RestoreFailed &e) {
        EXPECT_TRUE(e.batch.contains("'not a number'"));
        // The batch in the exception is the text sent to the server, so it already names the
        // target schema and not the one in the backup.
        EXPECT_TRUE(e.batch.contains("INSERT INTO zovirav0002.salarizare"));
    }
    EXPECT_EQ(contents(QStringLiteral("zovirav0002")), b);
    EXPECT_EQ(identity(2), identityB);
    // The rollback is complete and the connection can be used for further work.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(RestoreTest, AwkwardValuesSurviveOnEverySideOfABatchsEnd)
{
    // Texts whose bytes the replay must carry as they are (backslashes, tabs, carriage returns,
    // the copy marker "\\." on a line of its own, a text "\\N" beside an empty text and a NULL),
    // replayed in batches of one, two, three, seven and many statements, so that a table's rows
    // and the statements between the tables fall on every side of a batch's end.
    fillCompany(QStringLiteral("zovirav0001"), 5);
    // The position in this list becomes the marca of the row, X0 to X9, by which a single row is
    // found again: X6 is the text with the copy marker on its middle line.
    const QStringList values = {QStringLiteral("BACK\\SLASH"), QStringLiteral("TAB\tX"), QStringLiteral("CR\rLF\r\n"),
                                QStringLiteral("\\N"), QString(), QStringLiteral("\\."), QStringLiteral("A\n\\.\nB"),
                                QStringLiteral("Aîșț ünïcödé"), QStringLiteral("'q' \"d\"; -- x"), QStringLiteral("\\t")};
    for (int i = 0; i < values.size(); ++i)
        db().exec(QStringLiteral("insert into zovirav0001.personal (nume, prenume, poza, ordine, starecivila, marca)"
                                 " values ($1, null, $2, $3, $4, $5)"),
                  {values[i].isNull() ? QStringLiteral("") : values[i], values[i].repeated(300), -12.5 + i, i % 2 == 0,
                   QStringLiteral("X%1").arg(i)});
    const QMap<QString, QString> before = contents(QStringLiteral("zovirav0001"));
    const QByteArray text = backupText(1);
    // Each pass restores over the result of the one before. Equal contents therefore also show
    // that the old rows were removed and none came twice.
    for (int batch : {1, 2, 3, 7, 2000}) {
        SCOPED_TRACE(batch);
        restore(text, 2, batch);
        EXPECT_EQ(contents(QStringLiteral("zovirav0002")), before);
    }
    // An empty text and a NULL must not turn into each other on the way: just the one row has nume
    // '' beside a null prenume.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0002.personal where nume = '' and prenume is null")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from zovirav0002.personal where marca = 'X6'")).toString(),
              QStringLiteral("A\n\\.\nB"));
}

TEST_F(RestoreTest, NinetyNineLinesAreRefusedAHundredReplayed)
{
    // A backup of one statement, filled up with comment lines to a number of lines.
    const auto withLines = [](int lines) {
        // The head of a backup: the schema name in a comment, then the identity statement with a
        // value for each identity column and an open "where id = " at its end. The first column,
        // numefirma, is written here, so the loop goes on from the second.
        QByteArray t = "--zovirav0001\r\nupdate scheme_zovirav set numefirma ='COPIE'";
        for (const QString &c : identityColumns().mid(1))
            t += ", " + c.toLatin1() + " = '" + (c == QLatin1String("luna") ? "4" : c == QLatin1String("anul") ? "2012" : "") + "'";
        t += " where id = \r\n----\nSET statement_timeout = 0;\n"
             "INSERT INTO zovirav0001.sectii (id, denumire, tip) VALUES (1, 'DIN COPIE', 1);\n";
        // Lines are counted as line breaks plus one. The text so far has 5 breaks, so 6 lines; 94
        // comment lines bring it to 100 and 93 to 99.
        while (t.count('\n') + 1 < lines)
            t += "--\n";
        return t;
    };
    // A row that survives only if nothing was replayed. After the refusal it must still be there,
    // after the accepted backup it must be gone.
    db().exec(QStringLiteral("insert into zovirav0002.sectii (denumire, tip) values ('RAMANE', 1)"));
    try {
        restore(withLines(99), 2);
        ADD_FAILURE();
    } catch (const RestoreRefused &e) {
        EXPECT_STREQ(e.what(), "Baza  de date este corupta!!");
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(denumire, ',') from zovirav0002.sectii")).toString(), QStringLiteral("RAMANE"));
    const RestoredCompany r = restore(withLines(100), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(denumire, ',') from zovirav0002.sectii")).toString(), QStringLiteral("DIN COPIE"));
    EXPECT_EQ(r.luna, 4);
    EXPECT_EQ(r.anul, 2012);
    EXPECT_EQ(r.numefirma, QStringLiteral("COPIE"));
}

// Each statement is put alone into an otherwise good backup. The whole backup is then refused with
// RestoreRefused, not just the one statement skipped, and the target keeps its row.
TEST_F(RestoreTest, StatementsOfAnotherKindAreRefused)
{
    fillCompany(QStringLiteral("zovirav0001"), 3);
    const QByteArray text = backupText(1);
    db().exec(QStringLiteral("insert into zovirav0002.sectii (denumire, tip) values ('RAMANE', 1)"));
    const QByteArray at = "INSERT INTO zovirav0001.sectii";
    // The forms that must not pass: another kind of statement, a table outside the company's
    // schema, a value that is a query and not a literal, a second statement on the same line, a
    // setting other than the expected ones, and a table that does not exist.
    const char *const foreign[] = {
        "DROP TABLE zovirav0002.personal;\n",
        "INSERT INTO public.utilizatori (id, nume) VALUES (9, 'x');\n",
        "INSERT INTO zovirav0001.sectii (id, denumire) VALUES (9, (select current_user));\n",
        "INSERT INTO zovirav0001.sectii (id, denumire) VALUES (9, 'a'); DELETE FROM zovirav0002.sectii;\n",
        "SET search_path = public;\n",
        "SET role = postgres;\n",
        "INSERT INTO zovirav0001.nosuchtable (id) VALUES (1);\n",
    };
    for (const char *f : foreign) {
        SCOPED_TRACE(f);
        // A fresh copy for each case, so that the refusal can only come from this statement.
        QByteArray t = text;
        t.insert(t.indexOf(at), f);
        EXPECT_THROW(restore(t, 2), RestoreRefused);
        EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(denumire, ',') from zovirav0002.sectii")).toString(), QStringLiteral("RAMANE"));
    }
}

// The table fixes what classifyStatement accepts and how it rewrites it when zovirav0001 goes into
// zovirav0002. It works on the text alone, without a connection.
TEST(RestoreStatements, Rules)
{
    struct Case {
        const char *statement;
        int kind; // -1: refused
        const char *rewritten;
    };
    // SET becomes SET LOCAL and the last argument of set_config turns to true, which in PostgreSQL
    // limits a setting to the transaction. The schema is replaced where it qualifies a table or
    // sequence; the same name inside a quoted value stays, as the row with "where id = " shows. A
    // schema that is neither the source nor the target is refused. Trigger switches and the
    // \restrict pair are recognised but rewritten to nothing, while other backslash commands are
    // refused.
    const Case cases[] = {
        {"SET statement_timeout = 0;", DumpStatement::Setting, "SET LOCAL statement_timeout = 0;"},
        {"SET client_encoding = 'UTF8';", DumpStatement::Setting, "SET LOCAL client_encoding = 'UTF8';"},
        {"SET client_encoding = 'LATIN1';", -1, ""},
        {"SET standard_conforming_strings = off;", -1, ""},
        {"SELECT pg_catalog.set_config('search_path', '', false);", DumpStatement::SearchPath,
         "SELECT pg_catalog.set_config('search_path', '', true);"},
        {"INSERT INTO zovirav0001.sectii (id, denumire, tip) VALUES (1, 'A''B', 1);", DumpStatement::Insert,
         "INSERT INTO zovirav0002.sectii (id, denumire, tip) VALUES (1, 'A''B', 1);"},
        {"INSERT INTO zovirav0001.\"Ciudat\" (\"order\", x) VALUES (NULL, -1.5e3);", DumpStatement::Insert,
         "INSERT INTO zovirav0002.\"Ciudat\" (\"order\", x) VALUES (NULL, -1.5e3);"},
        {"INSERT INTO zovirav0001.sporuri (id, denumire) VALUES (1, 'Spor sarbatori legale');", DumpStatement::Insert,
         "INSERT INTO zovirav0002.sporuri (id, denumire) VALUES (1, 'Spor sarbatori legale');"},
        {"INSERT INTO zovirav0001.personal (id, nume) VALUES (1, 'zovirav0001\nwhere id = ');", DumpStatement::Insert,
         "INSERT INTO zovirav0002.personal (id, nume) VALUES (1, 'zovirav0001\nwhere id = ');"},
        {"INSERT INTO zovirav0003.sectii (id) VALUES (1);", -1, ""},
        {"INSERT INTO zovirav0001.sectii (id) VALUES (1) RETURNING *;", -1, ""},
        {"INSERT INTO zovirav0001.sectii (id) SELECT 1;", -1, ""},
        {"SELECT pg_catalog.setval('zovirav0001.sectii_id_seq', 12, true);", DumpStatement::SequenceValue,
         "SELECT pg_catalog.setval('zovirav0002.sectii_id_seq', 12, true);"},
        {"SELECT pg_catalog.setval('zovirav0001.sectii_id_seq', (select 1), true);", -1, ""},
        {"ALTER TABLE zovirav0001.sectii DISABLE TRIGGER ALL;", DumpStatement::TriggerSwitch, ""},
        {"ALTER TABLE zovirav0001.sectii OWNER TO x;", -1, ""},
        {"COPY zovirav0001.sectii (id) FROM stdin;", -1, ""},
        {"Password:", -1, ""},
        {"\\restrict aB3xYz", DumpStatement::MetaCommand, ""},
        {"\\unrestrict aB3xYz", DumpStatement::MetaCommand, ""},
        {"\\! rm -rf /", -1, ""},
        {"\\i /etc/passwd", -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        // A refusal is an exception and leaves no statement to compare.
        if (c.kind < 0) {
            EXPECT_THROW(classifyStatement(c.statement, QStringLiteral("zovirav0001"), QStringLiteral("zovirav0002")), RestoreRefused);
            continue;
        }
        const DumpStatement d = classifyStatement(c.statement, QStringLiteral("zovirav0001"), QStringLiteral("zovirav0002"));
        EXPECT_EQ(int(d.kind), c.kind);
        EXPECT_EQ(d.rewritten, QByteArray(c.rewritten));
    }
}

// The reader returns one statement at a time and skips blank lines and comment lines between them.
// A semicolon, a blank line or "--" inside single or double quotes belongs to the statement and
// must not cut it.
TEST(RestoreStatements, ReaderKeepsStatementsWhole)
{
    QBuffer b;
    // Two cases at the edges: \restrict ends with its line, as it has no semicolon, and the last
    // statement has no line break after it. An indented comment is not dropped but comes back in
    // front of the statement it precedes.
    b.setData("--\n-- comment\n\n   \t\n\\restrict k1\nSET a = 1;\nINSERT INTO s.t (a) VALUES ('x;\n-- not a comment\n\n', \"q;\n\");\n"
              "  -- indented comment\nSELECT 1;");
    b.open(QIODevice::ReadOnly);
    DumpStatementReader r(b);
    QByteArray s;
    QList<QByteArray> got;
    while (r.next(s))
        got << s;
    EXPECT_EQ(got, QList<QByteArray>({"\\restrict k1", "SET a = 1;", "INSERT INTO s.t (a) VALUES ('x;\n-- not a comment\n\n', \"q;\n\");",
                                      "  -- indented comment\nSELECT 1;"}));
    QBuffer cut;
    // The quote is still open at the end of the input, as in a file cut short. The reader has to
    // refuse it instead of handing out half a statement.
    cut.setData("INSERT INTO s.t (a) VALUES ('open\n");
    cut.open(QIODevice::ReadOnly);
    DumpStatementReader r2(cut);
    EXPECT_THROW(r2.next(s), RestoreRefused);
}

TEST(RestoreStatements, IdentityLine)
{
    // Inside the value a doubled quote stands for one quote and a doubled backslash for one
    // backslash, and a line break does not end it. So O''NEIL with two backslashes is read as
    // O'NEIL with one.
    QByteArray line = "update scheme_zovirav set numefirma ='O''NEIL \\\\ A\nB'";
    for (const QString &c : identityColumns().mid(1))
        line += ", " + c.toLatin1() + " = '" + (c == QLatin1String("luna") ? "7" : "") + "'";
    line += " where id = \r\n--rest";
    qsizetype used = 0;
    const IdentityValues v = parseIdentityLine(line, &used);
    EXPECT_EQ(v.values.value(0), QStringLiteral("O'NEIL \\ A\nB"));
    EXPECT_EQ(v.values.value(identityColumns().indexOf(QStringLiteral("luna"))), QStringLiteral("7"));
    // The second argument receives the length of the identity statement with its line end, so the
    // replay can go on right behind it.
    EXPECT_EQ(line.mid(used), QByteArray("--rest"));
    // Another statement behind the first value, in place of the remaining columns, is refused.
    EXPECT_THROW(parseIdentityLine("update scheme_zovirav set numefirma ='x'; drop table y; --", &used), RestoreRefused);
}

TEST_F(RestoreTest, TheMenusRestoreAsksAndReportsAsItGoes)
{
    fillCompany(QStringLiteral("zovirav0001"), 4);
    const QByteArray text = backupText(1);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("r1.dud"));
    db().exec(QStringLiteral("insert into zovirav0002.sectii (denumire, tip) values ('RAMANE', 1)"));
    const auto sections = [this] {
        return db().scalar(QStringLiteral("select string_agg(denumire, ',' order by id) from zovirav0002.sectii")).toString();
    };
    // The callbacks below write into this one list, so a comparison checks both which steps ran
    // and in what order.
    QStringList steps;
    RestoreServices s;
    s.intrebari = zv::core::intrebariProgram();
    s.folder = folder.path();
    s.chooseFile = [&] {
        steps << QStringLiteral("dialog");
        return std::optional<QString>(file);
    };
    s.setEnabled = [&](bool on) { steps << (on ? QStringLiteral("enabled") : QStringLiteral("disabled")); };
    s.closeTables = [&] { steps << QStringLiteral("closed"); };
    s.restored = [&](const RestoredCompany &r) { steps << QStringLiteral("restored %1/%2").arg(r.luna).arg(r.anul); };
    using zv::ui::Answer;

    // Without administrare: refused before anything.
    EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, false, s));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")}));
    EXPECT_TRUE(steps.isEmpty());
    // Each wrong answer of the three questions ends without a change.
    const QList<QList<Answer>> refusals = {{Answer::No}, {Answer::Yes, Answer::Yes}, {Answer::Yes, Answer::No, Answer::No}};
    for (const QList<Answer> &answers : refusals) {
        boxes.clear();
        steps.clear();
        for (Answer a : answers)
            boxes.answer(a);
        EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
        // The file is chosen before the questions are asked; after a refusal the window was never
        // disabled and no table closed.
        EXPECT_EQ(steps, QStringList({QStringLiteral("dialog")}));
        EXPECT_EQ(sections(), QStringLiteral("RAMANE"));
    }
    // Yes, No, Yes: restored.
    boxes.clear();
    steps.clear();
    for (Answer a : {Answer::Yes, Answer::No, Answer::Yes})
        boxes.answer(a);
    EXPECT_TRUE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Sunteti sigur/a ca doriti sa restaurati baza de date selectata?"),
                                          QStringLiteral("Apasati NO pentru a continua!!!"),
                                          QStringLiteral("Sunteti sigur/a ca doriti sa continuati restaurarea?")}));
    // The tables are closed before the replay, the new month is reported after it, and the window
    // is enabled again last.
    EXPECT_EQ(steps, QStringList({QStringLiteral("dialog"), QStringLiteral("disabled"), QStringLiteral("closed"),
                                  QStringLiteral("restored 5/2010"), QStringLiteral("enabled")}));
    EXPECT_EQ(sections(), QStringLiteral("PRODUCTIE,ADMINISTRATIE"));

    // A file that is no bzip2 stream: corrupt, nothing changed.
    const QString bad = QDir(folder.path()).filePath(QStringLiteral("bad.dud"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.left(5000)); // the text itself, not compressed
    }
    s.chooseFile = [&] { return std::optional<QString>(bad); };
    boxes.clear();
    for (Answer a : {Answer::Yes, Answer::No, Answer::Yes})
        boxes.answer(a);
    EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
    // The three questions take positions 0 to 2, so the message after them is at 3. The later
    // checks count in the same way.
    EXPECT_EQ(boxes.texts().value(3), QStringLiteral("Baza de date este corupta !\nNu se pot restaura datele !"));

    // A batch the server refuses: "Eroare !!!!", the batch kept in the program's folder for its user only.
    QByteArray broken = text;
    // Puts quotes and an x around the first value of a pay row: 1 would become 'x1'. It is still a
    // plain literal, so the statement passes the rules and only the server refuses it.
    const qsizetype at = broken.indexOf("VALUES (", broken.indexOf("INSERT INTO zovirav0001.salarizare")) + 8;
    broken.insert(at, "'x");
    broken.insert(broken.indexOf(',', at), "'");
    const QString brokenFile = QDir(folder.path()).filePath(QStringLiteral("broken.dud"));
    {
        zv::admin::Tbzip2 z;
        QBuffer in;
        in.setData(broken);
        in.open(QIODevice::ReadOnly);
        QFile out(brokenFile);
        // The file is closed at the end of this block, which puts the whole compressed stream on
        // disk before the restore reads it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        z.Comprima(in, out);
    }
    s.chooseFile = [&] { return std::optional<QString>(brokenFile); };
    boxes.clear();
    for (Answer a : {Answer::Yes, Answer::No, Answer::Yes})
        boxes.answer(a);
    EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
    EXPECT_EQ(boxes.texts().value(3), QStringLiteral("Eroare !!!!"));
    QFile err(QDir(folder.path()).filePath(QStringLiteral("rest_err.txt")));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(err.readAll().contains("INSERT INTO zovirav0002.salarizare"));
    EXPECT_EQ(err.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // These are the rows of the successful restore above; neither of the two failed ones has
    // touched them.
    EXPECT_EQ(sections(), QStringLiteral("PRODUCTIE,ADMINISTRATIE"));
}

// A small file can unpack to a huge text, so decompression has a bound that depends on the file's
// size. Reaching it, a file without a backup's head and a missing file each have their own
// message, and none of them may change the company or leave a temporary file.
TEST_F(RestoreTest, ADecompressionBombStopsAtItsBoundAndAMissingFileIsSaidFirst)
{
    db().exec(QStringLiteral("insert into zovirav0002.sectii (denumire, tip) values ('RAMANE', 1)"));
    const auto sections = [this] {
        return db().scalar(QStringLiteral("select string_agg(denumire, ',' order by id) from zovirav0002.sectii")).toString();
    };
    // Packed by the bzip2 program: a backup's first two lines, then far more zeros than the bound.
    const auto bomb = [&](const QString &name, const QString &head, qint64 zeros) {
        const QString path = QDir(folder.path()).filePath(name);
        QProcess p;
        p.setStandardOutputFile(path);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("{ printf '%b' '%1'; head -c %2 /dev/zero; } | bzip2 -9")
                                                                   .arg(head).arg(zeros)});
        EXPECT_TRUE(p.waitForFinished(120000));
        return path;
    };
    const QString withHead = bomb(QStringLiteral("bomb1.dud"), QStringLiteral("--zovirav0001\\r\\nupdate scheme_zovirav set "),
                                  qint64(80) << 20);
    const QString headless = bomb(QStringLiteral("bomb2.dud"), QString(), qint64(80) << 20);
    EXPECT_LT(QFileInfo(withHead).size(), 10000);
    // Keeps the test honest: 80 MiB, or 83886080 bytes, must lie above the bound for this file, or
    // the first case would not reach it.
    EXPECT_LT(decompressionBound(QFileInfo(withHead).size()), qint64(80) << 20);

    QTemporaryDir temporary;
    // The temporary folder is moved to an empty one of the test's own, so that anything left
    // behind can be seen at the end. The old value is kept to be put back.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QString chosen;
    RestoreServices s;
    s.intrebari = zv::core::intrebariProgram();
    s.folder = folder.path();
    // Captures chosen by reference, so each case only has to change the variable.
    s.chooseFile = [&] { return std::optional<QString>(chosen); };
    using zv::ui::Answer;
    struct Case {
        QString file;
        QString message;
        // How many questions are asked before the message. It is also the message's position: 3
        // after the three questions, 0 for the missing file, which is reported before any
        // question.
        int questions;
    };
    const Case cases[] = {
        {withHead, QStringLiteral("Fisierul %1 se dezarhiveaza la mai mult decat poate tine o salvare; nu este o salvare a "
                                  "programului.\nNu se pot restaura datele !").arg(withHead), 3},
        {headless, QStringLiteral("Baza de date este corupta !\nNu se pot restaura datele !"), 3},
        {QDir(folder.path()).filePath(QStringLiteral("nu-exista.dud")),
         QStringLiteral("Fisierul %1 nu exista sau nu poate fi citit.\nNu se pot restaura datele !")
             .arg(QDir(folder.path()).filePath(QStringLiteral("nu-exista.dud"))), 0},
    };
    for (const Case &c : cases) {
        chosen = c.file;
        boxes.clear();
        for (Answer a : {Answer::Yes, Answer::No, Answer::Yes})
            boxes.answer(a);
        EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
        EXPECT_EQ(boxes.texts().size(), c.questions + 1) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(boxes.texts().value(c.questions), c.message);
        EXPECT_EQ(sections(), QStringLiteral("RAMANE"));
    }
    // A null value means the variable was not set at all, which is not the same as set to empty,
    // so it is removed again.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    // Hidden entries are listed too, so a leftover with a leading dot would not go unnoticed.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Faults of the surroundings must not be blamed on the backup: a lack of disk space and a lost
// connection get their own messages, and the company stays as it was.
TEST_F(RestoreTest, AFullTemporaryFolderAndALostServerAreSaidAsSuchAndChangeNothing)
{
    fillCompany(QStringLiteral("zovirav0001"), 4);
    // Only the file r1.dud is wanted here; the text returned is not used.
    backupText(1);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("r1.dud"));
    db().exec(QStringLiteral("insert into zovirav0002.sectii (denumire, tip) values ('RAMANE', 1)"));
    const auto sections = [this] {
        return db().scalar(QStringLiteral("select string_agg(denumire, ',' order by id) from zovirav0002.sectii")).toString();
    };
    RestoreServices s;
    s.intrebari = zv::core::intrebariProgram();
    s.folder = folder.path();
    s.chooseFile = [&] { return std::optional<QString>(file); };
    using zv::ui::Answer;
    const auto answer = [this] {
        boxes.clear();
        for (Answer a : {Answer::Yes, Answer::No, Answer::Yes})
            boxes.answer(a);
    };

    // No room for the decompressed data in the temporary folder: said so, the file not called corrupt.
    answer();
    {
        // Stands in for a full disk by limiting the size of written files. The block keeps the
        // limit to this one restore.
        zv::test::FileSizeLimit full(1024);
        EXPECT_FALSE(RestaurareDate(db(), QStringLiteral("zovirav0002"), 2, true, s));
    }
    EXPECT_TRUE(boxes.texts().value(3).startsWith(QStringLiteral("Nu este spatiu pe disc in dosarul temporar (%1) pentru restaurare: ")
                                                      .arg(QDir::tempPath())))
        << boxes.texts().value(3).toStdString();
    EXPECT_FALSE(boxes.texts().value(3).contains(QStringLiteral("corupta")));
    EXPECT_EQ(sections(), QStringLiteral("RAMANE"));

    // The server lost once the tables are closed: the lost connection is named, nothing changed.
    zv::db::PgConnection other;
    ASSERT_TRUE(other.open(database().settings()));
    const qlonglong pid = other.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
    // The callback serves as a hook: it runs after the questions and before the replay, so the
    // server process of the restore's connection ends just as the work is about to start.
    s.closeTables = [&] { db().exec(QStringLiteral("select pg_terminate_backend($1)"), {pid}); };
    answer();
    EXPECT_FALSE(RestaurareDate(other, QStringLiteral("zovirav0002"), 2, true, s));
    EXPECT_TRUE(boxes.texts().value(3).startsWith(QStringLiteral("Conexiunea cu serverul de baze de date s-a pierdut.")))
        << boxes.texts().value(3).toStdString();
    EXPECT_FALSE(boxes.texts().value(3).contains(QStringLiteral("Eroare !!!!")));
    EXPECT_EQ(sections(), QStringLiteral("RAMANE"));
}
