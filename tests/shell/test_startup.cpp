/*
 * Drives the program's startup against a live PostgreSQL database, from the login through company
 * selection to the opened main window, and then the company list on its own. Scripted objects
 * stand in for the user: one plays the login, others hold answers for message boxes and input
 * prompts, and a monitor script supplies the clicks for company selection. Answers and scripts are
 * set up before the call that needs them, since FormShow and the clicks run their questions to the
 * end before returning. The tests share one database, so each begins by emptying the company list.
 * Results are read from the session, the window and the database itself.
 */
#include "startupscript.h"

#include <companies.h>
#include <mainwindow.h>
#include <menurights.h>
#include <monitor.h>
#include <startup.h>

#include <seedtexts.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <tuple>

using namespace zv::shell;
using zv::shell::test::MonitorScript;
using zv::shell::test::ScriptedLogin;

namespace {

// The script objects are declared before the scoped objects that point at them, so destruction in
// reverse order ends each scope while its script still exists.
class StartupSequence : public zv::test::DbTest {
protected:
    // The two seed scripts run once for the whole suite; what the tests themselves add is cleared
    // in SetUp.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::utilizatoriText());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Companies go through deleteCompany rather than a plain delete of rows, because each also
        // owns a schema named after its nume.
        for (const CompanyRow &c : listCompanies(db()))
            deleteCompany(db(), c);
        db().exec(QStringLiteral("delete from public.utilizatori"));
        QFile::copy(QStringLiteral(ZOVIRAV_UPDATE_XML), folder.filePath(QStringLiteral("update.xml")));
        QFile::copy(QStringLiteral(ZOVIRAV_SETTINGS_XML), folder.filePath(QStringLiteral("zovirav.xml")));
        // QFile::copy carries the source's permissions over, so a read-only source would give a
        // read-only copy; the owner gets write access before the settings are loaded.
        QFile::setPermissions(folder.filePath(QStringLiteral("zovirav.xml")), QFile::ReadOwner | QFile::WriteOwner);
        // A failure here leaves SetUp at once, and the test body is then not run with half-filled
        // settings.
        ASSERT_TRUE(session.settings.load(folder.filePath(QStringLiteral("zovirav.xml"))));
        const auto admin = database().settings();
        // Host, port and database in the settings are pointed at the test server; the user and
        // password come from the scripted login below.
        session.settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
        session.settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
        session.settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
        session.programFolder = folder.path();
        login.user = admin.user;
        login.password = admin.password;
    }

    QTemporaryDir folder;
    Session session;
    ScriptedLogin login;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;  // the new companies' names
    zv::ui::ScopedInputPrompts scopedNames{&names};
};

} // namespace

TEST_F(StartupSequence, LeavingTheLoginEndsWithoutConnecting)
{
    TfMain main(session);
    main.startupUi = &login;
    login.enter = {false};
    EXPECT_FALSE(main.FormShow());
    EXPECT_TRUE(main.inchidereLaPornire);
    // Refusing the login stops the sequence before the session's connection is opened and before
    // the update timer starts.
    EXPECT_FALSE(session.db.isOpen());
    EXPECT_EQ(login.logins, 1);
    EXPECT_FALSE(main.liveupdatetm.isActive());
}

TEST_F(StartupSequence, TheWindowBehindTheLoginShowsTheBuildsVersion)
{
    // the version the build is made with, from the project's own; no company is open yet
    TfMain main(session);
    main.startupUi = &login;
    login.enter = {false};
    QString shown;
    // Runs while the login is up, so the label is read as the user sees it behind the dialog, not
    // after startup has ended.
    login.meanwhile = [&] { shown = main.Label1->text(); };
    main.resize(1280, 800);
    main.show();
    // Startup is reached here through show() and the event loop instead of a direct FormShow call.
    // The loop stops at the first login and gives up after 500 rounds of at most 10 ms, about 5
    // seconds.
    for (int i = 0; i < 500 && login.logins == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(login.logins, 1);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("   Versiunea: " PROJECT_MAJOR_MINOR))) << shown.toStdString();
    EXPECT_NE(QStringLiteral(PROJECT_MAJOR_MINOR), "0.0");
}

TEST_F(StartupSequence, LeavingCompanySelectionEndsTheProgram)
{
    TfMain main(session);
    main.startupUi = &login;
    login.enter = {true};
    // The script must exist before FormShow, which does not return until the company window has
    // been left.
    MonitorScript script(main, {[](TfMonitor &m) { m.j4Click(); }});
    EXPECT_FALSE(main.FormShow());
    EXPECT_TRUE(main.inchidereLaPornire);
    // Unlike leaving the login, this comes after the connection was made, so the database is open
    // although startup reports false.
    EXPECT_TRUE(session.db.isOpen());
}

TEST_F(StartupSequence, NewCompanyOpenedFromTheShippedScripts)
{
    TfMain main(session);
    main.startupUi = &login;
    login.enter = {true};
    // Name and version are process-wide, so the earlier values are kept to be put back after the
    // title check.
    const QString name = QCoreApplication::applicationName(), version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName(QStringLiteral("Stipra Professional"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.7.0"));
    boxes.answer(zv::ui::Answer::Yes); // "Doriti sa adaugati o firma noua?"
    MonitorScript script(main, {[this](TfMonitor &m) {
        // Queued in the order they are asked: the name first, then the starting month.
        names.answer(QStringLiteral("SC TEST SRL"));
        names.answer(QStringLiteral("01.2012"));
        m.j1Click();
    }, [this](TfMonitor &m) {
                                    EXPECT_EQ(m.rows().size(), 1);
                                    // The server's administrator is warned, and goes on.
                                    boxes.answer(zv::ui::Answer::Yes);
                                    m.j2Click();
                                }});
    ASSERT_TRUE(main.FormShow()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts().contains(TfMonitor::superuserWarning(database().settings().user)))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(session.dm.firmaDeschisa);
    const CompanyRow row = listCompanies(db()).value(0);
    // The session keeps the schema with a trailing dot, while the company row holds the bare name.
    EXPECT_EQ(session.dm.schema, row.nume + QLatin1Char('.'));
    // the first opening brought the new schema to the program's level through every step
    EXPECT_GT(row.versiuneMajor * 10000 + row.versiuneMinor, 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_tables where schemaname = $1 and tablename in "
                                         "('personal', 'parametri', 'salarizare')"), {row.nume}).toInt(), 3);
    // the caption names the product and the program's version, not the schema step's label
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Stipra Professional v2.7"));
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
    // The typed 01.2012 comes back as the month's name and the year.
    EXPECT_EQ(main.Panel2->text(), QLatin1String("Ianuarie 2012"));
    EXPECT_TRUE(main.liveupdatetm.isActive());
    main.liveupdatetm.stop();

    // no right row: administrare only; the payroll needs the month's working days
    boxes.clear();
    main.VextorButtonClick(2);
    EXPECT_EQ(boxes.texts(), QStringList({QString::fromLatin1(kNoWorkingDaysText)}));

    // re-selection left with Esc: the same company and period
    MonitorScript again(main, {[](TfMonitor &m) { m.j4Click(); }});
    main.Panel1DblClick();
    EXPECT_EQ(session.dm.schema, row.nume + QLatin1Char('.'));
    EXPECT_EQ(main.Panel2->text(), QLatin1String("Ianuarie 2012"));
    EXPECT_FALSE(session.dm.substitution.originaleSalvate);
}

TEST_F(StartupSequence, DeletingNeedsTheRightAndAConfirmation)
{
    CompanyRow c = createCompany(db(), session.settings, QStringLiteral("SC TEST SRL"));
    session.db.open(database().settings());
    TfMonitor monitor(session, {});
    monitor.FormShow();
    ASSERT_EQ(monitor.rows().size(), 1);

    // The flag works the other way round from what its name suggests: set, it refuses deletion;
    // cleared, the questions are asked.
    session.dm.dreptSalarizare = true;
    monitor.j3Click();
    EXPECT_EQ(boxes.texts(), QStringList({"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}));
    session.dm.dreptSalarizare = false;

    // asked twice, naming the company, Enter answering No; No to either keeps it
    c = monitor.rows().first();
    for (zv::ui::Answer first : {zv::ui::Answer::No, zv::ui::Answer::Yes}) {
        // Drops the previous pass's messages and any answer left unused, as when the first No ends
        // the matter before the second question.
        boxes.clear();
        boxes.answer(first);
        boxes.answer(zv::ui::Answer::No);
        monitor.j3Click();
        EXPECT_EQ(listCompanies(db()).size(), 1);
    }
    // Only the last pass is on record here: Yes, then No, hence both questions.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(0).text, TfMonitor::deleteQuestion(c));
    EXPECT_EQ(boxes.shown().at(1).text, TfMonitor::deleteConfirmation(c));
    for (const zv::ui::Message &m : boxes.shown())  // warnings: Enter answers No
        EXPECT_EQ(m.type, zv::ui::MsgType::Warning);
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QLatin1String("'SC TEST SRL' (") + c.nume + QLatin1Char(')')))
        << boxes.shown().at(0).text.toStdString();

    boxes.answer(zv::ui::Answer::Yes);
    boxes.answer(zv::ui::Answer::Yes);
    monitor.j3Click();
    EXPECT_TRUE(listCompanies(db()).isEmpty());
    // The company's schema must be gone too, not just its row; c is a copy, so its name still
    // serves after the deletion.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from pg_namespace where nspname = $1"), {c.nume}).toInt(), 0);

    // an empty list: the opening says so and stays
    boxes.clear();
    monitor.j2Click();
    EXPECT_EQ(boxes.texts(), QStringList({"Nu exista nici o firma!!!\nApasati tasta <<INSERT>> pentru a adauga o firma!!!"}));
}

TEST_F(StartupSequence, ANewCompanyNeedsAName)
{
    session.db.open(database().settings());
    TfMonitor monitor(session, {});
    monitor.FormShow();
    zv::ui::ScriptedInputPrompts prompts;
    // Takes the place of the fixture's prompts, so shown() counts this test's prompts only.
    zv::ui::ScopedInputPrompts scopedPrompts(&prompts);
    // a blank name is refused and asked again; Cancel ends without a company
    boxes.answer(zv::ui::Answer::Yes);
    prompts.answer(QStringLiteral("   "));
    prompts.cancel();
    monitor.j1Click();
    EXPECT_TRUE(listCompanies(db()).isEmpty());
    EXPECT_EQ(prompts.shown().size(), 2);
    // The first box asks whether to add a company, the second refuses the blank name.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().at(1).text.contains(QLatin1String("fara denumire")));

    boxes.answer(zv::ui::Answer::Yes);
    prompts.answer(QStringLiteral("  SC  Alfa   SRL "));
    prompts.answer(QStringLiteral("01.2012"));
    monitor.j1Click();
    const QList<CompanyRow> rows = listCompanies(db());
    ASSERT_EQ(rows.size(), 1);
    // Outer blanks are trimmed and inner runs shrink to one space before the name is stored.
    EXPECT_EQ(rows.first().numefirma, QStringLiteral("SC Alfa SRL"));
}

TEST_F(StartupSequence, ANewCompanyStartsInTheMonthTheClerkTypes)
{
    session.db.open(database().settings());
    TfMonitor monitor(session, {});
    monitor.FormShow();
    zv::ui::ScriptedInputPrompts prompts;
    zv::ui::ScopedInputPrompts scopedPrompts(&prompts);
    // Cancel at the month ends without a company
    boxes.answer(zv::ui::Answer::Yes);
    prompts.answer(QStringLiteral("SC Beta SRL"));
    prompts.cancel();
    monitor.j1Click();
    EXPECT_TRUE(listCompanies(db()).isEmpty());
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(1).prompt, QStringLiteral("Luna si anul de inceput (ll.aaaa):"));

    // what is no month of the payroll rules' years is refused and asked again
    const int before = int(prompts.shown().size());
    boxes.answer(zv::ui::Answer::Yes);
    prompts.answer(QStringLiteral("SC Beta SRL"));
    // In turn: a month above 12, month zero, a wrong separator, a two-digit year, the years just
    // before 2009 and just after 2017, and a month in words.
    for (const char *wrong : {"13.2012", "0.2012", "11/2012", "11.12", "12.2008", "01.2018", "noiembrie"})
        prompts.answer(QString::fromLatin1(wrong));
    prompts.answer(QStringLiteral(" 11.2012 "));
    monitor.j1Click();
    // One prompt for the name, seven for the refused months and one for the accepted month make 9;
    // the blanks around 11.2012 do no harm.
    EXPECT_EQ(prompts.shown().size(), before + 9);
    // Filtering on the format text leaves out the question about adding a company, so one message
    // per refused entry remains.
    const QStringList refused = boxes.texts().filter(QStringLiteral("ll.aaaa"));
    EXPECT_EQ(refused.size(), 7) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QList<CompanyRow> rows = listCompanies(db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().numefirma, QStringLiteral("SC Beta SRL"));
    EXPECT_EQ(rows.first().luna, 11);
    EXPECT_EQ(rows.first().anul, 2012);

    // a month of one digit, the rules' first and last years
    for (const auto &[typed, luna, anul] : {std::tuple{"3.2009", 3, 2009}, std::tuple{"12.2017", 12, 2017}}) {
        boxes.answer(zv::ui::Answer::Yes);
        // Both passes use the same name, and the second company is still created: names need not
        // be unique.
        prompts.answer(QStringLiteral("SC Gama SRL"));
        prompts.answer(QString::fromLatin1(typed));
        monitor.j1Click();
        // The highest id is the company just added, which the shared name could not tell apart.
        // Joining the numbers gives 3.2009, without a leading zero.
        const QString stored = db().scalar(QStringLiteral("select concat(luna, '.', anul) from public.scheme_zovirav order by id desc limit 1")).toString();
        EXPECT_EQ(stored, QStringLiteral("%1.%2").arg(luna).arg(anul)) << typed;
    }
}
