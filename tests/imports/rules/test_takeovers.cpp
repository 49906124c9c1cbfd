// The import wizard's operations over a company: the scheme loaders' rows and sequences and their
// refusals, the sick-leave check, the 2010 corrections, the earlier month's takeover from a
// second schema with a stub calcul_stat, and the personnel of a CSV file of hand-made bytes.
#include "../../reports/reportsfixture.h"

#include <dbffile.h>

#include <QProcess>

#include <fisefiscale.h>
#include <lunaprecedenta.h>
#include <personalcsv.h>
#include <schemeloaders.h>
#include <wizardchecks.h>

using namespace zv::imports;
using zv::rtl::Decimal;

namespace {

// Gives each test the company in schema zovirav0001 with January 2011 as its work month, and short
// helpers for queries. Some tests call SetUp again inside a loop, to start each case from fresh
// tables.
class Takeovers : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the company is built on the connection that db()
        // returns.
        ReportsTest::SetUp();
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 1, 2011);
    }
    // Writes the settings row of the work month, January 2011. The minimum wage of 600 and the 20
    // working days are the figures that the expected amounts of the earlier month's takeover are
    // worked from; tipsalarizare is the kind of unit that the scheme loaders check.
    void params(int tipsalarizare, const char *salminim = "600", int zile = 20)
    {
        db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, tipsalarizare) values (1, 2011, $1, $2, $3)"),
                  {zile, QString::fromLatin1(salminim), tipsalarizare});
    }
    // Returns one value only, so the tests fold whole tables into one text with string_agg. That
    // function skips null elements: a row joined with || vanishes from the text if one of its
    // columns is null, which is why nullable columns are wrapped in coalesce.
    QString rows(const QString &sql) { return db().scalar(sql).toString(); }
    qlonglong count(const QString &sql) { return db().scalar(sql).toLongLong(); }
    // Asking for the next value uses it up, so a second call for the same table gives a higher
    // number. Ask once per table, after the rows have been checked.
    qlonglong nextId(const char *table)
    {
        return db().scalar(QStringLiteral("select nextval(pg_get_serial_sequence($1, 'id'))"), {company->table(QString::fromLatin1(table))})
            .toLongLong();
    }
    std::unique_ptr<zv::core::Company> company;
};

TEST_F(Takeovers, SchemeLoadersWriteTheirRowsAndMoveTheSequences)
{
    // The next values follow from the counts: 14 bonus types leave 15 as the next id, 4 bases
    // leave 5, and a scheme without deductions leaves 1. `kind` is a kind of unit that the scheme
    // accepts; another one would be refused before anything is loaded.
    const struct {
        Scheme scheme;
        int kind;
        int bonuses, bases, links, deductions;
        qlonglong nextBonus, nextBase, nextDeduction;
        const char *firstAndLast; // the first and the last bonus type: name, permanent, base
    } cases[] = {
        {Scheme::Invatamant, 1, 14, 4, 16, 1, 15, 5, 2, "Indem. conducere/t/ Spor calculator/f/3"},
        {Scheme::Car, 0, 7, 1, 1, 0, 8, 2, 1, "Indemn.conducere/t/ Sp.vechime/f/1"},
        {Scheme::Spitale, 2, 8, 2, 3, 0, 9, 3, 1, "Ind.conducere/t/ Spor vechime/f/2"},
        {Scheme::Buget, 0, 8, 2, 3, 0, 9, 3, 1, "Ind.conducere/t/ Sp.vechime/f/2"},
    };
    for (const auto &c : cases) {
        // Each scheme needs a company without bonus types, or the loader would refuse it because
        // of the rows of the case before.
        SetUp();
        params(c.kind);
        // Kept to compare after the load: a search path changed by the loader and not put back
        // would send later queries with bare table names to another schema.
        const QString search = rows(QStringLiteral("show search_path"));
        // An empty string means loaded; a refusal comes back as its text, not as an exception.
        ASSERT_EQ(loadScheme(*company, c.scheme), QString());
        const auto n = [this](const char *t) { return count(QStringLiteral("select count(*) from %1").arg(company->table(QString::fromLatin1(t)))); };
        EXPECT_EQ(n("sporuri"), c.bonuses);
        EXPECT_EQ(n("bazesporuri"), c.bases);
        EXPECT_EQ(n("bazelasporuri"), c.links);
        EXPECT_EQ(n("retineri"), c.deductions);
        // Takes the rows with id 1 and with the highest id. A bonus type without a base prints
        // nothing after its last slash, so the education scheme gives "Indem. conducere/t/" and
        // then "Spor calculator/f/3".
        EXPECT_EQ(rows(QStringLiteral("select string_agg(denumire || '/' || left(permanent::text, 1) || '/' || coalesce(idbazacalcul::text, ''), ' ')"
                                      " from (select * from zovirav0001.sporuri where id in (1, (select max(id) from zovirav0001.sporuri)) order by id) s")),
                  QString::fromLatin1(c.firstAndLast));
        // If the sequences stayed behind the ids already in the tables, the next bonus type, base
        // or deduction added by a user would clash with a loaded one.
        EXPECT_EQ(nextId("sporuri"), c.nextBonus);
        EXPECT_EQ(nextId("bazesporuri"), c.nextBase);
        EXPECT_EQ(nextId("retineri"), c.nextDeduction);
        // the connection's search path as it was; the public tables still reachable by bare name
        EXPECT_EQ(rows(QStringLiteral("show search_path")), search);
        // With the path back at the connection's default, a bare zilelucratoare must still be
        // found. The company's schema is then put first again, as the fixture's queries with bare
        // names need it.
        db().exec(QStringLiteral("reset search_path"));
        EXPECT_TRUE(db().tryExec(QStringLiteral("select count(*) from zilelucratoare")));
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
    }
}

TEST_F(Takeovers, TheEducationSchemesLinksAndBases)
{
    params(1);
    ASSERT_EQ(loadScheme(*company, Scheme::Invatamant), QString());
    // Each pair is base:bonus. Ordering by ctid, the physical place of a row, shows the links in
    // the order they were inserted, as long as no row has been updated or deleted in between; a
    // loader that writes the same links in another order fails here.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(idbaza || ':' || idspor, ' ' order by ctid) from bazelasporuri")),
              QStringLiteral("1:1 2:4 2:1 3:1 3:4 2:3 3:5 3:3 2:2 1:2 3:2 4:2 4:3 4:1 3:12 4:4"));
    // The dash stands for a null priority, so this checks that the four bases are left without one
    // and not given 0.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(id || ' ' || denumire || ' ' || coalesce(prioritate::text, '-'), ', ' order by id) from bazesporuri")),
              QStringLiteral("1 Baza merit -, 2 Baza dirigentie -, 3 Salariul de baza -, 4 Baza stabilitate -"));
    // The columns are joined with no separator: name Sindicat, then true, 0, false, true, true, 0,
    // false. A null in one of them would make the whole text null, so the match also shows that
    // each has a value.
    EXPECT_EQ(rows(QStringLiteral("select denumire || edesindicat || seaplicala || dreptnet || sepastreaza || apare || prioritate || dinavans from retineri")),
              QStringLiteral("Sindicattrue0falsetruetrue0false"));
}

TEST_F(Takeovers, SchemeLoadersRefuseInTheirOrder)
{
    // Existing rows are looked at before the kind of unit. Deductions count for the education
    // scheme alone: one deduction stops Invatamant, while Buget with three of them and kind 0 is
    // accepted, and Car with five is refused only for its kind. The texts are compared exactly,
    // doubled blanks included.
    const struct {
        Scheme scheme;
        qint64 bonuses, deductions;
        int kind;
        const char *refusal;
    } cases[] = {
        {Scheme::Invatamant, 1, 0, 1, "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!"},
        {Scheme::Invatamant, 0, 1, 1, "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!"},
        {Scheme::Spitale, 1, 0, 0, "Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!"},
        {Scheme::Car, 0, 5, 4, "Alt tip de unitate!"},
        {Scheme::Buget, 0, 0, 4, "Alt tip de unitate!"},
        {Scheme::Buget, 0, 3, 0, ""},
        {Scheme::Spitale, 0, 0, 2, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(schemeRefusal(c.scheme, c.bonuses, c.deductions, c.kind), QString::fromLatin1(c.refusal)) << int(c.scheme);
    // on the company: a bonus type there, another kind of unit: the first refusal, nothing written
    params(4);
    // Both reasons to refuse now hold, a bonus type and a unit of kind 4. The answer must be the
    // one about bonus types, and the tables must stay as they are, with one bonus type and no
    // bases.
    db().exec(QStringLiteral("insert into sporuri (denumire) values ('X')"));
    EXPECT_EQ(loadScheme(*company, Scheme::Car), QStringLiteral("Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sporuri")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from bazesporuri")), 0);
}

TEST_F(Takeovers, TheSickLeaveCheckSwapsAndCapsOnce)
{
    // A slot is changed only when its first number is above its second. Then the two are swapped
    // and the base is limited: {22, 20, 8000} becomes {20, 22, 7200}, while 7000 is below the
    // limit and stays. Slots already in order, or with equal numbers, keep even a base of 9000.
    EXPECT_EQ(correctedSlot({21, 22, 9000}), (SickLeaveSlot{21, 22, 9000}));
    EXPECT_EQ(correctedSlot({22, 20, 8000}), (SickLeaveSlot{20, 22, 7200}));
    EXPECT_EQ(correctedSlot({22, 20, 7000}), (SickLeaveSlot{20, 22, 7000}));
    EXPECT_EQ(correctedSlot({20, 20, 9000}), (SickLeaveSlot{20, 20, 9000}));
    // Person 1 has one slot to correct, the second; slots 1 and 12 are there to show that a high
    // base alone changes nothing. Person 2 has nothing to correct.
    db().exec(QStringLiteral("insert into bazacalcul (idpers, zc1, zl1, bazacm1, zc2, zl2, bazacm2, zc12, zl12, bazacm12)"
                             " values (1, 21, 22, 9000, 22, 20, 8000, 20, 20, 9500), (2, 5, 6, 100, 0, 0, 0, 0, 0, 0)"));
    EXPECT_EQ(correctSickLeaveBases(*company), 1);
    const QString after = rows(QStringLiteral("select string_agg(concat_ws('/', zc1, zl1, bazacm1, zc2, zl2, bazacm2, zc12, zl12, bazacm12), ' ' order by idpers) from bazacalcul"));
    EXPECT_EQ(after, QStringLiteral("21/22/9000/20/22/7200/20/20/9500 5/6/100/0/0/0/0/0/0"));
    // A corrected slot has its numbers in order, so a second run finds nothing to do and returns
    // 0. Running the check again by mistake therefore does no harm to the bases.
    EXPECT_EQ(correctSickLeaveBases(*company), 0);
    EXPECT_EQ(rows(QStringLiteral("select string_agg(concat_ws('/', zc1, zl1, bazacm1, zc2, zl2, bazacm2, zc12, zl12, bazacm12), ' ' order by idpers) from bazacalcul")), after);
}

TEST_F(Takeovers, TheBonusValidationOf2010)
{
    for (int year : {2009, 2011})
        EXPECT_FALSE(bonusValidationApplies(year));
    EXPECT_TRUE(bonusValidationApplies(2010));
    company->setPeriod(1, 2010);
    // Each flag starts out opposite to what the validation should leave, so a type that is skipped
    // shows up. Names are matched in part and in either letter case ("Ind. CONDUCERE"), and the
    // null name must not break the matching.
    db().exec(QStringLiteral("insert into sporuri (denumire, innouabaza) values ('Indem. dirigentie', true), ('Spor de stabilitate', false),"
                             " ('Spor de noapte', true), ('Ind. CONDUCERE', false), ('Spor vechime', false), (null, true)"));
    // Person 1 has 15 percent in December 2009 and 0 in January 2010, so the December value is to
    // be carried over. Person 2 has no December row and loses the 7. The 9 belongs to another
    // bonus type and must stay.
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent) values (1, 1, 12, 2009, 15), (1, 1, 1, 2010, 0),"
                             " (2, 1, 1, 2010, 7), (1, 3, 1, 2010, 9)"));
    // the server's validation keeps the rows of the persons paid in the month
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul) values (1, 1, 2010), (2, 1, 2010)"));
    // Run twice, because a second validation must give the same result as the first. The
    // Compensatie type, which the test did not insert, is there once and not twice.
    for (int run = 0; run < 2; ++run)
        validateBonuses2010(*company);
    EXPECT_EQ(rows(QStringLiteral("select string_agg(idpers || ':' || idspor || ':' || coalesce(round(procent)::text, '-'), ' ' order by idpers, idspor)"
                                  " from persoanesporuri where anul = 2010")),
              QStringLiteral("1:1:15 1:3:9 2:1:0")); // no December row: emptied, then 0 by the server
    EXPECT_EQ(rows(QStringLiteral("select string_agg(coalesce(denumire, '?') || '=' || innouabaza, ' ' order by id) from sporuri")),
              QStringLiteral("Indem. dirigentie=false Spor de stabilitate=true Spor de noapte=false Ind. CONDUCERE=true Spor vechime=true ?=false Compensatie=false"));
    // two head-teacher bonus types: the server refuses and nothing changes
    db().exec(QStringLiteral("insert into sporuri (denumire) values ('Dirigentie 2')"));
    // All flags are set to true so that a partial change can be seen: a completed run turns some
    // of them false, and the count below must find none.
    db().exec(QStringLiteral("update sporuri set innouabaza = true"));
    EXPECT_THROW(validateBonuses2010(*company), zv::db::DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sporuri where not innouabaza")), 0);
}

TEST_F(Takeovers, TheBaseSalaryOfDecember2009)
{
    // Person 1 has a December 2009 row to copy from. Person 2 has only November, person 3 only a
    // pay row of February 2011, outside the work month.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, salbaza, baza2009) values (1, 12, 2009, 1500, 0), (1, 1, 2011, 1700, 0),"
                             " (2, 1, 2011, 1800, 99), (2, 11, 2009, 1100, 0), (3, 2, 2011, 1, 5)"));
    // Two rows are touched, the January 2011 ones. Person 2's old 99 becomes null because there is
    // no December salary, so the copy also clears; person 3's 5 is left alone.
    EXPECT_EQ(copyBaseSalary2009(*company), 2);
    EXPECT_EQ(rows(QStringLiteral("select string_agg(idpers || ':' || luna || ':' || coalesce(baza2009::text, '-'), ' ' order by idpers, luna) from salarizare"
                                  " where anul = 2011")),
              QStringLiteral("1:1:1500 2:1:- 3:2:5"));
}

/// A second schema of the company (and a third of another company) whose calcul_stat returns the
/// rows of its table `stub`.
class EarlierMonth : public Takeovers {
protected:
    void SetUp() override
    {
        Takeovers::SetUp();
        params(0);
        // The list is emptied first, so that the schemas offered by the tests are exactly the five
        // inserted next.
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // Around the company itself (1): an earlier month of the same firm (2), another firm in
        // that same month (3), an earlier month of the same year as 2 (4), and a month after the
        // work month (5).
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, luna, anul) values"
                                 " (1, 'zovirav0001', 'ALFA', '1234567', 1, 2011), (2, 'zovirav0002', 'ALFA', '1234567', 12, 2010),"
                                 " (3, 'zovirav0003', 'BETA', '7654321', 12, 2010), (4, 'zovirav0004', 'ALFA', '1234567', 2, 2010),"
                                 " (5, 'zovirav0005', 'ALFA', '1234567', 3, 2011)"));
        for (const char *s : {"zovirav0002", "zovirav0003"}) {
            const QString schema = QString::fromLatin1(s);
            // These schemas are dropped first because SetUp can run several times in one test. The
            // stub function ignores its six arguments and returns the rows in the order they were
            // inserted, so a test can decide which row the takeover meets last.
            db().exec(QStringLiteral("drop schema if exists %1 cascade; create schema %1;"
                                     "create table %1.stub (nr serial, idpers int, tarifar numeric, sporuri1 numeric, sporuri2 numeric,"
                                     " sumaoresuplim numeric, salbazalucrat numeric, pensieocupationala numeric, orelucrate numeric,"
                                     " ore_invoire_retribuite numeric, orepezi numeric, zileco int default 0, zilecmu int default 0,"
                                     " zilecmbfunass int default 0, zilecmfambp int default 0, zilecmriscu int default 0, zlp int default 0,"
                                     " zile_crestere_copil int default 0, salbrut numeric, bazaco numeric, nuexista int);"
                                     "create function %1.calcul_stat(int, int, int, int, int, int) returns setof %1.stub"
                                     " language sql as 'select * from %1.stub order by nr';")
                          .arg(schema));
        }
        const int s = sectie(QStringLiteral("P"));
        // Only ana has a pay row for December 2010, the month taken over; bob and cat have theirs
        // in January 2011, so their December rows must be added.
        ana = angajat(s, QStringLiteral("ANA"), 1000, 12, 2010);
        bob = angajat(s, QStringLiteral("BOBI"), 1000, 1, 2011);
        cat = angajat(s, QStringLiteral("CATIA"), 1000, 1, 2011);
        // The 11 is to be overwritten by the takeover, while orelucrate_regie has no counterpart
        // in the stub and must keep its 5.
        db().exec(QStringLiteral("update salarizare set spor1 = 11, orelucrate_regie = 5 where idpers = $1"), {ana});
        // Slots are found by month and year together. Ana has December 2010 in slot 3, bob has it
        // in 3 and again in 5, and cat's slot 1 holds December of 2009, which is the right month
        // in the wrong year.
        db().exec(QStringLiteral("insert into bazacalcul (idpers, luna1, anul1, luna3, anul3, bazacm3, luna5, anul5) values"
                                 " ($1, 9, 2010, 12, 2010, 1, 11, 2010), ($2, 11, 2010, 12, 2010, 0, 12, 2010), ($3, 12, 2009, 11, 2010, 5, null, null)"),
                  {ana, bob, cat});
        // ana: an existing pay row; bob: none; 999: not in the personnel; cat: no hours a day
        db().exec(QStringLiteral("insert into zovirav0002.stub (idpers, tarifar, sporuri1, sporuri2, sumaoresuplim, salbazalucrat,"
                                 " pensieocupationala, orelucrate, ore_invoire_retribuite, orepezi, zile_crestere_copil, salbrut, bazaco) values"
                                 " ($1, 2000, 10.5, 11.5, 3, 1234.5, 2.5, 164, 0, 8, 0, 9000, 3000),"
                                 " ($2, null, 0, 0, 0, 1235.5, 0, 160, 4, 8, 5, 7219, 2500),"
                                 " (999, 5, 0, 0, 0, 1, 0, 8, 0, 8, 0, 100, 0),"
                                 " ($3, 7, 0, 0, 0, 1, 0, 8, 0, 0, 0, 100, 0)"),
                  {ana, bob, cat});
    }
    // Writes the month into the list of schemas as well as into the value it returns, so that the
    // two agree when the takeover is called. The name is the id padded to four digits, 2 giving
    // zovirav0002. The firm is fixed to ALFA, so it does not suit schema 3.
    zv::core::CompanyPeriod period(qint64 id, int luna, int anul)
    {
        db().exec(QStringLiteral("update public.scheme_zovirav set luna = $2, anul = $3 where id = $1"), {id, luna, anul});
        return {id, QStringLiteral("zovirav%1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("ALFA"), QStringLiteral("1234567"), luna, anul};
    }
    // Shows sick-leave slots 3 and 2 (base, working days, days) and then the holiday slots 1 and 2
    // (base, days). concat_ws leaves nulls out, so a null column shortens the text and the zeros
    // expected by the tests are real zeros.
    QString base(int id) { return rows(QStringLiteral("select concat_ws('/', bazacm3, zl3, zc3, bazacm2, zl2, zc2, bazaco1, zco1, bazaco2, zco2)"
                                                      " from bazacalcul where idpers = %1").arg(id)); }
    // Person ids, assigned anew each time SetUp runs.
    int ana = 0, bob = 0, cat = 0;
};

TEST_F(EarlierMonth, TheFiguresOfOneRow)
{
    const Decimal w(600);
    // Days are worked plus paid-leave hours over hours a day, cut to a whole number, plus the
    // other days: (160 + 4) / 8 = 20, and 5 more make 25. The gross is limited to 360 for each of
    // those days: 9000 over 20 days is 450 a day, so 20 x 360 = 7200 remains. The limit looks at
    // the whole part of the daily amount, so 7219 / 20 = 360.95 passes unchanged.
    const struct {
        qint64 ore, invoire;
        const char *orepezi;
        qint64 zile, copil, brut;
        qint64 n, c, g;
    } cases[] = {
        {164, 0, "8", 0, 0, 9000, 20, 0, 7200},    // 450 a day above the ceiling of 360
        {164, 0, "8", 0, 0, 7219, 20, 0, 7219},    // 360 a day, not above
        {160, 4, "8", 5, 5, 7219, 25, 150, 7219},  // 20 + 5 days; 5 x 600 / 20 = 150
        {100, 0, "7.5", 1, 1, 100, 14, 30, 100},   // 13.33 cut + 1; 30 + 0.5 cut
        {10, 0, "8", 0, 1, 50000, 1, 30, 360},     // the ceiling on the days counted
    };
    for (const auto &c : cases) {
        const auto f = earlierMonthFigures({c.ore, c.invoire, Decimal::fromString(QString::fromLatin1(c.orepezi)), c.zile, c.copil, c.brut}, w, 20);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->zile, c.n) << c.ore;
        EXPECT_EQ(f->crestere, c.c) << c.ore;
        EXPECT_EQ(f->brut, c.g) << c.ore;
    }
    // Zero hours a day would mean a division by zero, so there is no result at all; the takeover
    // then leaves the person's bases alone.
    EXPECT_FALSE(earlierMonthFigures({8, 0, Decimal(), 0, 0, 1}, w, 20));
    // Months are counted across years: from March 2010 to May 2011 is 12 + 2 = 14, and December to
    // January is 1.
    EXPECT_EQ(monthsBack(1, 2011, 12, 2010), 1);
    EXPECT_EQ(monthsBack(5, 2011, 3, 2011), 2);
    EXPECT_EQ(monthsBack(5, 2011, 1, 2011), 4);
    EXPECT_EQ(monthsBack(5, 2011, 3, 2010), 14);
}

TEST_F(EarlierMonth, TheSchemasOfferedCompareYearsAndMonths)
{
    QStringList offered;
    // Year and month have to be compared together: by month alone, December (12) would count as
    // later than January (1) and zovirav0002 would be missing. The company's own schema is not
    // offered either.
    for (const zv::core::CompanyPeriod &p : zv::core::earlierPeriods(db(), QStringLiteral("zovirav0001"), 1, 2011))
        offered << QStringLiteral("%1 %2/%3").arg(p.nume).arg(p.luna).arg(p.anul);
    // December of the year before is offered in January; another company's and a later month's are not
    EXPECT_EQ(offered, (QStringList{"zovirav0002 12/2010", "zovirav0004 2/2010"}));
}

TEST_F(EarlierMonth, ResultsIntoThePayRowsAndBases)
{
    // cat's second slot holds December 2010 too: without hours a day it is left as it is
    db().exec(QStringLiteral("update bazacalcul set luna2 = 12, anul2 = 2010 where idpers = $1"), {cat});
    // The four stub rows split into three pay rows, for ana, bob and cat, and one skipped, person
    // 999, who is not in the personnel. Only two bases are written, since cat has zero hours a
    // day.
    const EarlierMonthOutcome o = takeOverEarlierMonth(*company, period(2, 12, 2010));
    EXPECT_EQ(o.rows, 4);
    EXPECT_EQ(o.payRows, 3);
    EXPECT_EQ(o.skipped, 1);
    EXPECT_EQ(o.bases, 2);
    // ana's row updated in place: halves to even, a same-name column copied, the others kept
    EXPECT_EQ(rows(QStringLiteral("select concat_ws('/', tarifar, salbaza, spor1, spor2, sumaoresuplimentare, pensiiocupationale, orelucrate,"
                                  " orelucrate_regie) from salarizare where idpers = %1 and luna = 12").arg(ana)),
              QStringLiteral("2000.00/1234/10/12/3/2/164.00/5.00"));
    // bob's row added for December 2010, a null clearing the tariff
    EXPECT_EQ(rows(QStringLiteral("select concat_ws('/', anul, coalesce(tarifar::text, 'null'), salbaza) from salarizare where idpers = %1 and luna = 12").arg(bob)),
              QStringLiteral("2010/null/1236"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from salarizare where idpers = 999 and luna = 12")), 0);
    // cat's month taken over all the same, without hours a day
    EXPECT_EQ(rows(QStringLiteral("select concat_ws('/', anul, tarifar, orelucrate) from salarizare where idpers = %1 and luna = 12").arg(cat)),
              QStringLiteral("2010/7.00/8.00"));
    // ana: slot 3 holds December 2010; the holiday slot of one month back
    EXPECT_EQ(base(ana), QStringLiteral("7200/20/20/0/0/0/3000/20/0/0"));
    // bob: the first of its two slots of December 2010 (3, not 5), 7219 + 150 with 25 days
    EXPECT_EQ(base(bob), QStringLiteral("7369/20/25/0/0/0/2500/20/0/0"));
    // cat's base: unchanged, its December slot too
    EXPECT_EQ(base(cat), QStringLiteral("5/0/0/0/0/0/0/0/0/0"));
}

TEST_F(EarlierMonth, TheHolidaySlotByTheMonthsBetween)
{
    // The holiday slot follows the distance from the work month, not the position of the
    // sick-leave slot. November 2010 is two months before January 2011 and fills bazaco2;
    // September is four months before and fills none. Ana's slot 3 holds December, so its base
    // stays 1.
    const struct {
        int luna, anul;
        const char *ana;
    } cases[] = {
        {11, 2010, "1/0/0/0/0/0/0/0/2500/20"}, // slot 5 holds November: two months back
        {9, 2010, "1/0/0/0/0/0/0/0/0/0"},      // slot 1 holds September: four months back, no holiday slot
    };
    for (const auto &c : cases) {
        // Starts again from untouched bases; otherwise the amounts written for November would
        // still be there when September is checked.
        SetUp();
        db().exec(QStringLiteral("update zovirav0002.stub set bazaco = 2500"));
        takeOverEarlierMonth(*company, period(2, c.luna, c.anul));
        EXPECT_EQ(base(ana), QString::fromLatin1(c.ana)) << c.luna;
        // base() does not show slots 1 and 5, where these two months go. Ana's 7200 must be in one
        // of them; bob's base differs, 7219 + 150 = 7369, so exactly one row is counted.
        EXPECT_EQ(count(QStringLiteral("select count(*) from bazacalcul where bazacm1 = 7200 or bazacm5 = 7200")), 1) << c.luna;
    }
}

TEST_F(EarlierMonth, RefusalsWriteNothing)
{
    // The pay rows as they are before the refused calls, compared at the end of the test.
    const QString before = rows(QStringLiteral("select string_agg(concat_ws('/', idpers, luna, salbaza), ' ' order by id) from salarizare"));
    // another company's schema, a name that is not its company's, a later month, no working days
    EXPECT_THROW(takeOverEarlierMonth(*company, {3, QStringLiteral("zovirav0003"), {}, {}, 12, 2010}), std::runtime_error);
    // Id 2 belongs to zovirav0002. The id and the name have to fit each other, so a valid id
    // cannot be used to read from some other schema.
    EXPECT_THROW(takeOverEarlierMonth(*company, {2, QStringLiteral("zovirav0003"), {}, {}, 12, 2010}), std::runtime_error);
    EXPECT_THROW(takeOverEarlierMonth(*company, {2, QStringLiteral("public"), {}, {}, 12, 2010}), std::runtime_error);
    EXPECT_THROW(takeOverEarlierMonth(*company, period(5, 3, 2011)), std::runtime_error);
    // a value that is not a number, met at the last row
    db().exec(QStringLiteral("alter table zovirav0002.stub alter column bazaco type text"));
    // Cat's is the last stub row, so the rows of ana and bob have already been met when the bad
    // value turns up. The comparison at the end shows that nothing of theirs remains written.
    db().exec(QStringLiteral("update zovirav0002.stub set bazaco = 'x' where idpers = $1"), {cat});
    try {
        takeOverEarlierMonth(*company, period(2, 12, 2010));
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        // The message gives the value, the column and the person's id, enough to find the figure
        // in the earlier month.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Valoarea \"x\" din coloana bazaco a persoanei cu id %1 nu este un numar.").arg(cat));
    }
    db().exec(QStringLiteral("update parametri set zilelucratoare = 0"));
    EXPECT_THROW(takeOverEarlierMonth(*company, period(2, 12, 2010)), std::runtime_error);
    EXPECT_EQ(rows(QStringLiteral("select string_agg(concat_ws('/', idpers, luna, salbaza), ' ' order by id) from salarizare")), before);
    EXPECT_EQ(base(ana), QStringLiteral("1/0/0/0/0/0/0/0/0/0"));
}

TEST(PersonnelCsv, LinesAndFields)
{
    // CRLF, LF and a lone CR each end a line. The end of the last line does not open another one,
    // but an empty line in between is kept, so that line numbers in error messages match the file.
    EXPECT_EQ(csvLines("a\r\nb\nc\rd\n"), (QList<QByteArray>{"a", "b", "c", "d"}));
    EXPECT_EQ(csvLines("a\n\nb"), (QList<QByteArray>{"a", "", "b"}));
    EXPECT_EQ(csvLines("a\r\n\r\n"), (QList<QByteArray>{"a", ""}));
    // Outside quotes, blanks and control codes separate fields just as semicolons do, but a run of
    // them counts once, also around a semicolon: "  a ;  b" is two fields. Two semicolons in a row
    // give an empty field, and so does one at the end. Inside quotes a semicolon is text and a
    // doubled quote is one quote. The literal after \x01 is split because "\x01c" would be read as
    // a longer hex escape.
    const struct {
        QByteArray line;
        QList<QByteArray> fields;
    } cases[] = {
        {"\"POP ION VASILE\";x;;1", {"POP ION VASILE", "x", "", "1"}},
        {"POP ION;x", {"POP", "ION", "x"}},
        {"a;;b;", {"a", "", "b", ""}},
        {"  a ;  b", {"a", "b"}},
        {"a\tb\x01" "c;d", {"a", "b", "c", "d"}},
        {"\"say \"\"hi\"\";\";z", {"say \"hi\";", "z"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(csvFields(c.line), c.fields) << c.line.toStdString();
}

QByteArray csvLine(const char *name, const char *cor, const char *function, const char *section, const char *tarifar,
                   const char *cnp = "1800101226709")
{
    // Makes a line of exactly 13 fields, the least csvPersons accepts: the name is field 1, the
    // personal code 6, the occupation code 8, the function 9, the section 12 and the salary 13.
    // Texts go in as they are, so one with blanks must bring its own quotes or it splits into
    // several fields.
    return QByteArray(name) + ";1;2;3;4;" + cnp + ";6;" + cor + ";" + function + ";9;10;" + section + ";" + tarifar;
}

TEST_F(Takeovers, TheCsvFileReplacesThePersonnel)
{
    params(0);
    const int old = sectie(QStringLiteral("VECHE"));
    angajat(old, QStringLiteral("VECHI"), 900);
    // This function is already in the company's list and must be used again, not added a second
    // time.
    db().exec(QStringLiteral("insert into functii (denumire) values ('MECANIC')"));
    // 45 characters without the quotes. The person's own functia column takes the first 30 of
    // them, while the functii table keeps the full name.
    const QByteArray longName = "\"INGINER PRINCIPAL DE SERVICE AUTO SI DIAGNOZA\"";
    // Mixes line ends on purpose. The blank line at the end is dropped, which leaves three
    // persons; a blank line between two persons is an error instead.
    const QByteArray file = csvLine("\"POP ION VASILE\"", "\"7231 - mecanic\"", "MECANIC", "\"ZORVEN BUCURESTI\"", "2100.5") + "\r\n" +
                            csvLine("IONESCU", "2144-inginer", longName.constData(), "ALTA", "3000") + "\n" +
                            csvLine("\"DAN MIHAI\"", "2144-x", longName.constData(), "VECHE", "3100") + "\r\n\r\n";
    const std::vector<CsvPerson> persons = csvPersons(file);
    ASSERT_EQ(persons.size(), 3u);
    QList<int> told; // each person told before it is written, for the wait window's count
    importCsvPersonnel(*company, persons, [&told](int done, int total) {
        EXPECT_EQ(total, 3);
        told << done;
    });
    EXPECT_EQ(told, (QList<int>{0, 1, 2}));
    // The company's own sections stay; those the file names and the company lacks are added.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(denumire || ':' || tip, ',' order by id) from sectii")),
              QStringLiteral("VECHE:1,ZORVEN BUCURESTI:1,ALTA:1"));
    // Same id as before the import: the section row was kept, not deleted and added again under
    // the same name.
    EXPECT_EQ(count(QStringLiteral("select id from sectii where denumire = 'VECHE'")), old);
    // The first word of the name is the surname and the others the given names; a single word,
    // like IONESCU, goes into the given name and leaves the surname empty. The occupation code is
    // the number in front of the text, so "7231 - mecanic" gives 7231. The inner joins drop a
    // person without a function or a pay row, which would show as a shorter text.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(concat_ws('|', p.marca, p.nume, p.prenume, p.cor, p.functia, coalesce(s.denumire, p.idsectie::text),"
                                  " f.denumire, z.tarifar, z.luna, z.anul), ' # ' order by p.marca)"
                                  " from personal p left join sectii s on s.id = p.idsectie join functii f on f.id = p.id_functie"
                                  " join salarizare z on z.idpers = p.id")),
              // the pay rows of the company's work month, January 2011
              QStringLiteral("1|POP|ION VASILE|7231|MECANIC|ZORVEN BUCURESTI|MECANIC|2100.50|1|2011 # "
                             "2||IONESCU|2144|INGINER PRINCIPAL DE SERVICE A|ALTA|INGINER PRINCIPAL DE SERVICE AUTO SI DIAGNOZA|3000.00|1|2011 # "
                             "3|DAN|MIHAI|2144|INGINER PRINCIPAL DE SERVICE A|VECHE|INGINER PRINCIPAL DE SERVICE AUTO SI DIAGNOZA|3100.00|1|2011"));
    // MECANIC from before and the long name, added once although two persons have it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from functii")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from personal where nume = 'VECHI'")), 0);
}

TEST_F(Takeovers, ABadCsvLineIsNamedBeforeAnythingIsWritten)
{
    const struct {
        QByteArray file;
        const char *error;
    } cases[] = {
        {csvLine("\"A B\"", "1-x", "F", "S", "1") + "\n\n" + csvLine("\"C D\"", "1-x", "F", "S", "1"), "Linia 2 a fisierului: are 0 campuri in loc de cel putin 13."},
        {csvLine("\"A B\"", "fara cod", "F", "S", "1"), "Linia 1 a fisierului: Codul COR \"\" nu este un numar."},
        {csvLine("\"A B\"", "1-x", "F", "S", "1") + "\n" + csvLine("\"A B\"", "1-x", "F", "S", "12,5"), "Linia 2 a fisierului: Salariul tarifar \"12,5\" nu este un numar."},
        // personal codes: a wrong check digit, a birth date that does not exist, too short, not digits
        {csvLine("\"A B\"", "1-x", "F", "S", "1") + "\n" + csvLine("\"A B\"", "1-x", "F", "S", "1", "1800101226701"),
         "Linia 2 a fisierului: Codul numeric personal \"1800101226701\" nu este valid (13 cifre, o data a nasterii care exista si "
         "cifra de control)."},
        {csvLine("\"A B\"", "1-x", "F", "S", "1", "1800230226701"), "Linia 1 a fisierului: Codul numeric personal \"1800230226701\" nu "
         "este valid (13 cifre, o data a nasterii care exista si cifra de control)."},
        {csvLine("\"A B\"", "1-x", "F", "S", "1", "18001012267"), "Linia 1 a fisierului: Codul numeric personal \"18001012267\" nu "
         "este valid (13 cifre, o data a nasterii care exista si cifra de control)."},
        {csvLine("\"A B\"", "1-x", "F", "S", "1", "1800101x26709"), "Linia 1 a fisierului: Codul numeric personal \"1800101x26709\" nu "
         "este valid (13 cifre, o data a nasterii care exista si cifra de control)."},
    };
    for (const auto &c : cases) {
        try {
            // csvPersons gets the bytes and no company, so a file with a bad line stops here,
            // before the emptying of the personnel can start.
            csvPersons(c.file);
            ADD_FAILURE() << c.error;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromLatin1(c.error));
        }
    }
}

TEST_F(Takeovers, ALineTheDatabaseRefusesIsNamedAndNothingIsTakenOver)
{
    params(0);
    const int old = sectie(QStringLiteral("VECHE"));
    angajat(old, QStringLiteral("VECHI"), 900);
    const QString before = rows(QStringLiteral("select concat_ws('|', (select count(*) from personal), (select string_agg(denumire, ',') from sectii))"));
    // A given name of 60 letters is fine for csvPersons, which does not check lengths; only the
    // column in the database refuses it. The same holds for the oversized salary.
    const QByteArray longGiven = "\"POP " + QByteArray(60, 'A') + "\"";
    const struct {
        QByteArray file;
        // The states are PostgreSQL's: 22001 for a text too long for its column, 22003 for a
        // number out of range.
        const char *start, *state;
    } cases[] = {
        {csvLine("\"A B\"", "1-x", "F", "S", "1") + "\n" + csvLine(longGiven.constData(), "1-x", "F", "S", "1"),
         "Linia 2 a fisierului nu a putut fi scrisa: un text este mai lung decat primeste campul lui. Nu s-a preluat nimic.", "22001"},
        {csvLine("\"A B\"", "1-x", "F", "S", "1") + "\n" + csvLine("\"C D\"", "1-x", "F", "S", "1") + "\n" +
             csvLine("\"E F\"", "1-x", "F", "S", "99999999999999999"),
         "Linia 3 a fisierului nu a putut fi scrisa: un numar este prea mare pentru campul lui. Nu s-a preluat nimic.", "22003"},
    };
    for (const auto &c : cases) {
        try {
            // The lines before the bad one have been accepted by the database by then, and the old
            // personnel has been removed. Both must be undone together with the failing line.
            importCsvPersonnel(*company, csvPersons(c.file));
            ADD_FAILURE() << c.start;
        } catch (const zv::db::DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.start))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("\nServerul: "))) << e.message().toStdString();
            // The message is reworded for the user, but the server's code has to survive, for
            // callers that tell errors apart by it.
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.state));
        }
        // The old person and the section list are back as they were; sections F and S from the
        // file must not remain.
        EXPECT_EQ(rows(QStringLiteral("select concat_ws('|', (select count(*) from personal), (select string_agg(denumire, ',') from sectii))")),
                  before);
    }
}

TEST(TaxSheets, NamesAndAddresses)
{
    const struct {
        // The outer blanks and the tab are cut off first. A single word counts as the given name,
        // with the surname left empty.
        const char *text, *nume, *prenume;
    } names[] = {{"  POP ION VASILE\t", "POP", "ION VASILE"}, {"SINGUR", "", "SINGUR"}, {"", "", ""}};
    for (const auto &c : names) {
        const FullName n = splitFullName(QString::fromLatin1(c.text));
        EXPECT_EQ(n.nume, QString::fromLatin1(c.nume)) << c.text;
        EXPECT_EQ(n.prenume, QString::fromLatin1(c.prenume)) << c.text;
    }
    // the four-letter markers keep the blank after them, the three-letter ones skip one character
    const struct {
        // A part runs from its marker to the next comma. The last street, "str.  Scurta", has no
        // comma after it and comes out empty. The character skipped after "nr." is normally a
        // blank; in "nr.12A" it is the 1, which leaves "2A". Markers that are absent give empty
        // parts.
        const char *address;
        QStringList parts; // county, locality, street, number, block, staircase, floor, flat
    } addresses[] = {
        {"jud. Iasi, loc. Iasi, str. Lunga, nr. 3, bl. A1, sc. B, et. 2, ap. 7,", {"Iasi", "Iasi", " Lunga", "3", "A1", "B", "2", "7"}},
        {"jud.Iasi,loc. Pascani ,str.Mare,nr.12A,ap.3", {"Iasi", "Pascani", "Mare", "2A", "", "", "", ""}},
        {"loc. Iasi, str.  Scurta", {"", "Iasi", "", "", "", "", "", ""}},
        {"fara repere, 3", {"", "", "", "", "", "", "", ""}},
    };
    for (const auto &c : addresses) {
        const AddressParts a = parseAddress(QString::fromLatin1(c.address));
        EXPECT_EQ((QStringList{a.judet, a.localitate, a.strada, a.nr, a.bloc, a.scara, a.etaj, a.ap}), c.parts) << c.address;
    }
}

/// A tax-sheet file written by python3-dbf: `rows` python tuples after the layout's columns.
void writeTaxSheets(const QString &path, const QString &rows, const QString &tip = QStringLiteral("N(1,0)"), int dependants = 7)
{
    // The kind of record is numeric by default; a test can pass a character type instead, to store
    // a kind that is not a number.
    QString layout = QStringLiteral("tip %1; denumire C(40); cod C(13); data_angaj D; data_incet D; adresa C(120)").arg(tip);
    // The three groups of twelve columns must stay in this order, since sheet() lists its values
    // by position, not by name.
    for (const char *stem : {"vbrut_", "dedu_", "impozit_"})
        for (int m = 1; m <= 12; ++m)
            layout += QStringLiteral("; %1%2 N(10,2)").arg(QString::fromLatin1(stem)).arg(m);
    // With fewer than seven dependants the file lacks the last cnp_ column, which is how a file
    // with a missing column is made.
    for (int n = 1; n <= dependants; ++n)
        layout += QStringLiteral("; cnp_%1 C(13)").arg(n);
    QProcess p;
    // The path and the layout are passed as arguments, but the rows are placed in the script as
    // Python source. They have to be valid tuples, with quotes around the texts and as many values
    // as the layout has columns.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbf, sys, datetime\n"
                            "t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp1250')\n"
                            "t.open(dbf.READ_WRITE)\n"
                            "for r in [%1]:\n"
                            "    t.append(r)\n"
                            "t.close()\n")
                 .arg(rows),
             path, layout});
    // In googletest a failed ASSERT leaves only the function it stands in, and that function must
    // return void. The calling test goes on, and fails further when it opens the file.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

/// A sheet's row: kind, name, address, gross of month m = gross x m, deduction, the dependants.
QString sheet(const char *tip, const char *name, const char *address, const char *gross, const char *deduction, const char *dependants,
              const char *leaving = "None")
{
    // The kind goes in without added quotes, so a character column needs a caller that passes
    // them, as in "'1'". Name and address are quoted here and must not contain an apostrophe.
    QStringList v{QString::fromLatin1(tip), QStringLiteral("'%1'").arg(QString::fromLatin1(name)), QStringLiteral("'1800101226701'"),
                  QStringLiteral("datetime.date(2005, 3, 1)"), QString::fromLatin1(leaving),
                  QStringLiteral("'%1'").arg(QString::fromLatin1(address))};
    // Left as a product for Python to work out: a gross of 1234.5 gives 1234.5 in month 1 and 2469
    // in month 2.
    for (int m = 1; m <= 12; ++m)
        v << QStringLiteral("%1 * %2").arg(QString::fromLatin1(gross)).arg(m);
    // February's deduction is 3000 whatever the caller passes, so that for small gross amounts the
    // taxable base falls below zero.
    for (int m = 1; m <= 12; ++m)
        v << (m == 2 ? QStringLiteral("3000") : QString::fromLatin1(deduction));
    // The tax is 101 in January up to 112 in December, different each month, so a value stored
    // under the wrong month shows.
    for (int m = 1; m <= 12; ++m)
        v << QString::number(100 + m);
    v << QString::fromLatin1(dependants);
    return QStringLiteral("(%1)").arg(v.join(QStringLiteral(", ")));
}

// Adds a tax-sheet file for 2011 with four records, written anew by each SetUp, to the company of
// the base fixture.
class TaxSheetFile : public Takeovers {
protected:
    void SetUp() override
    {
        Takeovers::SetUp();
        // Only January (21) and February (20) have working days; March is left out so that a test
        // can see what a month without them gives.
        db().exec(QStringLiteral("delete from public.zilelucratoare where anul = 2011"));
        db().exec(QStringLiteral("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (1, 2011, 21), (2, 2011, 20)"));
        path = dir.filePath(QStringLiteral("FF2011.DBF"));
        // The record of kind 3 is not to be taken over. The same person comes twice, with kinds 1
        // and 2, the second time with the county and locality in other letter case and order. The
        // dependant 'X' is no personal code, and the last record has its only dependant in the
        // seventh column.
        writeTaxSheets(path, sheet("1", "POP ION VASILE", "jud. Iasi, loc. Iasi, str. Lunga, nr. 3, bl. A1, sc. B, et. 2, ap. 7,", "1000", "250",
                                   "'2900101226702', 'X', '', '', '', '', ''") + QStringLiteral(",") +
                                 sheet("3", "ALTUL", "", "1", "0", "'', '', '', '', '', '', ''") + QStringLiteral(",") +
                                 sheet("2", "POP ION VASILE", "loc. IASI, jud. iasi, str. Scurta", "10", "0", "'', '', '', '', '', '', ''",
                                       "datetime.date(2011, 6, 30)") + QStringLiteral(",") +
                                 sheet("1", "SINGUR", "", "1234.5", "0", "'', '', '', '', '', '', '1234567890123'"));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(TaxSheetFile, ThePersonsTheirPayRowsAndDependants)
{
    const int s = sectie(QStringLiteral("VECHE"));
    angajat(s, QStringLiteral("VECHI"), 900);
    const std::vector<TaxSheet> sheets = readTaxSheets(zv::dbase::DbfFile::open(path, true));
    // Four records less the one of kind 3.
    ASSERT_EQ(sheets.size(), 3u);
    QList<int> told;
    takeOverTaxSheets(*company, sheets, [&told](int done, int total) {
        EXPECT_EQ(total, 3);
        told << done;
    });
    EXPECT_EQ(told, (QList<int>{0, 1, 2}));
    // Kind 1 gives arefunctiedebaza true, kind 2 false, and the two records of the same name stay
    // two persons. " Lunga" keeps its blank from the address. The second street is empty, as no
    // comma follows it. The sections and the health fund are joined strictly, so a person lacking
    // either would be missing here.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(concat_ws('|', p.marca, p.nume, p.prenume, p.arefunctiedebaza, p.dataangajarii,"
                                  " coalesce(p.dataplecarii::text, 'null'), coalesce(l.nume, '-'), p.strada, p.nr, p.bloc, p.scara, p.etaj, p.ap,"
                                  " s.denumire, c.denumire), ' # ' order by p.marca::int) from personal p left join localitati l on l.id = p.idlocalitate"
                                  " join sectii s on s.id = p.idsectie join casesanatate c on c.id = p.idcasaasigurari")),
              QStringLiteral("1|POP|ION VASILE|t|2005-03-01|null|Iasi| Lunga|3|A1|B|2|7|SALARIATI|casa sanatate # "
                             "2|POP|ION VASILE|f|2005-03-01|2011-06-30|Iasi|||||||SALARIATI|casa sanatate # "
                             "3||SINGUR|t|2005-03-01|null|-|||||||SALARIATI|casa sanatate"));
    // "Iasi" and "IASI" are one locality, and "Iasi" and "iasi" one county: names are matched
    // without regard to letter case.
    EXPECT_EQ(count(QStringLiteral("select count(*) from localitati")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from judete")), 1);
    // Three persons with twelve months each; the pay row of the employee who was there before is
    // gone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from salarizare")), 36);
    // month 2 of the first: the deduction above the gross; the halves of the third to even
    EXPECT_EQ(rows(QStringLiteral("select string_agg(concat_ws('/', s.tarifar::int, s.venitnet::int, s.deducere::int, s.venitdebaza::int, s.impozit::int), ' '"
                                  " order by p.marca::int) from salarizare s join personal p on p.id = s.idpers where s.luna = 2")),
              QStringLiteral("2000/2000/3000/-1000/102 20/20/3000/-2980/102 2469/2469/3000/-531/102"));
    // 1234.5 goes to the even neighbour, 1234, and not up to 1235.
    EXPECT_EQ(rows(QStringLiteral("select tarifar::int from salarizare s join personal p on p.id = s.idpers where p.marca = '3' and s.luna = 1")),
              QStringLiteral("1234"));
    // 'X' and the empty columns add nobody. Dependants have no name in the file, so each is stored
    // under the same word.
    EXPECT_EQ(rows(QStringLiteral("select string_agg(p.marca || ':' || c.nume || ':' || c.cnp, ' ' order by c.id) from coasigurati c join personal p on p.id = c.idpers")),
              QStringLiteral("1:Coasigurat:2900101226702 3:Coasigurat:1234567890123"));
}

TEST_F(TaxSheetFile, TheBasesOfTheMonthsUpToTheWorkingMonth)
{
    // Slot 1 is the work month and each following slot is one month further back, within the
    // file's year. The holiday slots 2 and 3 hold the months one and two back with their working
    // days: for March these are 2000 with 20 days and 1000 with 21. Unused slots have a null
    // month, shown as a dash.
    const struct {
        int luna;
        const char *expected; // slots 1 to 4 (base, month, working days, days), then bazaco2, zco2, bazaco3, zco3
    } cases[] = {
        {1, "1000/1/21/21 0/-/0/0 0/-/0/0 0/-/0/0 | 0/0/0/0"},
        {2, "2000/2/20/20 1000/1/21/21 0/-/0/0 0/-/0/0 | 1000/21/0/0"},
        {3, "3000/3/0/0 2000/2/20/20 1000/1/21/21 0/-/0/0 | 2000/20/1000/21"}, // no working days of March
    };
    for (const auto &c : cases) {
        SetUp();
        // Must come after SetUp, which builds a new company set to January.
        company->setPeriod(c.luna, 2011);
        takeOverTaxSheets(*company, readTaxSheets(zv::dbase::DbfFile::open(path, true)));
        QStringList columns;
        for (int k = 1; k <= 4; ++k)
            columns << QStringLiteral("concat_ws('/', bazacm%1, coalesce(luna%1::text, '-'), zl%1, zc%1)").arg(k);
        EXPECT_EQ(rows(QStringLiteral("select concat_ws(' ', %1, '|', concat_ws('/', bazaco2, zco2, bazaco3, zco3)) from bazacalcul b"
                                      " join personal p on p.id = b.idpers where p.marca = '1'").arg(columns.join(QStringLiteral(", ")))),
                  QString::fromLatin1(c.expected)) << c.luna;
    }
}

TEST_F(TaxSheetFile, ABadFileLeavesTheCompanyAsItWas)
{
    const int s = sectie(QStringLiteral("VECHE"));
    angajat(s, QStringLiteral("VECHI"), 900);
    // Persons, pay rows and sections together, since a takeover replaces or extends all three;
    // compared again at the end.
    const QString before = rows(QStringLiteral("select concat_ws('|', (select count(*) from personal), (select count(*) from salarizare),"
                                               " (select string_agg(denumire, ',') from sectii))"));
    const QString bad = dir.filePath(QStringLiteral("rau.dbf"));
    // Six dependants, so cnp_7 is missing. The second record has a bad kind as well, but the
    // columns are checked first and the message must be about the column.
    writeTaxSheets(bad, sheet("'1'", "A B", "", "1", "0", "'', '', '', '', '', ''") + QStringLiteral(",") +
                            sheet("'x1'", "C D", "", "1", "0", "'', '', '', '', '', ''"),
                   QStringLiteral("C(3)"), 6);
    try {
        readTaxSheets(zv::dbase::DbfFile::open(bad, true));
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Fisierul %1 nu are coloana cnp_7.").arg(bad));
    }
    // The same file with all seven columns, so the reading now reaches the records: "1" is
    // accepted as a kind and "x1" stops at record 2.
    writeTaxSheets(bad, sheet("'1'", "A B", "", "1", "0", "'', '', '', '', '', '', ''") + QStringLiteral(",") +
                            sheet("'x1'", "C D", "", "1", "0", "'', '', '', '', '', '', ''"),
                   QStringLiteral("C(3)"));
    try {
        readTaxSheets(zv::dbase::DbfFile::open(bad, true));
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Inregistrarea 2 a fisierului %1: ").arg(bad))) << e.what();
    }
    // a failure while writing (a name longer than the column) undoes the emptying too
    std::vector<TaxSheet> sheets = readTaxSheets(zv::dbase::DbfFile::open(path, true));
    // Spoils the last sheet only, so the first two persons are already written when the database
    // refuses the third.
    sheets.back().cnp = QString(40, QLatin1Char('9'));
    try {
        takeOverTaxSheets(*company, sheets);
        ADD_FAILURE();
    } catch (const zv::db::DbError &e) {
        // the record named, the reason said, the server's words after them
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Inregistrarea %1 a fisierului nu a putut fi scrisa: un text este mai lung"
                                                          " decat primeste campul lui. Nu s-a preluat nimic.")
                                               .arg(sheets.back().record)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("varying(13)"))) << e.message().toStdString();
        // The code still says text too long, as with the CSV import, although the message was
        // rewritten.
        EXPECT_EQ(e.sqlState(), "22001");
    }
    // Covers the three calls: two that fail while reading and one that fails halfway through
    // writing, after the old personnel was removed.
    EXPECT_EQ(rows(QStringLiteral("select concat_ws('|', (select count(*) from personal), (select count(*) from salarizare),"
                                  " (select string_agg(denumire, ',') from sectii))")),
              before);
}

} // namespace
