// The events of the data module's datasets that belong to the subsystems above the personnel
// file, and the hooks through which they reach those subsystems' forms.

#include <udmevents.h>

#include <testdatabase.h>

#include <gtest/gtest.h>

using namespace zv::core;

namespace {

class DataModuleEventsTest : public zv::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        module.setObjectName(QStringLiteral("dm"));
        add("td100", "select v.rand from (values ('01'), ('02'), ('05'), ('06')) as v (rand)");
        add("tSalarizare", "select 7 as id");
        add("qTichete", "select 0 as idsalarizare, 0 as numar where false");
        // The lambda reads front each time it is called, so a test can change the form in front by
        // assigning front, even after the events are attached.
        hooks.activeForm = [this] { return front; };
        hooks.enableDeductibleAmount = [this](bool enabled) { deductible.append(enabled); };
    }
    // The module becomes the query's parent and so owns it. q() finds it again by its object name
    // and dereferences the result, so only names added here may be asked for.
    void add(const char *name, const char *sql)
    {
        auto *q = new zv::data::Query(&module);
        q->setObjectName(QString::fromLatin1(name));
        q->setConnection(&db());
        q->setSql(QString::fromLatin1(sql));
    }
    zv::data::Query &q(const char *name) { return *module.findChild<zv::data::Query *>(QString::fromLatin1(name)); }

    QObject module;
    FormHooks hooks;
    QString front;
    QList<bool> deductible;
};

} // namespace

TEST_F(DataModuleEventsTest, FormHundredRowsAndMealTicketsOfThePayRow)
{
    DataModuleEvents events(module, hooks, [] { return std::optional<Company>(); });
    events.attach();

    q("td100").open(); // no form 100 in front: nothing
    q("td100").next();
    EXPECT_TRUE(deductible.isEmpty());
    front = QStringLiteral("Tfd100");
    q("td100").first();
    for (int i = 0; i < 3; ++i)
        q("td100").next();
    // first() goes back to 01 and the three next() calls visit 02, 05 and 06, with one hook call
    // for each row: 02 and 06 give true, 01 and 05 give false.
    EXPECT_EQ(deductible, QList<bool>({false, true, false, true}));

    q("tSalarizare").open();
    q("qTichete").open();
    q("qTichete").append();
    // The query itself has no rows, so the 7 can only come from the row of tSalarizare, which was
    // opened before the append.
    EXPECT_EQ(q("qTichete")["idsalarizare"].asInteger(), 7);
    q("qTichete").cancel();
}

TEST(FormHooks, EmptyHooksDoNothing)
{
    const FormHooks hooks;
    EXPECT_EQ(hooks.front(), QString());
    EXPECT_FALSE(hooks.isSickLeaveFormShown());
    hooks.callSickLeaveTotals();
    hooks.callShowNormHours(true);
    hooks.callBonusFound(true);
    hooks.callReloadMealTickets(1);
    hooks.callEnableDeductibleAmount(true);
}
