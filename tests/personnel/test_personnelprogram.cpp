/*
 * Drives the personnel program as a user would, with its real data modules and forms, and checks
 * the datasets, the database rows and the windows. The fixture seeds two employees in two
 * sections, opens the data modules on January 2011 and builds the forms only when a test asks for
 * them. Opening a modal window blocks the test, so the checks are queued with whenModal before the
 * window opens and run inside its event loop. Message boxes and pickers are replaced where they
 * would wait for a person.
 */
#include "companyfixture.h"
#include "../core/data/companyschema.h"

#include <forms/tfcv.h>
#include <forms/tfpersonal.h>
#include <program/personnelprogram.h>
#include <program/tfepersonal.h>
#include <program/tfmeniupersonal.h>

#include <udm.h>
#include <uextra_dm.h>
#include <unav.h>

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
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::corText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The search path belongs to one database session, so it is set on the connection dm has
        // just opened.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        extra = std::make_unique<Textra_dm>(*dm);
        section = addSection("PRODUCTIE");
        other = addSection("BIROU");
        // The numbers 41 and 5 matter: the first test expects the next one to be 42, and the menu
        // test expects to read 5.
        pop = addEmployee(section, "POP", "41");
        ion = addEmployee(other, "ION", "5");
        db().exec(QStringLiteral("insert into %1 (luna, anul) values (1, 2011)").arg(t("parametri")));
        db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'COPIL')").arg(t("coasigurati")), {ion});
        program = std::make_unique<PersonnelProgram>(*dm, *extra);
        // the company opening
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2011, 1);
    }

    void TearDown() override
    {
        // Takes things down in the reverse of their creation: the forms under `owner` first, then
        // the program, which was built on both data modules, then `extra`, which was built on
        // `dm`.
        owner.reset();
        program.reset();
        extra.reset();
        dm.reset();
    }

    void createForms()
    {
        // Kept out of SetUp because the first test needs to append an employee while no form
        // exists.
        owner = std::make_unique<QWidget>();
        program->createForms(owner.get());
    }

    // Runs `check` once `expected` is the modal window in front, then closes it.
    static void whenModal(QWidget *expected, std::function<void(QWidget *)> check)
    {
        // A zero timer fires only when an event loop runs, so this call has to come before the
        // exec() or action that opens the window. While another window is in front it queues
        // itself again. If the expected one never comes, `check` does not run and nothing fails
        // here, so a test needs its own proof, such as `shown`.
        QTimer::singleShot(0, [expected, check] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w != expected) {
                whenModal(expected, check);  // not up yet
                return;
            }
            check(w);
            // The check may have closed the window itself. Otherwise it is closed with 2, which is
            // neither QDialog::Accepted (1) nor Rejected (0).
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
    // The schema reads without the trailing dot that SetUp put into dm->schema.
    EXPECT_EQ(dm->company()->schema(), "zovirav0001");
    Tdm closed(dir.path());
    EXPECT_FALSE(closed.company().has_value());  // no company open yet

    dm->tPersonal.append();  // no form in front: numbered and given its defaults
    // The new number is one above 41 although ION, with 5, was added later. Compared as text, "5"
    // would come after "41" and lead to 6.
    EXPECT_EQ(dm->tPersonal["marca"].asString(), "42");
    EXPECT_EQ(dm->tPersonal["orenormale"].asInteger(), 8);
    dm->tPersonal["nume"].setValue(QStringLiteral("NOU"));
    dm->tPersonal["idsectie"].setValue(other);
    dm->tPersonal.post();
    const qlonglong id = dm->tPersonal["id"].asLargeInt();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1 and pensionar = false and nrcopii = 0").arg(t("personal")), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {id}), other);

    // The form in front is the top modal window, by its class name.
    createForms();
    EXPECT_EQ(ProgramFormContext::formName(program->employeeRecord()), "TfPersonal");
    QString front;
    // The name is read while the menu is up and kept in `front`, because the menu is no longer the
    // active window once exec() returns.
    whenModal(program->actionsMenu(), [&](QWidget *) { front = program->context().activeForm(); });
    program->actionsMenu()->exec();
    EXPECT_EQ(front, "TfMeniuPersonal");
}

TEST_F(PersonnelProgramTest, TheActionsMenuShowsTheMarcaAndOpensTheRecordInEditOnItsEmployee)
{
    // The texts of message boxes are collected here instead of being shown. The exact list
    // compared at the end also proves that the steps before the refusal gave no message.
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
        // Returns only after the nested check above has run and the record has closed, so the next
        // two lines see the state left behind: no filter, and still on ION.
        menu->DateSalarizare();
        EXPECT_FALSE(dm->tPersonal.filtered());
        EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ion);

        // refused with the salary right set
        dm->dreptSalarizare = true;
        menu->run(0);
        EXPECT_EQ(boxes.texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    });
    menu->exec();
}

TEST_F(PersonnelProgramTest, ThePersonnelMenuShowsOneSectionAndAlwaysRemovesTheFilter)
{
    TfEPersonal menu(*dm);
    std::optional<qlonglong> picked;
    menu.pickSection = [&] { return picked; };
    QList<int> seen;  // the employees each opened form saw
    QStringList opened;
    for (MenuTarget target : {MenuTarget::EmployeeFile, MenuTarget::Transfers, MenuTarget::StaffingTables,
                              MenuTarget::Certificates, MenuTarget::Decisions, MenuTarget::ContractAmendments})
        menu.open.insert(target, [&, target] {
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
    EXPECT_EQ(dm->tPersonal.filter(), "");

    picked.reset();  // these three open without a pick
    for (MenuTarget target : {MenuTarget::StaffingTables, MenuTarget::Decisions, MenuTarget::ContractAmendments})
        menu.press(target);
    // The first two forms saw only POP, the one employee of the picked section; the last three saw
    // both employees.
    EXPECT_EQ(seen, (QList<int>{1, 1, 2, 2, 2}));
}

TEST_F(PersonnelProgramTest, PersonalDataOpensTheEducationOfTheEmployeeAndRestoresTheFolder)
{
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'LICEU')").arg(t("studii")), {ion});
    TfEPersonal menu(*dm);
    menu.programFolder = dir.path();
    menu.pickSection = [this] { return std::optional<qlonglong>(other); };
    const QString before = QDir::currentPath();
    // Starts at -1 so that a form that never opened differs from one that found no rows.
    int rows = -1;
    menu.open.insert(MenuTarget::PersonalData, [&] {
        rows = dm->studii.recordCount();
        QDir::setCurrent(QDir::tempPath());  // the photo dialog browsed elsewhere
    });
    menu.press(MenuTarget::PersonalData);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(dm->studii.isActive());
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(menu.caleFotografie, QDir(dir.path()).filePath("tmp.jpg"));
    EXPECT_FALSE(dm->tPersonal.filtered());
}

} // namespace

namespace {

// Encodes a small picture in memory. The photo test calls it again with the same colour to get the
// expected bytes, so equal input has to give equal output.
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
    // The photo was written through the fixture's connection after dm had opened its datasets, so
    // the rows are read again.
    dm->tPersonal.refresh();
    createForms();
    TfEPersonal *menu = program->personnelMenu();
    menu->pickSection = [this] { return std::optional<qlonglong>(other); };
    TfCV *cv = program->personalData();
    QTemporaryDir pictures;
    const QString file = QDir(pictures.path()).filePath("noua.jpg");
    {
        // The inner block closes the file, and so writes it out, before the form reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg(Qt::blue));
    }
    cv->pickPicture = [file] { return file; };
    whenModal(cv, [&](QWidget *) {
        EXPECT_FALSE(cv->poza->pixmap().isNull());  // the photo, decoded in memory
        EXPECT_EQ(dm->studii.recordCount(), 1);
        cv->PozaClick();
        cv->bDeAcord->click();
    });
    menu->press(MenuTarget::PersonalData);
    // The column holds the base64 text of the chosen file's own bytes, so the new picture must
    // arrive unchanged.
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
    // The & is dropped and the letter after it underlined. The same letter finds the action in
    // either case: 'P' gives 1 and 'm' gives 5, while a letter no action uses gives -1.
    EXPECT_EQ(TfMeniuPersonal::hotKeyMarkup("Date &personale"), "Date <u>p</u>ersonale");
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('P')), 1);
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('m')), 5);  // "Pri&me"
    EXPECT_EQ(TfMeniuPersonal::actionOfHotKey(QChar('z')), -1);
    for (int i = 0; i < actions->actiuni->count(); ++i)
        EXPECT_FALSE(actions->actiuni->item(i)->text().contains('&')) << i;
    bool shown = false;
    whenModal(program->personalData(), [&](QWidget *) {
        shown = true;
        program->personalData()->reject();
    });
    actions->run(1);
    EXPECT_TRUE(shown);
}

TEST_F(PersonnelProgramTest, EveryFormFitsTheScreenOfAClerk)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    createForms();
    QStringList problems;
    const QList<QDialog *> forms = owner->findChildren<QDialog *>();
    for (QDialog *form : forms) {
        // Collected over all forms and compared once at the end, so one run reports every form
        // that does not fit.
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
    // Without forms the list of problems would be empty too, so at least six must have been looked
    // at.
    EXPECT_GT(forms.size(), 5);
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
