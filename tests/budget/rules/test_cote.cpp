// Two clerks on one employee's shares of the accounting-note types: the shares never add up to
// more than 100 whoever saves first, a share changed or deleted meanwhile is not saved over, and a
// note type deleted meanwhile leaves no share of it.
#include "companyfixture.h"
#include "secondclerk.h"

#include <notedb.h>

#include <QThread>

#include <cstdio>

using namespace zv::budget;

namespace {

// The other clerk: ZOVIRAV_TEST_DO is "add:idpers:idnota:procent" (a share saved as the dialog
// saves it), "type-delete:idnota", or "share-delete:id"; with ZOVIRAV_TEST_PAUSE it stops inside
// its transaction until the test lets it go, and commits a second after.
const zv::test::ClerkRole kOtherClerk("note-shares", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    const QStringList p = qEnvironmentVariable("ZOVIRAV_TEST_DO").split(QLatin1Char(':'));
    try {
        zv::db::Transaction tx(db);
        if (p[0] == u"add")
            SalveazaCota(c, {0, p[1].toLongLong(), p[2].toLongLong(), zv::rtl::Decimal::fromString(p[3])});
        else if (p[0] == u"type-delete")
            StergeTipNota(c, p[1].toLongLong());
        else
            StergeCota(c, p[1].toLongLong());
        if (qEnvironmentVariableIsSet("ZOVIRAV_TEST_PAUSE")) {
            zv::test::pauseHere("inside");
            db.exec(QStringLiteral("select pg_sleep(1)"));
        }
        tx.commit();
    } catch (const CotaRefuzata &e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
});

class Cote : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        a = SalveazaTipNota(*company, 0, QStringLiteral("A"), QStringLiteral("ACTIVITATE A"));
        b = SalveazaTipNota(*company, 0, QStringLiteral("B"), QStringLiteral("ACTIVITATE B"));
    }

    QStringList env(const QString &what, bool pause)
    {
        QStringList e{QStringLiteral("ZOVIRAV_TEST_DO=") + what};
        if (pause)
            e << QStringLiteral("ZOVIRAV_TEST_PAUSE=1");
        return e;
    }

    QString shares(qint64 idpers)
    {
        return db().scalar(QStringLiteral("select string_agg(idnota || '=' || procent, ' ' order by id) from %1 where idpers = $1")
                               .arg(t("persoane_note")),
                           {idpers})
            .toString();
    }

    qint64 a = 0, b = 0;
};

} // namespace

TEST_F(Cote, TwoClerksAddingSharesAtOnceNeverPassAHundred)
{
    // both dialogs offered 100 less 40; the other clerk saves 60: this clerk's 50 is refused,
    // whether it waits for the other's commit or comes after it
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        SetUp();
        SalveazaCota(*company, {0, 7, a, Decimal(40)});
        ASSERT_EQ(LimitaCota(*company, 7, std::nullopt), Decimal(60));
        zv::test::SecondClerk other("note-shares", database().name(), QStringLiteral("ana@post2"),
                                    env(QStringLiteral("add:7:%1:60").arg(b), pause));
        if (pause) {
            ASSERT_TRUE(other.waitFor("inside"));
            other.go(); // commits a second later, while this clerk's save waits
        } else {
            ASSERT_TRUE(other.finish());
        }
        try {
            SalveazaCota(*company, {0, 7, b, Decimal(50)});
            ADD_FAILURE() << "saved";
        } catch (const CotaRefuzata &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("depaseste")) << e.what();
        }
        if (pause)
            ASSERT_TRUE(other.finish());
        EXPECT_EQ(shares(7), QStringLiteral("%1=40 %2=60").arg(a).arg(b));
    }
}

TEST_F(Cote, AShareChangedOrDeletedMeanwhileIsNotSavedOver)
{
    const qint64 id = SalveazaCota(*company, {0, 7, a, Decimal(40)});
    const CotaNota citita{id, 7, a, Decimal(40)};
    // a change of the percentage or the type, over a share another clerk deleted
    for (const CotaNota &mine : {CotaNota{id, 7, a, Decimal(30)}, CotaNota{id, 7, b, Decimal(40)}}) {
        SetUp();
        const qint64 again = SalveazaCota(*company, {0, 7, a, Decimal(40)});
        ASSERT_EQ(again, id);
        zv::test::SecondClerk other("note-shares", database().name(), QStringLiteral("ana@post2"),
                                    env(QStringLiteral("share-delete:%1").arg(id), false));
        ASSERT_TRUE(other.finish());
        EXPECT_THROW(SalveazaCota(*company, mine, citita), CotaRefuzata);
        EXPECT_EQ(shares(7), QString());
    }
    // both changed the same share: the one who saves second is refused; what each changed alone
    // is kept
    SetUp();
    SalveazaCota(*company, {0, 7, a, Decimal(40)});
    db().exec(QStringLiteral("update %1 set procent = 45 where id = $1").arg(t("persoane_note")), {id});
    EXPECT_THROW(SalveazaCota(*company, {id, 7, a, Decimal(30)}, citita), CotaRefuzata);
    EXPECT_EQ(shares(7), QStringLiteral("%1=45").arg(a));
    SalveazaCota(*company, {id, 7, b, Decimal(40)}, citita);
    EXPECT_EQ(shares(7), QStringLiteral("%1=45").arg(b));
}

TEST_F(Cote, ANoteTypeDeletedMeanwhileLeavesNoShareOfIt)
{
    // the other clerk deletes type B before this clerk's share of it is saved, or while it is
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        SetUp();
        zv::test::SecondClerk other("note-shares", database().name(), QStringLiteral("ana@post2"),
                                    env(QStringLiteral("type-delete:%1").arg(b), pause));
        if (pause) {
            ASSERT_TRUE(other.waitFor("inside"));
            other.go();
        } else {
            ASSERT_TRUE(other.finish());
        }
        EXPECT_THROW(SalveazaCota(*company, {0, 7, b, Decimal(30)}), CotaRefuzata);
        if (pause)
            ASSERT_TRUE(other.finish());
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idnota = $1").arg(t("persoane_note")), {b}), 0);
    }
    // this clerk's share saved first, the type deleted after it: the share goes with the type
    SetUp();
    zv::db::Transaction tx(db());
    SalveazaCota(*company, {0, 7, b, Decimal(30)});
    zv::test::SecondClerk other("note-shares", database().name(), QStringLiteral("ana@post2"),
                                env(QStringLiteral("type-delete:%1").arg(b), false));
    QThread::msleep(1500); // the other's deletion waits for this transaction
    tx.commit();
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idnota = $1").arg(t("persoane_note")), {b}), 0);
}
