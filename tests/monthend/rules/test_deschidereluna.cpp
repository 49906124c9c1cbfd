// The opening of the next month over a company on the test cluster, with the payroll engine's
// calcul_stat: the closing month's results and bases, the new period and its parameters, the new
// pay rows, bonuses and deductions, the month-end tables, a second run, failures, a concurrent
// opening and the percentages of update.xml.

#include "../monthendfixture.h"

#include <schemasteps.h>

#include <dberror.h>
#include <pgconnection.h>

#include <gtest/gtest.h>

#include <QThread>

#include <utility>

using namespace zv::monthend;
using zv::test::MonthEndTest;

namespace {

// Tests the opening of a new month against a real PostgreSQL company schema. A test usually builds
// sections, people and pay rows with the inherited fixture calls, runs the inherited open(), then
// reads the outcome back with SQL through pay, base and param. Tests of a refusal or a failure
// compare snapshot() before and after. The connection is shared by the suite, and an opening that
// commits leaves its search_path set there, so tests reset it at their end. An opening also moves
// the company on, so opening the same month again needs setCompanyMonth first.
class MonthOpening : public MonthEndTest {
protected:
    // Runs once for the suite. The base set-up comes first, because db() is used right after it.
    static void SetUpTestSuite()
    {
        MonthEndTest::SetUpTestSuite();
        // The second company schema is the one the May 2011 test reads hours from. It outlives
        // single tests, so a test that fills its tables has to clear them itself.
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0002"));
    }

    // Gives the column as text, so the stored scale shows: a tariff of 1000 reads "1000.00" while
    // a whole-number column reads "10000". Column and table go in through one arg call, which
    // replaces both marks at once and does not look again at the text it has put in.
    QVariant pay(qlonglong idpers, int luna, int anul, const char *column)
    {
        return value(QStringLiteral("select %1::text from %2 where idpers = $1 and luna = $2 and anul = $3")
                         .arg(QLatin1String(column), t("salarizare")), {idpers, luna, anul});
    }
    // Filters on the person alone, since the twelve-month and three-month windows lie side by side
    // in the columns of one row. There is no cast here, so the argument may be an expression: one
    // joined with || comes back as text, a sum as a number.
    QVariant base(qlonglong idpers, const QString &column)
    {
        return value(QStringLiteral("select %1 from %2 where idpers = $1").arg(column, t("bazacalcul")), {idpers});
    }
    // The cast binds tighter than ||, so in an expression such as "a || ' ' || b" it applies to b
    // alone. The result is still text, which is why callers can pass several columns at once.
    QVariant param(int luna, int anul, const char *column)
    {
        return value(QStringLiteral("select %1::text from %2 where luna = $1 and anul = $2")
                         .arg(QLatin1String(column), t("parametri")), {luna, anul});
    }

    /// The snapshot of the company without the marks of the transactions, which differ from one
    /// opening to another: for two openings of the same company.
    QString rowsOfTheOpening()
    {
        // Drops the lines that begin with that table's name and an equals sign. The other lines
        // keep their order, so two results can be compared as plain strings.
        QStringList lines = snapshot().split(QLatin1Char('\n'));
        lines.removeIf([](const QString &l) { return l.startsWith(QLatin1String("zv_luna_inchisa_marci=")); });
        return lines.join(QLatin1Char('\n'));
    }

    /// Every row of every company table without its id (and without the marks of the
    /// transactions): an opening run again after a first try rolled back takes later ids from the
    /// sequences, which a rollback does not give back.
    QString rowsWithoutIds()
    {
        // The tables are read from the catalogue, so a table added to the schema later is compared
        // too without a change here. The order by name keeps two results comparable line by line.
        const zv::db::PgResult tables = db().exec(QStringLiteral(
            "select tablename from pg_tables where schemaname = 'zovirav0001' and tablename <> 'zv_luna_inchisa_marci' "
            "order by tablename"));
        QString all;
        // The rows are sorted by their own text before hashing, so the order in which they were
        // written does not count. The key named id is the one taken out: idpers and other
        // references stay in the comparison. An empty table gives a null aggregate, turned into
        // '', and so still has its line.
        for (int i = 0; i < tables.rowCount(); ++i)
            all += tables.text(i, 0) + QLatin1Char('=') +
                   value(QStringLiteral("select coalesce(md5(string_agg((to_jsonb(x) - 'id')::text, '|' order by "
                                        "(to_jsonb(x) - 'id')::text)), '') from %1 x").arg(company->table(tables.text(i, 0))))
                       .toString() + QLatin1Char('\n');
        return all;
    }

    /// A company of every kind of row the opening carries: three sections (one passive), people with
    /// seniority near a band's edge, one paid by the hour only, one gone in an active section, pay rows
    /// with amounts, bonuses, kept and dropped deductions, bank accounts with amounts, bases, a contract
    /// holder and a social-aid beneficiary; with `lunaNouaCuConturi` the new month was opened before
    /// and its accounts hold amounts.
    void fillVaried(bool lunaNouaCuConturi)
    {
        // The qualified name is needed: inside its own initialiser a plain db would already mean
        // the new reference and not the fixture's method.
        auto &db = MonthEndTest::db();
        setParams(12, 2010, QStringLiteral("idsporvechime = 1, idsporfidelitate = 7"));
        // The bands meet at 3, 5 and 10 years, and the lower edge belongs to the band. ALBU below
        // goes from 4 years 11 months to 5 years, so from 5 % to 10 %, and BARBU from 9 years 11
        // months to 10 years, so from 10 % to 15 %.
        db.exec(QStringLiteral("insert into %1 (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10), (10, 50, 15)")
                    .arg(t("transev")));
        // The ids are given by hand because the deductions further down name them as 1 and 2: the
        // first type is carried to the new month, the second is not.
        db.exec(QStringLiteral("insert into %1 (id, denumire, sepastreaza) values (1, 'CHIRIE', true), (2, 'AVANS', false)")
                    .arg(t("retineri")));
        const qlonglong productie = addSection(QStringLiteral("PRODUCTIE"));
        const qlonglong birou = addSection(QStringLiteral("BIROU"));
        const qlonglong pasivi = addSection(QStringLiteral("PASIVI"), 0);
        // persoana and plata are SQL assignment lists, for the person's row and for the December
        // pay row. The order of the rows matters: code below takes ids[0] for ALBU and ids[1] for
        // BARBU. Five of the six stand in active sections, a number the failure test with the
        // written sheet counts on.
        const struct {
            qlonglong sectie;
            const char *nume, *persoana, *plata;
        } oameni[] = {
            {productie, "ALBU", "orepezi = 8, vechime_aa = 4, vechime_ll = 11", "tarifar = 2350, orelucrate = 160, zileco = 1, avans = 500"},
            {productie, "BARBU", "orepezi = 8, vechime_aa = 9, vechime_ll = 11, vechima_invatamant_aa = 10, tipcadru = 2",
             "tarifar = 1810.50, orelucrate = 152, oresup1 = 6, zilecmu = 1"},
            {birou, "CAZAN", "orepezi = 6, vechime_aa = 2", "tarifar = 0, orelucrate = 0, oreplora = 20, bazaplora = 25, sumaplora = 500"},
            {birou, "DOBRE", "orepezi = 8, dataplecarii = '2010-12-15'", "tarifar = 1200, orelucrate = 80"},
            {birou, "ENE", "orepezi = 4, vechime_aa = 30", "tarifar = 900, orelucrate = 84, zile_st = 2"},
            {pasivi, "FILIP", "orepezi = 8, vechime_aa = 12", "tarifar = 3000, orelucrate = 168"},
        };
        QList<qlonglong> ids;
        for (const auto &o : oameni) {
            ids << employee(o.sectie, QString::fromLatin1(o.nume), QString::fromLatin1(o.persoana));
            setPay(ids.last(), 12, 2010, QString::fromLatin1(o.plata));
        }
        for (const qlonglong p : ids) {
            // Each person gets a seniority row of 5 %, which the opening may have to raise, and
            // another row with its own percentage and amount. The 99 hours match no computed
            // figure, so hours left over from December would show.
            db.exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent, suma, nrore) values ($1, 1, 12, 2010, 5, 0, 0), "
                                   "($1, 3, 12, 2010, 12.5, 150, 99)").arg(t("persoanesporuri")), {p});
            db.exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, procent, suma) values ($1, 1, 12, 2010, 0, 300), "
                                   "($1, 2, 12, 2010, 0, 100)").arg(t("persoaneretineri")), {p});
            // The parameter is used both as a number and joined to text. Without the casts the
            // server would deduce two types for $1 and refuse the statement.
            db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont, sumalichidare, sumaavans) values "
                                   "($1::bigint, 12, 2010, 1, 'RO' || $1::bigint, 900, 100)").arg(t("conturilabanci")), {p});
        }
        // ALBU already has November 2010 in the first slot, so closing December has to move a
        // filled slot. The others have no row in the table yet, which covers the case where one
        // must be made.
        db.exec(QStringLiteral("insert into %1 (idpers, luna1, anul1, bazacm1, zc1, zl1, bazaco1, zco1) values ($1, 11, 2010, 2000, 20, 21, "
                               "1900, 21)").arg(t("bazacalcul")), {ids[0]});
        db.exec(QStringLiteral("insert into %1 (nume) values ('D')").arg(t("dda")));
        db.exec(QStringLiteral("insert into %1 (nume) values ('AJUTAT')").arg(t("ajutor_social")));
        if (lunaNouaCuConturi) {
            // January's row already holds holiday figures, which an opening must keep when they
            // are positive while it rewrites the rest of the month's amounts.
            setPay(ids[0], 1, 2011, QStringLiteral("tarifar = 2350, zileco = 2, avansco = 300"));
            // A bonus already entered for January for BARBU: the opening replaces such rows by
            // those carried from December.
            db.exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent, suma) values ($1, 3, 1, 2011, 1, 10)")
                        .arg(t("persoanesporuri")), {ids[1]});
            // Two different cases: ALBU's January account at bank 1 has a December counterpart and
            // is rewritten from it, while BARBU's at bank 2 has none in December and is left with
            // its amounts.
            db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont, sumalichidare, avansco) values "
                                   "($1::bigint, 1, 2011, 1, 'RO' || $1::bigint, 700, 300), ($2, 1, 2011, 2, 'X', 50, 0)")
                        .arg(t("conturilabanci")), {ids[0], ids[1]});
        }
    }
};

} // namespace

TEST_F(MonthOpening, DecemberOpensJanuaryOfTheNextYear)
{
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    const RezultatDeschidere r = open();
    EXPECT_EQ(r.noua, (Luna{1, 2011}));
    // The 20 days come from January 2011's row in public.zilelucratoare, the calendar shared by
    // the companies, and not from December's parameters.
    EXPECT_EQ(r.zileLucratoare, 20);
    EXPECT_TRUE(r.eroareProcente.isEmpty());
    EXPECT_EQ(value(QStringLiteral("select luna || '/' || anul from public.scheme_zovirav where id = 1")).toString(),
              QStringLiteral("1/2011"));
    EXPECT_EQ(param(1, 2011, "zilelucratoare").toString(), QStringLiteral("20"));
    EXPECT_EQ(pay(p, 1, 2011, "tarifar").toString(), QStringLiteral("1000.00"));
    // The connection names the company's tables first.
    EXPECT_EQ(value(QStringLiteral("show search_path")).toString(), QStringLiteral("zovirav0001, public"));
    // The path was set on the suite's own connection and outlives the opening's transaction. Left
    // in place, it would decide how unqualified table names resolve in the tests that follow.
    db().exec(QStringLiteral("reset search_path"));
}

// The opening's whole amounts: half to even, an empty value 0, a whole value as it is whatever
// the digits after the point it is written with.
TEST_F(MonthOpening, TheCarriedAmountsAreWholeHalfToEven)
{
    // The halves show the rule: 2.5 goes down to 2 and 3.5 up to 4, where PostgreSQL's round on
    // numeric would give 3 and 4. The sign makes no difference, and -0.4 must come out as "0"
    // without a minus. The two long values check that nothing passes through a 32-bit integer or
    // loses digits.
    const struct {
        const char *value, *whole;
    } cases[] = {
        {nullptr, "0"},       {"0", "0"},           {"1500", "1500"},   {"-40", "-40"},
        {"7.00", "7"},        {"2.5", "2"},         {"3.5", "4"},       {"-2.5", "-2"},
        {"-3.5", "-4"},       {"2.49", "2"},        {"2.51", "3"},      {"1000.50", "1000"},
        {"1001.50", "1002"},  {"-0.4", "0"},        {"999999999999999", "999999999999999"},
        {"12345678901234.5", "12345678901234"},
    };
    for (const auto &c : cases) {
        // An invalid QVariant is bound as SQL null, which the function has to turn into 0. The
        // other values travel as text and are cast by the server, so no floating-point step can
        // change a half.
        const QVariant v = c.value ? QVariant(QString::fromLatin1(c.value)) : QVariant();
        EXPECT_EQ(value(QStringLiteral("select zovirav0001.zv_intreg($1::numeric)::text"), {v}).toString(),
                  QString::fromLatin1(c.whole))
            << (c.value ? c.value : "null");
    }
}

TEST_F(MonthOpening, AClosingMonthWithoutParametersRunsWithTheDefaults)
{
    // Removes the rows of all months, so neither the closing month nor an earlier one can supply a
    // figure.
    db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 10000, orelucrate = 168"));
    open();
    // With the parameters gone the closing month counts as 21 working days, while the new month
    // still gets 20. The two figures come from different places and must not be mixed up.
    EXPECT_EQ(base(p, QStringLiteral("zl1")).toInt(), 21);
    EXPECT_EQ(param(1, 2011, "salminim").toString(), QStringLiteral("540.00"));
    EXPECT_EQ(param(1, 2011, "salminimc").toString(), QStringLiteral("540.00"));
    EXPECT_EQ(param(1, 2011, "zilelucratoare").toString(), QStringLiteral("20"));
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, TheClosedMonthsResultsAndBases)
{
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong pasivi = addSection(QStringLiteral("PASIVI"), 0);
    const qlonglong nou = employee(s, QStringLiteral("NOU"), QStringLiteral("orepezi = 8"));
    setPay(nou, 12, 2010, QStringLiteral("tarifar = 10000, orelucrate = 168"));
    const qlonglong vechi = employee(s, QStringLiteral("VECHI"), QStringLiteral("orepezi = 8"));
    setPay(vechi, 12, 2010, QStringLiteral("tarifar = 2100, orelucrate = 168"));
    QStringList sets;
    // Slot k gets the base 1000 + k and goes back in time: slots 1 to 11 are November down to
    // January 2010, slot 12 is December 2009. Each slot can so be recognised by its base after the
    // shift.
    for (int k = 1; k <= 12; ++k)
        sets << QStringLiteral("luna%1 = %2, anul%1 = %3, bazacm%1 = %4, zc%1 = 20, zl%1 = 21")
                    .arg(k).arg(k <= 11 ? 12 - k : 12).arg(k <= 11 ? 2010 : 2009).arg(1000 + k);
    // The row is inserted with the three holiday slots first, and the twelve generated assignments
    // are then applied as an update of that same row.
    db().exec(QStringLiteral("insert into %1 (idpers, bazaco1, zco1, bazaco2, zco2, bazaco3, zco3) values "
                             "($1, 900, 21, 800, 20, 700, 22)").arg(t("bazacalcul")), {vechi});
    db().exec(QStringLiteral("update %1 set %2 where idpers = $1").arg(t("bazacalcul"), sets.join(QStringLiteral(", "))),
              {vechi});
    const qlonglong pasiv = employee(pasivi, QStringLiteral("PASIV"), QStringLiteral("orepezi = 8"));
    setPay(pasiv, 12, 2010, QStringLiteral("tarifar = 3000, orelucrate = 168"));

    // Both start at -1 so that a callback that never came is told apart from one that reported 0.
    int sections = -1, last = -1;
    ProgresDeschidere progres;
    bool first = true;
    // The first maximum reported is that of the walk over the sections. Later steps may report
    // their own, so the flag lets only the first one through.
    progres.maxim = [&](int m) {
        if (first)
            sections = m;
        first = false;
    };
    // Follows the position until it reaches the number of sections. With 2 sections, once last is
    // 2 the condition fails, and positions reported by later steps no longer overwrite it.
    progres.pozitie = [&](int p) {
        if (sections >= 0 && last < sections)
            last = p;
    };
    open(12, 2010, {}, progres);
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(last, 2); // the passive section counts too

    // The results stored in the closing month's row.
    ASSERT_EQ(pay(nou, 12, 2010, "salbrut").toString(), QStringLiteral("10000"));
    // A new person: slot 1 the closed month, capped at 12 minimum wages over the working days.
    EXPECT_EQ(base(nou, QStringLiteral("luna1 || '/' || anul1")).toString(), QStringLiteral("12/2010"));
    // The cap is 12 x 540 = 6480, below the gross pay of 10000, so the cap is stored. VECHI's 2100
    // lies under it and goes in unchanged.
    EXPECT_EQ(base(nou, QStringLiteral("bazacm1")).toString(), QStringLiteral("6480"));
    EXPECT_EQ(base(nou, QStringLiteral("zc1 || '/' || zl1")).toString(), QStringLiteral("21/21"));
    EXPECT_EQ(base(nou, QStringLiteral("coalesce(luna2, 0) + bazacm2 + zc2 + zl2 + bazaco2 + zco2 + bazaco3 + zco3"))
                  .toInt(), 0);
    // The holiday window of a new person also gets its first slot, with the 21 working days of
    // December.
    EXPECT_EQ(base(nou, QStringLiteral("zco1")).toInt(), 21);
    // Twelve filled slots: the oldest dropped, the others one place on.
    EXPECT_EQ(base(vechi, QStringLiteral("bazacm1")).toString(), QStringLiteral("2100"));
    // The base 1001 of November stood in slot 1 and is now in slot 2. In the same way January's
    // 1011 goes from 11 to 12, and December 2009's 1012 falls out of the window.
    EXPECT_EQ(base(vechi, QStringLiteral("bazacm2 || ' ' || luna2 || '/' || anul2")).toString(),
              QStringLiteral("1001 11/2010"));
    EXPECT_EQ(base(vechi, QStringLiteral("bazacm12 || ' ' || luna12 || '/' || anul12")).toString(),
              QStringLiteral("1011 1/2010"));
    // This window has three slots: 900 with 21 days and 800 with 20 days move on by one, and the
    // old third slot, 700 with 22 days, is lost.
    EXPECT_EQ(base(vechi, QStringLiteral("bazaco2 || ' ' || bazaco3 || ' ' || zco2 || ' ' || zco3")).toString(),
              QStringLiteral("900 800 21 20"));
    // The passive section's people are not touched.
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {pasiv}).toInt(), 0);
    EXPECT_EQ(pay(pasiv, 12, 2010, "salbrut").toString(), QStringLiteral("0"));
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, AClosingMonthAlreadyInTheWindowShiftsNothing)
{
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 6"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 88"));
    // December stands in slot 3 behind January and February 2011, as after later months were
    // opened and the company was then set back to December.
    db().exec(QStringLiteral("insert into %1 (idpers, luna1, anul1, bazacm1, luna2, anul2, bazacm2, luna3, anul3, "
                             "bazacm3, bazaco1, bazaco2, bazaco3, zco1, zco2, zco3) values ($1, 2, 2011, 11, 1, 2011, "
                             "22, 12, 2010, 33, 100, 200, 300, 19, 20, 21)").arg(t("bazacalcul")), {p});
    open();
    EXPECT_EQ(base(p, QStringLiteral("bazacm1 || ' ' || bazacm2 || ' ' || luna1 || ' ' || luna2")).toString(),
              QStringLiteral("11 22 2 1"));
    // The slot is found by its month and year and written in place. At 6 hours a day the 88 hours
    // worked are 14.67 days, stored as 15, out of the month's 21 working days.
    EXPECT_EQ(base(p, QStringLiteral("luna3 || '/' || anul3 || ' ' || zc3 || ' ' || zl3")).toString(),
              QStringLiteral("12/2010 15 21"));
    // The old base was a made-up 33, so any other value shows that the slot was computed again
    // although the window did not move.
    EXPECT_NE(base(p, QStringLiteral("bazacm3")).toString(), QStringLiteral("33"));
    // The holiday window does not move: the closing month's slot is written again.
    EXPECT_EQ(base(p, QStringLiteral("bazaco1 || ' ' || bazaco2 || ' ' || zco1 || ' ' || zco2 || ' ' || zco3")).toString(),
              QStringLiteral("100 200 19 20 21"));
    // The slots left empty are written as whole numbers: 0.
    EXPECT_EQ(base(p, QStringLiteral("luna4 || '/' || anul4 || ' ' || luna12 || '/' || anul12")).toString(),
              QStringLiteral("0/0 0/0"));
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, EmployeesWithoutHoursPerDayStopItBeforeAnyChange)
{
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("ZERO"), QStringLiteral("orepezi = 0"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000"));
    const QString before = snapshot();
    // A try block is used here in place of EXPECT_THROW because the text of the message is checked
    // too: the user has to learn which employee lacks the hours per day.
    try {
        open();
        FAIL() << "opened";
    } catch (const DeschidereRefuzata &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("ZERO ION"))) << e.what();
    }
    // The check comes before the first write, so even the results of the closing month must not
    // have been stored.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MonthOpening, MayOf2011AddsTheDaysOfTheSecondSchema)
{
    // A second schema counts only if it is in the list of companies, so it is entered there before
    // the opening.
    db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values "
                             "(2, 'zovirav0002', 'SCOALA', 5, 2011)"));
    setCompanyMonth(5, 2011);
    // The blanks around the name are on purpose: it has to be trimmed before it is looked up in
    // the list of companies.
    setParams(5, 2011, QStringLiteral("zilelucratoare = 21, salminim = 670, tipsalarizare = 1, "
                                      "schemacealalta = '  zovirav0002 '"));
    const qlonglong s = addSection(QStringLiteral("SCOALA"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
    setPay(p, 5, 2011, QStringLiteral("tarifar = 1000, orelucrate = 80"));
    // The second schema is made once for the suite, so rows of an earlier run could still be there
    // and would add to the days.
    db().exec(QStringLiteral("delete from zovirav0002.salarizare"));
    // The person is matched by the same idpers in both schemas. At 8 hours a day the 80 hours here
    // give 10 days and the 40 there give 5. With the 2 days of zileco that makes 17.
    db().exec(QStringLiteral("insert into zovirav0002.salarizare (idpers, luna, anul, orelucrate, zileco) values "
                             "($1, 5, 2011, 40, 2)"), {p});
    open(5, 2011);
    EXPECT_EQ(base(p, QStringLiteral("zc1")).toInt(), 10 + 5 + 2);

    // A second schema that is not a company of the list refuses the opening.
    for (const char *other : {"zovirav0009", "public.x; drop", "zovirav0002\"x"}) {
        // The opening above moved the company on to June. Without setting it back, the refusal
        // would come from the wrong month and say nothing of the schema's name.
        setCompanyMonth(5, 2011);
        // Dollar quoting lets the names carry a semicolon or a double quote into the column
        // unchanged.
        setParams(5, 2011, QStringLiteral("schemacealalta = $$%1$$").arg(QLatin1String(other)));
        const QString before = snapshot();
        EXPECT_THROW(open(5, 2011), DeschidereRefuzata) << other;
        // The refusal has to come before anything is stored, the closing month's results included.
        EXPECT_EQ(snapshot(), before) << other;
    }
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, TheNewMonthsParameters)
{
    // inchisa is the month being closed, while the other fields are what the following month must
    // hold. December closes set 550 as the minimum wage, 1500 as the average and 6.5 as the health
    // percentage, so a case showing these has carried them. Closing June 2008, for example, gives
    // July 500 and 5.5, while closing May 2011 carries all three.
    struct Case {
        Luna inchisa;
        const char *salminim, *salmediu, *cass;
        int zileavans;
    } cases[] = {
        {{12, 2011}, "700.00", "2117.00", "6.5000", 10},
        {{12, 2008}, "600.00", "1500.00", "6.5000", 11},
        {{8, 2008}, "500.00", "1500.00", "6.5000", 11},
        {{9, 2008}, "540.00", "1500.00", "6.5000", 11},
        {{6, 2008}, "500.00", "1500.00", "5.5000", 11},
        {{5, 2011}, "550.00", "1500.00", "6.5000", 11},
    };
    for (const Case &c : cases) {
        // Clearing the table in each round makes sure the new month has no row yet. It is then
        // inserted, and a column that is not carried shows the table's default.
        db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
        setCompanyMonth(c.inchisa.luna, c.inchisa.anul);
        // The values have many decimals, or are null, or differ from what a fresh row would hold,
        // so a carried column cannot be taken for a default. salminimc is 560 next to a salminim
        // of 550 to show that the two are not copied from each other.
        setParams(c.inchisa.luna, c.inchisa.anul,
                  QStringLiteral("zilelucratoare = 22, salminim = 550, salminimc = 560, salmediu = 1500, "
                                 "procentcassangajat = 6.5, capital = 1234567.89, valoare_minut_acord = 0.123456, "
                                 "prag_randament = 87.6543, acord = null, pastrezpensii = true, idsporvechime = 4, "
                                 "caen = '4711', normamedie = 169, procentimpozit = null, schemacealalta = 'x'"));
        const Luna noua = lunaUrmatoare(c.inchisa);
        open(c.inchisa.luna, c.inchisa.anul);
        const QString at = QStringLiteral("%1/%2").arg(noua.luna).arg(noua.anul);
        EXPECT_EQ(param(noua.luna, noua.anul, "salminim").toString(), QLatin1String(c.salminim)) << at.toStdString();
        EXPECT_EQ(param(noua.luna, noua.anul, "salmediu").toString(), QLatin1String(c.salmediu)) << at.toStdString();
        EXPECT_EQ(param(noua.luna, noua.anul, "procentcassangajat").toString(), QLatin1String(c.cass)) << at.toStdString();
        EXPECT_EQ(param(noua.luna, noua.anul, "zileavans").toInt(), c.zileavans) << at.toStdString();
        EXPECT_EQ(param(noua.luna, noua.anul, "salminimc").toString(), QStringLiteral("560.00"));
        EXPECT_EQ(param(noua.luna, noua.anul, "capital").toString(), QStringLiteral("1234567.89"));
        // Six decimals must survive, and four in the next check: a carry through money-like
        // amounts of two decimals would cut them.
        EXPECT_EQ(param(noua.luna, noua.anul, "valoare_minut_acord").toString(), QStringLiteral("0.123456"));
        EXPECT_EQ(param(noua.luna, noua.anul, "prag_randament").toString(), QStringLiteral("87.6543"));
        // Empty values are not carried as null: an empty flag becomes false, and the empty
        // percentage below becomes 0.
        EXPECT_EQ(param(noua.luna, noua.anul, "acord").toString(), QStringLiteral("false"));
        EXPECT_EQ(param(noua.luna, noua.anul, "procentimpozit").toString(), QStringLiteral("0.0000"));
        EXPECT_EQ(param(noua.luna, noua.anul, "pastrezpensii || ' ' || idsporvechime || ' ' || caen || ' ' || normamedie")
                      .toString(), QStringLiteral("true 4 4711 169"));
        // Not carried: the table's default.
        EXPECT_EQ(param(noua.luna, noua.anul, "coalesce(schemacealalta, '')").toString(), QString());
        // No calendar row: 21 days.
        if (!(noua == Luna{1, 2011})) {
            EXPECT_EQ(param(noua.luna, noua.anul, "zilelucratoare").toInt(), 21) << at.toStdString();
        }
    }
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, AnExistingNewMonthRowIsEditedInPlace)
{
    // A calendar row of 0 is not the same as no row at all, which gives 21 days. The opening has
    // to tell the two apart.
    db().exec(QStringLiteral("update public.zilelucratoare set zilelucratoare = 0 where luna = 1 and anul = 2011"));
    setParams(12, 2010, QStringLiteral("procentimpozit = 16, tichetnet = 9"));
    // January's row holds two kinds of columns: the carried ones, which December's figures
    // overwrite, and schemacealalta and garda_la2009, which are not carried and so must survive
    // the edit.
    setParams(1, 2011, QStringLiteral("procentimpozit = 10, tichetnet = 1, schemacealalta = 'ramane', "
                                      "garda_la2009 = true"));
    open();
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where luna = 1 and anul = 2011").arg(t("parametri"))).toInt(), 1);
    EXPECT_EQ(param(1, 2011, "procentimpozit || ' ' || tichetnet").toString(), QStringLiteral("16.0000 9.0000"));
    EXPECT_EQ(param(1, 2011, "schemacealalta || ' ' || garda_la2009").toString(), QStringLiteral("ramane true"));
    // A calendar month of 0 working days is taken as it is.
    EXPECT_EQ(param(1, 2011, "zilelucratoare").toInt(), 0);
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, TheNewMonthsPayRows)
{
    // These two flags make the advance and the occupational pension pass to the new month. The
    // test with the options off shows both at 0.
    setParams(12, 2010, QStringLiteral("pastrareavans = true, pastrezpensii = true"));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    // The closing month of a passive section keeps its rows as entered: the carried values are those.
    const qlonglong pasivi = addSection(QStringLiteral("PASIVI"), 0);
    // The two health funds differ in the flag casigvirat alone. While it is false, the month's
    // contribution is added to what is still awaited. When it is true, nothing is carried.
    const qlonglong neVirat = value(QStringLiteral("insert into %1 (denumire, casigvirat) values ('CAS A', 'false') "
                                                   "returning id").arg(t("casesanatate"))).toLongLong();
    const qlonglong virat = value(QStringLiteral("insert into %1 (denumire, casigvirat) values ('CAS B', 'true') "
                                                 "returning id").arg(t("casesanatate"))).toLongLong();
    // Three pairs in three states: 4 years 11 months becomes a full 5 years, empty columns count
    // as 0 and give one month, and a stored 13 months gives a year with no months left over.
    const qlonglong a = employee(s, QStringLiteral("A"), QStringLiteral("orepezi = 8, vechime_ll = 11, vechime_aa = 4, "
        "vechime_invatamant_ll = null, vechima_invatamant_aa = null, vechime_munca_ll = 13, vechime_munca_aa = 2"));
    setPay(a, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    const qlonglong k = employee(pasivi, QStringLiteral("K"), QStringLiteral("orepezi = 8, vechime_ll = 3, "
                                                                            "idcasaasigurari = %1").arg(neVirat));
    // Traced to January: 1500.5 is rounded half to even to 1500, debit_urmator 75 becomes
    // debit_anterior and restarts at 0, and cassperantd becomes 100 + 50 = 150 as the fund is not
    // yet paid. prima8 and cass belong to the month and start again at 0.
    setPay(k, 12, 2010, QStringLiteral("tarifar = 1500.5, gratuitati = 20, baza2009 = 1400, bazaplora = 1300, "
        "valoarecuponpensie = 45, avans = 500, pensiiocupationale = 120, debit_urmator = 75, cassperantd = 100, "
        "cass = 50, prima8 = 300, orelucrate = 168"));
    const qlonglong b = employee(pasivi, QStringLiteral("B"), QStringLiteral("orepezi = 7, idcasaasigurari = %1").arg(virat));
    // The half goes up here, since 1502 is the even neighbour of 1501.5, while K's 1500.5 goes
    // down.
    setPay(b, 12, 2010, QStringLiteral("tarifar = 1501.5, cassperantd = 100, cass = 50"));
    // A January row already there, with one value for each rule: zileco 5 is positive and kept,
    // sumaco -3 is not and becomes 0, prima8 and orelucrate are the month's figures and are
    // cleared, and oresd is not touched.
    setPay(b, 1, 2011, QStringLiteral("zileco = 5, avansco = 0, sumaco = -3, prima8 = 44, oresd = 7, orelucrate = 9"));
    // C has no December pay row, yet must get a January one, with 20 days x 7 hours = 140 hours.
    const qlonglong c = employee(s, QStringLiteral("C"), QStringLiteral("orepezi = 7"));

    OptiuniDeschidere o;
    // This option fills the norm hours of the new month. They go to people of active sections, so
    // K and B, in the passive one, stay at 0.
    o.initializarePontaj = true;
    open(12, 2010, o);
    db().exec(QStringLiteral("reset search_path"));

    // Gives the three pairs in one text, in the order unit, education, work. The empty columns are
    // read as 0, since a null would make the whole text null.
    auto seniority = [&](qlonglong id) {
        return value(QStringLiteral("select coalesce(vechime_aa, 0) || 'y' || coalesce(vechime_ll, 0) || 'm ' || "
            "coalesce(vechima_invatamant_aa, 0) || 'y' || coalesce(vechime_invatamant_ll, 0) || 'm ' || "
            "coalesce(vechime_munca_aa, 0) || 'y' || coalesce(vechime_munca_ll, 0) || 'm' from %1 where id = $1")
            .arg(t("personal")), {id}).toString();
    };
    EXPECT_EQ(seniority(a), QStringLiteral("5y0m 0y1m 3y0m"));
    // K is in a passive section, so the 3 months stay 3: seniority does not advance there.
    EXPECT_EQ(seniority(k), QStringLiteral("0y3m 0y0m 0y0m"));
    // The norm hours of January 2011's 20 working days.
    EXPECT_EQ(pay(a, 1, 2011, "orelucrate").toString(), QStringLiteral("160.00"));
    EXPECT_EQ(pay(c, 1, 2011, "orelucrate").toString(), QStringLiteral("140.00"));

    // A new row holds every value the opening sets, the carried coupon and health contribution too.
    EXPECT_EQ(value(QStringLiteral("select orelucrate || ' ' || tarifar || ' ' || gratuitati || ' ' || baza2009 || ' ' || "
        "bazaplora || ' ' || valoarecuponpensie || ' ' || avans || ' ' || pensiiocupationale || ' ' || debit_anterior || "
        "' ' || debit_urmator || ' ' || cassperantd || ' ' || prima8 || ' ' || cass from %1 where idpers = $1 and "
        "luna = 1 and anul = 2011").arg(t("salarizare")), {k}).toString(),
        QStringLiteral("0.00 1500.00 20 1400 1300 45 500 120 75 0 150 0 0"));
    // An existing row: its positive holiday figures kept, the month's figures zeroed, the others kept.
    EXPECT_EQ(value(QStringLiteral("select orelucrate || ' ' || tarifar || ' ' || zileco || ' ' || avansco || ' ' || "
        "sumaco || ' ' || prima8 || ' ' || oresd || ' ' || cassperantd from %1 where idpers = $1 and luna = 1 and "
        "anul = 2011").arg(t("salarizare")), {b}).toString(), QStringLiteral("0.00 1502.00 5 0 0 0 7 0"));
    // One row for each of the four people. B's earlier row was edited and not doubled.
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where luna = 1 and anul = 2011").arg(t("salarizare"))).toInt(), 4);
}

TEST_F(MonthOpening, APersonPaidOnlyByTheHourGetsNoHoursOfTimeWork)
{
    const qlonglong s = addSection(QStringLiteral("CATEDRA"));
    // A tariff and hours of 0 are not enough to count as paid by the hour. ORAR has hourly pay
    // beside them and gets 0, NOU has nothing at all and gets the full 20 x 8 = 160, and PROFESOR
    // has both kinds of pay and also gets 160.
    const struct {
        const char *nume, *plata;
        const char *ore; // the new month's hours of time work
    } cazuri[] = {
        {"ORAR", "tarifar = 0, orelucrate = 0, oreplora = 20, bazaplora = 25, sumaplora = 500", "0.00"},
        {"PROFESOR", "tarifar = 2000, orelucrate = 168, oreplora = 4, bazaplora = 25", "160.00"},
        {"NOU", "tarifar = 0, orelucrate = 0", "160.00"},
    };
    QList<qlonglong> ids;
    for (const auto &c : cazuri) {
        ids << employee(s, QString::fromLatin1(c.nume), QStringLiteral("orepezi = 8"));
        setPay(ids.last(), 12, 2010, QString::fromLatin1(c.plata));
    }
    OptiuniDeschidere o;
    o.initializarePontaj = true;
    open(12, 2010, o);
    db().exec(QStringLiteral("reset search_path"));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(pay(ids[i], 1, 2011, "orelucrate").toString(), QString::fromLatin1(cazuri[i].ore)) << cazuri[i].nume;
}

TEST_F(MonthOpening, OptionsOffCarryNoAdvanceNorPensionNorHours)
{
    // Neither pastrareavans nor pastrezpensii is set here, so the 500 of advance and the 120 of
    // pension must not pass on, while sumacumul does.
    setParams(12, 2010, QStringLiteral("tipsalarizare = 7"));
    // In a passive section the closing month is not computed, so the values carried are those
    // entered here.
    const qlonglong s = addSection(QStringLiteral("PASIVI"), 0);
    const qlonglong a = employee(s, QStringLiteral("A"), QStringLiteral("orepezi = 8"));
    setPay(a, 12, 2010, QStringLiteral("avans = 500, pensiiocupationale = 120, sumacumul = 90, orelucrate = 168"));
    // A person without a December pay row still gets a January row, with zeros and not with empty
    // amounts.
    const qlonglong fara = employee(s, QStringLiteral("FARA"), QStringLiteral("orepezi = 8"));
    open();
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_EQ(value(QStringLiteral("select orelucrate || ' ' || avans || ' ' || pensiiocupationale || ' ' || sumacumul "
                                   "from %1 where idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")), {a})
                  .toString(), QStringLiteral("0.00 0 0 90"));
    EXPECT_EQ(value(QStringLiteral("select tarifar || ' ' || debit_anterior || ' ' || cassperantd from %1 where "
                                   "idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")), {fara}).toString(),
              QStringLiteral("0.00 0 0"));
}

TEST_F(MonthOpening, BonusesAndKeptDeductions)
{
    setParams(12, 2010, QStringLiteral("idsporvechime = 1, idsporfidelitate = 7"));
    db().exec(QStringLiteral("insert into %1 (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10), (10, 15, 15)")
                  .arg(t("transev")));
    const qlonglong pastrat = value(QStringLiteral("insert into %1 (denumire, sepastreaza) values ('CHIRIE', true) "
                                                   "returning id").arg(t("retineri"))).toLongLong();
    const qlonglong nepastrat = value(QStringLiteral("insert into %1 (denumire, sepastreaza) values ('AVANS', false) "
                                                     "returning id").arg(t("retineri"))).toLongLong();
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong pasivi = addSection(QStringLiteral("PASIVI"), 0);
    // 4 years 11 months: 5 years after the advance, band 10 %; its 5 % row goes to 10 %.
    const qlonglong a = employee(s, QStringLiteral("A"), QStringLiteral("orepezi = 8, vechime_aa = 4, vechime_ll = 11"));
    // 7 years, no seniority row: one is added; 10 years in education, auxiliary staff: fidelity added.
    const qlonglong b = employee(s, QStringLiteral("B"), QStringLiteral("orepezi = 8, vechime_aa = 7, "
                                                                       "vechima_invatamant_aa = 10, tipcadru = 2"));
    // 20 years: no band; the 5 % row stays; a fidelity row of its own is kept and not doubled.
    const qlonglong c = employee(pasivi, QStringLiteral("C"), QStringLiteral("orepezi = 8, vechime_aa = 20, "
                                                                            "vechima_invatamant_aa = 12, tipcadru = 2"));
    // Teaching staff: no fidelity bonus.
    const qlonglong d = employee(s, QStringLiteral("D"), QStringLiteral("orepezi = 8, vechime_aa = 1, "
                                                                       "vechima_invatamant_aa = 12, tipcadru = 1"));
    // Percentage and amount are passed as text and cast by the server, so they arrive as exact
    // decimals. The fixed 99 hours are there to be replaced: the opening sets the hours anew.
    auto bonus = [&](qlonglong p, int idspor, const char *procent, const char *suma, int luna, int anul) {
        db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, $2, $3, $4, $5::numeric, $6::numeric, 99)").arg(t("persoanesporuri")),
                  {p, idspor, luna, anul, QString::fromLatin1(procent), QString::fromLatin1(suma)});
    };
    bonus(a, 1, "5", "0", 12, 2010);
    bonus(a, 3, "12.5", "150", 12, 2010);
    bonus(c, 1, "5", "0", 12, 2010);
    bonus(c, 7, "20", "0", 12, 2010);
    // D has no December bonus, so after January's row is removed nothing takes its place.
    bonus(d, 3, "1", "10.5", 1, 2011); // entered for the new month before the opening: replaced
    auto deduction = [&](qlonglong p, qlonglong idretinere, int luna, int anul) {
        db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, $2, $3, $4, 2.5, 300)").arg(t("persoaneretineri")), {p, idretinere, luna, anul});
    };
    deduction(a, pastrat, 12, 2010);
    deduction(a, nepastrat, 12, 2010);
    const qlonglong ajutat = value(QStringLiteral("insert into %1 (nume) values ('AJUTAT') returning id")
                                       .arg(t("ajutor_social"))).toLongLong();
    // This person already has a January row of 77, which the opening must leave alone. It adds a
    // row for those who have none, here AJUTAT.
    const qlonglong areRand = value(QStringLiteral("insert into %1 (nume) values ('ARE') returning id")
                                        .arg(t("ajutor_social"))).toLongLong();
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, suma) values ($1, 1, 2011, 77)").arg(t("stat_social")),
              {areRand});

    OptiuniDeschidere o;
    o.tolvina = true;
    open(12, 2010, o);
    db().exec(QStringLiteral("reset search_path"));

    // Gives a person's January rows as one text sorted by type. The float8 casts drop trailing
    // zeros, so 12.5000 reads 12.5. The hours are added for the bonus table alone and the third
    // mark stays empty for deductions.
    auto rows = [&](const char *table, const char *type, qlonglong p) {
        return value(QStringLiteral("select coalesce(string_agg(%2 || ':' || procent::float8 || ':' || suma::float8%3, "
                                    "' ' order by %2), '') from %1 where idpers = $1 and luna = 1 and anul = 2011")
                         .arg(t(table), QLatin1String(type),
                              QLatin1String(QByteArray(table) == "persoanesporuri" ? " || ':' || nrore::float8" : "")),
                     {p}).toString();
    };
    // The seniority row goes from 5 to 10 % and the other row keeps 12.5 % and 150. Both change
    // from 99 hours to 160, which is 20 working days x 8 hours.
    EXPECT_EQ(rows("persoanesporuri", "idspor", a), QStringLiteral("1:10:0:160 3:12.5:150:160"));
    // Both rows were added by the opening, and an added row has 0 hours. At 8 years minus 11
    // months B falls in the band of 5 to 10 years, so 10 %, and 10 years in education give the 15
    // % of type 7.
    EXPECT_EQ(rows("persoanesporuri", "idspor", b), QStringLiteral("1:10:0:0 7:15:0:0"));
    // The rows of a passive section are carried as well, but their hours become 0 in place of the
    // 99 entered.
    EXPECT_EQ(rows("persoanesporuri", "idspor", c), QStringLiteral("1:5:0:0 7:20:0:0"));
    EXPECT_EQ(rows("persoanesporuri", "idspor", d), QString());
    // Made in order: the closing month's rows by person and row, then person after person the
    // bonuses added.
    EXPECT_EQ(value(QStringLiteral("select string_agg(idpers || ':' || idspor, ' ' order by id) from %1 "
                                   "where luna = 1 and anul = 2011").arg(t("persoanesporuri"))).toString(),
              QStringLiteral("%1:1 %1:3 %2:1 %2:7 %3:1 %3:7").arg(a).arg(c).arg(b));
    // The deduction marked as not kept is gone, and the kept one has both its percentage and its
    // amount.
    EXPECT_EQ(rows("persoaneretineri", "idretinere", a), QStringLiteral("%1:2.5:300").arg(pastrat));
    EXPECT_EQ(value(QStringLiteral("select string_agg(idpers || ':' || coalesce(suma, 0), ' ' order by idpers) from %1 "
                                   "where luna = 1 and anul = 2011").arg(t("stat_social"))).toString(),
              QStringLiteral("%1:0 %2:77").arg(ajutat).arg(areRand));
}

TEST_F(MonthOpening, BankAccountsDeclarationsAndContractHolders)
{
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong a = employee(s, QStringLiteral("A"));
    const qlonglong b = employee(s, QStringLiteral("B"));
    const qlonglong plecat = employee(s, QStringLiteral("PLECAT"));
    auto account = [&](qlonglong p, int banca, const char *cont, int luna, int anul) {
        // The five amounts that must be cleared add up to 15, so their sum in the check below
        // shows any that is left. suma_pl is 6 and is checked apart, as it follows another rule.
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare, sumaavans, "
                                 "sumaprima, sumasal13, sumastimulent, suma_pl) values ($1, $2, $3, $4, 'S' || $4::int, $5, "
                                 "1, 2, 3, 4, 5, 6)").arg(t("conturilabanci")),
                  {p, luna, anul, banca, QString::fromLatin1(cont)});
    };
    account(a, 1, "A-BT", 12, 2010);
    account(a, 2, "A-BRD", 12, 2010);
    account(b, 1, "B-VECHI", 12, 2010);
    account(b, 1, "B-NOU", 12, 2010);
    // This row is made before its December counterpart at bank 2. The opening has to match them by
    // person and bank and put the December account number in.
    account(b, 2, "B-IAN", 1, 2011); // already in the new month: updated
    account(plecat, 1, "P", 12, 2010);
    // The person is deleted but the account row stays, so the opening meets an account whose owner
    // is no longer there. It must not be carried.
    db().exec(QStringLiteral("delete from %1 where id = $1").arg(t("personal")), {plecat});
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont) values ($1, 12, 2010, 2, 'B-BRD')")
                  .arg(t("conturilabanci")), {b});
    db().exec(QStringLiteral("delete from %1").arg(t("d100")));
    db().exec(QStringLiteral("delete from %1").arg(t("d102")));
    // The opening keeps the lines with their codes and names and sets the amounts back to 0, so
    // each amount starts from a value other than 0.
    db().exec(QStringLiteral("insert into %1 (rand, cod, denumire, suma_datorata, suma_deductibila, suma_plata, "
                             "suma_recuperat) values (1, '602', 'Impozit', 10, 20, 30, 40), (2, '412', 'CAS', 1, 2, 3, 4)")
                  .arg(t("d100")));
    db().exec(QStringLiteral("insert into %1 (rand, cod, denumire, suma_datorata) values (1, 'X', 'Y', 5)").arg(t("d102")));
    // One row in each of these working tables is enough to show that the opening empties them,
    // unlike the declaration lines above, which stay.
    db().exec(QStringLiteral("insert into %1 (idpers) values (1)").arg(t("justificari")));
    for (const char *w : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
        db().exec(QStringLiteral("insert into %1 (idasig) values ('1')").arg(t(w)));
    QList<qlonglong> holders;
    for (const char *n : {"ION", "ANA", "DAN"})
        holders << value(QStringLiteral("insert into %1 (nume, prenume) values ($1, 'X') returning id").arg(t("dda")),
                         {QString::fromLatin1(n)}).toLongLong();
    // Two January rows that must not survive as they are: the one of ION has 9 days and 900 of
    // income, and person 999 is not a contract holder at all.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, zile, venit) values ($1, 1, 2011, 9, 900), "
                             "(999, 1, 2011, 3, 300)").arg(t("sdda")), {holders[0]});
    open();
    db().exec(QStringLiteral("reset search_path"));

    // B had two December accounts at bank 1 and gets one in January, with the number entered last.
    // At bank 2 the existing row takes the number B-BRD and the empty symbol of December, its
    // amounts go to 0, and suma_pl keeps its 6. Rows made new have 0 there.
    EXPECT_EQ(value(QStringLiteral("select string_agg(idpers || ':' || idbanca || ':' || coalesce(simbol, '') || ':' || nr_cont || ':' || "
                                   "(sumalichidare + sumaavans + sumaprima + sumasal13 + sumastimulent)::int || ':' || "
                                   "suma_pl::int, ' ' order by idpers, idbanca) from %1 where luna = 1 and anul = 2011")
                      .arg(t("conturilabanci"))).toString(),
              QStringLiteral("%1:1:S1:A-BT:0:0 %1:2:S2:A-BRD:0:0 %2:1:S1:B-NOU:0:0 %2:2::B-BRD:0:6").arg(a).arg(b));
    EXPECT_EQ(value(QStringLiteral("select string_agg(rand || cod || denumire || (suma_datorata + suma_deductibila + "
                                   "suma_plata + suma_recuperat)::int, ' ' order by rand) from %1").arg(t("d100"))).toString(),
              QStringLiteral("1602Impozit0 2412CAS0"));
    EXPECT_EQ(value(QStringLiteral("select suma_datorata::int || cod from %1").arg(t("d102"))).toString(), QStringLiteral("0X"));
    for (const char *w : {"justificari", "asigurata", "asiguratb", "asiguratc", "asiguratd"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t(w))).toInt(), 0) << w;
    // Each holder has one row with 1 day and no amounts: ION's earlier figures are gone, and so is
    // the row of person 999.
    EXPECT_EQ(value(QStringLiteral("select string_agg(idpers || ':' || zile || ':' || (venit + sumadeducere + somaj + cas + "
                                   "cass + impozit + salnet + restplata)::int, ' ' order by idpers) from %1 where luna = 1 "
                                   "and anul = 2011").arg(t("sdda"))).toString(),
              QStringLiteral("%1:1:0 %2:1:0 %3:1:0").arg(holders[0]).arg(holders[1]).arg(holders[2]));
}

// The card marks of an opening: the closing month's sheet stored marks none of its accounts, whose
// amounts were transferred; of the new month's accounts that were there before, the one carried
// from the closing month has its amounts set to 0 and no mark, the other keeps the amounts
// transferred on the pay rows the opening rewrote and is marked stale.
TEST_F(MonthOpening, TheOpeningsCardMarks)
{
    // Pay, seniority bonus and deduction give the sheet and the opening something to write on this
    // person, as it is such writes that could mark an account.
    setParams(12, 2010, QStringLiteral("idsporvechime = 1"));
    db().exec(QStringLiteral("insert into %1 (id, denumire, sepastreaza) values (1, 'CHIRIE', true)").arg(t("retineri")));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idspor, procent, suma) values ($1, 12, 2010, 1, 5, 0)")
                  .arg(t("persoanesporuri")), {p});
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idretinere, suma) values ($1, 12, 2010, 1, 50)")
                  .arg(t("persoaneretineri")), {p});
    // The December account and the January one at bank 1 belong together. The January account at
    // bank 2 has no December counterpart and is the one expected to be marked.
    for (const auto &[luna, anul, banca] : {std::tuple{12, 2010, 1}, std::tuple{1, 2011, 1}, std::tuple{1, 2011, 2}})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont, sumalichidare, sumaavans) "
                                 "values ($1, $2, $3, $4, 'C' || $4::int, 900, 100)").arg(t("conturilabanci")),
                  {p, luna, anul, banca});
    open();
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_EQ(value(QStringLiteral("select string_agg(luna || '/' || anul || ':' || idbanca || ':' || sume_vechi, ' ' "
                                   "order by anul, luna, idbanca) from %1").arg(t("conturilabanci"))).toString(),
              QStringLiteral("12/2010:1:false 1/2011:1:false 1/2011:2:true"));
}

TEST_F(MonthOpening, OpeningTheSameMonthAgainLeavesOneSetOfRows)
{
    setParams(12, 2010, QStringLiteral("idsporvechime = 1"));
    // One band covers 0 to 50 years. The person has no bonus row in December, so the single
    // January bonus is one the opening adds, and a second opening could double it.
    db().exec(QStringLiteral("insert into %1 (dela, panala, procvech) values (0, 50, 5)").arg(t("transev")));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont) values ($1, 12, 2010, 1, 'C')")
                  .arg(t("conturilabanci")), {p});
    db().exec(QStringLiteral("insert into %1 (nume) values ('D')").arg(t("dda")));
    open();
    auto counts = [&] {
        // Puts six row counts and the second holiday base into one text. The first count is cast
        // because || needs a text operand to join numbers.
        return value(QStringLiteral("select (select count(*) from %1 where luna = 1)::text || (select count(*) from %2 "
                                    "where luna = 1) || (select count(*) from %3 where luna = 1) || (select count(*) "
                                    "from %4 where luna = 1) || (select count(*) from %5 where luna = 1) || (select "
                                    "count(*) from %6) || ' ' || (select bazaco2 from %6)")
                         .arg(t("salarizare"), t("persoanesporuri"), t("conturilabanci"), t("sdda"), t("parametri"),
                              t("bazacalcul"))).toString();
    };
    const QString once = counts();
    // Six ones for one row in each table, then 0 because the second holiday slot is still empty. A
    // window shifted twice would have moved the December base into it.
    EXPECT_EQ(once, QStringLiteral("111111 0"));
    // The same month opened again from the closing month: the rows replaced, the window not shifted twice.
    setCompanyMonth(12, 2010);
    // The company had to be put back to December first: an opening asked for a month the company
    // has already left is refused.
    open();
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_EQ(counts(), once);
}

// Each seniority pair of whoever works in the new month one month on: 12 months or more make a
// year, a stored 13 included.
TEST_F(MonthOpening, TheSeniorityAdvancesByOneMonth)
{
    setParams(12, 2010, QStringLiteral("idsporvechime = 1"));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    // luni is the stored months and ani the years. 11 + 1 = 12 makes a year and leaves 0. A stored
    // 13 also gives one year and 0 months, not 2 months over.
    const struct {
        int luni, ani;
        const char *after;
    } cases[] = {{11, 4, "5y0m"}, {0, 0, "0y1m"}, {13, 2, "3y0m"}, {5, 10, "10y6m"}};
    QList<qlonglong> ids;
    for (const auto &c : cases) {
        // The same start goes into the three pairs, so the text expected is the same result three
        // times. A pair that was skipped or advanced twice breaks it. The education years column
        // is spelled vechima in the table.
        const QString sets = QStringLiteral("orepezi = 8, vechime_ll = %1, vechime_aa = %2, vechime_invatamant_ll = %1, "
                                            "vechima_invatamant_aa = %2, vechime_munca_ll = %1, vechime_munca_aa = %2")
                                 .arg(c.luni).arg(c.ani);
        ids << employee(s, QStringLiteral("P%1").arg(ids.size()), sets);
        setPay(ids.last(), 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    }
    open(12, 2010, {});
    db().exec(QStringLiteral("reset search_path"));
    for (int i = 0; i < ids.size(); ++i) {
        const QString after = QString::fromLatin1(cases[i].after);
        EXPECT_EQ(value(QStringLiteral("select vechime_aa || 'y' || vechime_ll || 'm ' || vechima_invatamant_aa || 'y' || "
                                       "vechime_invatamant_ll || 'm ' || vechime_munca_aa || 'y' || vechime_munca_ll || 'm' "
                                       "from %1 where id = $1").arg(t("personal")), {ids[i]}).toString(),
                  QStringLiteral("%1 %1 %1").arg(after))
            << cases[i].luni << "/" << cases[i].ani;
    }
}

// The closing month's sheet computed beside the opening, on a further connection, writes every
// row of every table as the sheet computed on the opening's own connection does, and leaves none
// of its own rows; on a first opening and on a month opened again whose accounts hold amounts.
TEST_F(MonthOpening, TheSheetComputedBesideTheOpeningWritesWhatItsOwnConnectionWould)
{
    // The second round matters because the new month then has pay rows, bonuses and accounts to
    // rewrite, which takes other paths than a first opening.
    for (const bool lunaNouaCuConturi : {false, true}) {
        QString texts[2];
        for (const bool alaturi : {true, false}) {
            // The fixture is set up again by hand, since each run needs the company as it was
            // before an opening. The ids are compared too, so both runs have to start alike.
            SetUp();
            setCompanyMonth(12, 2010);
            fillVaried(lunaNouaCuConturi);
            OptiuniDeschidere o;
            o.initializarePontaj = true;
            o.foaieAlaturi = alaturi;
            const RezultatDeschidere r = open(12, 2010, o);
            db().exec(QStringLiteral("reset search_path"));
            // Confirms which way was really taken. Without it, a sheet that fell back to the
            // opening's own connection would make the comparison pass with nothing compared.
            EXPECT_EQ(r.foaieAlaturi, alaturi) << lunaNouaCuConturi;
            // The further connections hand their results over through this table, and it must be
            // empty again once the opening is done.
            EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t("zv_deschidere_foaie"))).toInt(), 0);
            EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where luna = 1 and anul = 2011").arg(t("salarizare"))).toInt(), 6);
            // Index 0 holds the text of the sheet computed beside the opening, index 1 that of the
            // sheet computed on its own connection.
            texts[alaturi ? 0 : 1] = rowsOfTheOpening();
        }
        EXPECT_EQ(texts[0], texts[1]) << (lunaNouaCuConturi ? "the new month's accounts there before" : "a first opening");
    }
}

// A sheet beside the opening that cannot be had (its connection ended while it waits on a lock)
// leaves nothing: the opening starts again, computes the sheet on its own connection and writes
// what it would have written so.
TEST_F(MonthOpening, ASheetBesideTheOpeningThatFailsLeavesNothingAndTheOpeningComputesItItself)
{
    fillVaried(false);
    OptiuniDeschidere o;
    // The reference run: the sheet is computed on the opening's own connection from the start.
    o.foaieAlaturi = false;
    open(12, 2010, o);
    db().exec(QStringLiteral("reset search_path"));
    // The ids are left out because the second run tries twice, and the sequences do not give back
    // the ids taken by the try that was rolled back.
    const QString own = rowsWithoutIds();

    SetUp();
    setCompanyMonth(12, 2010);
    fillVaried(false);
    zv::db::PgConnection other;
    ASSERT_TRUE(other.open(database().settings()));
    other.exec(QStringLiteral("begin"));
    // This lock conflicts with every other use of the table, so the connection that wants to write
    // the sheet has to wait and can be found while it waits.
    other.exec(QStringLiteral("lock table zovirav0001.zv_deschidere_foaie in access exclusive mode"));
    bool ended = false;
    ProgresDeschidere progres;
    progres.maxim = [&](int) {
        // The callback may come several times, and the second try of the opening reports again.
        // exchange sets the flag and returns its old value, so the work below is done once.
        if (std::exchange(ended, true))
            return;
        // the further connection, waiting on the lock, ended; then the lock let go
        for (int i = 0; i < 500; ++i) {
            // Inside a transaction the server may keep showing the activity it read first. Without
            // clearing that, the loop could look at one old picture and never see the waiting
            // connection.
            other.exec(QStringLiteral("select pg_stat_clear_snapshot()"));
            // Looks for a connection that waits on a lock with a statement on this table and ends
            // it. Its own pid is left out, as its statement holds the same text. The count is
            // above 0 once a connection was found. The loop gives up after 500 waits of 10 ms.
            if (other.scalar(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity where pid <> "
                                            "pg_backend_pid() and wait_event_type = 'Lock' and query like '%zv_deschidere_foaie(%'"))
                    .toInt() > 0)
                break;
            QThread::msleep(10);
        }
        // The lock has to go before the callback returns: the opening continues after it and needs
        // the table itself.
        other.exec(QStringLiteral("commit"));
    };
    OptiuniDeschidere beside;
    const RezultatDeschidere r = open(12, 2010, beside, progres);
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_TRUE(ended);
    // The result must say that the sheet was in the end computed on the opening's own connection.
    EXPECT_FALSE(r.foaieAlaturi);
    EXPECT_EQ(rowsWithoutIds(), own);
}

// An opening that fails once the connections beside it have written the whole sheet leaves none
// of its rows behind.
TEST_F(MonthOpening, AFailureOnceTheSheetBesideItIsWrittenLeavesNoneOfItsRows)
{
    fillVaried(false);
    const QString before = snapshot();
    zv::db::PgConnection other;
    // A connection of its own, as the opening's is in the middle of its transaction while the
    // callback runs.
    ASSERT_TRUE(other.open(database().settings()));
    ProgresDeschidere progres;
    progres.maxim = [&](int) {
        // the sheet's three parts committed: its five rows of the two active sections
        for (int i = 0; i < 500 && other.scalar(QStringLiteral("select count(*) from zovirav0001.zv_deschidere_foaie")).toInt() < 5; ++i)
            QThread::msleep(10);
        throw std::runtime_error("injected");
    };
    EXPECT_THROW(open(12, 2010, {}, progres), std::runtime_error);
    // The rows were committed by other connections, so rolling back the opening does not remove
    // them. They have to be deleted explicitly on the way out.
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t("zv_deschidere_foaie"))).toInt(), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MonthOpening, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    setParams(12, 2010, QStringLiteral("idsporvechime = 1"));
    const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong p = employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8, vechime_ll = 5"));
    setPay(p, 12, 2010, QStringLiteral("tarifar = 1000, orelucrate = 168"));
    // January already holds a bonus, which the opening replaces. A failure after the old row was
    // removed would show here as a lost row.
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent) values ($1, 1, 12, 2010, 5), "
                             "($1, 1, 1, 2011, 5)").arg(t("persoanesporuri")), {p});
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, nr_cont) values ($1, 12, 2010, 1, 'C')")
                  .arg(t("conturilabanci")), {p});
    const QString before = snapshot();
    // The progress reports come at the start of each step and after its writes: fail at each one.
    for (int failAt = 1; failAt <= 8; ++failAt) {
        int positions = 0;
        ProgresDeschidere progres;
        progres.pozitie = [&](int) {
            if (++positions == failAt)
                throw std::runtime_error("injected");
        };
        EXPECT_THROW(open(12, 2010, {}, progres), std::runtime_error) << failAt;
        EXPECT_EQ(snapshot(), before) << failAt;
        // A transaction left open would let the comparison pass on rows not yet decided and would
        // break the next round.
        EXPECT_FALSE(db().inTransaction());
    }
    // A failing statement of the server.
    db().exec(QStringLiteral("create function zovirav0001.refuza() returns trigger language plpgsql as "
                             "$$ begin raise exception 'refuzat'; end $$"));
    // The trigger refuses the first row written to sdda, so the failure comes from the server in
    // the middle of the opening and reaches the caller as a DbError.
    db().exec(QStringLiteral("create trigger refuza before insert on zovirav0001.sdda for each row execute function "
                             "zovirav0001.refuza()"));
    // Without a contract holder the opening inserts nothing in sdda and the trigger would not
    // fire. The snapshot is taken after this row, so it is part of the state to return to.
    db().exec(QStringLiteral("insert into %1 (nume) values ('D')").arg(t("dda")));
    const QString withHolder = snapshot();
    EXPECT_THROW(open(), zv::db::DbError);
    EXPECT_EQ(snapshot(), withHolder);
    // The trigger goes first, since the server refuses to drop a function that a trigger still
    // depends on.
    db().exec(QStringLiteral("drop trigger refuza on zovirav0001.sdda"));
    db().exec(QStringLiteral("drop function zovirav0001.refuza()"));
    // And then it opens.
    open();
    db().exec(QStringLiteral("reset search_path"));
    EXPECT_EQ(value(QStringLiteral("select luna from public.scheme_zovirav where id = 1")).toInt(), 1);
}

TEST_F(MonthOpening, ASecondOpeningIsRefused)
{
    zv::db::PgConnection other;
    ASSERT_TRUE(other.open(database().settings()));
    {
        // The transaction lasts to the end of the block, and its end releases the row before the
        // next opening.
        zv::db::Transaction holding(other);
        // The row lock on the company is what another workstation holds during its own opening.
        other.exec(QStringLiteral("select 1 from public.scheme_zovirav where id = 1 for update"));
        const QString before = snapshot();
        // The opening has to refuse and not wait: the lock is held by this same thread, so a plain
        // wait for it would not end.
        try {
            open();
            FAIL() << "opened while another workstation holds the company";
        } catch (const DeschidereRefuzata &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("alt post de lucru"))) << e.what();
        }
        EXPECT_EQ(snapshot(), before);
    }
    open();
    db().exec(QStringLiteral("reset search_path"));
    // A stale screen still showing December.
    const QString after = snapshot();
    // The company now stands at January 2011, so a request for December no longer matches. Without
    // the check, December would be closed a second time over the January rows.
    EXPECT_THROW(open(12, 2010), DeschidereRefuzata);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(MonthOpening, TheLawsFiguresOfTheNewMonthWhateverTheClosedMonthHeld)
{
    // December 2012 with a tax rate of its own; January 2013 was opened before, and the update
    // script of that time wrote its figures there. Opened again, January carries December's
    // figures, none of them typed in January, so every figure of the law is January's.
    setCompanyMonth(12, 2012);
    setParams(12, 2012, QStringLiteral("salminim = 700, salmediu = 2117, procentimpozit = 10, procentcci = 0.85"));
    setParams(1, 2013, QStringLiteral("salminim = 700, salmediu = 2223, procentimpozit = 16, procentcci = 0.85"));
    // These rows record, by year, month and column, the figures that the update script wrote in
    // January. They tell such a value apart from one typed in by a user.
    db().exec(QStringLiteral("insert into %1 (anul, luna, coloana, valoare) values (2013, 1, 'salmediu', 2223), "
                             "(2013, 1, 'procentimpozit', 16), (2013, 1, 'procentcci', 0.85)").arg(t("parametri_lege")));
    // The real parameter script is run here, and not a made-up statement as in the test of the
    // percentages.
    writeUpdateXml(zv::schema::paramsScript());
    EXPECT_TRUE(open(12, 2012).eroareProcente.isEmpty());
    // December's own rate of 10 is carried first and then replaced by the 16 of January 2013.
    // salmediu, in contrast, ends at December's 2117 and not at the 2223 that January held.
    EXPECT_EQ(param(1, 2013, "procentimpozit").toString(), QStringLiteral("16.0000"));
    EXPECT_EQ(param(1, 2013, "salmediu").toString(), QStringLiteral("2117.00"));
    EXPECT_EQ(param(1, 2013, "salminim").toString(), QStringLiteral("700.00"));
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, ThePercentagesOfTheUpdateScript)
{
    setParams(12, 2010, QStringLiteral("procentimpozit = 16"));
    // The mark :schema stands for the company's schema and is replaced before the block is run.
    writeUpdateXml(QStringLiteral("update :schema.parametri set procentimpozit = 10 where luna = 1 and anul = 2011;"));
    EXPECT_TRUE(open().eroareProcente.isEmpty());
    EXPECT_EQ(param(1, 2011, "procentimpozit").toString(), QStringLiteral("10.0000"));

    // An error: reported once, the month opened all the same.
    setCompanyMonth(12, 2010);
    // The first statement is valid and the second fails. The rate must then be December's 16 and
    // not 12, so the whole block is undone while the opening itself is kept.
    writeUpdateXml(QStringLiteral("update :schema.parametri set procentimpozit = 12; update :schema.nuexista set x = 1;"));
    const RezultatDeschidere r = open();
    EXPECT_TRUE(r.eroareProcente.startsWith(mesajEroareProcente())) << r.eroareProcente.toStdString();
    EXPECT_EQ(value(QStringLiteral("select luna from public.scheme_zovirav where id = 1")).toInt(), 1);
    EXPECT_EQ(param(1, 2011, "procentimpozit").toString(), QStringLiteral("16.0000"));

    // An empty block: nothing run, nothing said.
    setCompanyMonth(12, 2010);
    writeUpdateXml(QStringLiteral("  "));
    EXPECT_TRUE(open().eroareProcente.isEmpty());
    // Opening December again carried its 16 over whatever January held before, and the block of
    // blanks changed nothing after that.
    EXPECT_EQ(param(1, 2011, "procentimpozit").toString(), QStringLiteral("16.0000"));
    // A block that would end the opening's transaction is not run.
    setCompanyMonth(12, 2010);
    // If this ran, the commit would end the transaction half way, and a later failure could no
    // longer undo the first part. The text returned must not be empty, and the rate stays at 16
    // and not 1.
    writeUpdateXml(QStringLiteral("commit; update :schema.parametri set procentimpozit = 1;"));
    EXPECT_FALSE(open().eroareProcente.isEmpty());
    EXPECT_EQ(param(1, 2011, "procentimpozit").toString(), QStringLiteral("16.0000"));
    db().exec(QStringLiteral("reset search_path"));
}

TEST_F(MonthOpening, WhoLeftBeforeTheNewMonthGetsNoHoursAndIsNamedWhileInAnActiveSection)
{
    const qlonglong activa = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong pasivi = addSection(QStringLiteral("PASIVI"), 0);
    // One case for each side of the rule. A sectie of 0 means that the person has no section, and
    // numit says whether the opening is expected to name the person.
    struct Caz {
        const char *nume;
        qlonglong sectie;
        const char *plecare; // the leave date, or null
        const char *ore;     // January 2011's hours (20 working days, 8 a day)
        const char *vechime; // seniority in the unit afterwards (from 2 years 3 months)
        bool numit;
    } cazuri[] = {
        {"RAMAS", activa, nullptr, "160.00", "2y4m", false},
        {"PLECAT", activa, "2010-12-23", "0.00", "2y3m", true},
        {"ULTIMA ZI", activa, "2010-12-31", "0.00", "2y3m", true},
        {"PLEACA IN IANUARIE", activa, "2011-01-15", "160.00", "2y4m", false},
        {"PLECAT DEMULT", activa, "2009-05-31", "0.00", "2y3m", true},
        {"PASIV", pasivi, "2010-12-23", "0.00", "2y3m", false},
        {"FARA SECTIE", 0, nullptr, "0.00", "2y3m", false}, // taken as of a passive section
    };
    QHash<QString, qlonglong> ids;
    for (const Caz &c : cazuri) {
        const qlonglong id = employee(c.sectie ? c.sectie : activa, QString::fromLatin1(c.nume),
                                      QStringLiteral("orepezi = 8, vechime_aa = 2, vechime_ll = 3, prenume = 'ION'"));
        // The person is first made in the active section, and the section is taken away
        // afterwards, which gives the same row apart from that column.
        if (!c.sectie)
            db().exec(QStringLiteral("update %1 set idsectie = null where id = $1").arg(t("personal")), {id});
        if (c.plecare)
            db().exec(QStringLiteral("update %1 set dataplecarii = $2 where id = $1").arg(t("personal")),
                      {id, QString::fromLatin1(c.plecare)});
        setPay(id, 12, 2010, QStringLiteral("tarifar = 2200, orelucrate = 168"));
        ids.insert(QString::fromLatin1(c.nume), id);
    }
    OptiuniDeschidere o;
    o.initializarePontaj = true;
    const RezultatDeschidere r = open(12, 2010, o);
    db().exec(QStringLiteral("reset search_path"));
    for (const Caz &c : cazuri) {
        const qlonglong id = ids.value(QString::fromLatin1(c.nume));
        // Leaving on 31 December already counts as gone, with 0 hours. Leaving on 15 January does
        // not, and that person gets the full 20 x 8 = 160 hours.
        EXPECT_EQ(pay(id, 1, 2011, "orelucrate").toString(), QString::fromLatin1(c.ore)) << c.nume;
        // The pay row and its tariff are carried for those who left as well; what they do not get
        // is the hours and the month of seniority.
        EXPECT_EQ(pay(id, 1, 2011, "tarifar").toString(), QStringLiteral("2200.00")) << c.nume;
        EXPECT_EQ(value(QStringLiteral("select vechime_aa || 'y' || vechime_ll || 'm' from %1 where id = $1").arg(t("personal")),
                        {id}).toString(), QString::fromLatin1(c.vechime)) << c.nume;
    }
    // The order is that in which the people were added, with the date as day, month, year. PASIV
    // left too but is not named, being in a passive section.
    EXPECT_EQ(r.plecatiInSectiiActive,
              (QStringList{QStringLiteral("PLECAT ION (plecat la 23.12.2010, sectia PRODUCTIE)"),
                           QStringLiteral("ULTIMA ZI ION (plecat la 31.12.2010, sectia PRODUCTIE)"),
                           QStringLiteral("PLECAT DEMULT ION (plecat la 31.05.2009, sectia PRODUCTIE)")}));
}
