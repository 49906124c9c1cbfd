// The initialisations that refill a company's work tables, with two clerks at once, each a
// process of its own: while one clerk refills a table, a second clerk's refill of it (or the D112
// run that reads and writes back the obligations) is refused at once in Romanian, naming the first
// clerk, and the table keeps its rows once; afterwards the second clerk's refill goes through. Two
// clerks opening the month's D112 figures at once make its rows once.

#include "companyfixture.h"
#include "secondclerk.h"

#include <anexa12.h>
#include <buildlock.h>
#include <corespondente.h>
#include <declaratie.h>
#include <declaratii.h>
#include <notecontabile.h>
#include <obligatiidb.h>

#include <QThread>

#include <cstdio>
#include <functional>

namespace {

// The other clerk: holds the refill locks of the tables named by ZOVIRAV_TEST_TABLES, as its own
// refill of them does, until the test lets it go.
const zv::test::ClerkRole kHolder("refill-holder", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    const zv::core::BuildLock lock(c, QStringLiteral("Test"), qEnvironmentVariable("ZOVIRAV_TEST_TABLES").split(QLatin1Char(',')));
    zv::test::pauseHere("held");
    return 0;
});

// The other clerk: opens the month's D112 figures inside a transaction it commits two seconds later.
const zv::test::ClerkRole kFigures("d112-figures", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    zv::db::Transaction tx(db);
    zv::d112::creeazaFiguri(db, QStringLiteral("zovirav0001"), 1, 2011);
    std::printf("made\n");
    std::fflush(stdout);
    QThread::sleep(2);
    tx.commit();
    return 0;
});

struct Refill {
    const char *name;
    const char *tables; ///< the work tables the refill writes, as the holder takes them
    const char *counted; ///< the table whose rows are counted
    std::function<void(const zv::core::Company &)> run;
};

class RefillsTogether : public zv::test::CompanyTest {
protected:
    qlonglong rows(const char *table) { return count(QStringLiteral("select count(*) from %1").arg(t(table))); }
};

TEST_F(RefillsTogether, ASecondClerksRefillOfTheSameTablesIsRefusedWhileTheFirstHoldsThem)
{
    db().exec(QStringLiteral("insert into %1 (nume, contd, contc) values ('Salarii', '641', '421'), ('CAS', '4311', '444')")
                  .arg(t("obligatii")));
    const Refill refills[] = {
        {"D112 obligations", "d100", "d100",
         [](const zv::core::Company &c) { zv::d112::initializeazaObligatii(c.db(), c.schema(), {1, 2011}); }},
        {"form 100", "d100", "d100",
         [](const zv::core::Company &c) { zv::budget::InitializeazaDeclaratia(c, zv::budget::Formular::D100); }},
        {"form 102", "d102", "d102",
         [](const zv::core::Company &c) { zv::budget::InitializeazaDeclaratia(c, zv::budget::Formular::D102); }},
        {"accounting notes", "note_cont,note_bugetare", "note_cont",
         [](const zv::core::Company &c) { zv::admin::initializeazaNote(c, false, false, QString()); }},
        {"payslip articles", "corespondente", "corespondente", [](const zv::core::Company &c) { zv::reports::RepuneCorespondente(c); }},
        {"annex 1.2", "asigurata,asiguratb,asiguratc,asiguratd", "asigurata",
         [](const zv::core::Company &c) {
             zv::d112::TabeleAnexa12 t;
             t.a.resize(1);
             zv::d112::scrieAnexa12(c.db(), c.schema(), t);
         }},
    };
    for (const Refill &r : refills) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_THROW(r.run(*company));
        const qlonglong once = rows(r.counted);
        ASSERT_GT(once, 0);

        zv::test::SecondClerk other("refill-holder", database().name(), QStringLiteral("ana@post2"),
                                    {QStringLiteral("ZOVIRAV_TEST_TABLES=") + QString::fromLatin1(r.tables)});
        ASSERT_TRUE(other.waitFor("held")) << other.output().toStdString();
        try {
            r.run(*company);
            ADD_FAILURE() << "two refills at once";
        } catch (const zv::core::BuildBusy &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("ana@post2"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Incercati din nou"))) << e.message().toStdString();
        }
        EXPECT_EQ(rows(r.counted), once);
        other.go();
        ASSERT_TRUE(other.finish()) << other.output().toStdString();
        ASSERT_NO_THROW(r.run(*company));
        EXPECT_EQ(rows(r.counted), once);
    }

    // the D112 run reads the obligations and writes them back: not while another clerk refills them
    zv::test::SecondClerk other("refill-holder", database().name(), QStringLiteral("ana@post2"),
                                {QStringLiteral("ZOVIRAV_TEST_TABLES=d100")});
    ASSERT_TRUE(other.waitFor("held")) << other.output().toStdString();
    zv::d112::CerereRun cerere;
    cerere.schema = QStringLiteral("zovirav0001");
    cerere.luna = 1;
    cerere.anul = 2011;
    EXPECT_THROW(zv::d112::genereazaDeclaratia(db(), cerere), zv::core::BuildBusy);
    other.go();
    ASSERT_TRUE(other.finish()) << other.output().toStdString();
}

TEST_F(RefillsTogether, TwoClerksOpeningTheMonthsD112FiguresMakeItsRowsOnce)
{
    zv::test::SecondClerk other("d112-figures", database().name());
    ASSERT_TRUE(other.waitFor("made")) << other.output().toStdString();
    // the other clerk's rows are not committed yet: this clerk waits for them instead of adding its own
    zv::d112::creeazaFiguri(db(), QStringLiteral("zovirav0001"), 1, 2011);
    ASSERT_TRUE(other.finish()) << other.output().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ln = 1 and an = 2011").arg(t("a12"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ld = 1 and ad = 2011").arg(t("cap2"))), 1);
}

} // namespace
