// A closed month stays closed: once the month opening has moved the company on, a window still
// showing the closed month (another connection) can change none of its pay rows, bonuses,
// deductions, certificates or attendance rows; a save during the opening waits for it and is
// refused, and the opening's figures are those of the rows it read.

#include "../monthendfixture.h"

#include <dberror.h>
#include <pgconnection.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using zv::test::MonthEndTest;

namespace {

class ClosedMonth : public MonthEndTest {
protected:
    void SetUp() override
    {
        MonthEndTest::SetUp();
        const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
        pop = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
        setPay(pop, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
        payRow = value(QStringLiteral("select id from %1 where idpers = $1").arg(t("salarizare")), {pop}).toLongLong();
        ASSERT_TRUE(clerk.open(database().settings()));
        asAClerk(clerk);
    }

    /// A connection as the program's: no fixture's licence to write a closed month.
    static void asAClerk(zv::db::PgConnection &c) { c.exec(QStringLiteral("set zovirav.luna_inchisa_permisa = ''")); }

    QString results()
    {
        return value(QStringLiteral("select concat_ws('/', orelucrate::int, salbrut::int, cas::int, impozit::int, salnet::int) "
                                    "from %1 where id = $1").arg(t("salarizare")), {payRow})
            .toString();
    }

    /// The clerk's save: the SQLSTATE it was refused with, empty when it went through.
    QString save(zv::db::PgConnection &c, const QString &sql, const QVariantList &params = {})
    {
        try {
            c.exec(sql, params);
            return {};
        } catch (const zv::db::DbError &e) {
            lastMessage = e.message();
            return e.sqlState();
        }
    }

    zv::db::PgConnection clerk;
    qlonglong pop = 0, payRow = 0;
    QString lastMessage;
};

} // namespace

TEST_F(ClosedMonth, AStaleWindowCannotChangeTheClosedMonth)
{
    // before the opening the clerk's save goes through
    EXPECT_EQ(save(clerk, QStringLiteral("update %1 set orelucrate = 160 where id = $1").arg(t("salarizare")), {payRow}), "");
    db().exec(QStringLiteral("update %1 set orelucrate = 168 where id = $1").arg(t("salarizare")), {payRow});
    const qlonglong spor = db().scalar(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, suma) values ($1, 1, 12, 2010, 50) "
                                                      "returning id").arg(t("persoanesporuri")), {pop}).toLongLong();
    const qlonglong cm = db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul) values ($1, 12, 2010) returning id")
                                         .arg(t("concediimedicale")), {pop}).toLongLong();
    open();
    db().exec(QStringLiteral("reset search_path"));
    const QString stored = results();
    ASSERT_NE(stored.section(QLatin1Char('/'), 1, 1), "0"); // the opening stored December's results
    const struct {
        const char *sql;
        qlonglong id;
    } writes[] = {
        {"update %1 set orelucrate = 120 where id = $1", payRow},
        {"delete from %1 where id = $1", payRow},
    };
    for (const auto &w : writes) {
        EXPECT_EQ(save(clerk, QString::fromLatin1(w.sql).arg(t("salarizare")), {w.id}), "ZV001") << w.sql;
        EXPECT_TRUE(lastMessage.contains(QLatin1String("Luna a fost inchisa de pe alt post de lucru; redeschideti firma.")))
            << lastMessage.toStdString();
    }
    EXPECT_EQ(save(clerk, QStringLiteral("update %1 set suma = 70 where id = $1").arg(t("persoanesporuri")), {spor}), "ZV001");
    EXPECT_EQ(save(clerk, QStringLiteral("update %1 set serie = 'X' where id = $1").arg(t("concediimedicale")), {cm}), "ZV001");
    // a later month's correction still marks the closed month's certificate
    EXPECT_EQ(save(clerk, QStringLiteral("update %1 set rectificare = true, tipm = '2' where id = $1").arg(t("concediimedicale")), {cm}),
              "");
    EXPECT_EQ(results(), stored);
    // the new month is the clerk's to change
    EXPECT_EQ(save(clerk, QStringLiteral("update %1 set orelucrate = 100 where idpers = $1 and luna = 1 and anul = 2011")
                              .arg(t("salarizare")), {pop}), "");
    // an employee deleted goes with every row of his, the closed months' included
    EXPECT_EQ(save(clerk, QStringLiteral("delete from %1 where id = $1").arg(t("personal")), {pop}), "");
    EXPECT_EQ(save(clerk, QStringLiteral("delete from %1 where idpers = $1").arg(t("salarizare")), {pop}), "");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("salarizare"))), 0);
}

// A save of December's hours while the opening runs its first step: refused at once (the
// company's row is the opening's until it commits), or, when it came a moment before the lock,
// judged by the new month; the opening stored the results of the 168 hours it read.
TEST_F(ClosedMonth, ASaveDuringTheOpeningIsRefusedAndTheOpeningKeepsWhatItRead)
{
    std::atomic<bool> started{false};
    QString refused;
    std::thread saving;
    zv::monthend::ProgresDeschidere progres;
    progres.etapa = [&](zv::monthend::Etapa e) {
        if (e != zv::monthend::Etapa::Pasul1 || started.exchange(true))
            return;
        saving = std::thread([&] {
            refused = save(clerk, QStringLiteral("update %1 set orelucrate = 100 where id = $1").arg(t("salarizare")), {payRow});
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the save is waiting now
    };
    open(12, 2010, {}, progres);
    saving.join();
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_TRUE(refused == QLatin1String("ZV001") || refused == QLatin1String("ZV002")) << refused.toStdString();
    EXPECT_EQ(results().section(QLatin1Char('/'), 0, 0), "168");

    zv::db::PgConnection later;
    ASSERT_TRUE(later.open(database().settings()));
    asAClerk(later);
    EXPECT_EQ(save(later, QStringLiteral("update %1 set orelucrate = 100 where id = $1").arg(t("salarizare")), {payRow}), "ZV001");
}

// The rows of open months pass the rule without its row function, by the company's month that
// each statement reads into a setting of the transaction; a clerk who sets that setting within his
// statement is still refused every closed row, by the rule's check of the statement's rows, and
// keeps only what the rule allows: a certificate's correction marks, his new month, the rows of
// an employee he deleted.
TEST_F(ClosedMonth, AStatementThatSetsTheCompanysMonthItselfIsJudgedAllTheSame)
{
    const auto certificate = [&](int luna, int anul) {
        return db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, serie) values ($1, $2, $3, 'A') returning id")
                               .arg(t("concediimedicale")), {pop, luna, anul}).toLongLong();
    };
    const qlonglong cm1 = certificate(12, 2010), cm2 = certificate(12, 2010);
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, suma) values ($1, 1, 12, 2010, 50)").arg(t("persoanesporuri")),
              {pop});
    open();
    db().exec(QStringLiteral("reset search_path"));
    const qlonglong cm3 = certificate(1, 2011);
    const qlonglong sporNou = db().scalar(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, suma) values ($1, 3, 1, 2011, 20) "
                                                         "returning id").arg(t("persoanesporuri")), {pop}).toLongLong();
    const QString stored = results();
    const QString spoof = QStringLiteral("set_config('zovirav.luna_firmei_zovirav0001', '0', true) = '0'");
    const struct {
        const char *what;
        QString sql;
        const char *state;
    } writes[] = {
        {"update", QStringLiteral("update %1 set orelucrate = 120 where id = %2 and %3").arg(t("salarizare")).arg(payRow).arg(spoof), "ZV001"},
        {"update out of the month", QStringLiteral("update %1 set luna = 2, anul = 2011 where id = %2 and %3")
                                        .arg(t("salarizare")).arg(payRow).arg(spoof), "ZV001"},
        {"update into the month", QStringLiteral("update %1 set luna = 12, anul = 2010 where id = %2 and %3")
                                      .arg(t("persoanesporuri")).arg(sporNou).arg(spoof), "ZV001"},
        {"delete", QStringLiteral("delete from %1 where id = %2 and %3").arg(t("salarizare")).arg(payRow).arg(spoof), "ZV001"},
        {"insert", QStringLiteral("insert into %1 (idpers, idspor, luna, anul, suma) select %2, 2, 12, 2010, 70 where %3")
                       .arg(t("persoanesporuri")).arg(pop).arg(spoof), "ZV001"},
        {"a certificate changed beside its marks",
         QStringLiteral("update %1 set rectificare = true, tipm = '2', serie = case when id = %2 then 'X' else serie end "
                        "where idpers = %3 and %4").arg(t("concediimedicale")).arg(cm2).arg(pop).arg(spoof), "ZV001"},
        {"the certificates' marks, the new month's changed",
         QStringLiteral("update %1 set rectificare = true, tipm = '2', serie = case when id = %2 then 'X' else serie end "
                        "where idpers = %3 and %4").arg(t("concediimedicale")).arg(cm3).arg(pop).arg(spoof), ""},
        {"the new month", QStringLiteral("update %1 set orelucrate = 100 where idpers = %2 and luna = 1 and anul = 2011 and %3")
                              .arg(t("salarizare")).arg(pop).arg(spoof), ""},
    };
    for (const auto &w : writes)
        EXPECT_EQ(save(clerk, w.sql), QString::fromLatin1(w.state)) << w.what;
    EXPECT_EQ(results(), stored);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where luna = 12 and anul = 2010").arg(t("persoanesporuri"))), 1);
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat_ws(':', serie, rectificare, tipm), ',' order by id) from %1")
                        .arg(t("concediimedicale"))).toString(), QStringLiteral("A:t:2,A:t:2,X:t:2"));
    Q_UNUSED(cm1);
    // an employee deleted goes with every row of his, the closed months' included
    EXPECT_EQ(save(clerk, QStringLiteral("delete from %1 where id = $1").arg(t("personal")), {pop}), "");
    EXPECT_EQ(save(clerk, QStringLiteral("delete from %1 where idpers = %2 and %3").arg(t("salarizare")).arg(pop).arg(spoof)), "");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("salarizare"))), 0);
}
