// Two clerks on the month's figures the declaration window edits (annex 1.2 and chapter 2): each
// keeps what the other changed, and a figure both changed is refused to the one who saves second.
#include "companyfixture.h"
#include "secondclerk.h"

#include <obligatiidb.h>

#include <cstdio>

using namespace zv::d112;

namespace {

// The other clerk, on January 2011: reads the month's figures and saves ZOVIRAV_TEST_FIGURE
// ("column=value") as the window saves it.
const zv::test::ClerkRole kOtherClerk("d112-figures", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const FiguriLuna f = citesteFiguri(db, QStringLiteral("zovirav0001"), 1, 2011);
    const QStringList p = qEnvironmentVariable("ZOVIRAV_TEST_FIGURE").split(QLatin1Char('='));
    const bool a12 = coloaneA12().contains(p[0]);
    const Rand &r = a12 ? f.a12 : f.cap2;
    const QMap<QString, qint64> citite{{p[0], r.has(p[0]) ? r.whole(p[0].toLatin1().constData()).mantissa() : 0}};
    const QMap<QString, qint64> valoare{{p[0], p[1].toLongLong()}};
    try {
        scrieFiguri(db, QStringLiteral("zovirav0001"), 1, 2011, a12 ? valoare : QMap<QString, qint64>(),
                    a12 ? QMap<QString, qint64>() : valoare, citite);
    } catch (const FiguriModificate &e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
});

class Figuri : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        creeazaFiguri(db(), QStringLiteral("zovirav0001"), 1, 2011);
    }

    bool other(const char *figure)
    {
        zv::test::SecondClerk o("d112-figures", database().name(), QStringLiteral("ana@post2"),
                                {QStringLiteral("ZOVIRAV_TEST_FIGURE=") + QString::fromLatin1(figure)});
        return o.finish();
    }

    QString figures()
    {
        return db().scalar(QStringLiteral("select concat_ws(',', a.nrcazit, a.sumait, c.sub80rec) from zovirav0001.a12 a,"
                                          " zovirav0001.cap2 c where a.ln = 1 and a.an = 2011 and c.ld = 1 and c.ad = 2011"))
            .toString();
    }
};

} // namespace

TEST_F(Figuri, EachClerkKeepsWhatTheOtherChangedAndTheSecondOfTwoChangesIsRefused)
{
    // this clerk's window read every figure 0; the other saves the annex's amount and a subsidy
    const QMap<QString, qint64> citite{{"nrcazit", 0}, {"sumait", 0}, {"sub80rec", 0}};
    ASSERT_TRUE(other("sumait=900"));
    ASSERT_TRUE(other("sub80rec=300"));
    scrieFiguri(db(), QStringLiteral("zovirav0001"), 1, 2011, {{"nrcazit", 2}}, {}, citite);
    EXPECT_EQ(figures(), "2,900,300");
    // both changed the amount: refused, with the other figure this clerk changed in the same save
    for (const auto &[a12, cap2] : {std::pair{QMap<QString, qint64>{{"sumait", 700}, {"nrcazit", 3}}, QMap<QString, qint64>{}},
                                    std::pair{QMap<QString, qint64>{{"nrcazit", 3}}, QMap<QString, qint64>{{"sub80rec", 100}}}}) {
        try {
            scrieFiguri(db(), QStringLiteral("zovirav0001"), 1, 2011, a12, cap2, citite);
            ADD_FAILURE() << "saved";
        } catch (const FiguriModificate &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("alt utilizator") && QString::fromUtf8(e.what()).contains("01.2011"))
                << e.what();
        }
        EXPECT_EQ(figures(), "2,900,300");
    }
}
