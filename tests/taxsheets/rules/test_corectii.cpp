// The tax sheets of a year made in its last month: the corrections of the pay rows write the
// closed months of every year as a clerk's connection (no fixture's licence), and the working month, whose pay rows get their results only when it is closed, comes
// from the pay sheet as it stands.
#include "companyfixture.h"

#include <rules/corectii.h>
#include <rules/dec210.h>
#include <rules/editare.h>

#include <company.h>
#include <dberror.h>
#include <pgconnection.h>
#include <seedtexts.h>

using namespace zv::taxsheets;
using zv::rtl::Decimal;

namespace {

class CorectiiAnului : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values "
                                 "(1, 'zovirav0001', 'ALFA SRL', 12, 2012)"));
        for (int luna : {3, 12})
            db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salminimc) values ($1, 2012, 21, 700, 700)"
                                     " on conflict (anul, luna) do update set zilelucratoare = 21, salminim = 700, salminimc = 700")
                          .arg(t("parametri")),
                      {luna});
        const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
        pop = addEmployee(s, QStringLiteral("POP"));
        db().exec(QStringLiteral("update %1 set orepezi = 8, cnp = '1800101221144', dataangajarii = '2010-01-01' where id = $1")
                      .arg(t("personal")), {pop});
        // March 2012, closed: its results stored, the gross income never completed
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, salbrut, stimulente, venitaltaunitate, suma_cml, tb, impozit)"
                                 " values ($1, 3, 2012, 2000, null, 100, 50, 0, 180)").arg(t("salarizare")), {pop});
        // December 2011, of a year declared long ago
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, salbrut, stimulente, tb) values ($1, 12, 2011, 1000, null, 5)")
                      .arg(t("salarizare")), {pop});
        // December 2012, the working month: its inputs, no results yet
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate, altededuceri) values ($1, 12, 2012, 2200, 168, 15)")
                      .arg(t("salarizare")), {pop});
        ASSERT_TRUE(clerk.open(database().settings()));
        clerk.exec(QStringLiteral("set zovirav.luna_inchisa_permisa = ''"));
    }

    QString row(int luna, int anul)
    {
        return db().scalar(QStringLiteral("select concat_ws('/', salbrut::int, coalesce(stimulente::text, '-'), tb::int) from %1"
                                          " where idpers = $1 and luna = $2 and anul = $3").arg(t("salarizare")),
                           {pop, luna, anul})
            .toString();
    }

    zv::db::PgConnection clerk;
    qlonglong pop = 0;
};

TEST_F(CorectiiAnului, TheGrossCompletionWritesTheClosedMonthsOfEveryYear)
{
    const zv::core::Company c(clerk, QStringLiteral("zovirav0001"), 12, 2012);
    // the clerk's own connection is refused a closed month without the owner's mark
    EXPECT_THROW(clerk.exec(QStringLiteral("update %1 set tb = 1 where idpers = $1 and luna = 3 and anul = 2012").arg(t("salarizare")),
                            {pop}),
                 zv::db::DbError);
    ASSERT_NO_THROW(completeazaVenitBrut(c));
    EXPECT_EQ(row(3, 2012), QStringLiteral("2000/0/2050"));
    EXPECT_EQ(row(12, 2011), QStringLiteral("1000/0/1000"));
    // the mark was the transaction's own: the next statement is refused again
    EXPECT_THROW(clerk.exec(QStringLiteral("update %1 set tb = 1 where idpers = $1 and luna = 3 and anul = 2012").arg(t("salarizare")),
                            {pop}),
                 zv::db::DbError);
    ASSERT_NO_THROW(eliminaSumeInAfaraActivitatii(c));
}

TEST_F(CorectiiAnului, TheSheetEditorSavesTheYearsClosedMonthsAsTyped)
{
    const zv::core::Company c(clerk, QStringLiteral("zovirav0001"), 12, 2012);
    const QString sume = QStringLiteral("select string_agg(concat_ws('/', luna, tb::int, venitnet::int, deducere::int, altededuceri::int,"
                                        " venitdebaza::int, impozit::int), ' ' order by luna) from %1"
                                        " where idpers = $1 and anul = $2 and luna in (2, 3, 12)").arg(t("salarizare"));
    // March (closed, its row stored) and February (closed, no row yet) typed, for both editors
    for (const bool ff2 : {false, true}) {
        SCOPED_TRACE(ff2);
        DateEditor d = citesteEditor(c, pop);
        ASSERT_TRUE(d.active[1] && d.active[2]);
        d.luni[1] = ff2 ? SumeEditor{1600, 1300, 0, 0, 1300, 200} : SumeEditor{1500, 1200, 0, 0, 1200, 190};
        d.luni[2] = ff2 ? SumeEditor{2200, 1950, 0, 0, 1950, 270} : SumeEditor{2100, 1900, 250, 10, 1640, 262};
        ASSERT_NO_THROW(salveazaEditor(c, pop, d, ff2));
        EXPECT_EQ(db().scalar(sume, {pop, 2012}).toString(),
                  ff2 ? QStringLiteral("2/1600/1300/0/0/1300/200 3/2200/1950/250/10/1950/270 12/0/0/0/15/0/0")
                      : QStringLiteral("2/1500/1200/0/0/1200/190 3/2100/1900/250/10/1640/262 12/0/0/0/15/0/0"));
    }
    // the closed months' other amounts stay, the earlier year is not touched, and the mark went
    // with the save's transaction
    EXPECT_EQ(row(3, 2012), QStringLiteral("2000/-/2200"));
    EXPECT_EQ(row(12, 2011), QStringLiteral("1000/-/5"));
    EXPECT_THROW(clerk.exec(QStringLiteral("update %1 set tb = 1 where idpers = $1 and luna = 3 and anul = 2012").arg(t("salarizare")),
                            {pop}),
                 zv::db::DbError);
}

TEST_F(CorectiiAnului, TheWorkingMonthComesFromThePaySheetAsItStands)
{
    const zv::core::Company c(db(), QStringLiteral("zovirav0001"), 12, 2012);
    const auto stat = [&](const char *col) {
        return Decimal::fromString(db().scalar(QStringLiteral("select %1 from %2.calcul_stat(-1, 12, 2012, $1::integer, 0, 1)")
                                                   .arg(QLatin1String(col), c.schema()),
                                               {pop})
                                       .toString());
    };
    ASSERT_FALSE(stat("impozit").isZero());
    for (const std::optional<qint64> one : {std::optional<qint64>(), std::optional<qint64>(pop)}) {
        const DateFise d = citesteDateFise(c, 2012, one);
        const LuniSalarizare &l = d.luni.at(pop);
        ASSERT_TRUE(l[11]);
        EXPECT_EQ(*l[11]->sume[0], stat("salbrut") + stat("stimulente") - stat("suma_cml")) << "gross income";
        EXPECT_EQ(*l[11]->sume[1], stat("deducere"));
        EXPECT_EQ(*l[11]->sume[2], Decimal(15)) << "other deductions as typed";
        EXPECT_EQ(*l[11]->sume[3], stat("venitdebaza"));
        EXPECT_EQ(*l[11]->sume[4], stat("impozit"));
        // a closed month as stored
        ASSERT_TRUE(l[2]);
        EXPECT_EQ(*l[2]->sume[4], Decimal(180));
        EXPECT_FALSE(l[4]);
    }
    // a sheet of an earlier year made now has no working month in it: its December as stored
    const DateFise v = citesteDateFise(c, 2011, pop);
    ASSERT_TRUE(v.luni.at(pop)[11]);
    EXPECT_EQ(v.luni.at(pop)[11]->sume[0], std::optional<Decimal>(Decimal(5)));
    EXPECT_EQ(v.luni.at(pop)[11]->sume[4].value_or(Decimal(-1)), Decimal(0));
}

} // namespace
