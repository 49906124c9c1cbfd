// The daily average over another month's base and the legal holidays of a certificate, on a real
// server: the stored base row never changes, for this session or another one.

#include <companyfixture.h>
#include <mediecm.h>
#include <sarbatori.h>

#include <dberror.h>
#include <pgconnection.h>

#include <gtest/gtest.h>

using namespace zv::timesheet;

namespace {

// Stores a twelve-month base for one employee and opens a second session, through which a test can
// see what has really been committed.
class SickLeaveAverage : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(5, 2011);
        idpers = addEmployee(addSection(QStringLiteral("Productie")), QStringLiteral("POPESCU"));
        QStringList sets;
        int m = 5, y = 2011;
        // previousMonth steps back before each use, so k = 1 is April 2011, k = 5 December 2010
        // and k = 12 May 2010. April gets 4200 and the other months 2100, which makes its absence
        // from an average visible.
        for (int k = 1; k <= 12; ++k) {
            std::tie(m, y) = previousMonth(m, y);
            sets << QStringLiteral("luna%1 = %2, anul%1 = %3, bazacm%1 = %4, zc%1 = 21, zl%1 = 21").arg(k).arg(m).arg(y).arg(k <= 1 ? 4200 : 2100);
        }
        // The row has to exist first, because the update that fills its twelve slots cannot create
        // it.
        db().exec(QStringLiteral("insert into %1 (idpers) values ($1)").arg(t("bazacalcul")), {idpers});
        db().exec(QStringLiteral("update %1 set %2").arg(t("bazacalcul"), sets.join(", ")));
        other = std::make_unique<zv::db::PgConnection>();
        ASSERT_TRUE(other->open(database().settings()));
    }
    QString storedRow(zv::db::PgConnection &c)
    {
        // The row is read as one text, so a change in any of the slot columns makes the comparison
        // fail.
        return c.scalar(QStringLiteral("select b::text from %1 b where idpers = $1").arg(t("bazacalcul")), {idpers}).toString();
    }

    qlonglong idpers = 0;
    std::unique_ptr<zv::db::PgConnection> other;
};

} // namespace

TEST_F(SickLeaveAverage, AnotherMonthsBaseIsSeenOnlyByTheComputationAndNeverStored)
{
    const QString before = storedRow(db());
    const std::optional<SickLeaveSlots> base = readSickLeaveSlots(*company, idpers);
    ASSERT_TRUE(base);
    EXPECT_EQ((*base)[0].luna, 4);
    const DailyAverage own = dailyAverage(*company, idpers);
    // For a certificate of April 2011 the slots must begin with March, one month earlier than the
    // stored ones.
    const auto april = slotsBeforeMonth(*base, 4, 2011);
    ASSERT_TRUE(april);

    bool seen = false;
    // Inside the body the two sessions must disagree: db() reads March in the first slot while the
    // other still reads the row saved in before.
    withSickLeaveSlots(*company, idpers, *april, [&] {
        // this session computes over the moved slots; another session still reads the stored row
        EXPECT_EQ(readSickLeaveSlots(*company, idpers)->at(0).luna, 3);
        EXPECT_EQ(storedRow(*other), before);
        seen = true;
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(storedRow(db()), before);
    EXPECT_EQ(storedRow(*other), before);

    const DailyAverage moved = dailyAverageOver(*company, idpers, *april);
    EXPECT_EQ(storedRow(db()), before);
    EXPECT_NE(moved.bazacm, own.bazacm) << "the April base (4200) is out of the moved slots";

    // a body that fails leaves the stored row as it was too
    EXPECT_THROW(withSickLeaveSlots(*company, idpers, *april, [] { throw std::runtime_error("previzualizare esuata"); }),
                 std::runtime_error);
    EXPECT_EQ(storedRow(db()), before);
    // An error raised by the server is tried as well as a C++ exception, because PostgreSQL blocks
    // the transaction it happens in until a rollback.
    EXPECT_THROW(withSickLeaveSlots(*company, idpers, *april,
                                    [&] { db().exec(QStringLiteral("select * from %1.nu_exista()").arg(company->schema())); }),
                 zv::db::DbError);
    EXPECT_EQ(storedRow(db()), before);
    EXPECT_EQ(storedRow(*other), before);
    // and the connection goes on working
    EXPECT_EQ(dailyAverage(*company, idpers).bazacm, own.bazacm);
}

TEST_F(SickLeaveAverage, TheHolidayFormsDaysCountOnlyWhenTicked)
{
    db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
    db().exec(QStringLiteral("delete from public.sarbatori"));
    // the holiday form's month, opened: every day stored, none ticked
    db().exec(QStringLiteral("select %1.sarbatori('2011-03-01', 0)").arg(company->schema()));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from public.sarbatori")).toInt(), 31);
    // Monday 7 to Friday 18 March 2011 is two full weeks, 10 days; ticking Wednesday the 9th
    // leaves 9.
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 7), QDate(2011, 3, 18)), 10);
    db().exec(QStringLiteral("update public.sarbatori set sarbatoare = true where data = '2011-03-09'"));
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 7), QDate(2011, 3, 18)), 9);
    // Five days from 28 February to 4 March and two on 7 and 8 March; the ticked 9 March is left
    // out.
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 2, 28), QDate(2011, 3, 9)), 7);
    // An end before the start counts as no days at all, not as a negative number.
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 18), QDate(2011, 3, 7)), 0);
}
