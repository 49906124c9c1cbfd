// The users window over the main database of an installation, as the working role that
// administers the users (a member of norvale and norvaleadministrare, no right of its own to
// create roles): users made, changed and deleted through the window, their roles on the server.
#include <tfutilizatori.h>
#include <utilizatori.h>

#include <udm.h>
#include <vextorgrid.h>

#include <maindatabase.h>
#include <messageboxes.h>
#include <programgroup.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

using namespace zv::admin;
using zv::db::PgConnection;
using zv::test::TestRole;

namespace {

class Utilizatori : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::seedMainDatabase(db());
        lucru = new TestRole(db(), QStringLiteral("zvt_admin"), {zv::schema::kProgramGroup, zv::schema::kAdministratorsGroup});
        // Every statement of the working role's sessions goes to the server's log.
        db().exec(QStringLiteral("ALTER ROLE %1 SET log_statement = 'all'").arg(db().quoteIdentifier(lucru->name())));
    }
    static void TearDownTestSuite()
    {
        delete lucru;
        DbTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("delete from public.utilizatori"));
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values ($1, true), ('postgres', true)"),
                  {lucru->name()});
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(lucru->settings(database().name()))) << dm->db.lastError().toStdString();
        dm->tUtilizatori.open();
        zv::ui::setMessageBoxes(&boxes);
        form = std::make_unique<TfUtilizatori>(*dm);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
        for (const QString &name : made)
            TestRole::dropRole(db(), name);
    }

    QString nameOf(const QString &text)
    {
        made << QStringLiteral("%1 %2").arg(text).arg(QCoreApplication::applicationPid());
        return made.last();
    }
    /// Selects the row of `nume` in the list.
    void select(const QString &nume) { ASSERT_TRUE(dm->tUtilizatori.locate(QStringLiteral("nume"), QVariantList{nume})) << nume.toStdString(); }
    /// The user's row as "administrare salarizare personal guest" (t/f), empty without a row.
    QString row(const QString &nume)
    {
        return db().scalar(QStringLiteral("select administrare::text || ' ' || salarizare::text || ' ' || personal::text || ' ' "
                                          "|| guest::text from public.utilizatori where nume = $1"), {nume}).toString();
    }
    bool roleExists(const QString &nume)
    {
        return db().scalar(QStringLiteral("select count(*) from pg_roles where rolname = $1"), {nume}).toInt() == 1;
    }
    QString groupsOf(const QString &role)
    {
        return db().scalar(QStringLiteral("select coalesce(string_agg(g.rolname, ',' order by g.rolname), '') "
                                          "from pg_auth_members m join pg_roles g on g.oid = m.roleid "
                                          "join pg_roles r on r.oid = m.member where r.rolname = $1"),
                           {role}).toString();
    }
    /// Text typed into a data-aware edit.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    /// Adds a user through the window; `doarSalarizare`: the payroll alone ("Personal" unticked).
    void addThroughWindow(const QString &nume, const QString &parola, bool administrare = false, bool doarSalarizare = false)
    {
        QTest::keyClick(form->dbg, Qt::Key_Insert);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Utilizator nou"));
        type(form->nume, nume);
        form->parola->setText(parola);
        form->reparola->setText(parola);
        if (administrare)
            form->c1->click();
        if (doarSalarizare)
            form->c3->click();
        form->jx1->click();
    }
    /// The window's four boxes as "A S P V" (1 ticked, 0 not).
    QString ticks() const
    {
        QString t;
        for (QCheckBox *b : {form->c1, form->c2, form->c3, form->DBCheckBox1})
            t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + (b->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
        return t;
    }

    static inline TestRole *lucru = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfUtilizatori> form;
    zv::ui::ScriptedMessageBoxes boxes;
    QStringList made;
};

/// The server's log file and its size, when the test can read it (the test cluster logs to
/// server.log in its data folder).
std::optional<std::pair<QString, qlonglong>> serverLog(PgConnection &admin)
{
    const QString path = admin.scalar(QStringLiteral("select current_setting('data_directory') || '/server.log'")).toString();
    const QVariant size = admin.scalar(QStringLiteral("select (pg_stat_file($1, true)).size"), {path});
    if (!size.isValid() || size.isNull())
        return std::nullopt;
    return std::pair{path, size.toLongLong()};
}

} // namespace

TEST_F(Utilizatori, ANameAsTypedMakesExactlyThatRoleAndItsRowAndTheUserLogsIn)
{
    const QString parola = QStringLiteral("Pa'rola \"noua\" \\ 1");
    const QStringList names = {nameOf(QStringLiteral("IONESCU")), nameOf(QStringLiteral("Maria Pop")),
                               nameOf(QStringLiteral("o'Neil \"x\""))};
    for (const QString &nume : names) {
        boxes.clear();
        addThroughWindow(nume, parola, false, true);
        EXPECT_EQ(boxes.texts(), QStringList{}) << nume.toStdString();
        EXPECT_TRUE(roleExists(nume)) << nume.toStdString();
        EXPECT_EQ(row(nume), QStringLiteral("false true false false")) << nume.toStdString();
        // Salarizare: the groups that read and write the rows, the payroll's amounts among them.
        EXPECT_EQ(groupsOf(nume), QStringLiteral("norvale,norvaleinserare,norvalemodificare,norvalesalarizare,norvalestergere,"
                                                 "norvalevizualizare"));
        EXPECT_FALSE(form->panel->isVisible());
        EXPECT_EQ(form->windowTitle(), TfUtilizatori::kCaption);

        zv::db::ConnectionSettings s = zv::test::adminSettings(database().name());
        s.user = nume;
        s.password = parola;
        PgConnection user;
        ASSERT_TRUE(user.open(s)) << nume.toStdString() << ": " << user.lastError().toStdString();
        EXPECT_EQ(user.scalar(QStringLiteral("select session_user")).toString(), nume);
        EXPECT_EQ(user.scalar(QStringLiteral("select rolsuper::text || rolcreaterole::text || rolcreatedb::text "
                                             "from pg_roles where rolname = session_user")).toString(),
                  QStringLiteral("falsefalsefalse"));
        // At login the shell finds the row by the connected name.
        EXPECT_EQ(user.scalar(QStringLiteral("select salarizare from public.utilizatori where nume = session_user")).toBool(), true);
    }
    // An administrator of the program may make users in turn.
    const QString sef = nameOf(QStringLiteral("Sef"));
    addThroughWindow(sef, parola, true);
    EXPECT_EQ(row(sef), QStringLiteral("true false false false"));
    EXPECT_EQ(groupsOf(sef), QStringLiteral("norvale,norvaleadministrare,norvaleinserare,norvalemodificare,norvalepersonal,norvalesalarizare,norvalestergere,"
                                     "norvalevizualizare"));
}

TEST_F(Utilizatori, ThePasswordDoesNotReachTheServersLog)
{
    const auto before = serverLog(db());
    if (!before)
        GTEST_SKIP() << "the test cluster's log file is not readable";
    const QString parola = QStringLiteral("Secret-%1-de-negasit").arg(QCoreApplication::applicationPid());
    const QString nume = nameOf(QStringLiteral("zvt_jurnal"));
    addThroughWindow(nume, parola);
    ASSERT_TRUE(roleExists(nume)) << boxes.texts().join(' ').toStdString();
    // The log is written by the server process; it is read once the statement is logged.
    QByteArray logged;
    for (int i = 0; i < 50 && !logged.contains("creeaza_utilizator"); ++i) {
        QTest::qWait(100);
        logged = QByteArray::fromBase64(
            db().scalar(QStringLiteral("select encode(pg_read_binary_file($1, $2, (pg_stat_file($1)).size - $2), 'base64')"),
                        {before->first, before->second}).toByteArray());
    }
    ASSERT_TRUE(logged.contains("creeaza_utilizator")) << "the statement log holds nothing of the working role";
    EXPECT_TRUE(logged.contains("SCRAM-SHA-256$"));
    EXPECT_FALSE(logged.contains(parola.toUtf8()));
    EXPECT_FALSE(logged.contains("Secret-"));
}

TEST_F(Utilizatori, TheConnectedUsersOwnRowCanBeNeitherChangedNorDeleted)
{
    select(lucru->name());
    QTest::keyClick(form->dbg, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nu puteti modifica userul curent!")});
    EXPECT_FALSE(form->panel->isVisible());
    EXPECT_EQ(dm->tUtilizatori.state(), zv::data::DataSetState::Browse);
    boxes.clear();
    QTest::keyClick(form->dbg, Qt::Key_Delete);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nu puteti sterge userul curent!")});
    EXPECT_EQ(row(lucru->name()), QStringLiteral("true false false false"));
    EXPECT_TRUE(roleExists(lucru->name()));
}

TEST_F(Utilizatori, AdministrareGrantsPayrollAndPersonnelAndTheGroupFollowsIt)
{
    const QString nume = nameOf(QStringLiteral("zvt_drepturi"));
    addThroughWindow(nume, QStringLiteral("p"));
    // Marked both payroll user and personnel user: neither menu is his, neither box ticked.
    db().exec(QStringLiteral("update public.utilizatori set salarizare = true, personal = true where nume = $1"), {nume});
    dm->tUtilizatori.refresh();
    select(nume);
    QTest::keyClick(form->dbg, Qt::Key_Return);
    ASSERT_TRUE(form->panel->isVisible());
    EXPECT_FALSE(form->nume->isEnabled());
    EXPECT_FALSE(form->parola->isEnabled());
    EXPECT_EQ(ticks(), QStringLiteral("0 0 0 0"));
    // An administrator holds neither mark: both boxes ticked, and closed.
    form->c1->click();
    EXPECT_EQ(ticks(), QStringLiteral("1 1 1 0"));
    EXPECT_FALSE(form->c2->isEnabled());
    EXPECT_FALSE(form->c3->isEnabled());
    form->c1->click();
    EXPECT_TRUE(form->c2->isEnabled());
    EXPECT_TRUE(form->c3->isEnabled());
    EXPECT_EQ(ticks(), QStringLiteral("0 1 1 0"));
    form->c1->click();
    form->DBCheckBox1->click(); // the visitor's flag stands apart
    form->jx1->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(row(nume), QStringLiteral("true false false true"));
    EXPECT_EQ(groupsOf(nume), QStringLiteral("norvale,norvaleadministrare,norvaleinserare,norvalemodificare,norvalepersonal,norvalesalarizare,norvalestergere,"
                                     "norvalevizualizare"));
    // Taking the right away takes the group away; Renunta changes nothing.
    select(nume);
    QTest::keyClick(form->dbg, Qt::Key_Return);
    form->c1->click();
    form->JvXPButton1->click();
    EXPECT_EQ(row(nume), QStringLiteral("true false false true"));
    select(nume);
    QTest::keyClick(form->dbg, Qt::Key_Return);
    form->c1->click();
    form->jx1->click();
    EXPECT_EQ(row(nume), QStringLiteral("false false false true"));
    // The visitor reads only.
    EXPECT_EQ(groupsOf(nume), QStringLiteral("norvale,norvalevizualizare"));
}

TEST_F(Utilizatori, ATickGrantsTheMenuItNamesAndTheRowMarksTheOtherKind)
{
    const QString rw = QStringLiteral("norvale,norvaleinserare,norvalemodificare,norvalestergere,norvalevizualizare");
    // and who adds and removes the employees: every user but the payroll user's mark
    const QString rwp = QStringLiteral("norvale,norvaleinserare,norvalemodificare,norvalepersonal,norvalestergere,norvalevizualizare");
    // and who writes the payroll's part of the pay rows: every user but the personnel user's mark
    const QString rws = QStringLiteral("norvale,norvaleinserare,norvalemodificare,norvalesalarizare,norvalestergere,norvalevizualizare");
    const QString rwps = QStringLiteral("norvale,norvaleinserare,norvalemodificare,norvalepersonal,norvalesalarizare,norvalestergere,"
                                        "norvalevizualizare");
    // The boxes a clerk ticks for a new user, the row they store, the groups the server gives.
    struct Case {
        bool salarizare, personal, vizitator;
        const char *row;
        QString groups;
    };
    const Case cases[] = {
        {true, true, false, "false false false false", rwps},        // both: a user of the whole program
        {true, false, false, "false true false false", rws},         // the payroll user
        {false, true, false, "false false true false", rwp},         // the personnel user
        {false, false, false, "false true true false", rw},          // neither menu
        {true, true, true, "false false false true", QStringLiteral("norvale,norvalevizualizare")}, // sees, changes nothing
    };
    for (const Case &c : cases) {
        const QString nume = nameOf(QStringLiteral("zvt_bifa %1%2%3").arg(int(c.salarizare)).arg(int(c.personal)).arg(int(c.vizitator)));
        boxes.clear();
        QTest::keyClick(form->dbg, Qt::Key_Insert);
        // A new user starts with both menus ticked, no administrator, no visitor.
        EXPECT_EQ(ticks(), QStringLiteral("0 1 1 0"));
        type(form->nume, nume);
        form->parola->setText(QStringLiteral("p"));
        form->reparola->setText(QStringLiteral("p"));
        if (!c.salarizare)
            form->c2->click();
        if (!c.personal)
            form->c3->click();
        if (c.vizitator)
            form->DBCheckBox1->click();
        form->jx1->click();
        EXPECT_EQ(boxes.texts(), QStringList{}) << nume.toStdString();
        EXPECT_EQ(row(nume), QLatin1String(c.row)) << nume.toStdString();
        EXPECT_EQ(groupsOf(nume), c.groups) << nume.toStdString();
        // Opened again, the window shows what was ticked; a click changes the mark it stands for.
        select(nume);
        QTest::keyClick(form->dbg, Qt::Key_Return);
        EXPECT_EQ(ticks(), QStringLiteral("0 %1 %2 %3").arg(int(c.salarizare)).arg(int(c.personal)).arg(int(c.vizitator)))
            << nume.toStdString();
        form->c2->click();
        form->jx1->click();
        EXPECT_EQ(row(nume).split(' ').value(2), c.salarizare ? QStringLiteral("true") : QStringLiteral("false"))
            << nume.toStdString();
    }
}

TEST_F(Utilizatori, DeletingAsksTwiceAndCancelAtEitherKeepsRoleAndRow)
{
    const QString nume = nameOf(QStringLiteral("zvt_sters"));
    addThroughWindow(nume, QStringLiteral("p"));
    ASSERT_TRUE(roleExists(nume));
    for (zv::ui::Answer first : {zv::ui::Answer::Cancel, zv::ui::Answer::Ok}) {
        boxes.clear();
        select(nume);
        boxes.answer(first);
        boxes.answer(zv::ui::Answer::Cancel);
        QTest::keyClick(form->dbg, Qt::Key_Delete);
        EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Doriti stergerea utilizatorului curent?"));
        EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("ATENTIE!"));
        EXPECT_EQ(boxes.texts().size(), first == zv::ui::Answer::Ok ? 2 : 1);
        EXPECT_TRUE(roleExists(nume));
        EXPECT_FALSE(row(nume).isEmpty());
    }
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("SIGUR ?"));
    boxes.clear();
    select(nume);
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    QTest::keyClick(form->dbg, Qt::Key_Delete);
    EXPECT_FALSE(roleExists(nume));
    EXPECT_TRUE(row(nume).isEmpty());

    // A role that is no user of the program is not dropped, and its row stays.
    boxes.clear();
    select(QStringLiteral("postgres"));
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    QTest::keyClick(form->dbg, Qt::Key_Delete);
    EXPECT_TRUE(boxes.texts().value(2).contains(QLatin1String("nu este un utilizator al programului")))
        << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(row(QStringLiteral("postgres")).isEmpty());
}

TEST_F(Utilizatori, ANewUserIsRefusedWithoutAPasswordItsRepeatOrAFreeName)
{
    // No password, or a repeat that differs: nothing made, the panel stays for a correction.
    const QString nume = nameOf(QStringLiteral("zvt_parola"));
    struct Case { QString parola, repetata, mesaj; };
    for (const Case &c : {Case{QString(), QString(), QStringLiteral("Parola nu poate fi goala!")},
                          Case{QStringLiteral("unu"), QStringLiteral("doi"), QStringLiteral("Atentie la parola")}}) {
        boxes.clear();
        QTest::keyClick(form->dbg, Qt::Key_Insert);
        type(form->nume, nume);
        form->parola->setText(c.parola);
        form->reparola->setText(c.repetata);
        form->jx1->click();
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1), c.mesaj);
        EXPECT_TRUE(form->panel->isVisible());
        EXPECT_EQ(dm->tUtilizatori.state(), zv::data::DataSetState::Insert);
        EXPECT_FALSE(roleExists(nume));
        form->JvXPButton1->click();
    }
    // A name that a role already has: the server's refusal, no row.
    boxes.clear();
    addThroughWindow(zv::schema::kProgramGroup, QStringLiteral("p"));
    EXPECT_TRUE(boxes.texts().value(0).contains(QLatin1String("already exists"))) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(form->panel->isVisible());
    form->JvXPButton1->click();
    EXPECT_TRUE(row(zv::schema::kProgramGroup).isEmpty());
    EXPECT_EQ(dm->tUtilizatori.recordCount(), 2);
}
