// A server that ends the program's session under an open edit: the failure is an error in a
// message box, the program offers to reconnect, the search path comes back and the row typed
// before posts.

#include <failures.h>

#include <connectionloss.h>
#include <dataset.h>
#include <dberror.h>
#include <messageboxes.h>
#include <pgconnection.h>
#include <testdatabase.h>

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace zv::db;
using zv::data::DataSetState;
using zv::ui::Answer;

namespace {

class LostConnection : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(QStringLiteral("create schema firma; create table firma.sectii (id serial primary key, denumire varchar(50));"
                                 "insert into firma.sectii (denumire) values ('Contabilitate')"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(program.open(database().settings())) << program.lastError().toStdString();
        const QString session = QStringLiteral("SET search_path to firma,public");
        program.exec(session);
        setSessionCommand(program, session);
    }
    void TearDown() override { setLostConnectionNotifier({}); }

    /// Ends the program's session from the server's side, as a stopped server would.
    void endSession()
    {
        const int pid = program.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        db().exec(QStringLiteral("select pg_terminate_backend($1)"), {pid});
        // the server needs a moment to end the backend
        for (int i = 0; i < 100 && db().scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = $1"),
                                                {pid}).toInt() > 0; ++i)
            QThread::msleep(20);
    }

    PgConnection program;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(LostConnection, TheStatementFailsWithOurMessageAndResetRestoresTheSession)
{
    int notified = 0;
    setLostConnectionNotifier([&](PgConnection &c) {
        EXPECT_EQ(&c, &program);
        ++notified;
    });
    program.reserveHelpers(1);
    program.helper(0);  // a helper connection, opened before the break
    endSession();
    try {
        program.exec(QStringLiteral("select count(*) from sectii"));
        FAIL() << "no error";
    } catch (const ConnectionLostError &e) {
        EXPECT_TRUE(e.message().startsWith(ConnectionLostError::lostText())) << e.message().toStdString();
        EXPECT_EQ(e.connection(), &program);
    }
    EXPECT_TRUE(isBroken(program));
    EXPECT_THROW(program.exec(QStringLiteral("select 1")), ConnectionLostError);
    EXPECT_FALSE(program.tryExec(QStringLiteral("select 1")));
    EXPECT_EQ(notified, 1);  // told once per break

    QString error;
    ASSERT_TRUE(resetConnection(program, &error)) << error.toStdString();
    EXPECT_FALSE(isBroken(program));
    EXPECT_EQ(program.scalar(QStringLiteral("select current_setting('search_path')")).toString(),
              QStringLiteral("firma, public"));
    EXPECT_EQ(program.scalar(QStringLiteral("select count(*) from sectii")).toInt(), 1);
    EXPECT_EQ(program.helper(0).scalar(QStringLiteral("select 1")).toInt(), 1);

    // a second break is told again
    endSession();
    EXPECT_THROW(program.exec(QStringLiteral("select 1")), ConnectionLostError);
    EXPECT_EQ(notified, 2);
}

TEST_F(LostConnection, TheRowBeingEditedStaysAndPostsAfterReconnecting)
{
    zv::widgets::offerReconnectWhenLost();
    zv::data::Table sectii;
    sectii.setConnection(&program);
    sectii.setTableName(QStringLiteral("sectii"));  // through the search path
    sectii.open();
    sectii.edit();
    sectii[QStringLiteral("denumire")].setValue(QStringLiteral("Productie"));
    endSession();

    // the save fails; the guard shows it in Romanian and the program goes on
    EXPECT_FALSE(zv::widgets::guarded([&] { sectii.post(); }));
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().first().text.startsWith(ConnectionLostError::lostText())) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(sectii.state(), DataSetState::Edit);
    EXPECT_EQ(sectii[QStringLiteral("denumire")].asString(), QStringLiteral("Productie"));

    // once the failed operation has ended, the offer to reconnect: Yes
    boxes.clear();
    boxes.answer(Answer::Yes);
    QApplication::processEvents();
    ASSERT_GE(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QLatin1String("Doriti sa va reconectati?")));
    EXPECT_FALSE(isBroken(program));

    EXPECT_TRUE(zv::widgets::guarded([&] { sectii.post(); }));
    EXPECT_EQ(db().scalar(QStringLiteral("select denumire from firma.sectii")).toString(), QStringLiteral("Productie"));
}

TEST_F(LostConnection, NoMeansTheProgramStaysWithoutAConnectionAndAsksAgainNextTime)
{
    endSession();
    // libpq sees the break on the next statement
    EXPECT_THROW(program.exec(QStringLiteral("select 1")), ConnectionLostError);
    boxes.answer(Answer::No);
    EXPECT_FALSE(zv::widgets::offerReconnect(program));
    EXPECT_TRUE(isBroken(program));
    boxes.answer(Answer::Yes);
    EXPECT_TRUE(zv::widgets::offerReconnect(program));
    EXPECT_EQ(program.scalar(QStringLiteral("select count(*) from sectii")).toInt(), 1);
}

TEST_F(LostConnection, ATextTooLongForItsColumnIsSaidInRomanianWithTheLength)
{
    zv::data::Table sectii;
    sectii.setConnection(&program);
    sectii.setTableName(QStringLiteral("sectii"));
    sectii.open();
    sectii.edit();
    sectii[QStringLiteral("denumire")].setValue(QString(60, QLatin1Char('A')));
    // through a dataset: refused before the server, naming the column
    EXPECT_FALSE(zv::widgets::guarded([&] { sectii.post(); }));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Campul \"denumire\" poate avea cel mult 50 caractere")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(sectii.state(), DataSetState::Edit); // the typing stays, to be shortened
    sectii.cancel();
    // a statement of the program's own: the server's refusal said in Romanian with the length
    boxes.clear();
    EXPECT_FALSE(zv::widgets::guarded(
        [&] { program.exec(QStringLiteral("update sectii set denumire = $1"), {QString(60, QLatin1Char('A'))}); }));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Textul introdus intr-un camp este prea lung")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains("cel mult 50 caractere")) << boxes.texts()[0].toStdString();
    EXPECT_FALSE(boxes.texts()[0].contains("value too long"));
}

// The server's other refusals of a typed value come in English ("numeric field overflow", "null
// value in column ... violates not-null constraint", "invalid input syntax"): each is said in
// Romanian, the column named where the server names it.
TEST_F(LostConnection, TheServersRefusalsOfATypedValueAreSaidInRomanian)
{
    program.exec(QStringLiteral("create temporary table valori (suma numeric(15,2), zile integer not null)"));
    const struct {
        const char *sql, *said;
    } cases[] = {
        {"insert into valori values (1e14, 1)", "Numarul introdus intr-un camp este prea mare"},
        {"insert into valori values (1, null)", "Campul \"zile\" trebuie completat"},
        {"insert into valori values (1, 3000000000)", "Numarul introdus intr-un camp este prea mare"},
        {"insert into valori values ('12,5', 1)", "Valoarea \"12,5\" nu este potrivita"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        boxes.clear();
        EXPECT_FALSE(zv::widgets::guarded([&] { program.exec(QString::fromLatin1(c.sql)); }));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QString::fromLatin1(c.said))) << boxes.texts()[0].toStdString();
        for (const char *english : {"overflow", "null value", "violates", "invalid input", "out of range"})
            EXPECT_FALSE(boxes.texts()[0].contains(QLatin1String(english))) << boxes.texts()[0].toStdString();
    }
}
