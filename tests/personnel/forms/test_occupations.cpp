// The occupation picker and the COR reload: the job function named after an occupation, the
// lines the reload accepts, and the reload in one transaction over a real database, through the
// picker of the employee record.

#include "companyfixture.h"
#include "../core/data/companyschema.h"

#include <forms/tfcatacor.h>
#include <occupations.h>

#include <nomenclatureseed.h>
#include <udm.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QDir>
#include <QProgressBar>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zv::personnel;

// A line is judged as a whole. It may empty cor, insert plain values into it, or be blank;
// everything else is foreign, even when it starts with an accepted statement. That covers a
// condition on the delete, another schema or table, a subquery, a function call, an E'' string, a
// trailing comment and an unclosed quote. "COR" in quotes is foreign because PostgreSQL treats it
// as a different name from cor.
TEST(CorLines, WhatTheReloadAccepts)
{
    struct Case {
        const char *line;
        LinieCor fel;
    };
    // The accepted forms allow any letter case, the public prefix, a quoted "cor", outer blanks
    // and a closing semicolon. An insert may leave out the column list and carry several rows, and
    // its values may be numbers with a sign, null, default, or strings with a doubled apostrophe.
    const Case cases[] = {
        {"DELETE FROM cor", LinieCor::Stergere},
        {"  delete from public.cor;\t", LinieCor::Stergere},
        {"INSERT INTO cor (id, cod, denumire, parentid) VALUES (1, 111101, 'Senator', NULL)", LinieCor::Adaugare},
        {"insert into \"cor\" values (2, 111102, 'Deputat l''Europei', null), (3, -4, 'X', default);", LinieCor::Adaugare},
        {"INSERT INTO public.cor (cod, denumire) VALUES ('111103', 'Consilier')", LinieCor::Adaugare},
        {"", LinieCor::Goala},
        {"   \r", LinieCor::Goala},
        {"DELETE FROM cor WHERE true", LinieCor::Straina},
        {"DELETE FROM personal", LinieCor::Straina},
        {"DELETE FROM zovirav0001.cor", LinieCor::Straina},
        {"DELETE FROM cor; DROP TABLE personal", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, 2, 'a'); DELETE FROM utilizatori", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, (select 2), 'a')", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, pg_terminate_backend(1), 'a')", LinieCor::Straina},
        {"INSERT INTO cor SELECT * FROM cor", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, 2, E'a')", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, 2, 'a') -- comment", LinieCor::Straina},
        {"INSERT INTO cor VALUES (1, 2, 'a) ", LinieCor::Straina},
        {"INSERT INTO \"COR\" VALUES (1, 2, 'a')", LinieCor::Straina},
        {"UPDATE cor SET denumire = 'x'", LinieCor::Straina},
        {"TRUNCATE cor", LinieCor::Straina},
    };
    for (const Case &c : cases)
        EXPECT_EQ(felLinieCor(QString::fromLatin1(c.line)), c.fel) << c.line;
    // A function name holds 29 characters: forty letters are cut to 29, while a shorter name such
    // as "Inginer" passes unchanged.
    EXPECT_EQ(functieDinCor(QString(40, QLatin1Char('A'))), QString(29, QLatin1Char('A')));
    EXPECT_EQ(functieDinCor(QStringLiteral("Inginer")), "Inginer");
}

// Sets up a real data module whose current employee, POP, is already being edited, with the
// occupation picker on top of it. The picker's buttons read the current row of tCor and write into
// that open employee row, so a test moves tCor with pick(), clicks, and then looks at the row or
// posts it.
class OccupationTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        // Run once for the suite without looking at the outcome; the rows of cor that the tests
        // count on are set in SetUp.
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::corText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // This table lies in public and not in the company's schema, so its content is put back to
        // two known occupations for each test.
        db().exec(QStringLiteral("delete from public.cor"));
        db().exec(QStringLiteral("insert into public.cor (id, cod, denumire) values (1, 251201, 'Inginer de sisteme'), "
                                 "(2, 263101, $1)"),
                  {longName});
        id = addEmployee(addSection("PRODUCTIE"), "POP");
        db().exec(QStringLiteral("insert into %1 (denumire) values ('ZIDAR')").arg(t("functii")));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // Names without a schema are looked for in the company's schema first and then in public,
        // where cor lies.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        // Opens those of the three that are still closed. The casts give the differently typed
        // members one common type for the list.
        for (zv::data::DataSet *ds : {static_cast<zv::data::DataSet *>(&dm->tCor), static_cast<zv::data::DataSet *>(&dm->tFunctii),
                                      static_cast<zv::data::DataSet *>(&dm->tPersonal)})
            if (!ds->isActive())
                ds->open();
        picker = std::make_unique<TfCataCor>(*dm);
        // Points the picker at the temporary folder, so the reload reads the Data/cor.sql written
        // by the test.
        picker->programFolder = dir.path();
        ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), id));
        // The buttons set fields of the current row, which takes a row in edit. Posting is left to
        // the test.
        dm->tPersonal.edit();
    }

    void TearDown() override
    {
        // The picker was built on the data module and has to go before it.
        picker.reset();
        dm.reset();
    }

    // Puts the cursor of tCor on the given code, which decides what the picker's buttons take.
    void pick(int cod)
    {
        ASSERT_TRUE(dm->tCor.locate(QStringLiteral("cod"), cod));
    }

    // Reads the table over the fixture's own connection, separate from the module's, so it sees
    // what has been committed. The rows come as "code name" in the order of their ids.
    QStringList cor()
    {
        const zv::db::PgResult r = db().exec(QStringLiteral("select cod || ' ' || denumire from public.cor order by id"));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }

    // Writes Data/cor.sql with Windows line ends, replacing an earlier script. The file is flushed
    // and closed when `f` goes out of scope, before the picker gets to read it.
    void script(const QStringList &lines)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("Data/cor.sql")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    const QString longName = QStringLiteral("Specialist in planificarea resurselor um");  // 40 characters
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfCataCor> picker;
    qlonglong id = 0;
};

// The chosen name is 40 characters long. The code goes into the employee whole, while the name is
// cut to its first 29 characters, both in the employee's row and in the function created for it.
TEST_F(OccupationTest, AddingTheCodeAndANewFunctionOfTheFirst29Characters)
{
    ASSERT_EQ(longName.size(), 40);
    pick(263101);
    picker->j2Click();
    EXPECT_EQ(picker->result(), 1);
    dm->tPersonal.post();
    const zv::db::PgResult r =
        db().exec(QStringLiteral("select p.cor, p.functia, f.denumire, f.conducere from %1 p join %2 f on f.id = p.id_functie "
                                 "where p.id = $1").arg(t("personal"), t("functii")),
                  {id});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "263101");
    EXPECT_EQ(r.text(0, 1), longName.left(29));
    EXPECT_EQ(r.text(0, 2), longName.left(29));
    EXPECT_EQ(r.text(0, 3), "f");
    // ZIDAR from SetUp and the new function make two.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("functii"))), 2);
}

// The stored function is in capitals and the occupation in mixed case. The employee's text takes
// the occupation's spelling, but no second function is created and the employee's id_functie stays
// as it was.
TEST_F(OccupationTest, AFunctionOfThatNameInAnotherCaseIsKeptAndNotDuplicated)
{
    db().exec(QStringLiteral("insert into %1 (denumire) values ('INGINER DE SISTEME')").arg(t("functii")));
    // The row was inserted over another connection, so the open table does not have it until it is
    // read again.
    dm->tFunctii.refresh();
    const QVariant before = dm->tPersonal[QStringLiteral("id_functie")].value();
    pick(251201);
    picker->j2Click();
    EXPECT_EQ(dm->tPersonal[QStringLiteral("functia")].asString(), "Inginer de sisteme");
    EXPECT_EQ(dm->tPersonal[QStringLiteral("id_functie")].value(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("functii"))), 2);
    // "&Adauga cor": the code alone
    dm->tPersonal[QStringLiteral("functia")].setValue(QStringLiteral("ALTA"));
    pick(263101);
    picker->j1Click();
    EXPECT_EQ(dm->tPersonal[QStringLiteral("cor")].asString(), "263101");
    EXPECT_EQ(dm->tPersonal[QStringLiteral("functia")].asString(), "ALTA");
}

// Takes the reload through its outcomes in turn: declined, file missing, four scripts refused, and
// one accepted. After everything but the last, the two occupations from SetUp must still be there.
TEST_F(OccupationTest, AReloadReplacesTheNomenclatureInOneTransaction)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    const QStringList before = cor();
    // No to the question: nothing happens
    boxes.answer(zv::ui::Answer::No);
    picker->JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Doriti sa incarcati nomenclatorul COR?"});
    // the file missing
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    picker->JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti sa incarcati nomenclatorul COR?", "Nu gasesc fisierul!"}));
    EXPECT_EQ(cor(), before);

    const QStringList good = {"DELETE FROM cor", "INSERT INTO cor (id, cod, denumire, parentid) VALUES (5, 111101, 'Senator', NULL)",
                              "", "INSERT INTO cor (id, cod, denumire, parentid) VALUES (6, 111102, 'Deputat', NULL)"};
    struct Case {
        const char *what;
        QStringList lines;
    };
    // Each script begins with the accepted delete, so finding the old rows afterwards shows that
    // the whole file was undone, not just the bad line. The first two pass as text and fail at the
    // server: a code that is not a number, and id 6 inserted twice. The other two contain a line
    // of the foreign kind.
    const Case refused[] = {
        {"a line the server refuses", {good[0], good[1], "INSERT INTO cor (id, cod, denumire) VALUES (7, 'nu e cod', 'X')", good[3]}},
        {"a duplicate key on the last line", {good[0], good[1], good[3], good[3]}},
        {"a statement on another table", {good[0], good[1], QStringLiteral("DELETE FROM %1").arg(t("personal")), good[3]}},
        {"two statements on a line", {good[0], good[1] + "; DELETE FROM utilizatori"}},
    };
    for (const Case &c : refused) {
        boxes.clear();
        boxes.answer(zv::ui::Answer::Yes);
        script(c.lines);
        picker->JvXPButton2Click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Doriti sa incarcati nomenclatorul COR?", "Eroare in SQL"})) << c.what;
        EXPECT_EQ(cor(), before) << c.what;
        // The progress bar must not be left part of the way after a failure.
        EXPECT_EQ(picker->progres->value(), 0) << c.what;
        // POP is still there, so the delete on the employees' table did not take effect.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 1) << c.what;
        // The picker's list must stay usable after a failure: open, and with its two rows.
        EXPECT_TRUE(dm->tCor.isActive()) << c.what;
        EXPECT_EQ(dm->tCor.recordCount(), 2) << c.what;
    }
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    script(good);
    picker->JvXPButton2Click();
    // Success shows no further box. The empty line in the middle of the script is passed over.
    EXPECT_EQ(boxes.texts(), QStringList{"Doriti sa incarcati nomenclatorul COR?"});
    EXPECT_EQ(cor(), (QStringList{"111101 Senator", "111102 Deputat"}));
    // the grid shows the new rows; the connection left outside any transaction
    EXPECT_EQ(dm->tCor.recordCount(), 2);
    EXPECT_TRUE(dm->tCor.locate(QStringLiteral("cod"), 111102));
    EXPECT_FALSE(dm->db.inTransaction());
}

// Follows two rows from the data file's form into the table. The first name holds a comma and an
// apostrophe, so it must be read as one CSV field and then written as a valid SQL string; the
// second checks that letters outside ASCII survive the UTF-8 file.
TEST_F(OccupationTest, TheScriptMadeFromTheDataFileReloadsItsRows)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    // as the build makes Data/cor.sql from data/nomenclatures/cor.csv, in UTF-8
    const QString csv = QStringLiteral("id,cod,denumire\n10,213101,\"Biolog, l'expert\"\n11,263102,\"Specialist \u00een \u0219tiin\u021be\"\n");
    const QString text = schemaseed::corReloadScript(csv, QStringLiteral("cor.csv"));
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    QFile f(QDir(dir.path()).filePath(QStringLiteral("Data/cor.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    // Closed by hand because `f` lives on to the end of the test, and its buffer has to be on disk
    // before the picker reads the file.
    f.close();
    boxes.answer(zv::ui::Answer::Yes);
    picker->JvXPButton2Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Doriti sa incarcati nomenclatorul COR?"});
    EXPECT_EQ(cor(), (QStringList{"213101 Biolog, l'expert", QStringLiteral("263102 Specialist \u00een \u0219tiin\u021be")}));
    // the data file shipped holds no rows: its script is empty and changes nothing
    const QString shipped = QStringLiteral(ZOVIRAV_RUNTIME_DIR "/Data/cor.sql");
    ASSERT_TRUE(QFile::exists(shipped));
    // Goes straight to the reload function, without the picker and its question. The two rows
    // loaded above must remain, so a file without rows counts as a success that does not empty the
    // table.
    EXPECT_TRUE(reincarcaCor(dm->db, liniiFisierCor(shipped)).reusit);
    EXPECT_EQ(cor().size(), 2);
}

} // namespace
