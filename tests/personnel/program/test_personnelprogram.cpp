/*
 * Runs the personnel windows over the real data modules and checks which employee, filter, edit
 * state and stored rows each path leaves behind. The base fixture opens January 2011 with two
 * sections of one employee each, POP in PRODUCTIE and ION in BIROU, so a section filter shows as a
 * record count of 1 instead of 2. A modal window blocks its caller, so a test queues its checks
 * with whenModal first and opens the window second; the checks then run inside it. The derived
 * fixtures add recorded message boxes and prepare the actions menu or the personal data window.
 * The table of user rights is tested on its own, without a database.
 */
#include "companyfixture.h"
#include "../core/data/companyschema.h"

#include <forms/tfaratapersoana.h>
#include <forms/tfcv.h>
#include <forms/tfpersonal.h>
#include <program/personnelprogram.h>
#include <forms/tfepersonal.h>
#include <forms/tfmeniupersonal.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <pay/tfprime.h>

#include <udm.h>
#include <uextra_dm.h>
#include <unav.h>
#include <zanboautocompletitionedit.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <formfit.h>
#include <vextorgrid.h>

#include <QHeaderView>
#include <QTest>
#include <QTimer>

using namespace zv::personnel;
using zv::data::DataSetState;

namespace {

// The personnel file of the running program over the real data modules, January 2011.
class PersonnelProgramTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite goes first because the seed scripts need its database. They run once for
        // the suite, not before each test.
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::corText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        // The data module has a connection of its own beside db(). What a test writes through db()
        // shows in these datasets after a refresh, and what db() reads back was really committed
        // by the program.
        ASSERT_TRUE(dm->db.open(database().settings()));
        // SQL that names no schema finds the company's tables first and then those in public.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        extra = std::make_unique<Textra_dm>(*dm);
        section = addSection("PRODUCTIE");
        other = addSection("BIROU");
        pop = addEmployee(section, "POP", "41");
        ion = addEmployee(other, "ION", "5");
        db().exec(QStringLiteral("insert into %1 (luna, anul) values (1, 2011)").arg(t("parametri")));
        db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'COPIL')").arg(t("coasigurati")), {ion});
        // Built while no company is open yet: schema, year and month are set in the steps after
        // it, so the program cannot rely on having them at construction.
        program = std::make_unique<PersonnelProgram>(*dm, *extra);
        // the company opening
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2011, 1);
    }

    void TearDown() override
    {
        // Reverse of the order of building: the windows go first, then the program that refers to
        // both modules, then extra, which was built on dm.
        owner.reset();
        program.reset();
        extra.reset();
        dm.reset();
    }

    void createForms()
    {
        // The windows become children of this widget, so the pointers that program hands out are
        // good until TearDown resets it.
        owner = std::make_unique<QWidget>();
        program->createForms(owner.get());
    }

    // Runs `check` once `expected` is the modal window in front, then closes it.
    static void whenModal(QWidget *expected, std::function<void(QWidget *)> check)
    {
        // The zero timer fires from the event loop of the modal window, so this must be called
        // before that window is opened.
        QTimer::singleShot(0, [expected, check] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w != expected) {
                // Another window in front does not fail the wait, it just puts the check off to
                // the next turn of the event loop.
                whenModal(expected, check);  // not up yet
                return;
            }
            check(w);
            // The check may have closed the window itself, through a button or reject, and it is
            // then not closed twice. The result 2 is neither Accepted (1) nor Rejected (0), so the
            // caller sees neither answer.
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->done(2);
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    std::unique_ptr<PersonnelProgram> program;
    std::unique_ptr<QWidget> owner;
    qlonglong section = 0, other = 0, pop = 0, ion = 0;
};

TEST_F(PersonnelProgramTest, TheEventsWorkOnTheMainDataModule)
{
    EXPECT_EQ(dm->company()->schema(), "zovirav0001");
    // Built like dm but never given a schema, which is what makes company() empty.
    Tdm closed(dir.path());
    EXPECT_FALSE(closed.company().has_value());  // no company open yet

    dm->tPersonal.append();  // no form in front: numbered and given its defaults
    EXPECT_EQ(dm->tPersonal["marca"].asString(), "42");
    EXPECT_EQ(dm->tPersonal["orenormale"].asInteger(), 8);
    dm->tPersonal["nume"].setValue(QStringLiteral("NOU"));
    dm->tPersonal["idsectie"].setValue(other);
    dm->tPersonal.post();
    const qlonglong id = dm->tPersonal["id"].asLargeInt();
    // Saving the new employee also makes his pay row of the month and one row in bazacalcul. The
    // counts go through the other connection, so they see committed rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1 and pensionar = false and nrcopii = 0").arg(t("personal")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {id}), other);

    // The form in front is the top modal window, by its class name.
    createForms();
    EXPECT_EQ(ProgramFormContext::formName(program->employeeRecord()), "TfPersonal");
    // Read inside the window and compared afterwards, since the menu is in front just while exec
    // blocks.
    QString front;
    whenModal(program->actionsMenu(), [&](QWidget *) { front = program->context().activeForm(); });
    program->actionsMenu()->exec();
    EXPECT_EQ(front, "TfMeniuPersonal");
}

TEST_F(PersonnelProgramTest, TheActionsMenuShowsTheMarcaAndOpensTheRecordInEditOnItsEmployee)
{
    // Real message boxes would block the test. These record their texts, so the refusal can be
    // compared below.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    createForms();
    TfMeniuPersonal *menu = program->actionsMenu();
    dm->tPersonal.locate("id", pop);
    whenModal(menu, [&](QWidget *) {
        dm->tPersonal.locate("id", ion);  // the events show his number while the menu is in front
        EXPECT_EQ(menu->Edit1->text(), "5");

        // "Date salarizare": the record opens in edit on him, among his section's employees
        whenModal(program->employeeRecord(), [&](QWidget *) {
            EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);
            EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ion);
            EXPECT_EQ(dm->tPersonal.recordCount(), 1);
            EXPECT_EQ(dm->tSectii["id"].asLargeInt(), other);
            EXPECT_EQ(dm->tCoasigurati.recordCount(), 1);
            program->employeeRecord()->nav->Renunta();
        });
        // Blocks until the record window closes, so the lines after it see what it left behind:
        // the filter gone and the cursor still on ion.
        menu->DateSalarizare();
        EXPECT_FALSE(dm->tPersonal.filtered());
        EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ion);

        // refused with the salary right set
        dm->dreptSalarizare = true;
        // Index 0 is "Date &salarizare". The refusal has to come before any window opens, as no
        // check is queued here to close one.
        menu->run(0);
        EXPECT_EQ(boxes.texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    });
    menu->exec();
}

TEST_F(PersonnelProgramTest, ThePersonnelMenuShowsOneSectionAndAlwaysRemovesTheFilter)
{
    TfEPersonal menu(*dm);
    std::optional<qlonglong> picked;
    // Captures picked by reference, so the assignments further down change the answer of the next
    // press. An empty value acts as Cancel.
    menu.pickSection = [&] { return picked; };
    QList<int> seen;  // the employees each opened form saw
    QStringList opened;
    for (MenuTarget target : {MenuTarget::EmployeeFile, MenuTarget::Transfers, MenuTarget::StaffingTables,
                              MenuTarget::Certificates, MenuTarget::Decisions, MenuTarget::ContractAmendments})
        menu.open.insert(target, [&, target] {
            // The count tells whether the filter was on while the form was open: 1 is the picked
            // section, 2 is the whole company.
            seen << dm->tPersonal.recordCount();
            opened << QString::number(int(target));
        });

    menu.press(MenuTarget::Transfers);  // Cancel in the picker: nothing opens
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(dm->tPersonal.filtered());

    picked = section;
    menu.press(MenuTarget::Transfers);
    menu.press(MenuTarget::Certificates);
    EXPECT_EQ(seen, (QList<int>{1, 1}));
    EXPECT_FALSE(dm->tPersonal.filtered());
    // The filter text is emptied as well, so switching filtering on later cannot bring back the
    // old section.
    EXPECT_EQ(dm->tPersonal.filter(), "");

    picked.reset();  // these three open without a pick
    for (MenuTarget target : {MenuTarget::StaffingTables, MenuTarget::Decisions, MenuTarget::ContractAmendments})
        menu.press(target);
    // The first two entries are the filtered forms from before. The last three see both employees,
    // although the picker would have answered with nothing.
    EXPECT_EQ(seen, (QList<int>{1, 1, 2, 2, 2}));
}

TEST_F(PersonnelProgramTest, PersonalDataOpensTheEducationOfTheEmployeeAndRestoresTheFolder)
{
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'LICEU')").arg(t("studii")), {ion});
    TfEPersonal menu(*dm);
    menu.programFolder = dir.path();
    menu.pickSection = [this] { return std::optional<qlonglong>(other); };
    // The press must put this folder back, because the opener below changes the current folder of
    // the whole process.
    const QString before = QDir::currentPath();
    // Starts at -1 so that an opener which was not called differs from one that saw no rows.
    int rows = -1;
    menu.open.insert(MenuTarget::PersonalData, [&] {
        rows = dm->studii.recordCount();
        QDir::setCurrent(QDir::tempPath());  // the photo dialog browsed elsewhere
    });
    menu.press(MenuTarget::PersonalData);
    EXPECT_EQ(rows, 1);
    // The education query is open just for the visit. Inside the opener it held the one row of
    // ion, the single employee of the picked section.
    EXPECT_FALSE(dm->studii.isActive());
    EXPECT_EQ(QDir::currentPath(), before);
    // Built from programFolder and not from the current folder, so browsing for a photo elsewhere
    // does not move it.
    EXPECT_EQ(menu.caleFotografie, QDir(dir.path()).filePath("tmp.jpg"));
    EXPECT_FALSE(dm->tPersonal.filtered());
}

} // namespace

namespace {

// The same colour gives the same bytes within a run. The tests rely on this when they encode a
// picture again to compare it with the stored one.
QByteArray jpeg(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

TEST_F(PersonnelProgramTest, PersonalDataShowsTheEmployeesPhotoAndEducationAndTakesANewPhoto)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    db().exec(QStringLiteral("update %1 set poza = $1 where id = $2").arg(t("personal")),
              {QString::fromLatin1(jpeg(Qt::red).toBase64()), ion});
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'LICEU')").arg(t("studii")), {ion});
    // The photo was written through db(), so tPersonal has to read it again before the window
    // shows it.
    dm->tPersonal.refresh();
    createForms();
    TfEPersonal *menu = program->personnelMenu();
    menu->pickSection = [this] { return std::optional<qlonglong>(other); };
    TfCV *cv = program->personalData();
    QTemporaryDir pictures;
    const QString file = QDir(pictures.path()).filePath("noua.jpg");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg(Qt::blue));
    }
    // Answers in place of the file dialog, which would otherwise wait for a choice.
    cv->pickPicture = [file] { return file; };
    whenModal(cv, [&](QWidget *) {
        EXPECT_FALSE(cv->poza->pixmap().isNull());  // the photo, decoded in memory
        EXPECT_EQ(dm->studii.recordCount(), 1);
        // Puts the file into the record being edited. The click on the confirm button after it is
        // what saves the record.
        cv->PozaClick();
        cv->bDeAcord->click();
    });
    menu->press(MenuTarget::PersonalData);
    // The column must equal the base64 of the file itself: a picture decoded and encoded again
    // could differ in its bytes.
    EXPECT_EQ(db().scalar(QStringLiteral("select poza from %1 where id = $1").arg(t("personal")), {ion}).toString(),
              QString::fromLatin1(jpeg(Qt::blue).toBase64()));
    EXPECT_FALSE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("tmp.jpg")));
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(PersonnelProgramTest, TheActionsMenuShowsItsHotKeysAndDatePersonaleOpensThePersonalData)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    createForms();
    TfMeniuPersonal *actions = program->actionsMenu();
    // The letter after the ampersand becomes the underlined one, and the ampersand disappears.
    EXPECT_EQ(TfMeniuPersonal::hotKeyMarkup("Date &personale"), "Date <u>p</u>ersonale");
    // Two actions carry this letter, "Date &personale" at 1 and "&Pontaj" at 3, and the first in
    // the list wins. Case does not matter, as the mark is on a small p.
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('P')), 1);
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('m')), 5);  // "Pri&me"
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('z')), -1);
    for (int i = 0; i < actions->actiuni->count(); ++i)
        EXPECT_FALSE(actions->actiuni->item(i)->text().contains('&')) << i;
    bool shown = false;
    // The check closes the window itself with reject, and whenModal then leaves it alone.
    whenModal(program->personalData(), [&](QWidget *) {
        shown = true;
        program->personalData()->reject();
    });
    actions->run(1);
    EXPECT_TRUE(shown);
}

TEST_F(PersonnelProgramTest, FisaPersonalAndCautaCorOpenTheirOwnWindows)
{
    createForms();
    TfEPersonal *menu = program->personnelMenu();
    menu->pickSection = [this] { return std::optional<qlonglong>(section); };
    int employees = -1;
    // Starts at -1 above, so a window that did not open cannot pass for one with a filtered list.
    whenModal(program->employeeCards(), [&](QWidget *) { employees = dm->tPersonal.recordCount(); });
    menu->press(MenuTarget::EmployeeFile);
    EXPECT_EQ(employees, 1);  // the section's employees, the filter removed afterwards
    EXPECT_FALSE(dm->tPersonal.filtered());
    bool picked = false;
    whenModal(program->occupationPicker(), [&](QWidget *) { picked = true; });
    program->employeeRecord()->JvXPButton1Click();
    EXPECT_TRUE(picked);
    EXPECT_EQ(program->occupationPicker()->programFolder, QCoreApplication::applicationDirPath());
}

TEST_F(PersonnelProgramTest, EveryFormFitsTheScreenOfAClerk)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    createForms();
    QStringList problems;
    // Searches the whole tree under owner, so a dialog added to the program later is checked here
    // without a change to the test.
    const QList<QDialog *> forms = owner->findChildren<QDialog *>();
    for (QDialog *form : forms) {
        problems << zv::test::formFitProblems(form);
        if (form == program->employeeRecord()) {
            // the employee list shows at least eight rows
            EXPECT_GE(program->employeeRecord()->dbg->height(),
                      program->employeeRecord()->dbg->horizontalHeader()->height()
                          + 8 * program->employeeRecord()->dbg->verticalHeader()->defaultSectionSize());
            zv::test::keepScreenShot(form, QStringLiteral("personnel_forms"), QStringLiteral("fPersonal"));
        }
        form->hide();
    }
    // Guards the next check: with no dialogs found, the list of problems would be empty as well.
    EXPECT_GT(forms.size(), 5);
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// In the table, true means refused, and each column is one set of rights. A mark closes actions
// rather than opening them: the payroll mark closes 0, 1, 2 and 7, the personnel mark closes 3 to
// 6, and no mark, administrator or guest closes nothing.
TEST(MeniuPersonal, EachActionIsRefusedAsTheMainMenuEntryThatLeadsThere)
{
    // the eight actions against no right, each right alone
    const DrepturiUtilizator none, administrare{true, false, false, false}, salarizare{false, true, false, false},
        personal{false, false, true, false}, guest{false, false, false, true};
    struct Case {
        const char *action;
        bool none, administrare, salarizare, personal, guest;
    };
    const Case cases[] = {
        {"Date &salarizare", false, false, true, false, false},
        {"Date &personale", false, false, true, false, false},
        {"Drepturi &banesti", false, false, true, false, false},
        {"&Pontaj", false, false, false, true, false},
        {"&Avans", false, false, false, true, false},
        {"Pri&me", false, false, false, true, false},
        {"Alte &drepturi salariale", false, false, false, true, false},
        {"&Transfer", false, false, true, false, false},
    };
    // An action added to the menu without a row here fails at once instead of going unchecked.
    ASSERT_EQ(std::size(cases), size_t(TfMeniuPersonal::actions().size()));
    for (const Case &c : cases) {
        // Found by its caption, so the rows above need not follow the order of the menu. A caption
        // that was changed gives -1 and stops the test.
        const int i = TfMeniuPersonal::actions().indexOf(QLatin1String(c.action));
        ASSERT_GE(i, 0) << c.action;
        EXPECT_EQ(TfMeniuPersonal::refuzata(i, none), c.none) << c.action;
        EXPECT_EQ(TfMeniuPersonal::refuzata(i, administrare), c.administrare) << c.action;
        EXPECT_EQ(TfMeniuPersonal::refuzata(i, salarizare), c.salarizare) << c.action;
        EXPECT_EQ(TfMeniuPersonal::refuzata(i, personal), c.personal) << c.action;
        EXPECT_EQ(TfMeniuPersonal::refuzata(i, guest), c.guest) << c.action;
    }
    // the advances of a user marked both payroll user and personnel user: closed to him with
    // the payroll, as the main menu's "Avans"
    EXPECT_TRUE(TfMeniuPersonal::refuzata(4, {false, true, true, false}));
    // Marks add up: the personnel mark alone closes "&Pontaj", and the payroll mark beside it does
    // not open it again.
    EXPECT_TRUE(TfMeniuPersonal::refuzata(3, {false, true, true, false}));
}

class MeniuPersonalTest : public PersonnelProgramTest {
protected:
    void SetUp() override
    {
        PersonnelProgramTest::SetUp();
        // Both employees get a January pay row, which the pay windows need in order to edit
        // something. They come before the refresh and before the windows are made.
        addPayRow(pop, 1, 2011, 1000);
        addPayRow(ion, 1, 2011, 1200);
        dm->tPersonal.refresh();
        createForms();
        menu = program->actionsMenu();
    }

    // Runs `check` with the menu in front.
    void withMenu(std::function<void()> check)
    {
        // Queued before exec, which then blocks until whenModal closes the menu after the check. A
        // test therefore goes on only when the check is done.
        whenModal(menu, [check](QWidget *) { check(); });
        menu->exec();
    }

    qlonglong current() { return dm->tPersonal["id"].asLargeInt(); }

    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after boxes because it holds a pointer to them: destruction runs in reverse, so it
    // lets go of them while they still exist.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    TfMeniuPersonal *menu = nullptr;
};

TEST_F(MeniuPersonalTest, EnterOpensTheActionsThenTheFileOfTheEmployeeUnderTheCursor)
{
    QList<qlonglong> files;
    // Replaces the opening of the employee file with a note of who was current, so Enter can be
    // pressed without a second window.
    menu->details = [&] { files << current(); };
    dm->tPersonal.locate("id", ion);
    withMenu([&] {
        EXPECT_FALSE(menu->actiuniExpandate());
        EXPECT_EQ(menu->focusWidget(), menu->dbg);
        QTest::keyClick(menu->dbg, Qt::Key_Return);
        EXPECT_TRUE(menu->actiuniExpandate());
        EXPECT_TRUE(menu->actiuniDeschise);
        // The first Enter remembers the employee and moves tSectii to his section. It does not
        // open his file yet.
        EXPECT_EQ(menu->idSalariat, ion);
        EXPECT_EQ(dm->tSectii["id"].asLargeInt(), other);
        EXPECT_TRUE(files.isEmpty());
        // another row, then Enter: the file of the employee now under the cursor
        dm->tPersonal.locate("id", pop);
        // Opening the actions may have moved the focus, and Enter must reach the grid again.
        menu->dbg->setFocus();
        QTest::keyClick(menu->dbg, Qt::Key_Return);
        // The file is that of pop under the cursor, not of ion, who was remembered by the first
        // Enter. Opening it also folds the actions.
        EXPECT_EQ(files, QList<qlonglong>{pop});
        EXPECT_FALSE(menu->actiuniDeschise);
        EXPECT_FALSE(menu->actiuniExpandate());
        // and the next Enter opens the actions again
        QTest::keyClick(menu->dbg, Qt::Key_Return);
        EXPECT_EQ(menu->idSalariat, pop);
        // Still one file: after the fold the cycle starts over, so this Enter opened the actions
        // and not a file.
        EXPECT_EQ(files.size(), 1);
    });
}

TEST_F(MeniuPersonalTest, TheMarcaSearchIgnoresCaseAndReportsAMissingNumber)
{
    db().exec(QStringLiteral("update %1 set marca = 'A7' where id = $1").arg(t("personal")), {ion});
    dm->tPersonal.refresh();
    dm->tPersonal.locate("id", pop);
    withMenu([&] {
        menu->marca->setText("999");
        QTest::keyClick(menu->marca, Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList{"Marca inexistenta!!!"});
        // A failed search leaves the cursor where it was.
        EXPECT_EQ(current(), pop);
        // Small letters typed against the stored A7.
        menu->marca->setText("a7");
        QTest::keyClick(menu->marca, Qt::Key_Return);
        EXPECT_EQ(current(), ion);
        // Still the one message from the failed search: a hit reports nothing.
        EXPECT_EQ(boxes.texts().size(), 1);
    });
}

TEST_F(MeniuPersonalTest, ActionsOpenTheirWindowsOnTheEmployeeAndPutTheEmployeesBack)
{
    dm->tPersonal.locate("id", ion);
    // "Pri&me" and "Alte &drepturi salariale": the window edits his pay row among his section's
    QStringList seen;
    // The two windows have different classes, so both are cast to their common base to share one
    // loop.
    for (FereastraSalarizare *w : {static_cast<FereastraSalarizare *>(program->bonuses()),
                                   static_cast<FereastraSalarizare *>(program->otherRights())}) {
        whenModal(w, [&, w](QWidget *) {
            seen << w->windowTitle();
            EXPECT_TRUE(w->editing());
            EXPECT_EQ(dm->qSalarizare["idpers"].asLargeInt(), ion);
            // There are two pay rows in January, one for each section, so 1 proves that the window
            // is limited to the section of ion.
            EXPECT_EQ(dm->qSalarizare.recordCount(), 1);
        });
        // 5 and 6 are the positions of "Pri&me" and "Alte &drepturi salariale" in the list of
        // actions.
        menu->run(w == program->bonuses() ? 5 : 6);
    }
    EXPECT_EQ(seen, (QStringList{"Prime pentru : ION ION", "Alte drepturi pentru : ION ION"}));
    EXPECT_EQ(current(), ion);

    // "&Transfer": the employee stays under the cursor and the sections follow his new one
    menu->transfer = [this] {
        // Acts for the transfer window: ion moves from BIROU to PRODUCTIE and the row is posted
        // before the menu takes over again.
        dm->tPersonal["idsectie"].setValue(section);
        dm->tPersonal.post();
        return 1;
    };
    menu->run(7);
    EXPECT_EQ(current(), ion);
    EXPECT_EQ(dm->tPersonal["idsectie"].asLargeInt(), section);
    // Must follow the new section in the employee's row, not the one he had when the action
    // started.
    EXPECT_EQ(dm->tSectii["id"].asLargeInt(), section);
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Browse);
}

TEST_F(MeniuPersonalTest, DrepturiBanestiEditsTheEmployeesEntitlementsAmongHisSection)
{
    // February differs on purpose. A lookup that ignored the working month could take this row and
    // show another page, while January's row keeps the column default.
    db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (2, 2011, 1)").arg(t("parametri")));
    dm->tParametrii.refresh();
    dm->tPersonal.locate("id", ion);
    TfPersonalDrepturiBanesti *w = program->entitlements();
    ASSERT_TRUE(w);
    // The checks sit inside the window, so without this flag a window that did not open would let
    // the test pass.
    bool seen = false;
    whenModal(w, [&](QWidget *) {
        seen = true;
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(w->windowTitle(), "Drepturi banesti pentru : ION ION");
        EXPECT_EQ(dm->qSalarizare["idpers"].asLargeInt(), ion);
        EXPECT_EQ(w->pagini->currentIndex(), 0);  // the working month's salary type, not February's
        EXPECT_TRUE(w->bc3->isEnabled());
    });
    menu->run(2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(current(), ion);
    EXPECT_FALSE(dm->tPersonal.filtered());
}

TEST_F(MeniuPersonalTest, AFailingActionStillRemovesTheSectionFilterAndComesBack)
{
    dm->tPersonal.locate("id", ion);
    // The menu is not opened with Enter here, so the remembered employee is set by hand before
    // run.
    menu->idSalariat = ion;
    // Openers are keyed by caption, and index 1 is "Date &personale". The filter is checked
    // inside, so the test knows there was one to remove when the exception comes.
    menu->open.insert(TfMeniuPersonal::actions()[1], [this] {
        EXPECT_TRUE(dm->tPersonal.filtered());
        EXPECT_EQ(dm->tPersonal.recordCount(), 1);
        dm->tPersonal.locate("id", ion);
        throw std::runtime_error("the window failed");
    });
    // The exception has to reach the caller, but after the menu has put things back: both
    // employees visible, no filter text, ion current and no edit pending.
    EXPECT_THROW(menu->run(1), std::runtime_error);
    EXPECT_FALSE(dm->tPersonal.filtered());
    EXPECT_EQ(dm->tPersonal.filter(), "");
    EXPECT_EQ(dm->tPersonal.recordCount(), 2);
    EXPECT_EQ(current(), ion);
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Browse);
}

TEST_F(MeniuPersonalTest, TheRightsOfTheUserRefuseTheActions)
{
    int opened = 0;
    for (const QString &a : TfMeniuPersonal::actions())
        menu->open.insert(a, [&opened] { ++opened; });
    // The transfer has a callback of its own beside the keyed openers, so it needs its own
    // counter.
    menu->transfer = [&opened] { ++opened; return 2; };
    // Set on the data module while the menu already exists: rights are looked at on each run, so a
    // change counts at once.
    dm->dreptPersonal = true;
    for (int i : {3, 5, 6})
        menu->run(i);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(boxes.texts().size(), 3);
    dm->dreptPersonal = false;
    dm->dreptSalarizare = true;
    for (int i : {1, 2, 7})
        menu->run(i);
    EXPECT_EQ(opened, 0);
    // The payroll mark closes neither 4 nor 5, so both open and the message count stays at six,
    // three from each group of refusals.
    menu->run(4);  // the advances with the payroll right
    menu->run(5);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(boxes.texts(), QStringList(6, "Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
    // The advances are the payroll's: a user without a mark has them, the personnel user not.
    dm->dreptSalarizare = false;
    menu->run(4);
    EXPECT_EQ(opened, 3);
    dm->dreptPersonal = true;
    menu->run(4);
    EXPECT_EQ(opened, 3);
    // The seventh message comes from the last run of action 4, now refused by the personnel mark.
    EXPECT_EQ(boxes.texts(), QStringList(7, "Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
}

} // namespace

namespace {

class DatePersonaleTest : public PersonnelProgramTest {
protected:
    void SetUp() override
    {
        PersonnelProgramTest::SetUp();
        // Stored before the refresh and before the windows are made, so ion has a red photo from
        // the start. The other employee has none.
        db().exec(QStringLiteral("update %1 set poza = $1 where id = $2").arg(t("personal")),
                  {QString::fromLatin1(jpeg(Qt::red).toBase64()), ion});
        db().exec(QStringLiteral("insert into %1 (nume) values ('SIBIU')").arg(t("localitati")));
        dm->tPersonal.refresh();
        createForms();
        cv = program->personalData();
    }

    // A picture file of exactly `size` bytes: a JPEG followed by padding, which readers ignore.
    QString photoFile(qint64 size)
    {
        QByteArray bytes = jpeg(Qt::blue);
        // A size below that of the picture itself would leave a negative length for the padding.
        EXPECT_LE(bytes.size(), size);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        // The size is part of the name, so files of different sizes do not overwrite one another,
        // and the same size gives the same file again.
        const QString path = QDir(files.path()).filePath(QStringLiteral("poza%1.jpg").arg(size));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file closes when f goes out of scope on return, so all bytes are written before a
        // caller reads it.
        f.write(bytes);
        return path;
    }

    QString storedPhoto(qlonglong id)
    {
        // A null and an empty photo both read as empty text, so a deleted photo compares the same
        // whichever way it is stored.
        return db().scalar(QStringLiteral("select coalesce(poza, '') from %1 where id = $1").arg(t("personal")), {id}).toString();
    }

    // "Date personale" of the actions menu on `id`, running `check` in the window.
    void onEmployee(qlonglong id, std::function<void()> check)
    {
        // The cursor is placed before the action runs, since the action works on the current
        // employee. Action 1 then blocks until the window closes.
        dm->tPersonal.locate("id", id);
        whenModal(cv, [check](QWidget *) { check(); });
        program->actionsMenu()->run(1);
    }

    QTemporaryDir files;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    TfCV *cv = nullptr;
};

// The limit applies to the bytes of the file and includes 14000 itself. The stored text is longer:
// 14000 bytes make 4667 groups of three, the last one padded, and so 18668 characters of base64.
TEST_F(DatePersonaleTest, APhotoFileOf14000BytesIsTakenOneByteMoreIsRefused)
{
    const QString before = storedPhoto(ion);
    QString file = photoFile(14001);
    // Captured by reference, so assigning file later changes what the next click picks.
    cv->pickPicture = [&file] { return file; };
    onEmployee(ion, [&] {
        EXPECT_TRUE(cv->editing());
        EXPECT_EQ(cv->windowTitle(), "Date personale pentru : ION ION");
        cv->PozaClick();
        EXPECT_EQ(boxes.texts(), QStringList{"Fisierele trebuie sa aiba dimensiunea mai mica de 10k!"});
        // A refused file must leave the field as it was, not empty it.
        EXPECT_EQ(dm->tPersonal["poza"].asString(), before);
        file = photoFile(14000);
        cv->PozaClick();
        // Still the one message, so the second file was taken without complaint.
        EXPECT_EQ(boxes.texts().size(), 1);
        cv->bDeAcord->click();
        EXPECT_FALSE(cv->editing());
        EXPECT_EQ(cv->windowTitle(), "Date personale");
    });
    // Writes the same bytes under the same name again, to have them for the comparison with the
    // column.
    QFile f(photoFile(14000));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString stored = storedPhoto(ion);
    EXPECT_EQ(stored, QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()), bytes);  // the round trip
}

TEST_F(DatePersonaleTest, DeletingThePhotoIsUndoneByCancelAndKeptByConfirm)
{
    const QString before = storedPhoto(ion);
    // Without a photo to begin with, the comparison after Cancel would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    onEmployee(ion, [&] {
        EXPECT_FALSE(cv->poza->pixmap().isNull());
        // Clears the picture and the pending record. The stored photo stays until the confirm
        // button is clicked.
        cv->bStergePoza->click();
        EXPECT_TRUE(cv->poza->pixmap().isNull());
        cv->bRenunta->click();
    });
    EXPECT_EQ(storedPhoto(ion), before);
    onEmployee(ion, [&] {
        cv->bStergePoza->click();
        cv->bDeAcord->click();
    });
    EXPECT_EQ(storedPhoto(ion), "");
}

TEST_F(DatePersonaleTest, ALocalityNotInTheListIsAddedOrLosesItsLastLetter)
{
    QStringList asked;
    // Acts for the localities editor: MEDIAS is really added to the table, COPSA is not, and both
    // come back unchanged.
    cv->selecteazaLocalitate = [&](const QString &text) {
        asked << text;
        if (text == "MEDIAS")  // added in the localities editor
            db().exec(QStringLiteral("insert into %1 (nume) values ('MEDIAS')").arg(t("localitati")));
        return text;
    };
    onEmployee(pop, [&] {
        cv->ZANBOAutoCompletitionEdit1->setText("MEDIAS");
        cv->localitateNegasita();
        EXPECT_EQ(cv->ZANBOAutoCompletitionEdit1->text(), "MEDIAS");
        // The cursor stands after the sixth letter, at the end, so typing can go on.
        EXPECT_EQ(cv->ZANBOAutoCompletitionEdit1->cursorPosition(), 6);
        cv->ZANBOAutoCompletitionEdit1->setText("COPSA");
        // COPSA is still missing after the editor, so its last letter is dropped and COPS remains.
        cv->localitateNegasita();
        EXPECT_EQ(cv->ZANBOAutoCompletitionEdit1->text(), "COPS");
        // Gives up the edit, so the typed localities are not stored for pop.
        cv->bRenunta->click();
    });
    EXPECT_EQ(asked, (QStringList{"MEDIAS", "COPSA"}));
}

TEST_F(DatePersonaleTest, FromThePersonnelMenuItBrowsesFromTheFirstEmployee)
{
    TfEPersonal *menu = program->personnelMenu();
    menu->pickSection = [this] { return std::optional<qlonglong>(other); };
    whenModal(cv, [&](QWidget *) {
        // From this menu the window starts in browsing, while the actions menu opens it already in
        // edit. The confirm and delete buttons follow that state.
        EXPECT_FALSE(cv->editing());
        EXPECT_EQ(cv->windowTitle(), "Date personale");
        EXPECT_FALSE(cv->bDeAcord->isVisible());
        EXPECT_FALSE(cv->bStergePoza->isEnabled());
        // Enter in the list edits the employee under the cursor, Esc in a field browses again
        QTest::keyClick(cv->dbg, Qt::Key_Return);
        EXPECT_TRUE(cv->editing());
        EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);
        QTest::keyClick(cv->fields.first(), Qt::Key_Escape);
        // The window's own editing state and the dataset's state part here: the first ends on Esc,
        // the second does not.
        EXPECT_FALSE(cv->editing());
        EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);  // the changes stay pending
    });
    menu->press(MenuTarget::PersonalData);
    // The edit left pending by Esc must be finished by the time the menu entry returns.
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Browse);
}

} // namespace

namespace {

TEST_F(MeniuPersonalTest, DetaliiSalariatOpensTheEmployeeFileWhichStepsAndClosesOnEsc)
{
    // The new ids are not read back: the 1 used for the county and the locality counts on these
    // being the first rows of their tables.
    db().exec(QStringLiteral("insert into %1 (nume, idjudet) values ('SIBIU', 1)").arg(t("localitati")));
    db().exec(QStringLiteral("insert into %1 (nume) values ('SIBIU')").arg(t("judete")));
    db().exec(QStringLiteral("update %1 set strada = 'Lalelelor', nr = '5', idlocalitate = 1, tip_contract = 6, "
                             "initiala = 'I' where id = $1").arg(t("personal")),
              {ion});
    // The half shows the rounding: 1235.5 appears as 1236 in the file.
    db().exec(QStringLiteral("update %1 set tarifar = 1235.5 where idpers = $1").arg(t("salarizare")), {ion});
    // Some of the four may be open already. Those are read again to see the rows written through
    // db(), the closed ones are opened. The casts give the list one common type.
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm->tLocalitati), static_cast<zv::data::DataSet *>(&dm->tJudete),
                                 static_cast<zv::data::DataSet *>(&dm->tSalarizare), static_cast<zv::data::DataSet *>(&dm->tPersonal)})
        d->isActive() ? d->refresh() : d->open();
    TfArataPersoana *file = program->employeeFile();
    dm->tPersonal.locate("id", ion);
    QStringList seen;
    whenModal(file, [&](QWidget *) {
        // Taken while ion is current, so his values are on the labels. Contract type 6 shows
        // nothing after its caption.
        seen << file->Label1->text() << file->text("Label6")->text() << file->text("Label18")->text()
             << file->text("Label3")->text() << file->text("Label10")->text() << file->text("ll1")->text();
        // the next employee, then back; Esc in the certificates list closes
        file->UltimaClick();
        seen << file->Label1->text();
        file->PrimaClick();
        // Esc is sent to the certificates grid and not to the window, so the grid has to pass it
        // on.
        QTest::keyClick(file->DBGrid3, Qt::Key_Escape);
        seen << (file->isVisible() ? "open" : "closed");
    });
    menu->details();
    // The name is surname, initial and first name with a space between them. ION has the initial
    // I, POP has none, which leaves two spaces in "POP  ION".
    EXPECT_EQ(seen, (QStringList{"ION I ION", "Sectia: BIROU", "Adresa: Str. Lalelelor nr. 5 SIBIU SIBIU",
                                 "Tip contract: ", " Salariul de incadrare: 1236",
                                 "Total zile lucratoare - medical = 0", "POP  ION", "closed"}));
    // The file must close its working query when it is left.
    EXPECT_FALSE(dm->qManevra.isActive());
    EXPECT_EQ(current(), ion);
}

} // namespace
