// The civil contracts' month rows: one per person and month, refused by the step while a company
// holds two, and gone with their contract person in the same transaction.
#include <schemasteps.h>
#include <testdatabase.h>

#include <dberror.h>
#include <pgconnection.h>

namespace {

class Sdda : public zv::test::DbTest {
protected:
    // Gives the steps before sdda-unic or, with inclusiv, up to and including it. In the second
    // case dupa is set once that step is added, and the next step ends the loop, so later steps
    // stay out of the test. If the label were not in the list, both calls would return every step.
    static QList<zv::schema::Step> pana(bool inclusiv)
    {
        QList<zv::schema::Step> out;
        bool dupa = false;
        for (const zv::schema::Step &s : zv::schema::steps()) {
            const bool acesta = s.text == QLatin1String("sdda-unic");
            if (acesta && !inclusiv)
                break;
            out << s;
            if (acesta)
                dupa = true;
            else if (dupa)
                break;
        }
        return out;
    }
};

TEST_F(Sdda, OneRowPerPersonAndMonthAndTheRowsGoWithTheirPerson)
{
    db().exec(QStringLiteral("create schema zovirav0002"));
    const zv::schema::Version inainte = zv::schema::applySteps(db(), QStringLiteral("zovirav0002"), pana(false));
    db().exec(QStringLiteral("set search_path to zovirav0002"));
    // Person 1 has March 2011 twice, which the step must refuse; the other rows are valid and must
    // survive it.
    db().exec(QStringLiteral("insert into dda (id, nume) values (1, 'VLAD'), (2, 'ALBU');"
                             "insert into sdda (idpers, luna, anul) values (1, 3, 2011), (1, 3, 2011), (1, 4, 2011), (2, 3, 2011)"));
    try {
        // Starting from inainte, the earlier steps are skipped and only sdda-unic runs.
        zv::schema::applySteps(db(), QStringLiteral("zovirav0002"), pana(true), inainte);
        FAIL() << "the step ran over two rows of one month";
    } catch (const zv::db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Conventia 1 are 2 randuri in luna 3/2011"))) << e.message().toStdString();
    }
    // Removes the second of the two March rows, the ids being given in order of insertion.
    db().exec(QStringLiteral("delete from sdda where id = 2"));
    // The same starting version is used again, because the failed attempt left the schema where it
    // was.
    zv::schema::applySteps(db(), QStringLiteral("zovirav0002"), pana(true), inainte);
    EXPECT_THROW(db().exec(QStringLiteral("insert into sdda (idpers, luna, anul) values (2, 3, 2011)")), zv::db::DbError);
    // April is free for person 2, who now has two rows, the number counted below.
    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul) values (2, 4, 2011)"));

    db().exec(QStringLiteral("delete from dda where id = 1"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from sdda where idpers = 1")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from sdda where idpers = 2")).toInt(), 2);
    {
        zv::db::Transaction tx(db()); // undone: the person and his months come back together
        db().exec(QStringLiteral("delete from dda where id = 2"));
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from sdda")).toInt(), 0);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from sdda where idpers = 2")).toInt(), 2);
    db().exec(QStringLiteral("reset search_path"));
}

} // namespace
