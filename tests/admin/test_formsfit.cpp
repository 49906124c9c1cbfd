// Administration in the running program, over a company with a month and an employee: the
// special-operations menu and every window its buttons open, made as the program makes them under
// the main window, each fits a 1280 x 800 screen.
#include "../reports/reportsfixture.h"

#include <adminprogram.h>
#include <tfoperatiispeciale.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QDialog>

namespace {

class AdminForms : public zv::test::ReportsTest {
protected:
    static void SetUpTestSuite()
    {
        ReportsTest::SetUpTestSuite();
        // the country column the shell adds to the list of companies at start-up
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        angajat(sectie(QStringLiteral("PRODUCTIE")), QStringLiteral("ANA"), 2000);
        deschide();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        boxes.reset();
        owner.reset();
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
