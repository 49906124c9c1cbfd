/*
 * Checks the payroll parameters proposed for a month and how they are stored in a company's
 * parametri table. The first tests need no database: they call defaultParameters with an ini file
 * or none, a set of dated law figures and a month, then look up single columns in the result. The
 * fixture's tests work on a company schema made once for the suite. They open a Tdm on a
 * connection of its own and read back through db() what the dataset and the update script wrote.
 */
#include <parametriimpliciti.h>

#include <cifrelegetest.h>

#include "../../core/data/companyschema.h"

#include <inifile.h>
#include <udm.h>

#include <dataseterror.h>
#include <testdatabase.h>
#include <seedtexts.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv::admin;
using zv::rtl::Decimal;

namespace {

// Scans the name and value pairs; the first match wins. A missing column marks the test as failed
// without stopping it, and the empty Decimal returned only lets the remaining checks run.
Decimal valueOf(const ParameterValues &v, const char *column)
{
    for (const auto &[c, d] : v)
        if (c == QLatin1String(column))
            return d;
    ADD_FAILURE() << "no " << column;
    return {};
}

Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

} // namespace

TEST(DefaultParameters, ByTheMonthsDate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
        // The block closes the file before IniFile reads it. QFile buffers its writes, so the text
        // might otherwise not be on disk yet.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Section 2007 holds the average wage alone, so February 2007 takes 1400 from the file and
        // keeps 390, 19.5 and 9.5 for the rest. The 600.9 is expected back as 600, without its
        // fraction.
        f.write("[2008]\r\nSalariuMinim=600.9\r\nSalariuMediu=1662\r\nCASAngajator3=19\r\nCASAngajat=9\r\nCCI=0.9\r\n"
                "[2007]\r\nSalariuMediu=1400\r\n");
    }
    const IniFile ini(path);
    struct Case {
        const IniFile *ini;
        int anul, luna;
        const char *salminim, *salmediu, *cas, *casAngajat, *cassAngajat, *cassAngajator, *cci;
    };
    // The file does not win everywhere. In July 2008 the minimum wage is 500 although section 2008
    // has 600.9; the 2009 and 2010 cases do get 600. From January to February 2009 the average
    // wage goes from the file's 1662 to 1693 and the CAS rates from 19 and 9 to 20.8 and 10.5,
    // while CCI stays at the file's 0.9. The health rates have no key in this file and follow the
    // month.
    const Case cases[] = {
        // no app.ini: the key table's defaults
        {nullptr, 2008, 3, "500", "1550", "19.5", "9.5", "6.5", "5.5", "0.85"},
        {nullptr, 2008, 12, "540", "1550", "19.5", "9.5", "5.5", "5.2", "0.85"},
        {nullptr, 2007, 5, "390", "1550", "19.5", "9.5", "6.5", "5.5", "0.85"},
        // section 2008 of the file; January 2009 still takes the file's CAS and average wage
        {&ini, 2009, 1, "600", "1662", "19", "9", "5.5", "5.2", "0.9"},
        {&ini, 2009, 2, "600", "1693", "20.8", "10.5", "5.5", "5.2", "0.9"},
        {&ini, 2010, 6, "600", "1836", "20.8", "10.5", "5.5", "5.2", "0.9"},
        {&ini, 2007, 2, "390", "1400", "19.5", "9.5", "6.5", "5.5", "0.85"},
        {&ini, 2008, 7, "500", "1662", "19", "9", "5.5", "5.5", "0.9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.luna << "/" << c.anul << (c.ini ? " with app.ini" : ""));
        // The last argument is the month's working days and comes back unchanged as
        // zilelucratoare, hence the 20 expected in each case.
        const ParameterValues v = defaultParameters(c.ini, zv::test::cifreLegeDinPasi(), c.anul, c.luna, 20);
        EXPECT_EQ(valueOf(v, "salminim"), d(c.salminim));
        EXPECT_EQ(valueOf(v, "salmediu"), d(c.salmediu));
        EXPECT_EQ(valueOf(v, "procentcasangajator"), d(c.cas));
        EXPECT_EQ(valueOf(v, "procentcasangajat"), d(c.casAngajat));
        EXPECT_EQ(valueOf(v, "procentcassangajat"), d(c.cassAngajat));
        EXPECT_EQ(valueOf(v, "procentcassangajator"), d(c.cassAngajator));
        EXPECT_EQ(valueOf(v, "procentcci"), d(c.cci));
        EXPECT_EQ(valueOf(v, "procgarda1"), Decimal(150));
        EXPECT_EQ(valueOf(v, "procgarda2"), Decimal(200));
        EXPECT_EQ(valueOf(v, "normamedie"), Decimal(170));
        EXPECT_EQ(valueOf(v, "tichetnet"), Decimal(7));
        EXPECT_EQ(valueOf(v, "zilelucratoare"), Decimal(20));
    }
    // Without a count of working days the column is still filled: 21 for April 2011, which has 21
    // days from Monday to Friday.
    EXPECT_EQ(valueOf(defaultParameters(nullptr, zv::test::cifreLegeDinPasi(), 2011, 4, std::nullopt), "zilelucratoare"),
              Decimal(21));
}

TEST(DefaultParameters, TheLawsFiguresOfTheMonthDecideWhichDefaults)
{
    // The same month with other rows of the figures: the file's section they name, the law's
    // minimum wage while they say so, the figure of the average wage and a CAS rate when they
    // hold one, the file's otherwise, and the health rates of the month.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[2008]\nSalariuMinim=610\nSalariuMediu=1662\nCASAngajat=9\n[2031]\nSalariuMinim=3000\nSalariuMediu=7000\n");
    }
    const IniFile ini(path);
    using R = zv::core::CifreLege::Rand;
    // A row is a code, the month it starts from written as year and month, and a value. It holds
    // until a later row of the same code: December 2030 (203012) still reads the rows of 200001,
    // January 2031 (203101) the newer ones.
    const auto rand = [](const char *cod, int luna, const char *v) { return R{QString::fromLatin1(cod), luna, d(v)}; };
    const zv::core::CifreLege alte({rand("implicit_sectiune_ini", 200001, "2008"), rand("implicit_sectiune_ini", 203101, "2031"),
                                    rand("implicit_salminim_lege", 200001, "0"), rand("implicit_salminim_lege", 203107, "1"),
                                    rand("salminim", 200001, "2500"), rand("implicit_salmediu", 200001, "0"),
                                    rand("implicit_procentcasangajat", 200001, "0"), rand("implicit_procentcasangajat", 203101, "11"),
                                    rand("procentcassangajat", 200001, "7"), rand("procentcassangajator", 200001, "4")});
    // From January 2031 the section is 2031, so 3000 and 7000 replace 610 and 1662. The law's 2500
    // appears only in July, once implicit_salminim_lege has turned to 1. A zero in
    // implicit_salmediu or implicit_procentcasangajat leaves the value to the file, which is how
    // 2030 gets its 9.
    struct Case {
        int anul, luna;
        const char *salminim, *salmediu, *casAngajat;
    } cases[] = {{2030, 12, "610", "1662", "9"}, {2031, 1, "3000", "7000", "11"}, {2031, 7, "2500", "7000", "11"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.luna << "/" << c.anul);
        const ParameterValues v = defaultParameters(&ini, alte, c.anul, c.luna, 21);
        EXPECT_EQ(valueOf(v, "salminim"), d(c.salminim));
        EXPECT_EQ(valueOf(v, "salmediu"), d(c.salmediu));
        EXPECT_EQ(valueOf(v, "procentcasangajat"), d(c.casAngajat));
        EXPECT_EQ(valueOf(v, "procentcassangajat"), d("7"));
        EXPECT_EQ(valueOf(v, "procentcassangajator"), d("4"));
    }
}

// The expected numbers equal the days from Monday to Friday between the 1st and the 15th. In
// November 2010 those are 1 to 5, 8 to 12 and 15, so 11; in January 2011 they are 3 to 7 and 10 to
// 14, so 10.
TEST(DefaultParameters, AdvanceDays)
{
    EXPECT_EQ(zileAvans(2011, 1), 10);  // 1 January 2011: a Saturday
    EXPECT_EQ(zileAvans(2010, 11), 11); // 1 November 2010: a Monday
    EXPECT_EQ(zileAvans(2010, 5), 10);  // 1 May 2010: a Saturday
    EXPECT_EQ(valueOf(defaultParameters(nullptr, zv::test::cifreLegeDinPasi(), 2010, 11, 21), "zileavans"), Decimal(11));
}

// January 2010 reads section 2008 of the file, so the text in CCI is met and must raise
// ConvertError instead of giving way to the default 0.85.
TEST(DefaultParameters, AValueThatIsNoNumberStops)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[2008]\nCCI=zero\n");
    f.close();
    const IniFile ini(path);
    EXPECT_THROW(defaultParameters(&ini, zv::test::cifreLegeDinPasi(), 2010, 1, 21), zv::rtl::ConvertError);
}

namespace {

// Gives each test a Tdm placed on March 2012, with a February row beside it as a control. The
// module has its own connection, so what db() reads back was really stored and is not the
// dataset's own copy.
class ParametriiDataSet : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().tryExec(schemaseed::zileLucratoareText());
        // Only March 2012 gets a calendar row here, so a test can see both a found count and a
        // month without one.
        db().exec(QStringLiteral("insert into public.zilelucratoare (id, luna, anul, zilelucratoare) values (1, 3, 2012, 22)"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // The schema outlives a single test, so rows left by the one before have to go first.
        db().exec(QStringLiteral("delete from zovirav0001.parametri"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2012;
        dm->luna = 3;
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (3, 2012), (2, 2012)"));
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        // The tests edit the current record without looking for it, so a wrong position has to
        // stop them here.
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {3, 2012}));
    }
    void TearDown() override { dm.reset(); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(ParametriiDataSet, DefaultsStoredAndTheScriptRun)
{
    const std::optional<int> days = calendarWorkingDays(db(), 2012, 3);
    EXPECT_EQ(days, 22);
    EXPECT_EQ(calendarWorkingDays(db(), 2012, 4), std::nullopt);
    const ParameterValues v = defaultParameters(nullptr, zv::test::cifreLegeDinPasi(), 2012, 3, days);
    // What the update script wrote into the month before is forgotten (the defaults are no
    // figure of the clerk's); another month keeps its record.
    db().exec(QStringLiteral("insert into zovirav0001.parametri_lege (anul, luna, coloana, valoare) values "
                             "(2012, 3, 'salmediu', 2117), (2012, 2, 'salmediu', 2117)"));
    // An empty or missing params node: the defaults are stored, no statement runs.
    EXPECT_TRUE(storeDefaultParameters(dm->tParametrii, dm->db, v, QString(), QStringLiteral("zovirav0001")));
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(luna::text, ',') from zovirav0001.parametri_lege")).toString(),
              QStringLiteral("2"));
    // One row as text checks the columns together with their scales: 1836 comes back as 1836.00
    // and 5.2 as 5.2000.
    EXPECT_EQ(db().scalar(QStringLiteral("select row(zilelucratoare, zileavans, salmediu, procentcassangajator, numeluna)::text"
                                         " from zovirav0001.parametri where luna = 3")).toString(),
              QStringLiteral("(22,11,1836.00,5.2000,Martie)"));
    EXPECT_EQ(paramsScript(dir.filePath(QStringLiteral("update.xml"))), QString()); // no file
    QFile f(dir.filePath(QStringLiteral("update.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<setari><sql><postgresql><params>update :schema.parametri set procentcci = 0.85 where luna = 3;</params></postgresql></sql></setari>");
    f.close();
    // The script is returned with :schema still in it; the schema name given to
    // storeDefaultParameters takes its place when the script runs.
    const QString script = paramsScript(dir.filePath(QStringLiteral("update.xml")));
    EXPECT_TRUE(script.contains(QLatin1String(":schema.parametri")));
    dm->tParametrii.edit();
    dm->tParametrii[QStringLiteral("procentcci")].setValue(Decimal(1));
    EXPECT_TRUE(storeDefaultParameters(dm->tParametrii, dm->db, v, script, QStringLiteral("zovirav0001")));
    EXPECT_EQ(db().scalar(QStringLiteral("select procentcci::text from zovirav0001.parametri where luna = 3")).toString(), QStringLiteral("0.8500"));
    // A script the server refuses: false, the defaults stay.
    EXPECT_FALSE(storeDefaultParameters(dm->tParametrii, dm->db, v, QStringLiteral("update :schema.nosuch set x = 1"),
                                        QStringLiteral("zovirav0001")));
    EXPECT_EQ(db().scalar(QStringLiteral("select zilelucratoare from zovirav0001.parametri where luna = 3")).toInt(), 22);
}

TEST_F(ParametriiDataSet, APostReachesTheRowByItsKey)
{
    // A real number, a NULL and a logo in one post; the other month's row keeps its values.
    dm->tParametrii.edit();
    dm->tParametrii[QStringLiteral("procentfambp")].setValue(Decimal::fromString(QStringLiteral("0.4567")));
    dm->tParametrii[QStringLiteral("caen")].setValue(QVariant());
    dm->tParametrii[QStringLiteral("sigla")].setValue(QStringLiteral("Qk06AAAAAAAAADYAAAAoAAAA"));
    dm->tParametrii.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select row(procentfambp, caen is null, sigla)::text from zovirav0001.parametri"
                                         " where luna = 3")).toString(),
              QStringLiteral("(0.4567,t,Qk06AAAAAAAAADYAAAAoAAAA)"));
    // An update that missed the key in its condition would show 0.4567 and a logo here too.
    EXPECT_EQ(db().scalar(QStringLiteral("select row(procentfambp, sigla is null)::text from zovirav0001.parametri"
                                         " where luna = 2")).toString(),
              QStringLiteral("(0.5000,t)"));
    // The row gone meanwhile: the post raises instead of writing nothing silently.
    db().exec(QStringLiteral("delete from zovirav0001.parametri where luna = 3"));
    dm->tParametrii.edit();
    dm->tParametrii[QStringLiteral("procentfambp")].setValue(Decimal(1));
    // A try block and not EXPECT_THROW, because the text of the error is checked as well.
    try {
        dm->tParametrii.post();
        ADD_FAILURE() << "the post went through";
    } catch (const zv::data::DataSetError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Inregistrarea a fost modificata sau stearsa de alt utilizator.")));
    }
    dm->tParametrii.cancel();
}

TEST_F(ParametriiDataSet, TheMonthsNameComesFromTheSchema)
{
    db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (12, 2012)"));
    EXPECT_EQ(db().scalar(QStringLiteral("select numeluna from zovirav0001.parametri where luna = 12")).toString(), QStringLiteral("Decembrie"));
    // The update names luna alone, yet numeluna has to follow from Decembrie to Noiembrie.
    db().exec(QStringLiteral("update zovirav0001.parametri set luna = 11 where luna = 12"));
    EXPECT_EQ(db().scalar(QStringLiteral("select numeluna from zovirav0001.parametri where luna = 11")).toString(), QStringLiteral("Noiembrie"));
    // A name given with the insert is kept and not overwritten by the schema's own.
    db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, numeluna) values (1, 2013, 'Ian.')"));
    EXPECT_EQ(db().scalar(QStringLiteral("select numeluna from zovirav0001.parametri where anul = 2013")).toString(), QStringLiteral("Ian."));
}

TEST_F(ParametriiDataSet, TheClassRateOnlyInTheMonthsWhoseRatesTheListHolds)
{
    // the list's rates are those of 2011 and 2012: outside them the clerk checks the rate himself
    db().exec(QStringLiteral("delete from public.caen"));
    db().exec(schemaseed::nomenclatureSeedText(QStringLiteral("caen")));
    const zv::core::CifreLege cifre = zv::core::CifreLege::citeste(db(), QStringLiteral("zovirav0001"));
    const struct {
        int luna, anul;
        const char *tarif; // none: nullptr
    } cases[] = {{12, 2010, nullptr}, {1, 2011, "0.279"}, {12, 2012, "0.279"}, {1, 2013, nullptr}};
    for (const auto &c : cases) {
        // The code has a space on both sides and must still find its class.
        const std::optional<zv::rtl::Decimal> t = tarifRiscClasa(db(), cifre, QStringLiteral(" 4120 "), c.anul, c.luna);
        ASSERT_EQ(t.has_value(), c.tarif != nullptr) << c.luna << "/" << c.anul;
        if (t)
            EXPECT_EQ(*t, zv::rtl::Decimal::fromString(QString::fromLatin1(c.tarif))) << c.luna << "/" << c.anul;
    }
    // An empty code gives no rate even in January 2011, a month the list covers.
    EXPECT_EQ(tarifRiscClasa(db(), cifre, QString(), 2011, 1), std::nullopt);
    db().exec(QStringLiteral("delete from public.caen"));
}
