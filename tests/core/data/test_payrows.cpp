// The monthly pay rows of the open company, and the events of the pay rows and the bonus hours.

#include "companyfixture.h"

#include <lookup.h>
#include <payrows.h>
#include <udmevents.h>

#include <dataset.h>

#include <gtest/gtest.h>

#include <thread>

using namespace zv::core;

namespace {

// Adds a way to work on the company from further connections at the same time, as several clerks
// would.
class PayRows : public zv::test::CompanyTest {
protected:
    // Runs `work` on a connection of its own, `times` times, on its own thread.
    static std::thread onOwnConnection(int times, std::function<void(const Company &)> work)
    {
        // Both values are captured by copy, since the thread goes on after this function has
        // returned.
        return std::thread([times, work] {
            // The connection is created inside the thread, so no two threads share one.
            zv::db::PgConnection other;
            if (!other.open(database().settings()))
                return;
            // The same schema, month and year as the rows the test counts: January 2011.
            const Company c(other, QStringLiteral("zovirav0001"), 1, 2011);
            for (int i = 0; i < times; ++i)
                work(c);
        });
    }
};

// Checks first that a repeated call finds the row it made before, then that simultaneous calls for
// one employee still leave a single row.
TEST_F(PayRows, MonthlyPayRowIsCreatedOnceEvenByTwoClerks)
{
    const qlonglong id = addEmployee(addSection("A"), "POP");
    addPayRow(id, 12, 2010, 1500);  // another month's row does not count
    bool created = false;
    const qlonglong row = ensurePayRow(*company, id, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(findPayRow(*company, id), row);
    // The second call returns the same id and sets the flag back to false, so a caller can reuse
    // one variable for several calls.
    EXPECT_EQ(ensurePayRow(*company, id, &created), row);
    EXPECT_FALSE(created);
    auto r = db().exec(QStringLiteral("select tarifar, zileco, normalunii, penalizari_suma, salbazalucrat"
                                      " from %1 where id = $1").arg(t("salarizare")), {row});
    EXPECT_EQ(r.toDouble(0, "tarifar"), 0.0);
    EXPECT_EQ(r.toDouble(0, "normalunii"), 0.0);
    EXPECT_EQ(r.toDouble(0, "penalizari_suma"), 0.0);

    // A new employee without a pay row, so that both threads start by trying to create one.
    const qlonglong other = addEmployee(addSection("B"), "ALT");
    // Each thread makes five calls, ten in all. Whichever comes first creates the row, and the
    // other nine have to find it.
    std::thread a = onOwnConnection(5, [other](const Company &c) { ensurePayRow(c, other); });
    std::thread b = onOwnConnection(5, [other](const Company &c) { ensurePayRow(c, other); });
    // Both threads must have ended before the count, or it could run ahead of the insert. A thread
    // object destroyed without a join would also end the program.
    a.join();
    b.join();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and luna = 1 and anul = 2011")
                        .arg(t("salarizare")), {other}),
              1);
}

TEST_F(PayRows, EmptyColumnsOfASavedPayRowAreFilled)
{
    const qlonglong id = addEmployee(addSection("A"), "POP");
    // Numbers only; flags and "id" columns stay.
    const qlonglong pay = addPayRow(id, 1, 2011);
    // One column of each kind is emptied: an amount, a reference to another table and a flag. Only
    // the amount may come back as zero.
    db().exec(QStringLiteral("update %1 set avans = null, idgrilaplora = null, profesorconsultant = null where id = $1")
                  .arg(t("salarizare")), {pay});
    fillPayRowEmptyColumns(*company, pay);
    auto s = db().exec(QStringLiteral("select avans, idgrilaplora, profesorconsultant, idpers from %1 where id = $1")
                           .arg(t("salarizare")), {pay});
    // The fallback of -1 tells an amount that is still NULL from one that was filled with 0.
    EXPECT_EQ(s.toDouble(0, "avans").value_or(-1), 0.0);
    EXPECT_TRUE(s.isNull(0, 1));
    EXPECT_TRUE(s.isNull(0, 2));
    // A column that already had a value keeps it.
    EXPECT_EQ(s.text(0, 3).toLongLong(), id);
}

// Needs no database: the follow-ups depend on the form's name alone. `TfPersonal`, though it
// begins the first name in the list, has none, and neither has an empty name.
TEST(PayRowFollowUps, ByTheFormInFront)
{
    EXPECT_EQ(payRowFollowUps("TfPersonalDrepturiBanesti"), QList<PayRowFollowUp>{PayRowFollowUp::ReopenEntitlements});
    EXPECT_EQ(payRowFollowUps("TfPersoanaRetineri"), QList<PayRowFollowUp>{PayRowFollowUp::ReopenDeductions});
    EXPECT_EQ(payRowFollowUps("TfPontajSalarizare"), QList<PayRowFollowUp>{PayRowFollowUp::FollowInTimesheet});
    EXPECT_TRUE(payRowFollowUps("TfPersonal").isEmpty());
    EXPECT_TRUE(payRowFollowUps("").isEmpty());
}

} // namespace

// --- the events of the pay rows and the bonus hours ---------------------------------------------

namespace {

// Builds a small data module out of a plain QObject with named datasets as its children. The form
// hooks write what they are told into the members below, so a test sets `front`, moves or opens a
// dataset, and then reads which hooks were called and with what.
class PayRowEvents : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        for (auto [name, table] : {std::pair{"tPersonal", "personal"}, {"tSalarizare", "salarizare"},
                                   {"tSporuri", "sporuri"}, {"tPersoaneSporuri", "persoanesporuri"}}) {
            auto *d = new zv::data::Table(&module);
            // The object name is the key by which `d()` and the events find a dataset among the
            // module's children.
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->setSortedFields("id");
        }
        auto *q = new zv::data::Query(&module);
        q->setObjectName("qSalarizare");
        q->setConnection(&db());
        // Both tables have an `id`; the employee's comes first and keeps its name, while the pay
        // row's becomes `id_1`. The order by name decides which employee is in front when the
        // query opens.
        q->setSql("select p.*, s.* from zovirav0001.personal p join zovirav0001.salarizare s on s.idpers = p.id"
                  " where s.luna = 1 and s.anul = 2011 order by p.nume");
        // The hook reads `front` at the moment of the call, so assigning the member is enough to
        // bring another form to the front.
        hooks.activeForm = [this] { return front; };
        hooks.sickLeaveTotals = [this] { ++sickLeaveTotals; };
        hooks.showNormHours = [this](bool shown) { normHours.append(shown); };
        hooks.bonusFound = [this](bool found) { bonusFound.append(found); };
        hooks.cardAmountsStale = [this](const QString &message) { staleCards.append(message); };
        // The company is handed over as a function that gives an optional; here it is always the
        // fixture's company.
        events = std::make_unique<DataModuleEvents>(module, hooks, [this] { return std::optional<Company>(*company); });
        // Comes last, when all datasets are children of the module and the hooks are filled.
        events->attach();
    }
    void TearDown() override
    {
        // The events go before the datasets they are attached to.
        events.reset();
        qDeleteAll(module.children());
    }
    // The name must belong to a dataset of the module, since the result of the search is used
    // unchecked.
    zv::data::DataSet &d(const char *name) { return *module.findChild<zv::data::DataSet *>(QString::fromLatin1(name)); }

    QObject module;
    FormHooks hooks;
    QString front;
    int sickLeaveTotals = 0;
    QList<bool> normHours;
    QList<bool> bonusFound;
    QStringList staleCards;
    std::unique_ptr<DataModuleEvents> events;
};

} // namespace

// Follows one timesheet through opening, refreshing and saving, first with the timesheet in front
// and then with another form there.
TEST_F(PayRowEvents, TheTimesheetFollowsThePayRowAndASavedRowIsFilled)
{
    const qlonglong s = addSection("A");
    const qlonglong ana = addEmployee(s, "ANA");
    const qlonglong bob = addEmployee(s, "BOB");
    const qlonglong anaPay = addPayRow(ana, 1, 2011);
    // The flag is set for ANA, whose row the query shows first because it sorts by name. Her row
    // is what makes the norm hours show below.
    db().exec(QStringLiteral("update %1 set norma_inegala = true where id = $1").arg(t("personal")), {ana});
    for (const char *n : {"tPersonal", "tSalarizare"})
        d(n).open();
    d("tPersonal").locate("id", bob);  // the employee in front has no pay row of the month yet

    front = "TfPontajSalarizare";
    // Opening the query sets off the chain: the pay row of the employee in front is created, the
    // pay table moves to it, and the hooks for sick leave and norm hours are called.
    d("qSalarizare").open();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")),
                    {bob}),
              1);
    // The pay table stands on BOB's new row although the query's first row is ANA's, because it
    // follows the employee table.
    EXPECT_EQ(d("tSalarizare")["idpers"].asLargeInt(), bob);
    EXPECT_EQ(sickLeaveTotals, 1);
    EXPECT_EQ(normHours, QList<bool>{true});

    // another form in front: nothing follows
    front = "TfPersonal";
    // The refresh would start the same chain again; the sick leave counter staying at 1 shows that
    // the form in front is asked first.
    d("qSalarizare").refresh();
    EXPECT_EQ(sickLeaveTotals, 1);

    // a saved pay row gets its empty amounts filled
    db().exec(QStringLiteral("update %1 set avans = null, idgrilaplora = null where id = $1").arg(t("salarizare")), {anaPay});
    d("qSalarizare").refresh();
    // The save handler works on the current row, so the query has to stand on ANA's pay row.
    ASSERT_TRUE(d("qSalarizare").locate("id_1", anaPay));
    // The handler is called directly, without a post, so the dataset itself writes nothing that
    // could fill the columns.
    events->qSalarizareAfterPost();
    auto r = db().exec(QStringLiteral("select avans, idgrilaplora from %1 where id = $1").arg(t("salarizare")), {anaPay});
    EXPECT_EQ(r.toDouble(0, "avans").value_or(-1), 0.0);
    EXPECT_TRUE(r.isNull(0, 1));

    // a pay change after the card transfer: the save tells its clerk that the card amount is stale
    EXPECT_TRUE(staleCards.isEmpty());
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, sumalichidare) values ($1, 1, 2011, 1500)").arg(t("conturilabanci")),
              {ana});
    // The earlier save raised no message because ANA had no card row yet. Now there is one, and
    // the hours change after it.
    db().exec(QStringLiteral("update %1 set orelucrate = 100 where id = $1").arg(t("salarizare")), {anaPay});
    events->qSalarizareAfterPost();
    // Asserted, not just expected, because the next line reads the first message.
    ASSERT_EQ(staleCards.size(), 1);
    EXPECT_TRUE(staleCards[0].contains(QStringLiteral("nu mai corespund statului de plata pentru ANA ION"))) << staleCards[0].toStdString();
}

TEST_F(PayRowEvents, TheBonusHoursFormIsToldWhetherTheEmployeeHasTheBonus)
{
    const qlonglong ana = addEmployee(addSection("A"), "ANA");
    addPayRow(ana, 1, 2011);
    // The ids are fixed because the table sorts by `id`: VECHIME, 1, comes first and NOAPTE, 2,
    // second.
    db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'VECHIME'), (2, 'NOAPTE')").arg(t("sporuri")));
    // He has both bonuses, but in different months, so a search that ignored the month would
    // answer true twice.
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul) values ($1, 2, 1, 2011), ($1, 1, 12, 2010)")
                  .arg(t("persoanesporuri")), {ana});
    for (const char *n : {"qSalarizare", "tPersoaneSporuri", "tSporuri"})
        d(n).open();
    EXPECT_TRUE(bonusFound.isEmpty());  // no form of the timesheet in front
    front = "TfOreSporuri";
    d("tSporuri").next();   // NOAPTE: his this month
    d("tSporuri").first();  // VECHIME: his only in another month
    // One answer for each move, in order: NOAPTE of January 2011 is found, VECHIME of December
    // 2010 is not.
    EXPECT_EQ(bonusFound, (QList<bool>{true, false}));
}

TEST_F(PayRowEvents, AMissingDatasetIsNamed)
{
    // A deleted QObject leaves its parent's list of children, so the search by name no longer
    // finds it.
    delete module.findChild<zv::data::DataSet *>("tPersoaneSporuri");
    d("qSalarizare").open();
    d("tSporuri").open();
    // Set only after both datasets are open, so that the error comes from the direct call below
    // and not from an opening.
    front = "TfPontajSalarizare";
    try {
        events->tSporuriAfterScroll();
        // Reached only when the handler returns normally, which would mean that the absent dataset
        // went unnoticed.
        FAIL() << "no error";
    } catch (const LookupError &e) {
        EXPECT_TRUE(e.message().contains("tPersoaneSporuri"));
    }
}
