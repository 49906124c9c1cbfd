/*
 * Exercises the bulk raise from the salary formula up to whole runs on a company schema. The
 * fixture sets up employees who differ in section and in 2010 pay rows, and steps() answers the
 * questions of the run with prepared choices while recording what was asked. Each run is then
 * judged by its outcome and by state(), a one-line picture of the January 2011 salaries and
 * bonuses, so an unwanted change to another employee shows up too.
 */
#include "companyfixture.h"

#include <bulkraise.h>

#include <dberror.h>

using namespace zv::personnel;

namespace {

TEST(BulkRaise, NewBaseSalary)
{
    // The expected value is the old salary times 0.8625, rounded up to a whole number and not
    // below 670. So 1001 gives 863.3625 and then 864, while 776 gives 669.3 and lands on 670 by
    // rounding.
    const std::pair<qlonglong, qlonglong> cases[] = {
        {1000, 863},   // 862.5 goes up
        {700, 670},    // 603.75 -> 604, below the minimum
        {2000, 1725},  // whole, kept
        {800, 690},    // whole, kept: no binary fraction pushes it up
        {1001, 864},   // 863.3625
        {777, 671},    // 670.1625
        {776, 670},    // 669.3
        {1, 670},
        {10000, 8625},
        {123456, 106481},  // 106480.8
    };
    for (const auto &[old, raised] : cases)
        EXPECT_EQ(raisedBaseSalary(old), raised) << old;
}

// Gives every test the same five employees: three in section a, one in b and one in the passive
// section. January 2011 starts at salary 500 and bonus 105 for each, so any other figure in
// state() is the work of the run.
class BulkRaiseRun : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        a = addSection("A PRODUCTIE");
        b = addSection("B ADMINISTRATIE");
        passive = addSection("C PASIVI", 0);
        june = employee(a, 1000, 6);        // June 2010: 1000
        september = employee(a, 2000, 9);   // no June 2010 row, September 2010: 2000
        // Month 0 makes employee() skip the 2010 row, which leaves no old salary to raise from.
        none = employee(a, 0, 0);           // no 2010 row
        inB = employee(b, 700, 6);
        inPassive = employee(passive, 1000, 6);
    }

    // An employee with his pay row of January 2011 (base salary 500), a fixed bonus of 105 in
    // January 2011 and 105 in December 2010, and a 2010 pay row of `month`.
    qlonglong employee(qlonglong section, int salary2010, int month)
    {
        const qlonglong e = addEmployee(section, "E");
        addPayRow(e, 1, 2011, 500);
        if (month)
            addPayRow(e, month, 2010, salary2010);
        db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, suma) values ($1, 1, 1, 2011, 105),"
                                 " ($1, 1, 12, 2010, 105)").arg(t("persoanesporuri")), {e});
        return e;
    }

    QString salary(qlonglong e)
    {
        return db().scalar(QStringLiteral("select tarifar::int from %1 where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(t("salarizare")), {e}).toString();
    }
    QString bonus(qlonglong e, int luna = 1)
    {
        // The year is not in the condition; one row comes back because employee() writes month 1
        // for 2011 and month 12 for 2010 only.
        return db().scalar(QStringLiteral("select suma::text from %1 where idpers = $1 and luna = $2").arg(t("persoanesporuri")),
                           {e, luna}).toString();
    }
    // The pairs are salary/bonus in the fixed order june, september, none, inB, inPassive; the
    // expected strings in the tests rely on that order.
    QString state()
    {
        QStringList s;
        for (qlonglong e : {june, september, none, inB, inPassive})
            s.append(salary(e) + "/" + bonus(e));
        return s.join(u' ');
    }

    // An empty optional stands for a cancelled dialog, an empty list for a dialog accepted with
    // nothing checked. The callbacks write into the fixture's lists, so a test can also see which
    // questions were put and for which section.
    RaiseSteps steps(std::optional<QList<qlonglong>> sections, std::optional<QList<qlonglong>> employees = std::nullopt)
    {
        RaiseSteps st;
        st.confirm = [this](const QString &q) { asked.append(q); return true; };
        st.chooseSections = [sections] { return sections; };
        st.chooseEmployees = [this, employees](qlonglong s) { employeesOf.append(s); return employees; };
        st.message = [this](const QString &m) { messages.append(m); };
        return st;
    }

    qlonglong a = 0, b = 0, passive = 0, june = 0, september = 0, none = 0, inB = 0, inPassive = 0;
    QStringList asked, messages;
    QList<qlonglong> employeesOf;
};

TEST_F(BulkRaiseRun, SeveralSectionsRaiseEveryoneWithAJuneSalary)
{
    // With more than one active section the employees are not asked for. Salaries change for june
    // (1000 to 863) and inB (700 to 670); september and none keep 500 but still get the bonus
    // raise, hence 2 salaries and 4 bonus rows.
    const RaiseResult r = runBulkRaise(*company, steps(QList<qlonglong>{a, b, passive}));
    EXPECT_EQ(r.outcome, RaiseOutcome::Raised);
    EXPECT_EQ(asked, QStringList{raiseQuestion()});
    EXPECT_TRUE(employeesOf.isEmpty());
    // September is not consulted; bonuses of the two active sections grow: 105 * 1.15 = 120.75 -> 121.
    EXPECT_EQ(state(), "863/121.00 500/121.00 500/121.00 670/121.00 500/105.00");
    EXPECT_EQ(r.salaries, 2);
    EXPECT_EQ(r.bonusRows, 4);
    EXPECT_EQ(bonus(june, 12), "105.00");  // other months keep theirs
}

TEST_F(BulkRaiseRun, OneSectionRaisesTheCheckedEmployeesWithSeptemberAsFallback)
{
    // The passive section drops out, which leaves a alone and brings up the choice of employees.
    // The checked september goes from 2000 to 1725, none has no 2010 salary and gets the bonus
    // raise alone, and june stays as it was because it is not checked.
    const RaiseResult r = runBulkRaise(*company, steps(QList<qlonglong>{a, passive}, QList<qlonglong>{september, none}));
    EXPECT_EQ(r.outcome, RaiseOutcome::Raised);
    EXPECT_EQ(employeesOf, QList<qlonglong>{a});
    EXPECT_EQ(state(), "500/105.00 1725/121.00 500/121.00 500/105.00 500/105.00");
    EXPECT_EQ(r.salaries, 1);
    EXPECT_EQ(r.bonusRows, 2);
}

TEST_F(BulkRaiseRun, NothingCheckedStopsWithAMessage)
{
    const QString before = state();
    struct Case {
        std::optional<QList<qlonglong>> sections;
        std::optional<QList<qlonglong>> employees;
        RaiseOutcome outcome;
        QString message;
    };
    // A passive section chosen alone counts as no section. Cancelling ends without a message,
    // whereas an empty choice explains itself with one.
    const Case cases[] = {
        {QList<qlonglong>{}, {}, RaiseOutcome::NoSectionChosen, "Nu ati selectat nici o sectie !"},
        {QList<qlonglong>{passive}, {}, RaiseOutcome::NoSectionChosen, "Nu ati selectat nici o sectie !"},
        {QList<qlonglong>{b}, QList<qlonglong>{}, RaiseOutcome::NoEmployeeChosen, "Nu ati selectat nici un salariat !"},
        {std::nullopt, {}, RaiseOutcome::Cancelled, {}},
        {QList<qlonglong>{b}, std::nullopt, RaiseOutcome::Cancelled, {}},
    };
    for (const Case &c : cases) {
        messages.clear();
        EXPECT_EQ(runBulkRaise(*company, steps(c.sections, c.employees)).outcome, c.outcome);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // The cases share one database, so each must leave it untouched for the next to start from
        // the same state.
        EXPECT_EQ(state(), before);
    }
    RaiseSteps declined = steps(QList<qlonglong>{a, b});
    declined.confirm = [](const QString &) { return false; };
    EXPECT_EQ(runBulkRaise(*company, declined).outcome, RaiseOutcome::Cancelled);
    EXPECT_EQ(state(), before);
}

TEST_F(BulkRaiseRun, AFailureChangesNothing)
{
    const QString before = state();
    // The present bonuses of 105 satisfy the constraint, but the raised 121 breaks it, so the run
    // fails while writing. Salaries must then be back at their old values along with the bonuses.
    db().exec(QStringLiteral("alter table %1 add constraint suma_mica check (suma < 120)").arg(t("persoanesporuri")));
    EXPECT_THROW(runBulkRaise(*company, steps(QList<qlonglong>{a, b})), zv::db::DbError);
    db().exec(QStringLiteral("alter table %1 drop constraint suma_mica").arg(t("persoanesporuri")));
    EXPECT_EQ(state(), before);
}

} // namespace
