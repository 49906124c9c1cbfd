// The daily average over another month's base and the legal holidays of a certificate, on a real
// server: the stored base row never changes, for this session or another one.

#include "timesheetfixture.h"
#include <bazefill.h>
#include <certificat.h>
#include <concedii.h>
#include <mediecm.h>
#include <sarbatori.h>

#include <dberror.h>
#include <pgconnection.h>
#include <rtlerror.h>

#include <gtest/gtest.h>

using namespace zv::timesheet;

namespace {

// Gives each test one employee in payroll month May 2011 with a stored sick leave base, plus a
// second connection to the same database. PostgreSQL shows that second session committed data, so
// a change committed by db() would be seen there.
class SickLeaveAverage : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(5, 2011);
        idpers = addEmployee(addSection(QStringLiteral("Productie")), QStringLiteral("POPESCU"));
        // k numbers the months back from the payroll month, so k = 1 is April 2011. April alone
        // holds 4200 and the earlier months 2100, so an average that leaves April out must differ.
        zv::test::storeSickLeaveBase(db(), *company, idpers, 5, 2011, [](int k) { return k <= 1 ? 4200 : 2100; }, 21, 21);
        other = std::make_unique<zv::db::PgConnection>();
        ASSERT_TRUE(other->open(database().settings()));
    }
    QString storedRow(zv::db::PgConnection &c)
    {
        // Casting the whole row to text lets one string comparison catch a change in any column;
        // the connection is a parameter so that both sessions can be asked.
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
    const auto april = slotsBeforeMonth(*base, 4, 2011);
    ASSERT_TRUE(april);

    // Expectations inside the body would be skipped silently if it were not called; the flag shows
    // that it was.
    bool seen = false;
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
    // Here the failure comes from the server, as the function does not exist. PostgreSQL refuses
    // further statements in a transaction after an error until it is rolled back, so the reads
    // below also show that the session was left usable.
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
    // The table is in the public schema, outside the company's own, and may exist already.
    // Emptying it makes the 31 rows counted below those of this test alone.
    db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
    db().exec(QStringLiteral("delete from public.sarbatori"));
    // the holiday form's month, opened: every day stored, none ticked
    db().exec(QStringLiteral("select %1.sarbatori('2011-03-01', 0)").arg(company->schema()));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from public.sarbatori")).toInt(), 31);
    // 7 March 2011 is a Monday and 18 March a Friday, both counted: two weeks of five working
    // days. The unticked rows take nothing off.
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 7), QDate(2011, 3, 18)), 10);
    db().exec(QStringLiteral("update public.sarbatori set sarbatoare = true where data = '2011-03-09'"));
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 7), QDate(2011, 3, 18)), 9);
    // 28 February to 4 March gives 5 days, 7 and 8 March 2 more and the ticked 9 March none, so 7.
    // 28 February has no stored row and still counts.
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 2, 28), QDate(2011, 3, 9)), 7);
    EXPECT_EQ(certificateWorkingDays(db(), QDate(2011, 3, 18), QDate(2011, 3, 7)), 0);
}

namespace {

// Adds a new certificate for that employee, started but not posted. Tests that depend on stored
// certificates must call post() themselves.
class CertificateDb : public SickLeaveAverage {
protected:
    void SetUp() override
    {
        SickLeaveAverage::SetUp();
        db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
        db().exec(QStringLiteral("delete from public.sarbatori"));
        // The table needs its connection and name before it opens, and the defaults go into the
        // row that append() has just started.
        certificate.setConnection(&db());
        certificate.setTableName(company->schema() + QStringLiteral(".concediimedicale"));
        certificate.open();
        certificate.append();
        newCertificateDefaults(certificate, idpers, 5, 2011);
    }
    zv::data::Table certificate;
};

} // namespace

// The figure changes between February and March 2011, so the months on both sides of the step are
// tested. averageDecimals takes the month first, whereas zv_cifra is given the year first.
TEST_F(CertificateDb, TheAveragesDecimalsAreTheMonthsFigureOfTheLaw)
{
    EXPECT_EQ(averageDecimals(*company, 12, 2010), 4);
    EXPECT_EQ(averageDecimals(*company, 2, 2011), 4);
    EXPECT_EQ(averageDecimals(*company, 3, 2011), 2);
    EXPECT_EQ(averageDecimals(*company, 5, 2011), 2);
    // the client reads what the server's rules read
    for (const auto &[luna, anul] : {std::pair{2, 2011}, std::pair{3, 2011}})
        EXPECT_EQ(averageDecimals(*company, luna, anul),
                  db().scalar(QStringLiteral("select %1.zv_cifra('medie_cm_zecimale', $1, $2)::integer").arg(company->schema()),
                              {anul, luna}).toInt());
}

TEST_F(CertificateDb, OpeningTakesTheAverageForAnInitialCertificateOnly)
{
    const DailyAverage server = dailyAverage(*company, idpers);
    ASSERT_FALSE(server.mediecm.isZero());
    CertificateEdit edit(*company, certificate);
    const CertificateAverages a = edit.averagesOnOpening();
    // Two decimals, because that is the figure for the payroll month, May 2011. The returned
    // average and the field of the row must agree.
    EXPECT_EQ(a.medieZilnica, storedAverage(server.mediecm, 2));
    EXPECT_EQ(certificate[QStringLiteral("medie")].asDecimal(), storedAverage(server.mediecm, 2));
    EXPECT_EQ(certificate[QStringLiteral("baza_calc")].asLargeInt(), wholePart(server.bazacm));

    // a continuation keeps its stored values
    certificate[QStringLiteral("initial")].setValue(false);
    certificate[QStringLiteral("medie")].setValue(Decimal::fromString(u"87.13"));
    edit.averagesOnOpening();
    EXPECT_EQ(certificate[QStringLiteral("medie")].asDecimal(), Decimal::fromString(u"87.13"));
    // the base link truncates to three decimals
    EXPECT_EQ(edit.baseLinkAverage(), baseLinkAverage(server.mediecm));
}

// endDateLeft() drives the whole step: it counts the working days, marks the certificate as
// another month's and fills an average that is still zero from the slots moved to that month. It
// returns true for the April certificate and false for the one in the payroll month.
TEST_F(CertificateDb, AnotherMonthsCertificateGetsTheAverageOfItsMonthWithoutTheBaseChanging)
{
    const QString before = storedRow(db());
    CertificateEdit edit(*company, certificate);
    certificate[QStringLiteral("dela")].setValue(QDate(2011, 4, 4));
    certificate[QStringLiteral("panala")].setValue(QDate(2011, 4, 15));
    certificate[QStringLiteral("medie")].setValue(0);
    // 4 to 15 April 2011 has 10 weekdays. The ticked 8 April, a Friday, takes one off and the
    // unticked 11 April none, which gives 9.
    db().exec(QStringLiteral("insert into public.sarbatori (data, sarbatoare) values ('2011-04-08', true), ('2011-04-11', false)"));
    EXPECT_TRUE(edit.endDateLeft());
    EXPECT_EQ(certificate[QStringLiteral("nrzile")].asInteger(), 9);
    EXPECT_TRUE(certificate[QStringLiteral("dinaltaluna")].asBoolean());
    const DailyAverage moved = dailyAverageOver(*company, idpers, *slotsBeforeMonth(*readSickLeaveSlots(*company, idpers), 4, 2011));
    EXPECT_EQ(certificate[QStringLiteral("medie")].asDecimal(), storedAverage(moved.mediecm, 2));
    EXPECT_EQ(storedRow(db()), before);
    EXPECT_EQ(storedRow(*other), before);

    // a typed average is kept
    certificate[QStringLiteral("medie")].setValue(Decimal::fromString(u"95.5"));
    edit.endDateLeft();
    EXPECT_EQ(certificate[QStringLiteral("medie")].asDecimal(), Decimal::fromString(u"95.5"));
    // ending in the payroll month clears the mark
    certificate[QStringLiteral("dela")].setValue(QDate(2011, 5, 2));
    certificate[QStringLiteral("panala")].setValue(QDate(2011, 5, 6));
    EXPECT_FALSE(edit.endDateLeft());
    EXPECT_EQ(certificate[QStringLiteral("nrzile")].asInteger(), 5);
}

TEST_F(CertificateDb, AmountsAndAcceptance)
{
    CertificateEdit edit(*company, certificate);
    const CertificateAverages averages{Decimal::fromString(u"100.005"), Decimal(3000), Decimal(30)};
    certificate[QStringLiteral("nrzile")].setValue(14);
    certificate[QStringLiteral("zilecmu")].setValue(10);
    certificate[QStringLiteral("zilecma")].setValue(5);
    // zilecmu and zilecma must add up to nrzile before amounts are computed or the certificate is
    // accepted; 10 + 5 misses 14.
    EXPECT_FALSE(edit.computeAmounts(averages, Decimal())) << "15 days split of 14";
    EXPECT_FALSE(edit.accept(averages, 2));
    certificate[QStringLiteral("zilecma")].setValue(4);
    ASSERT_TRUE(edit.computeAmounts(averages, Decimal()));
    // Paid at 75%: 100.005 x 10 x 0.75 = 750.04 and 100.005 x 4 x 0.75 = 300.02, both stored as
    // whole numbers.
    EXPECT_EQ(certificate[QStringLiteral("sumacmu")].asInteger(), 750);
    EXPECT_EQ(certificate[QStringLiteral("sumacma")].asInteger(), 300);

    // The rate depends on the code, so the amounts are computed again. Code 08 is paid at 85%:
    // 100.005 x 4 x 0.85 = 340.02, stored as 340.
    certificate[QStringLiteral("cod")].setValue(QStringLiteral("08"));
    certificate[QStringLiteral("codurgent")].setValue(QStringLiteral("201"));
    ASSERT_TRUE(edit.computeAmounts(averages, Decimal()));
    ASSERT_TRUE(edit.accept(averages, 0));
    EXPECT_EQ(certificate[QStringLiteral("sumacml")].asInteger(), certificate[QStringLiteral("sumacma")].asInteger());
    EXPECT_EQ(certificate[QStringLiteral("sumacma")].asInteger(), 340);
    EXPECT_TRUE(certificate[QStringLiteral("codurgent")].asString().isEmpty());
    EXPECT_EQ(certificate[QStringLiteral("loc_pres")].asInteger(), 1);
    EXPECT_EQ(certificate[QStringLiteral("medie")].asDecimal(), Decimal::fromString(u"100.005"));
    EXPECT_EQ(certificate[QStringLiteral("baza_calc")].asInteger(), 3000);

    // A code that is not a number raises ConvertError instead of returning false, so a caller has
    // to deal with both.
    certificate[QStringLiteral("cod")].setValue(QStringLiteral("x"));
    EXPECT_THROW(edit.accept(averages, 1), zv::rtl::ConvertError);
    certificate.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where sumacma = 340").arg(t("concediimedicale"))), 1);

    EXPECT_FALSE(seriesStored(QStringLiteral(" A ")));
    EXPECT_TRUE(seriesStored(QStringLiteral("AB")));
}

TEST_F(CertificateDb, TheEmployersFiveDaysAreTheIncapacitysAcrossItsCertificates)
{
    // An initial certificate of 3 working days, then two continuations of it: the employer pays
    // the incapacity's first 5 days, so the first continuation gives him 2 more and the health
    // fund the rest, the second is the fund's alone.
    const CertificateAverages averages{Decimal(100), Decimal(3000), Decimal(30)};
    // nrzile is the input; the four figures after it are expected results. At 100 a day and 75%,
    // the second row has 5 - 3 = 2 employer days worth 150, and 7 - 2 = 5 fund days worth 375.
    struct Cert {
        bool initial;
        const char *numar;
        QDate dela;
        int nrzile, zilecmu, zilecma, sumacmu, sumacma;
    } certs[] = {
        {true, "100", QDate(2011, 5, 2), 3, 3, 0, 225, 0},
        {false, "101", QDate(2011, 5, 5), 7, 2, 5, 150, 375},
        {false, "102", QDate(2011, 5, 16), 5, 0, 5, 0, 375},
    };
    for (const Cert &c : certs) {
        SCOPED_TRACE(c.numar);
        // SetUp has already appended the row of the initial certificate; the continuations need
        // one each.
        if (!c.initial) {
            certificate.append();
            newCertificateDefaults(certificate, idpers, 5, 2011);
            certificate[QStringLiteral("initial")].setValue(false);
            certificate[QStringLiteral("seriei")].setValue(QStringLiteral("AB"));
            // Series and number tie a continuation to its initial certificate; the trailing blank
            // shows that padding does not break the match.
            certificate[QStringLiteral("numari")].setValue(QStringLiteral("100 "));
        }
        certificate[QStringLiteral("serie")].setValue(QStringLiteral("AB"));
        certificate[QStringLiteral("numar")].setValue(QString::fromLatin1(c.numar));
        certificate[QStringLiteral("dela")].setValue(c.dela);
        certificate[QStringLiteral("panala")].setValue(c.dela.addDays(c.nrzile + 1));
        certificate[QStringLiteral("nrzile")].setValue(c.nrzile);
        certificate[QStringLiteral("medie")].setValue(Decimal(100));
        CertificateEdit edit(*company, certificate);
        // No split was entered here, so computeAmounts() works it out; in AmountsAndAcceptance the
        // entered 10 and 4 stay as typed.
        ASSERT_TRUE(edit.computeAmounts(averages, Decimal()));
        EXPECT_EQ(certificate[QStringLiteral("zilecmu")].asInteger(), c.zilecmu);
        EXPECT_EQ(certificate[QStringLiteral("zilecma")].asInteger(), c.zilecma);
        EXPECT_EQ(certificate[QStringLiteral("sumacmu")].asInteger(), c.sumacmu);
        EXPECT_EQ(certificate[QStringLiteral("sumacma")].asInteger(), c.sumacma);
        // Each certificate is posted before the next one is computed, because the employer days
        // already used come from stored certificates.
        ASSERT_TRUE(edit.accept(averages, 1));
        certificate.post();
    }
    // The first continuation edited again does not count itself, nor the later one.
    ASSERT_TRUE(certificate.locate(QStringLiteral("numar"), QVariant(QStringLiteral("101"))));
    certificate.edit();
    // The 3 days are the initial certificate's. Counting the row being edited would add its own 2
    // and leave the employer nothing to pay on it.
    EXPECT_EQ(CertificateEdit(*company, certificate).employerDaysBefore(), 3);
    certificate.cancel();

    // A continuation whose initial certificate is not stored is the fund's from its first day.
    certificate.append();
    newCertificateDefaults(certificate, idpers, 5, 2011);
    certificate[QStringLiteral("initial")].setValue(false);
    certificate[QStringLiteral("seriei")].setValue(QStringLiteral("XY"));
    certificate[QStringLiteral("numari")].setValue(QStringLiteral("1"));
    certificate[QStringLiteral("nrzile")].setValue(4);
    CertificateEdit edit(*company, certificate);
    // nullopt is not the same as 0: with zero days used the employer would still owe five, whereas
    // without a stored initial certificate he owes none and all 4 days go to zilecma.
    EXPECT_EQ(edit.employerDaysBefore(), std::nullopt);
    ASSERT_TRUE(edit.computeAmounts(averages, Decimal()));
    EXPECT_EQ(certificate[QStringLiteral("zilecmu")].asInteger(), 0);
    EXPECT_EQ(certificate[QStringLiteral("zilecma")].asInteger(), 4);
}

TEST_F(SickLeaveAverage, TheFillsReadTheStoredPayRowsAndParameters)
{
    db().exec(QStringLiteral("update %1 set orepezi = 8, dataangajarii = '2011-03-10' where id = $1").arg(t("personal")), {idpers});
    db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim) values (4, 2011, 21, 670), (3, 2011, 23, 670), "
                             "(2, 2011, 20, 700)").arg(t("parametri")));
    // February has a pay row and parameters although it precedes the hire on 10 March, so the sick
    // leave fill leaves it out by rule and not for lack of data.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, orelucrate, zileco, zilecmu, salbrut, stimulente, bazaco) values "
                             "($1, 4, 2011, 160, 2, 3, 1500, 100, 1800), ($1, 3, 2011, 120, 0, 0, 1000, 0, 1200), "
                             "($1, 2, 2011, 160, 0, 0, 900, 0, 900)").arg(t("salarizare")), {idpers});
    const SickLeaveSlots stored = *readSickLeaveSlots(*company, idpers);
    const SickLeaveSlots filled = fillSickLeaveBase(*company, idpers, stored);
    // April: the base is 1500 + 100 = 1600 and the days are 160 / 8 + 2 + 3 = 25, above the
    // month's 21. March has 120 / 8 = 15 days, under its 23, and needs no cap.
    EXPECT_EQ(filled[0], (SickLeaveSlot{4, 2011, 1600, 21, 21})) << "25 days capped to 21";
    EXPECT_EQ(filled[1], (SickLeaveSlot{3, 2011, 1000, 15, 23}));
    EXPECT_EQ(filled[2], stored[2]) << "the hire month is the last one filled";

    const HolidaySlots co = fillHolidayBase(*company, idpers, {});
    EXPECT_EQ(co[0], (HolidaySlot{1800, 21}));
    // The holiday fill takes bazaco and the month's working days, and does not stop at the hire
    // date: February is filled too.
    EXPECT_EQ(co[2], (HolidaySlot{900, 20}));
}

TEST_F(SickLeaveAverage, TechnicalUnemploymentWithoutContributionsAddsTheMinimumWageOnlyWhileExempt)
{
    // Five days of technical unemployment with "platesc contributii sociale" left unmarked in
    // December 2010 and January 2011 (1000 lei gross each): while OUG 4/2010 exempted the pay, the
    // base adds the minimum wage for those days, R(600 x 5 / 21) = 143; from January 2011 the pay
    // bears contributions, so the base is the gross alone.
    company->setPeriod(2, 2011);
    db().exec(QStringLiteral("update %1 set orepezi = 8, dataangajarii = '2010-12-01' where id = $1").arg(t("personal")), {idpers});
    db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim) values (1, 2011, 20, 670), (12, 2010, 21, 600)")
                  .arg(t("parametri")));
    // The unemployment days count beside the hours: 120 / 8 + 5 = 20 and 128 / 8 + 5 = 21, a full
    // month in both cases.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, orelucrate, zile_st, cs_st, salbrut) values "
                             "($1, 1, 2011, 120, 5, false, 1000), ($1, 12, 2010, 128, 5, false, 1000)").arg(t("salarizare")),
              {idpers});
    // The stored row begins with April 2011, but the filled slots follow the payroll month, now
    // February: January comes first, then December.
    const SickLeaveSlots filled = fillSickLeaveBase(*company, idpers, *readSickLeaveSlots(*company, idpers));
    EXPECT_EQ(filled[0], (SickLeaveSlot{1, 2011, 1000, 20, 20}));
    EXPECT_EQ(filled[1], (SickLeaveSlot{12, 2010, 1143, 21, 21}));
}

TEST_F(CertificateDb, TheInitialCertificatePickerListsTheEmployeesInitialCertificatesOfEveryMonthInOrder)
{
    const qlonglong otherEmployee = addEmployee(addSection(QStringLiteral("Administrativ")), QStringLiteral("IONESCU"));
    // The May certificate is posted before the March one, so the expected MAR,MAI cannot be the
    // order of insertion.
    certificate[QStringLiteral("serie")].setValue(QStringLiteral("MAI"));
    certificate.post();
    const struct {
        qlonglong idpers;
        int luna;
        bool initial;
        const char *serie;
    } more[] = {{idpers, 3, true, "MAR"}, {idpers, 4, false, "APR"}, {otherEmployee, 2, true, "ALT"}};
    for (const auto &m : more) {
        certificate.append();
        newCertificateDefaults(certificate, m.idpers, m.luna, 2011);
        certificate[QStringLiteral("initial")].setValue(m.initial);
        certificate[QStringLiteral("serie")].setValue(QString::fromLatin1(m.serie));
        certificate.post();
    }
    zv::data::Query q;
    // One query object is opened for the first employee, the second and the first again, so rows
    // or a parameter left from the previous opening would show.
    for (const qlonglong who : {idpers, otherEmployee, idpers}) {
        rules::deschideCertificateInitiale(*company, q, who);
        QStringList series;
        for (q.first(); !q.eof(); q.next())
            series << q[QStringLiteral("serie")].asString();
        EXPECT_EQ(series.join(QLatin1Char(',')), who == idpers ? QStringLiteral("MAR,MAI") : QStringLiteral("ALT"));
    }
}
