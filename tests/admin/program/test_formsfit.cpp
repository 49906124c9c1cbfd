// Administration in the running program, over a company with a month and an employee: the
// special-operations menu and every window its buttons open, made as the program makes them under
// the main window, each fits a 1280 x 800 screen.
#include "../../reports/reportsfixture.h"

#include <adminprogram.h>
#include <tfoperatiispeciale.h>

#include <formfit.h>
#include <seedtexts.h>
#include <messageboxes.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <tfsarbatori.h>

namespace {

class AdminForms : public zv::test::ReportsTest {
protected:
    static void SetUpTestSuite()
    {
        ReportsTest::SetUpTestSuite();
        // the country column the shell adds to the list of companies at start-up
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
        db().tryExec(schemaseed::sarbatoriText()); // the calendar of the legal holidays' form
    }
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        angajat(sectie(QStringLiteral("PRODUCTIE")), QStringLiteral("ANA"), 2000);
        deschide();
        ::dm = dm.get(); // the legal holidays' form reads the program's data module
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        boxes.reset();
        owner.reset();
        ::dm = nullptr;
        ReportsTest::TearDown();
    }

    std::unique_ptr<QWidget> owner;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace

TEST_F(AdminForms, TheMenuAndEveryWindowFitTheScreenOfAClerk)
{
    owner = std::make_unique<QWidget>();
    zv::admin::AdminProgram program(*dm, *extra);
    program.createForms(owner.get(), {});
    const QList<QDialog *> dialogs = owner->findChildren<QDialog *>();
    QStringList swept;
    for (QDialog *window : dialogs)
        swept << window->objectName();
    const QStringList problems =
        zv::test::sweepForms(QList<QWidget *>(dialogs.begin(), dialogs.end()), QStringLiteral("admin_forms"));
    EXPECT_GE(dialogs.size(), 7) << swept.join(' ').toStdString();
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script.texts(), QStringList{});
}

TEST_F(AdminForms, TheUsersTheHolidaysAndTheNoteTypesHaveTheirButtons)
{
    owner = std::make_unique<QWidget>();
    zv::admin::AdminProgram program(*dm, *extra);
    zv::admin::AdminHooks hooks;
    int noteTypes = 0;
    hooks.tipuriNote = [&noteTypes] { ++noteTypes; };
    program.createForms(owner.get(), std::move(hooks));
    dm->dreptAdministrare = true;
    zv::admin::TfOperatiiSpeciale &menu = *program.menu();
    // The modal windows close as soon as they show; the menu opened them.
    QStringList shown;
    for (char key : {'5', 'S'}) {
        QTimer::singleShot(0, [&shown] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown << w->objectName();
                w->close();
            }
        });
        menu.press(key);
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("fUtilizatori"), QStringLiteral("fSarbatori")}));
    EXPECT_EQ(fSarbatori, owner->findChild<QDialog *>(QStringLiteral("fSarbatori")));
    menu.press('E');
    EXPECT_EQ(noteTypes, 1);
    owner.reset();
    EXPECT_EQ(fSarbatori, nullptr);
}
