// The declarations' builds with two clerks at once, each a process of its own: while one clerk's
// build runs, a second clerk's build of the same work tables (the same declaration, or the
// consolidation over all of them) is refused at once in Romanian, naming the first clerk; the
// first build's rows are all there once, and the second clerk's build afterwards replaces them.

#include "companyfixture.h"
#include "secondclerk.h"

#include <cumul/cumul.h>
#include <pensii/pensiidb.h>
#include <sanatate/sanatatedb.h>
#include <somaj/somajdb.h>

#include <seedtexts.h>

#include <cstdio>

using namespace zv::declarations;

namespace {

struct Build {
    const char *name;
    const char *table; ///< the work table whose rows the build refills
    void (*run)(const zv::core::Company &, const ProgresConstructie &);
};

const Build kBuilds[] = {
    {"sanatate", "a3a",
     [](const zv::core::Company &c, const ProgresConstructie &p) { construiesteDeclaratiaSanatate(c, {false, true, 0}, 0, false, p); }},
    {"somaj", "cap1", [](const zv::core::Company &c, const ProgresConstructie &p) { construiesteDeclaratiaSomaj(c, {}, 0, p); }},
    {"pensii", "a11",
     [](const zv::core::Company &c, const ProgresConstructie &p) {
         construiesteDeclaratiaPensii(c, TipDeclaratiePensii::Normala, false, false, p);
     }},
};

const Build &build(const QString &name)
{
    for (const Build &b : kBuilds)
        if (name == QLatin1String(b.name))
            return b;
    throw std::invalid_argument("no such build");
}

// The other clerk: the build named by ZOVIRAV_TEST_BUILD, paused once its month is read.
const zv::test::ClerkRole kOther("declaration-build", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    build(qEnvironmentVariable("ZOVIRAV_TEST_BUILD")).run(c, [](int facut, int, const QString &) {
        if (facut == 1)
            zv::test::pauseHere("month read");
        return true;
    });
    std::printf("built\n");
    return 0;
});

class BuildsTogether : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, registrucomertului, localitate,"
                                 " ziualichidarii, lichidareainluna) values (1, 'zovirav0001', 'ALFA', '18547290',"
                                 " 'J40/01234/2005', 'Bucuresti', 10, false)"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentcci, procentcassangajat,"
                                 " procentcassangajator) values (1, 2011, 21, 670, 0.85, 5.5, 5.2)")
                      .arg(t("parametri")));
        const qlonglong casa = db().scalar(QStringLiteral("insert into %1 (denumire, abreviere, sediu) values"
                                                          " ('CAS BUCURESTI', 'CASMB', true) returning id")
                                               .arg(t("casesanatate")))
                                   .toLongLong();
        const qlonglong section = addSection(QStringLiteral("PRODUCTIE"));
        for (int i = 0; i < 40; ++i) {
            const qlonglong id = addEmployee(section, QStringLiteral("ANGAJAT%1").arg(i));
            db().exec(QStringLiteral("update %1 set cnp = $2, idcasaasigurari = $3 where id = $1").arg(t("personal")),
                      {id, QStringLiteral("18001012211%1").arg(10 + i), casa});
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, 1000 + 10 * i});
        }
    }

    qlonglong rows(const char *table) { return count(QStringLiteral("select count(*) from %1").arg(t(table))); }
};

TEST_F(BuildsTogether, ASecondBuildOfTheSameTablesIsRefusedWhileTheFirstRuns)
{
    for (const Build &b : kBuilds) {
        SCOPED_TRACE(b.name);
        b.run(*company, {});
        const qlonglong once = rows(b.table);
        ASSERT_GT(once, 0);

        zv::test::SecondClerk other("declaration-build", database().name(), QStringLiteral("ana@post2"),
                                    {QStringLiteral("ZOVIRAV_TEST_BUILD=") + QString::fromLatin1(b.name)});
        ASSERT_TRUE(other.waitFor("month read")) << other.output().toStdString();
        // this clerk's build of the same declaration, and the consolidation over every table
        const std::function<void()> mine[] = {[&] { b.run(*company, {}); },
                                              [&] { scrieCumul(*company, RezultatCumul{}, QStringLiteral("/nonexistent/viramente.dbf")); }};
        for (const auto &f : mine) {
            try {
                f();
                ADD_FAILURE() << "two builds of " << b.table << " at once";
            } catch (const BuildRefused &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("ana@post2"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Incercati din nou"))) << e.message().toStdString();
            }
        }
        other.go();
        ASSERT_TRUE(other.finish()) << other.output().toStdString();
        EXPECT_EQ(rows(b.table), once);
        // the other clerk done, this one's build goes through and replaces the rows
        b.run(*company, {});
        EXPECT_EQ(rows(b.table), once);
    }
}

TEST_F(BuildsTogether, TheMessageNamesWhoHoldsTheTables)
{
    EXPECT_EQ(zv::core::BuildLock::busyMessage(QStringLiteral("Declaratia pentru casa de sanatate"), QStringLiteral("ana@post2")),
              "Declaratia pentru casa de sanatate nu se poate face acum: ana@post2 reface chiar acum, de pe alt post de lucru, "
              "aceleasi tabele ale firmei. Incercati din nou dupa ce acela termina.");
    EXPECT_TRUE(zv::core::BuildLock::busyMessage(QStringLiteral("Cumularea firmelor"), {}).contains(QStringLiteral("alt utilizator")));
}

} // namespace
