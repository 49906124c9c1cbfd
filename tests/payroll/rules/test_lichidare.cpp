// The payroll menu's operations over a real company: the timesheet check before the pay sheet,
// the penalties written to every pay row, the bonus computed from a range of months' gross, the
// base salaries rebuilt from the permanent bonuses, and the 13th salary's option and run.
#include "../payrollfixture.h"

#include <lichidare.h>
#include <companyschema.h>
#include <rowconflict.h>
#include <dberror.h>
#include <pgconnection.h>
#include <udm.h>
#include <salariul13.h>

#include <QTemporaryDir>

using namespace zv::payroll;
using zv::rtl::Decimal;

namespace {

// The company stands in March 2011, and months 1 to 3 have their parameters, so the tests can work
// on ranges that end in the current month.
class Lichidare : public zv::test::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        for (int luna = 1; luna <= 3; ++luna)
            parametri(luna, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birouri = sectie(QStringLiteral("BIROURI"));
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 3, 2011);
    }

    // Writes the personnel row alone, for employees whose pay row is missing or is added later
    // with chosen values.
    int angajatFaraRand(int sectie, const QString &nume)
    {
        return db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume) values ($1, $2, 'ION') returning id"),
                           {sectie, nume}).toInt();
    }
    // Adds a pay row for one more month to an employee who already exists. Passing 0 hours gives a
    // row that is there but holds no time worked.
    void rand(int idpers, int luna, int tarifar, int ore = 168)
    {
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, 2011, $3, $4)"),
                  {idpers, luna, tarifar, ore});
    }
    // The column's name is put into the text because SQL cannot take it as a parameter, while the
    // values are bound. Reading as text lets sums, hours and booleans be compared in one way.
    QString col(const char *c, int idpers, int luna = 3)
    {
        return db().scalar(QStringLiteral("select %1::text from salarizare where idpers = $1 and luna = $2 and anul = 2011")
                               .arg(QLatin1String(c)), {idpers, luna}).toString();
    }

    int productie = 0, birouri = 0;
    std::unique_ptr<zv::core::Company> company;
};

TEST_F(Lichidare, TheTimesheetCheckNamesTheFirstIncompleteEmployee)
{
    const int ana = angajat(productie, QStringLiteral("ANA"), 2000, 3);
    Q_UNUSED(ana);
    const int necorelat = angajat(productie, QStringLiteral("BOGDAN"), 2000, 3);
    // A row whose hours miss the norm still counts as filled: the check looks for a timesheet left
    // empty, not for a wrong one. CORINA below passes as well, with sick days and no hours.
    db().exec(QStringLiteral("update salarizare set orelucrate = 100 where idpers = $1"), {necorelat}); // hours off the norm
    const int bolnav = angajatFaraRand(productie, QStringLiteral("CORINA"));
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, zilecmu) values ($1, 3, 2011, 21)"), {bolnav});
    // AAA left before March and AAB starts after it, so neither owes a timesheet. Their names sort
    // ahead of DAN, so either would be likely to be named first if the dates were ignored.
    const int plecat = angajatFaraRand(productie, QStringLiteral("AAA"));
    db().exec(QStringLiteral("update personal set dataplecarii = '2011-02-28' where id = $1"), {plecat});
    const int viitor = angajatFaraRand(productie, QStringLiteral("AAB"));
    db().exec(QStringLiteral("update personal set dataangajarii = '2011-04-01' where id = $1"), {viitor});
    angajatFaraRand(birouri, QStringLiteral("ALTUL")); // another section, never filled

    EXPECT_EQ(PontajIncomplet(*company, {productie}), QString());

    const int fara = angajatFaraRand(productie, QStringLiteral("DAN"));
    EXPECT_EQ(PontajIncomplet(*company, {productie}), "DAN ION");
    rand(fara, 3, 1500, 0); // a pay row of zeros
    EXPECT_EQ(PontajIncomplet(*company, {productie}), "DAN ION");
    // Two days in zileco are enough to make the row of zeros complete, with the hours still 0.
    db().exec(QStringLiteral("update salarizare set zileco = 2 where idpers = $1"), {fara});
    EXPECT_EQ(PontajIncomplet(*company, {productie}), QString());
    EXPECT_EQ(PontajIncomplet(*company, {productie, birouri}), "ALTUL ION");
    // An empty list of sections stands for the whole company, so ALTUL of BIROURI is found without
    // his section being named.
    EXPECT_EQ(PontajIncomplet(*company, {}), "ALTUL ION");
    EXPECT_EQ(MesajPontajIncomplet(QStringLiteral("DAN ION")), "Pontaj incomplet la DAN ION");
}

TEST_F(Lichidare, PenaltiesGoToEveryPayRowOfTheMonth)
{
    const int ana = angajat(productie, QStringLiteral("ANA"), 2000, 3);
    const int dan = angajat(birouri, QStringLiteral("DAN"), 2000, 3);
    // A February row for DAN, there to show that the penalties stay within the company's month. It
    // is also why 2, and not 3, is the expected count.
    rand(dan, 2, 2000);
    db().exec(QStringLiteral("update personal set orepezi = 6 where id = $1"), {dan});
    Penalizari p;
    p.procentDiminuare = Decimal::fromString(u"25");
    p.zile = 3;
    p.laBrut = true;
    p.procentMajorare = Decimal::fromString(u"15.5");
    EXPECT_EQ(InitializeazaPenalizari(*company, p), 2);
    // The hours are the days times the employee's daily hours: 3 x 8 = 24 for ANA and 3 x 6 = 18
    // for DAN. The 15.5 percent is stored as a whole number, 16.
    const struct { int idpers; const char *ore; } cases[] = {{ana, "24"}, {dan, "18"}};
    for (const auto &c : cases) {
        EXPECT_EQ(col("penalizari_procent", c.idpers), "25");
        EXPECT_EQ(col("ore_penalizate", c.idpers), QLatin1String(c.ore));
        EXPECT_EQ(col("penalizarilabaza", c.idpers), "true");
        EXPECT_EQ(col("majorare_15", c.idpers), "16");
    }
    EXPECT_EQ(col("ore_penalizate", dan, 2), "0"); // another month untouched
    EXPECT_EQ(col("majorare_15", dan, 2), "0");

    // Blanks around the number are accepted, but a sign, a fraction or an empty text is not, not
    // even "+3". Here -1 stands for no value, through value_or.
    const struct { const char *text; int zile; } zile[] = {{"0", 0}, {" 7 ", 7}, {"abc", -1}, {"-1", -1}, {"2.5", -1}, {"", -1}, {"+3", -1}};
    for (const auto &z : zile) {
        const std::optional<int> n = ZilePenalizare(QString::fromLatin1(z.text));
        EXPECT_EQ(n.value_or(-1), z.zile) << z.text;
    }
}

// "Calcul prime" runs while a clerk has the employee's pay row open in the timesheet: the clerk's
// save of the hours keeps the bonus the pass wrote; a bonus the clerk typed over the one shown
// before the pass is refused and the pass's bonus stays.
TEST_F(Lichidare, APayRowOpenDuringCalculPrimeKeepsTheBonus)
{
    const int ana = angajat(productie, QStringLiteral("ANA"), 2000, 3);
    rand(ana, 1, 2000);
    rand(ana, 2, 2000);
    QTemporaryDir dir;
    // A data module with its own connection to the same database plays the clerk, so what the pass
    // writes does not reach his open row by itself.
    Tdm clerk(dir.path());
    ASSERT_TRUE(clerk.db.open(database().settings()));
    clerk.schema = QStringLiteral("zovirav0001.");
    clerk.anul = 2011;
    clerk.luna = 3;
    (void)zv::test::substituteAndOpen(clerk.substitution, {&clerk}, QStringLiteral("zovirav0001"), 2011, 3);
    zv::data::Query &q = clerk.qSalarizare;
    q.close();
    q.setParam(QStringLiteral("idsectie"), productie);
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("id"), ana));
    const QString before = col("primabruta", ana);

    CalculeazaPrime(*company, 1, 3, Decimal::fromString(u"10"), false);
    const QString bonus = col("primabruta", ana);
    ASSERT_NE(bonus, before);
    // The clerk's copy still shows the bonus from before the pass. Saving the hours succeeds and
    // leaves the new bonus alone, so an out-of-date field he did not change is neither written
    // back nor a reason to refuse.
    q.edit();
    q[QStringLiteral("orelucrate")].setValue(160);
    q.post();
    EXPECT_EQ(col("orelucrate", ana).toDouble(), 160);
    EXPECT_EQ(col("primabruta", ana), bonus);

    // The base is now March alone instead of three months, which gives a different bonus and makes
    // the clerk's copy out of date once more.
    CalculeazaPrime(*company, 3, 3, Decimal::fromString(u"10"), false);
    const QString later = col("primabruta", ana);
    ASSERT_NE(later, bonus);
    q.edit();
    q[QStringLiteral("primabruta")].setValue(5);
    EXPECT_THROW(q.post(), zv::data::RowConflictError);
    EXPECT_EQ(col("primabruta", ana), later);
    // The refusal leaves the row in editing with the typed 5, over a row freshly read. Cancelling
    // therefore shows the bonus of the pass, not the one the clerk saw before.
    EXPECT_EQ(q[QStringLiteral("primabruta")].asInteger(), 5); // typed again over the row reloaded
    q.cancel();
    EXPECT_EQ(q[QStringLiteral("primabruta")].asFloat(), later.toDouble());
}

TEST_F(Lichidare, TheBonusIsAPercentOfTheMonthsGross)
{
    const int ana = angajat(productie, QStringLiteral("ANA"), 2000, 1);
    rand(ana, 2, 2000);
    rand(ana, 3, 2000);
    const int dan = angajat(productie, QStringLiteral("DAN"), 100, 3);
    db().exec(QStringLiteral("update personal set platestesomaj = false, platesteimpozit = false where id = $1"), {dan});
    // Filled in beforehand, so that the zeros below prove the pass clears old sums when the bonus
    // is paid with the month.
    db().exec(QStringLiteral("update salarizare set prima_somaj = 9, primaneta = 9 where idpers = $1"), {dan});

    // Counts employees, not pay rows: ANA has three months and DAN one. The bonus goes to March,
    // the last month, as 10 % of 3 x 2000 = 600 for ANA and of 100 = 10 for DAN.
    EXPECT_EQ(CalculeazaPrime(*company, 1, 3, Decimal::fromString(u"10"), false), 2);
    EXPECT_EQ(col("primabruta", ana), "600");
    EXPECT_EQ(col("primabruta", dan), "10");
    EXPECT_EQ(col("prima_somaj", dan), "0"); // paid with the month: nothing stored apart
    EXPECT_EQ(col("primaneta", dan), "0");
    // Again: the month's own bonus is not part of its base.
    CalculeazaPrime(*company, 1, 3, Decimal::fromString(u"10"), false);
    EXPECT_EQ(col("primabruta", ana), "600");
    // The range is inclusive at both ends: February and March give 10 % of 4000.
    CalculeazaPrime(*company, 2, 3, Decimal::fromString(u"10"), false);
    EXPECT_EQ(col("primabruta", ana), "400");
    CalculeazaPrime(*company, 3, 3, Decimal::fromString(u"1.025"), false);
    EXPECT_EQ(col("primabruta", ana), "21"); // 20.5 rounded half up

    // Paid apart: contributions, tax and net stored with the bonus.
    CalculeazaPrime(*company, 1, 3, Decimal::fromString(u"10"), true);
    // The tax is taken after the contributions: 600 - 3 - 63 - 33 = 501, and 16 % of it is 80.16,
    // stored as 80. The net is then 501 - 80 = 421.
    EXPECT_EQ(QStringList({col("prima_somaj", ana), col("prima_cas", ana), col("prima_sanatate", ana), col("prima_impozit", ana),
                           col("primaneta", ana)}).join('/'),
              "3/63/33/80/421"); // 0.5 %, 10.5 %, 5.5 % of 600; 16 % of 501
    // 10 lei, no unemployment, no tax: each contribution at least 1.
    EXPECT_EQ(QStringList({col("prima_somaj", dan), col("prima_cas", dan), col("prima_sanatate", dan), col("prima_impozit", dan),
                           col("primaneta", dan)}).join('/'),
              "0/1/1/0/8");
}

TEST_F(Lichidare, BaseSalariesFromTheGradeAndThePermanentBonuses)
{
    db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0),"
                             " (82, 'FIX', false, 2)"));
    const int ana = angajat(productie, QStringLiteral("ANA"), 2000, 1);
    rand(ana, 2, 2500);
    rand(ana, 3, 3000);
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma) values"
                             " ($1, 81, 1, 2011, 10, 0), ($1, 81, 2, 2011, 10, 0), ($1, 82, 2, 2011, 0, 150), ($1, 82, 3, 2011, 0, 150)"),
              {ana});
    // The result counts the pay rows rebuilt, one for each month in the range. January gives 2000
    // + 10 % = 2200 and February 2500 + 10 % = 2750, each from its own month's grade and bonuses.
    EXPECT_EQ(RecalculeazaSalariiBaza(*company, 1, 2), 2);
    EXPECT_EQ(col("salbaza", ana, 1), "2200");
    EXPECT_EQ(col("salbaza", ana, 2), "2750"); // the fixed bonus is not permanent
    EXPECT_EQ(col("salbaza", ana, 3), "0");    // outside the range
    // March has just the fixed bonus of 150, which is not permanent, so the base salary equals the
    // grade.
    RecalculeazaSalariiBaza(*company, 3, 3);
    EXPECT_EQ(col("salbaza", ana, 3), "3000");
}

TEST_F(Lichidare, TheThirteenthSalarysOptionAndRun)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("app.ini"));
    // A missing file gives 0, while a key that is present but empty or not a number gives 3, as
    // the cases below show.
    EXPECT_EQ(CheieDud13(ini), 0); // no file
    const struct { const char *text; int ind; } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"x", 3}, {"", 3}};
    for (const auto &c : cases) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Configurari]\r\nDud13=") + c.text + "\r\n");
        f.close();
        EXPECT_EQ(CheieDud13(ini), c.ind) << c.text;
    }

    const int ana = angajat(productie, QStringLiteral("ANA"), 1200, 1);
    // The run writes its rows under the company's month, so the period is moved to December, where
    // the query below looks for them.
    company->setPeriod(12, 2011);
    // ANA has one month of 1200 in the year, and 100 % of it spread over twelve months is 1200 /
    // 12 = 100.
    EXPECT_EQ(CalculeazaSalariul13(*company, 2011, Decimal::fromString(u"100"), 1), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select suma_bruta::text from dud13 where idpers = $1 and luna = 12 and anul = 2011"), {ana})
                  .toString(), "100");

    // a second clerk runs it while the first one's run has not ended: refused in Romanian, the
    // first run's rows stay
    zv::db::PgConnection other;
    ASSERT_TRUE(other.open(database().settings()));
    // The second connection starts without the company's schema, so it is set here as the place
    // where unqualified table names are looked up.
    other.exec(QStringLiteral("set search_path to zovirav0001, public"));
    const zv::core::Company second(other, QStringLiteral("zovirav0001"), 12, 2011);
    {
        // Keeps the first run's rows uncommitted while the second connection tries its own run,
        // which is how two clerks come to overlap.
        zv::db::Transaction running(db());
        EXPECT_EQ(CalculeazaSalariul13(*company, 2011, Decimal::fromString(u"50"), 1), 1);
        try {
            CalculeazaSalariul13(second, 2011, Decimal::fromString(u"100"), 1);
            ADD_FAILURE() << "two runs at once";
        } catch (const zv::db::DbError &e) {
            EXPECT_EQ(e.message(), mesajSalariul13Ocupat());
            // An empty state tells the program's own refusal from an error raised by PostgreSQL,
            // which would carry a code.
            EXPECT_TRUE(e.sqlState().isEmpty()) << e.sqlState().toStdString(); // not the server's duplicate key
        }
        running.commit();
    }
    // A single value shows two things: the 50 % run replaced the earlier 100 instead of adding a
    // row, and the refused run left nothing behind.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(suma_bruta::text, ',') from dud13 where idpers = $1 and anul = 2011"), {ana})
                  .toString(), "50");
}

} // namespace
