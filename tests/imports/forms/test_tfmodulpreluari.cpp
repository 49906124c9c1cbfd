// The import wizard: its keys on both keyboards, the keys without action, the note of an
// operation that comes later, Esc, the fit on a clerk's screen; and the takeover run from it over
// a company opened as the program opens one, with scripted dialogs: Cancel changes nothing, a
// refused folder leaves the company and the wizard as they were, a whole run stores the default
// parameters without a question and ends the program through its hook.
#include "../../reports/reportsfixture.h"
#include "../rules/recordlayouts.h"

#include <forms/tfmodulpreluari.h>
#include <modulpreluari.h>
#include <tfparametrii.h>

#include <followups.h>
#include <programparts.h>

#include <formfit.h>
#include <vextorbutton.h>
#include <messageboxes.h>

#include <QProgressBar>
#include <QTest>

using namespace zv::imports;
namespace L = zv::test::layouts;
using L::Rec;

namespace {

TEST(ImportWizard, KeysOnBothKeyboardsWithoutActionAndLater)
{
    QStringList ran, messages;
    TfModulPreluari::Actions actions;
    // Four keys get an action that appends the key itself, so the joined text of ran shows which
    // action ran and how many times.
    for (char k : {'1', '2', '5', 'F'})
        actions[QLatin1Char(k)] = [&ran, k](QWidget *) { ran << QString(QLatin1Char(k)); };
    TfModulPreluari w(actions, {}, {}, [&messages](const QString &m) { messages << m; });
    ASSERT_EQ(w.butoane.size(), 18u);
    EXPECT_EQ(w.button('1')->caption(), "Preluare Ledro ");
    EXPECT_EQ(w.button('2')->caption(), "Preluare ZOVIRAV");
    EXPECT_EQ(w.button('I'), nullptr);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *runs;
    } keys[] = {{Qt::Key_1, Qt::NoModifier, "1"}, {Qt::Key_1, Qt::KeypadModifier, "1"}, {Qt::Key_2, Qt::KeypadModifier, "2"},
                {Qt::Key_F, Qt::NoModifier, "F"}, {Qt::Key_5, Qt::NoModifier, "5"},     {Qt::Key_6, Qt::NoModifier, ""},
                {Qt::Key_8, Qt::NoModifier, ""},  {Qt::Key_A, Qt::NoModifier, ""},      {Qt::Key_G, Qt::NoModifier, ""},
                {Qt::Key_I, Qt::NoModifier, ""},  {Qt::Key_K, Qt::NoModifier, ""},      {Qt::Key_Z, Qt::NoModifier, ""}};
    for (const auto &k : keys) {
        // Cleared on each pass, so an entry sees its own key press and not the ones before; an
        // empty runs means that the key must start nothing.
        ran.clear();
        QTest::keyClick(&w, Qt::Key(k.key), k.modifiers);
        EXPECT_EQ(ran.join(QString()), QString::fromLatin1(k.runs)) << k.key;
    }
    // The seven keys with an empty runs stayed silent too: no note may appear for them, unlike for
    // the E pressed next.
    EXPECT_EQ(messages, QStringList{});
    // a key whose operation is not in this version says so, in Romanian
    QTest::keyClick(&w, Qt::Key_E);
    EXPECT_EQ(messages, QStringList{"Operatia \"Preluare luna precedenta\" va fi disponibila intr-o versiune urmatoare a programului."});
    EXPECT_TRUE(zv::test::formFitProblems(&w).isEmpty()) << zv::test::formFitProblems(&w).join(QLatin1Char('|')).toStdString();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Fixture for whole takeovers: a company opened at January 2011 with the one section VECHE, and a
// program whose dialogs answer from the members below. The tests change those members between runs
// to steer the dialogs.
class WizardRun : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        deschide(1, 2011);
        db().exec(QStringLiteral("insert into sectii (denumire) values ('VECHE')"));
        program = std::make_unique<PreluariProgram>(*dm, *extra, parts);
        program->appIni = folder.filePath(QStringLiteral("app.ini"));
        program->dialogs.confirm = [this](const QString &q) {
            asked << q;
            return true;
        };
        // source is read at each call, so a test steers the dialog by changing the member; an
        // empty optional stands for a cancelled dialog.
        program->dialogs.chooseFolder = [this](const QString &) -> std::optional<QString> { return source; };
        program->dialogs.chooseMonth = [] { return std::optional<int>(2); };
        program->dialogs.message = [this](const QString &m) { messages << m; };
        // Counted instead of ending the process, so the test goes on after a whole run.
        program->dialogs.quit = [this] { ++quits; };
        // the administration's loader, as the program wires it
        zv::admin::ParametriiServices services;
        services.importRunning = [] { return zv::personnel::importRunning(); };
        parametrii = std::make_unique<zv::admin::TfParametrii>(*dm, std::move(services));
        parts.defaultParameters = [this] {
            // Read before the click, because the flag is expected to be down again by the time the
            // run returns.
            flagWhileLoading = zv::personnel::importRunning();
            parametrii->JvXPButton4Click();
        };
        program->createWizard(nullptr);
    }

    void TearDown() override
    {
        // The wizard was created without a parent, so no parent widget deletes it; this has to
        // come while program can still hand it out. parametrii and program were built on dm, so
        // they go before the base class is torn down.
        delete program->wizard();
        parametrii.reset();
        program.reset();
        ReportsTest::TearDown();
    }

    // A small source folder: one company record for 3/2011, one section and one person. The
    // person's row in personal.sat and the name in ff1.sat meet through cheie 1, and sectie 1
    // points to the code of NOUA.
    void ledro(const QString &f)
    {
        L::write(f, QStringLiteral("benef.sta"), {Rec(L::ledroBenef).set("numefirma", "ALFA").set("anul", 2011).set("luna", 3)});
        L::write(f, QStringLiteral("sectie.sat"), {Rec(L::ledroSectie).set("cod", 1).set("denumire", "NOUA")});
        L::write(f, QStringLiteral("personal.sat"), {Rec(L::ledroPersonal).set("sectie", 1).set("marca", 5).set("cheie", 1)});
        L::write(f, QStringLiteral("ff1.sat"), {Rec(L::ledroFf1).set("cheie", 1).set("nume", "POP")});
        // These five are present without a byte in them: the whole run must take them as tables
        // with no records.
        for (const char *name : {"xpersona.sat", "intretin.sat", "codcase.sat", "banci.sat", "cnpa.sat"})
            L::writeBytes(f, QString::fromLatin1(name), {});
    }

    QString sections() { return db().scalar(QStringLiteral("select string_agg(denumire, ',' order by id) from sectii")).toString(); }

    zv::core::ProgramParts parts;
    std::unique_ptr<PreluariProgram> program;
    std::unique_ptr<zv::admin::TfParametrii> parametrii;
    zv::ui::ScriptedMessageBoxes boxes;
    // Holds a pointer to boxes, so it is declared after it and destroyed first.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    QTemporaryDir sourceDir;
    std::optional<QString> source = sourceDir.path();
    QStringList asked, messages;
    int quits = 0;
    bool flagWhileLoading = false;
};

TEST_F(WizardRun, CancelAndARefusedFolderChangeNothingAWholeRunEndsTheProgram)
{
    ledro(sourceDir.path());
    // the folder dialog cancelled
    source.reset();
    // Both confirmations are answered yes, so it is the missing folder alone that stops this run.
    program->preluareLedro();
    EXPECT_EQ(asked, (QStringList{"Doriti PRELUAREA datelor din Ledro - Norvale (DOS)?", "Se vor sterge datele din schema curenta !!!"}));
    EXPECT_EQ(sections(), "VECHE");
    // a folder without ff1.sat: named, the company and the period as they were, the wizard open
    source = sourceDir.path();
    QFile::rename(sourceDir.filePath(QStringLiteral("ff1.sat")), sourceDir.filePath(QStringLiteral("ff1.bak")));
    program->preluareLedro();
    // One message over the two runs: the cancelled one gave none.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("Nu pot deschide "))) << messages.at(0).toStdString();
    EXPECT_EQ(sections(), "VECHE");
    EXPECT_EQ(quits, 0);
    // benef.sta names month 3, so month 1 here shows that the refused folder did not move the
    // period either.
    EXPECT_EQ(dm->luna, 1);
    EXPECT_FALSE(zv::personnel::importRunning());
    // the whole folder: the defaults stored with the flag set and no question, then the end
    QFile::rename(sourceDir.filePath(QStringLiteral("ff1.bak")), sourceDir.filePath(QStringLiteral("ff1.sat")));
    messages.clear();
    program->preluareLedro();
    // NOUA alone: the old section is gone, not merely joined by the new one.
    EXPECT_EQ(sections(), "NOUA");
    EXPECT_TRUE(flagWhileLoading);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Doriti incarcarea valorilor implicite?"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // SetUp asked for the parameters of 1/2011, so the filled row for 3/2011 has to come from the
    // run.
    EXPECT_EQ(db().scalar(QStringLiteral("select zilelucratoare is not null from parametri where luna = 3 and anul = 2011")).toBool(), true);
    EXPECT_EQ(messages.last(), "Aplicatia trebuie repornita.");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dm->luna, 3);
    EXPECT_FALSE(program->wizard()->pb->isVisible());
    EXPECT_FALSE(zv::personnel::importRunning());
    // outside a takeover the loader asks first
    boxes.answer(zv::ui::Answer::No);
    // The flag is down again, so the same click now puts the question; the scripted No answers it.
    parametrii->JvXPButton4Click();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Doriti incarcarea valorilor implicite?")));
}

TEST_F(WizardRun, TheArchivesFromTheWizard)
{
    // The select supplies the section's id, and with one section it inserts exactly one person,
    // whose marca '5' the archive has to find.
    const qlonglong id = db().scalar(QStringLiteral("insert into personal (idsectie, nume, marca) select id, 'POP', '5' from sectii returning id")).toLongLong();
    L::write(sourceDir.path(), QStringLiteral("personal.dat"), {Rec(L::arhivaPersonal).set("marca", 5).set("cheie", 9)});
    // ff1.dat and arhiva02.dat know the person only as cheie 9; personal.dat turns 9 into marca 5,
    // and marca 5 leads to the row inserted above.
    L::write(sourceDir.path(), QStringLiteral("ff1.dat"), {Rec(L::arhivaFf1).set("cheie", 9).set("impozit", 33, 2)});
    L::write(sourceDir.path(), QStringLiteral("arhiva02.dat"), {Rec(L::arhivaLuna).set("cheie", 9).set("salbaza", 1200)});
    program->arhivaLedro();
    EXPECT_EQ(asked.value(0), "Doriti PRELUAREA arhivalor si a fiselor fiscale din Ledro scoli-PELSORA - Norvale (DOS)?");
    // The chosen month is 2: its row takes 1200 from arhiva02.dat and 33 from ff1.dat, while month
    // 1, for which the folder has no monthly file, stands with zeros.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(luna || ':' || salbaza || ':' || impozit, ',' order by luna) from salarizare where idpers = $1"),
                          {id}).toString(),
              "1:0:0,2:1200:33");
    EXPECT_EQ(messages, QStringList{"Aplicatia trebuie repornita."});
    EXPECT_EQ(quits, 1);
}

} // namespace
