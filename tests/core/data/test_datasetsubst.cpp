/*
 * Checks on a PostgreSQL database that the datasets and update objects of a module can be pointed
 * at one company and period, put back, and pointed at another. dataModuleOf collects the
 * components of a QObject, and SubstitutionRecord fills in the placeholders of their table names
 * and SQL and opens the datasets that are due. The first substitution leaves no placeholders in
 * the live texts, so the originals are restored from the record before the second one.
 */
#include <datasetsubst.h>

#include <dataset.h>
#include <dbftable.h>
#include <testdatabase.h>

using namespace zv::core;

namespace {
class DataSetSubstitution : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // Both schemas get the same rows, chosen so that one condition is not enough: month 3
        // alone matches two rows and year 2013 alone matches two.
        for (const char *s : {"zovirav0007", "zovirav0009"}) {
            db().exec(QStringLiteral("create schema %1; create table %1.prezenta (id serial primary key, luna int, anul int);"
                                     "insert into %1.prezenta (luna, anul) values (3, 2012), (11, 2013), (3, 2013)")
                          .arg(QLatin1String(s)));
        }
    }
};
} // namespace

TEST_F(DataSetSubstitution, DatasetsOfAModuleFollowTheCompanyAndPeriod)
{
    QObject dm;
    dm.setObjectName(QStringLiteral("dm"));
    auto *t = new zv::data::Table(&dm);
    t->setObjectName(QStringLiteral("tPrezenta"));
    t->setTableName(QStringLiteral(":schema.prezenta"));
    auto *q = new zv::data::Query(&dm);
    q->setObjectName(QStringLiteral("qLuna"));
    q->setSql(QStringLiteral("select * from :schema.prezenta where luna = :luna_curenta and anul = :anul_curent"));
    auto *ro = new zv::data::ReadOnlyQuery(&dm);
    ro->setObjectName(QStringLiteral("qry"));
    ro->setSql(QStringLiteral("select 1"));
    auto *u = new zv::data::UpdateSql(&dm);
    u->setObjectName(QStringLiteral("uPrezenta"));
    u->modifySql = QStringLiteral("update :schema.prezenta set luna = :luna where id = :OLD_id");
    for (zv::data::DataSet *d : std::initializer_list<zv::data::DataSet *>{t, q, ro})
        d->setConnection(&db());

    SubstitutionRecord record;
    // The period is given as schema, year, month. Only the row (3, 2012) fits it, hence the single
    // record below.
    record.substitute(dataModuleOf(&dm), {QStringLiteral("zovirav0007."), 2012, 3});
    EXPECT_EQ(t->tableName(), QLatin1String("zovirav0007.prezenta"));
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_FALSE(ro->isActive()); // a read-only query with tag 0 stays closed
    // Only the schema is filled in here. :luna and :OLD_id stay for the values of the row being
    // saved, although :luna is also the beginning of :luna_curenta.
    EXPECT_EQ(u->modifySql, QLatin1String("update zovirav0007.prezenta set luna = :luna where id = :OLD_id"));

    record.originaleSalvate = true;
    record.restoreOriginals();
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(q->sql().left(22), QLatin1String("select * from :schema."));
    record.substitute(dataModuleOf(&dm), {QStringLiteral("zovirav0009."), 2013, 11});
    // The four components are still recorded once each after the second substitution, not eight
    // times in all.
    EXPECT_EQ(record.recordedCount(), 4);
    EXPECT_EQ(q->sql(), QLatin1String("select * from zovirav0009.prezenta where luna = 11 and anul = 2013"));
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(u->modifySql, QLatin1String("update zovirav0009.prezenta set luna = :luna where id = :OLD_id"));
}

TEST_F(DataSetSubstitution, DbaseTablesOfAModuleAreLeftAlone)
{
    QObject extra;
    auto *t = new zv::data::Table(&extra);
    t->setObjectName(QStringLiteral("tCap1"));
    auto *dbf = new zv::dbase::DbfTable(&extra);
    dbf->setObjectName(QStringLiteral("tViramente"));
    dbf->setTableName(QStringLiteral("viramente.dbf"));
    const DataModule m = dataModuleOf(&extra);
    // The dBASE table is a child of the same object but is not collected, so its file name never
    // reaches the substitution.
    ASSERT_EQ(m.components.size(), 1);
    EXPECT_EQ(m.components[0]->name(), QLatin1String("tCap1"));
}
