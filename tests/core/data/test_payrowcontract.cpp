// The monthly pay row through the two datasets the program writes it with: the table dataset
// `tSalarizare` and the timesheet's query `qSalarizare`, on a real company schema.

#include "companyfixture.h"
#include "companyschema.h"

#include <tablecolumns.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QSet>
#include <QTemporaryDir>

namespace {

// Opens a data module on a connection of its own to the test database. The tests write through the
// module's datasets and read back through `db()`, so a check sees what reached the server, not
// what a dataset still holds in memory.
class PayRowContractTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::zileLucratoareText(), schemaseed::coduriBoliText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The prefix carries its dot, because it goes directly in front of a table name.
        dm->schema = QStringLiteral("zovirav0001.");
        // Year and month must match the pay rows the tests add for January 2011, or the
        // timesheet's query would not find them.
        dm->anul = 2011;
        dm->luna = 1;
        section = addSection(QStringLiteral("PRODUCTIE"));
        pop = addEmployee(section, QStringLiteral("POP"), QStringLiteral("1"));
        // The list of datasets that did not open is not checked here, so a test closes and opens
        // the dataset it needs itself.
        const QStringList failed =
            zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        (void)failed;
    }

    // The module writes its settings file into `dir` when it is destroyed, so it has to go while
    // the folder still exists.
    void TearDown() override { dm.reset(); }

    // Every column of salarizare with its type, from the server.
    QList<QPair<QString, QString>> columns()
    {
        // Asking the server for the columns, not keeping a list here, brings a column added to the
        // schema under the contract without a change to this test.
        const zv::db::PgResult r = db().exec(QStringLiteral(
            "select column_name, data_type from information_schema.columns where table_schema = 'zovirav0001' "
            "and table_name = 'salarizare' order by ordinal_position"));
        QList<QPair<QString, QString>> list;
        for (int i = 0; i < r.rowCount(); ++i)
            list.append({r.text(i, 0), r.text(i, 1)});
        return list;
    }

    // A value of the column's type that no default gives: 7 (true, a date in 2011).
    static QVariant marked(const QString &type)
    {
        if (type == u"boolean")
            return true;
        if (type == u"date")
            return QDate(2011, 1, 7);
        // The server spells these types "character varying" and "character", and the substring
        // catches both. Whatever type is left is taken for a number.
        if (type.contains(u"char") || type == u"text")
            return QStringLiteral("7");
        return 7;
    }
    // The stored value as text, for comparing.
    QString stored(qlonglong id, const QString &column)
    {
        // The cast to text writes a boolean as "true" or "false"; selected without the cast it
        // arrives as "t" or "f", as in the check of the employee's columns below.
        return db().scalar(QStringLiteral("select %1::text from %2 where id = $1").arg(column, t("salarizare")), {id})
            .toString();
    }

    // Declared before `dm`, so that it is destroyed after it.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    qlonglong section = 0, pop = 0;
};

TEST_F(PayRowContractTest, AnInsertStoresTheValuesTheRowWasGiven)
{
    zv::data::DataSet &s = dm->tSalarizare;
    if (!s.isActive())
        s.open();
    s.append();
    s["idpers"].setValue(pop);
    s["luna"].setValue(2);
    s["anul"].setValue(2011);
    s["zlp"].setValue(2);
    s["zile_st"].setValue(3);
    s["valoarecuponpensie"].setValue(150);
    s["venitaltaunitate"].setValue(900);
    s["suma_st"].setValue(375);
    s.post();
    // The id is looked up by employee and month on the other connection. The employee is new and
    // has no other row of February, so the query finds the one just posted.
    const qlonglong id = db().scalar(QStringLiteral("select id from %1 where idpers = $1 and luna = 2").arg(t("salarizare")), {pop})
                             .toLongLong();
    EXPECT_EQ(stored(id, "zlp"), "2");
    EXPECT_EQ(stored(id, "zile_st"), "3");
    EXPECT_EQ(stored(id, "valoarecuponpensie"), "150");
    EXPECT_EQ(stored(id, "venitaltaunitate"), "900");
    EXPECT_EQ(stored(id, "suma_st"), "375");
}

// Gives every column but the keys a recognisable value through the dataset, then compares the
// stored row with the list of columns the update leaves out. It fails both ways: when a listed
// column gets written and when an unlisted one is lost.
TEST_F(PayRowContractTest, EachUpdateLeavesOutItsColumns)
{
    struct Case {
        const char *dataset;
        QSet<QString> leftOut;
    };
    // The key columns appear in the lists for completeness; both loops below skip them.
    // `cususpendare` stands only in the first list, so the timesheet's query has to write it.
    const Case cases[] = {
        {"tSalarizare",
         {"id", "zile_cml", "suma_cml", "sumacercetareacordata", "sumacursuriacordata", "cususpendare", "activitatiproprii",
          "ore_suplimentare_neplatite"}},
        {"qSalarizare",
         {"id", "idpers", "luna", "anul", "bazaco", "altededuceri", "salbazalucrat", "spor1", "spor2", "sumastopproducetie",
          "zile_cml", "suma_cml", "sumacercetareacordata", "sumacursuriacordata", "activitatiproprii",
          "ore_suplimentare_neplatite"}},
    };
    const QList<QPair<QString, QString>> all = columns();
    // With an empty or short column list the loops below would pass without checking anything.
    ASSERT_GT(all.size(), 170);
    for (const Case &c : cases) {
        // The second dataset needs a fresh row: the 7s stored through the first one would
        // otherwise count as written by the second.
        db().exec(QStringLiteral("delete from %1").arg(t("salarizare")));
        const qlonglong id = addPayRow(pop, 1, 2011, 1000);
        zv::data::DataSet &ds = *qobject_cast<zv::data::DataSet *>(dm->component(QString::fromLatin1(c.dataset)));
        // The query shows the rows of one section, so the section must be set before it opens.
        if (ds.kind() == zv::data::DataSet::Kind::Query)
            static_cast<zv::data::Query &>(ds).setParam(QStringLiteral("idsectie"), section);
        ds.close();
        ds.open();
        // The query joins employee and pay row, and both have an `id`. There `id` is the
        // employee's and `id_1` the pay row's; the table has just its own `id`.
        ASSERT_TRUE(ds.locate(QString::fromLatin1(ds.kind() == zv::data::DataSet::Kind::Query ? "id_1" : "id"), id))
            << c.dataset;
        ds.edit();
        for (const auto &[name, type] : all) {
            // Changing a key would turn the row into another employee's or another month's.
            if (name == u"id" || name == u"idpers" || name == u"luna" || name == u"anul")
                continue;
            ds[name].setValue(marked(type));
        }
        ds.post();
        for (const auto &[name, type] : all) {
            if (name == u"id" || name == u"idpers" || name == u"luna" || name == u"anul")
                continue;
            const QString value = stored(id, name);
            // Numbers are compared as numbers, since a column with two decimals gives back "7.00"
            // for the 7 that was set.
            const bool written = type == u"boolean" ? value == u"true"
                                 : type == u"date"  ? value == u"2011-01-07"
                                                    : value.toDouble() == 7;
            EXPECT_EQ(written, !c.leftOut.contains(name)) << c.dataset << " " << name.toStdString() << " " << value.toStdString();
        }
    }
}

// One post of the joined row reaches two tables: the first four fields belong to `personal`, the
// last two to `salarizare`.
TEST_F(PayRowContractTest, TheTimesheetWritesTheEmployeesColumnsAndNoNulls)
{
    const qlonglong id = addPayRow(pop, 1, 2011, 1000);
    zv::data::Query &q = dm->qSalarizare;
    q.close();
    q.setParam(QStringLiteral("idsectie"), section);
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("id_1"), id));
    q.edit();
    q["inacord"].setValue(true);
    q["bonus_dublu"].setValue(true);
    q["normaprescolar"].setValue(1);
    q["vechima_invatamant_aa"].setValue(12);
    q["orelucrate"].setValue(QStringLiteral("7.5"));
    q["sumaco"].clear();
    q.post();
    const zv::db::PgResult p = db().exec(
        QStringLiteral("select inacord, bonus_dublu, normaprescolar, vechima_invatamant_aa from %1 where id = $1").arg(t("personal")),
        {pop});
    EXPECT_EQ(p.text(0, 0), "t");
    EXPECT_EQ(p.text(0, 1), "t");
    EXPECT_EQ(p.text(0, 2).toDouble(), 1);
    EXPECT_EQ(p.text(0, 3), "12");
    // Compared as a number because the stored text may carry trailing zeros, such as "7.50".
    EXPECT_EQ(stored(id, "orelucrate").toDouble(), 7.5);
    // an amount left empty is 0 after the post, never NULL
    EXPECT_EQ(stored(id, "sumaco"), "0");
}

TEST_F(PayRowContractTest, DeletingARowThroughTheTableDatasetDeletesItsMealTickets)
{
    const qlonglong id = addPayRow(pop, 1, 2011, 1000);
    const qlonglong other = addPayRow(pop, 2, 2011, 1000);
    for (qlonglong row : {id, other})
        db().exec(QStringLiteral("insert into %1 (idsalarizare) values ($1)").arg(t("tichete")), {row});
    zv::data::DataSet &s = dm->tSalarizare;
    // The rows were added on another connection after the setup, so the table is read again before
    // the search.
    s.close();
    s.open();
    ASSERT_TRUE(s.locate(QStringLiteral("id"), id));
    s.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idsalarizare = $1").arg(t("tichete")), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idsalarizare = $1").arg(t("tichete")), {other}), 1);
    // deleted by another statement, the row leaves its tickets
    db().exec(QStringLiteral("delete from %1 where id = $1").arg(t("salarizare")), {other});
    // The ticket is still there, so neither a cascade nor a trigger in the database removes it:
    // the deletion belongs to the dataset.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idsalarizare = $1").arg(t("tichete")), {other}), 1);
}

} // namespace
