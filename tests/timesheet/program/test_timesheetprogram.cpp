#include "timesheetfixture.h"

#include <timesheetprogram.h>
#include <tfpontajsalarizare.h>

#include <program/personnelprogram.h>
#include <program/tfmeniupersonal.h>

#include <QLineEdit>

namespace {

class TimesheetProgramTest : public zv::test::TimesheetTest {
protected:
    void TearDown() override
    {
        owner.reset();
        timesheet.reset();
        personnel.reset();
        TimesheetTest::TearDown();
    }

    void start()
    {
        open();
        personnel = std::make_unique<zv::personnel::PersonnelProgram>(*dm, *extra);
        timesheet = std::make_unique<zv::timesheet::TimesheetProgram>(*dm, *extra);
        owner = std::make_unique<QWidget>();
        timesheet->createForms(owner.get(), *personnel);
    }

    std::unique_ptr<zv::personnel::PersonnelProgram> personnel;
    std::unique_ptr<zv::timesheet::TimesheetProgram> timesheet;
    std::unique_ptr<QWidget> owner;
};

TEST_F(TimesheetProgramTest, PontajOfTheActionsMenuEditsItsEmployeeAndGivesHimBack)
{
    const qlonglong other = addSection(QStringLiteral("BIROU"));
    const qlonglong pop = employee(QStringLiteral("POP"));
    const qlonglong ana = addEmployee(other, QStringLiteral("ANA"));
    addPayRow(ana, 1, 2011, 3000);
    start();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), ana));
    zv::timesheet::TfPontajSalarizare *form = timesheet->pontaj();
    ASSERT_NE(form, nullptr);
    bool editing = false;
    QString caption;
    qlonglong row = 0;
    whenModal(form, [&] {
        editing = form->editing();
        caption = form->windowTitle();
        row = dm->qSalarizare["idpers"].asLargeInt();
        dm->tPersonal.locate(QStringLiteral("id"), pop);  // the window moved the employees
    });
    personnel->actionsMenu()->run(zv::personnel::TfMeniuPersonal::actions().indexOf(QStringLiteral("&Pontaj")));
    EXPECT_TRUE(editing);
    EXPECT_EQ(caption, QStringLiteral("Pontaj lichidare pentru : ANA ION"));
    EXPECT_EQ(row, ana);
    EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ana);
    // the section's timesheet is the employee's section's
    EXPECT_EQ(dm->qSalarizare.recordCount(), 1);
}

TEST_F(TimesheetProgramTest, TheDataModulesHooksReachTheTimesheet)
{
    const qlonglong pop = employee(QStringLiteral("POP"));
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, dela, panala, zilecmu) "
                             "values ($1, 1, 2011, 'AB', '1', '2011-01-03', '2011-01-04', 2)").arg(t("concediimedicale")),
              {pop});
    start();
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    dm->formHooks.callSickLeaveTotals();
    EXPECT_EQ(timesheet->pontaj()->zileMedicale, 2);
    dm->formHooks.callShowNormHours(true);
    EXPECT_FALSE(timesheet->pontaj()->edit("DBEdit61")->isHidden());
    dm->formHooks.callShowNormHours(false);
    EXPECT_TRUE(timesheet->pontaj()->edit("DBEdit61")->isHidden());
}

} // namespace
