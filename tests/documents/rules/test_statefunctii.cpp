// The staffing tables over a fixture school: the posts button's writes, the two server
// functions, the annex percentage and the grid script.

#include "../contractsfixture.h"
#include "secondclerk.h"

#include <statefunctii.h>

#include <QFile>

using namespace zv::documents;
using zv::rtl::Decimal;

namespace {

// The other clerk: inside a staffing table of the columns named by ZOVIRAV_TEST_TABLE (its lock
// held) until told to go on, then computes the posts.
const zv::test::ClerkRole kOtherClerk("staffing-table", [] {
    // Exit codes of the other clerk: 4 when its connection cannot be opened, 1 when the result
    // count is below zero, 0 otherwise; an empty posts table therefore still ends well.
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    {
        // The lock lives only as long as this block: it is held across the pause and let go at the
        // closing brace, before PosturiCalculate below, which asks for the staffing lock itself.
        const std::unique_ptr<zv::core::BuildLock> lock = BlocheazaStatul(c, qEnvironmentVariable("ZOVIRAV_TEST_TABLE"));
        // Reached with the lock already taken, so a test that has seen the word "inside" can count
        // on being refused.
        zv::test::pauseHere("inside");
    }
    return PosturiCalculate(c, 3, 1, false).count() >= 0 ? 0 : 1;
});

// Fixture for January 2011 with one section and one step. The helpers hang functions on that step
// and employees on that section, and hand back the new ids, so a test builds its school in the
// order function, employee, bonus type, sum.
class StaffingTables : public zv::test::ContractsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the inserts below already go through db(). The section
        // is left unticked, which the annex test relies on.
        ContractsTest::SetUp();
        parametri(1, 2011, 1);
        sectie = db().scalar(QStringLiteral("insert into sectii (denumire, tip) values ('SCOALA', 1) returning id")).toLongLong();
        treapta = db().scalar(QStringLiteral("insert into trepte_ierarhice (denumire) values ('DEBUTANT') returning id")).toLongLong();
    }
    // Gives the function the fixture's step whatever its `tip`, so a missing step in a result
    // comes from the code under test and not from the data.
    qlonglong functie(const QString &nume, int tip, const char *dudRef = "1105")
    {
        return db().scalar(QStringLiteral("insert into functii (denumire, tip, id_treapta, dud_ref, ordine, studii) values"
                                          " ($1, $2, $3, $4, 1, 'S') returning id"),
                           {nume, tip, treapta, QString::fromLatin1(dudRef)})
            .toLongLong();
    }
    // Adds an employee and the pay row of January 2011; a test that looks at another month must
    // insert that month's row itself. The shares travel as text so that 0.5 reaches the database
    // as an exact decimal. The name also serves as `marca`, and the high school share and
    // `postcumul` keep their column defaults.
    qlonglong angajat(const QString &nume, qlonglong idFunctie, int tipcadru, const QString &normaprimar = QStringLiteral("0"),
                      const QString &normagimnazial = QStringLiteral("0"), const QString &postocupat = QStringLiteral("1"),
                      int tarifar = 1000)
    {
        const qlonglong id =
            db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume, marca, id_functie, tipcadru, normaprimar,"
                                       " normagimnazial, postocupat) values ($1, $2, 'ION', $2, $3, $4, $5, $6, $7) returning id"),
                        {sectie, nume, idFunctie, tipcadru, normaprimar, normagimnazial, postocupat})
                .toLongLong();
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)"),
                  {id, tarifar});
        return id;
    }
    /// A bonus type for the two tables' columns with a fixed sum for `idpers` in `luna`/`anul`.
    qlonglong spor(const QString &nume, const QVariant &coloanaStat, const QVariant &coloanaAnexa)
    {
        return db().scalar(QStringLiteral("insert into sporuri (denumire, modcalcul, coloana_stat, coloana_anexa) values"
                                          " ($1, 2, $2, $3) returning id"),
                           {nume, coloanaStat, coloanaAnexa})
            .toLongLong();
    }
    // The default month is the one for which angajat() writes the pay row, so sum and salary meet
    // in the same table row.
    void suma(qlonglong idpers, qlonglong idspor, int valoare, int luna = 1, int anul = 2011)
    {
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, suma) values ($1, $2, $3, $4, $5)"),
                  {idpers, idspor, luna, anul, valoare});
    }
    // First value of a query as text. With a ::text cast in the query the scale is compared too,
    // "0.50" and not just one half.
    QString valoare(const QString &sql, const QVariantList &p = {}) { return db().scalar(sql, p).toString(); }

    qlonglong sectie = 0, treapta = 0;
};

} // namespace

// The cases stand on both sides of the two turns: August 2012 still belongs to 2011-2012 and
// September opens 2012-2013, while the change of calendar year from December to January leaves the
// school year as it was.
TEST(StaffingTableYear, ASchoolYearStartsInSeptember)
{
    const struct {
        int luna, anul;
        const char *an;
    } cazuri[] = {{3, 2012, "2011-2012"}, {8, 2012, "2011-2012"}, {9, 2012, "2012-2013"},
                  {12, 2012, "2012-2013"}, {1, 2013, "2012-2013"}, {2, 2013, "2012-2013"}};
    for (const auto &c : cazuri)
        EXPECT_EQ(AnScolar(c.luna, c.anul), QString::fromLatin1(c.an)) << c.luna << "/" << c.anul;
}

// Follows two employees through three computations. Each run rewrites the totals in `functii`, so
// the expected values belong to the latest call and the order of the calls matters.
TEST_F(StaffingTables, ThePostsButtonSharesPostsByFormAndPutsTheUnsharedIntoTheMainForm)
{
    const qlonglong prof = functie(QStringLiteral("PROFESOR"), 1);
    const qlonglong fara = functie(QStringLiteral("FARA ANGAJATI"), 1);
    // The two halves already make a whole post, so nothing of A is left to go to the main form.
    const qlonglong a = angajat(QStringLiteral("A"), prof, 1, QStringLiteral("0.5"), QStringLiteral("0.5"));
    const qlonglong b = angajat(QStringLiteral("B"), prof, 1);  // no share anywhere
    // Half a cumulated post, counted by the share of the form asked for: 0.5 x 0 = 0.00 for the
    // primary school, 0.5 x 1 = 0.50 for the high school.
    db().exec(QStringLiteral("update personal set postcumul = 0.5 where id = $1"), {b});

    CalculeazaPosturi(*company, 3, 1, false);  // main form: liceal; posts of the primary school
    EXPECT_EQ(valoare(QStringLiteral("select normaliceal::text from personal where id = $1"), {b}), "1.00");
    EXPECT_EQ(valoare(QStringLiteral("select normaliceal::text from personal where id = $1"), {a}), "0.00");
    // Occupied posts are weighted by the primary share: A gives 1 x 0.5 and B gives 1 x 0,
    // together 0.50.
    EXPECT_EQ(valoare(QStringLiteral("select totalocupate::text from functii where id = $1"), {prof}), "0.50");
    EXPECT_EQ(valoare(QStringLiteral("select totalcumul::text from functii where id = $1"), {prof}), "0.00");
    // Two zeros written one after the other. A null in either column would make the whole
    // concatenation null, so this also proves that a function without employees gets real zeros.
    EXPECT_EQ(valoare(QStringLiteral("select totalocupate::text || totalvacante::text from functii where id = $1"), {fara}),
              "0.000.00");

    CalculeazaPosturi(*company, 3, 3, false);  // the liceal posts: B whole
    EXPECT_EQ(valoare(QStringLiteral("select totalocupate::text || '/' || totalcumul::text from functii where id = $1"), {prof}),
              "1.00/0.50");
    // Without a form the shares do not count: A and B bring one post each, 2.00, and B's cumulated
    // half stays 0.50.
    CalculeazaPosturi(*company, 3, std::nullopt, true);  // general: every post whole
    EXPECT_EQ(valoare(QStringLiteral("select totalocupate::text || '/' || totalcumul::text from functii where id = $1"), {prof}),
              "2.00/0.50");

    // the posts table: functions with posts and a step; the step only for teaching staff
    const Randuri r = RanduriPosturi(*company);
    // FARA ANGAJATI has the same step but totals of zero, so it is left out and PROFESOR is the
    // single row.
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.valoare(0, QStringLiteral("den")).toString(), "PROFESOR");
    EXPECT_EQ(r.valoare(0, QStringLiteral("transa")).toString(), "DEBUTANT");
}

// The other clerk holds the lock named by the table while this one tries to enter under the same
// name. Both ways in are covered: PosturiCalculate for "functii" and the bare BlocheazaStatul for
// "sporuri".
TEST_F(StaffingTables, AnotherClerksTableOfTheSameColumnsRefusesThisOneUntilItEnds)
{
    const qlonglong prof = functie(QStringLiteral("PROFESOR"), 1);
    angajat(QStringLiteral("A"), prof, 1, QStringLiteral("0.5"), QStringLiteral("0.5"));
    for (const char *tabel : {"functii", "sporuri"}) {
        SCOPED_TRACE(tabel);
        // The first argument must match the role name given to kOtherClerk, and the third is the
        // clerk name expected later in the refusal.
        zv::test::SecondClerk other("staffing-table", database().name(), QStringLiteral("ana@post2"),
                                    {QStringLiteral("ZOVIRAV_TEST_TABLE=") + QString::fromLatin1(tabel)});
        // Without this wait the test could reach the lock before the other clerk and see no
        // refusal.
        ASSERT_TRUE(other.waitFor("inside")) << other.output().toStdString();
        try {
            // Asks for the high school posts, where A has no share; had this run been the last to
            // write, the total read below would be 0.00 and not 0.50.
            if (QLatin1String(tabel) == QLatin1String("functii"))
                PosturiCalculate(*company, 3, 3, false);
            else
                BlocheazaStatul(*company, QStringLiteral("sporuri"));
            // Reached only when the call above did not throw.
            ADD_FAILURE() << "two staffing tables at once";
        } catch (const zv::core::BuildBusy &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("ana@post2"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Statul de functii nu se poate face acum"))) << e.message().toStdString();
        }
        // the other clerk's primary-school posts stay those it computed
        other.go();
        // go() has to come before finish(), since the other clerk waits inside its block until
        // told to continue. The total is read after its end, when its computation is complete.
        ASSERT_TRUE(other.finish()) << other.output().toStdString();
        EXPECT_EQ(valoare(QStringLiteral("select totalocupate::text from functii where id = $1"), {prof}), "0.50");
    }
    // alone again, this clerk's table is computed and read under the same lock
    const Randuri r = PosturiCalculate(*company, 3, std::nullopt, true);
    // General posts again: A counts as one whole post although the shares are two halves.
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(Decimal::fromString(r.valoare(0, QStringLiteral("totalocupate")).toString()), Decimal(1));
}

// A type's `coloana_stat` decides in which column of the table its sum is shown; a type without
// one is still part of the total.
TEST_F(StaffingTables, TheSchoolTableTakesEachBonusTypeIntoTheColumnItNames)
{
    const qlonglong prof = functie(QStringLiteral("PROFESOR"), 1);
    const qlonglong paznic = functie(QStringLiteral("PAZNIC"), 3);
    const qlonglong a = angajat(QStringLiteral("ANA"), prof, 1, QStringLiteral("1"));
    const qlonglong b = angajat(QStringLiteral("BOGDAN"), paznic, 3, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), 700);
    const qlonglong vechime = spor(QStringLiteral("VECHIME"), QStringLiteral("spor4"), QStringLiteral("vechime"));
    const qlonglong dirig = spor(QStringLiteral("DIRIGENTIE"), QStringLiteral("spor5"), QStringLiteral("dirig"));
    const qlonglong alt = spor(QStringLiteral("ALTUL"), QVariant(), QVariant());
    suma(a, vechime, 250);
    suma(a, dirig, 100);
    suma(a, alt, 7);
    suma(b, vechime, 70);

    const Randuri toti = RanduriInvatamant(*company, false);
    ASSERT_EQ(toti.count(), 2);
    // The order of the two rows is not taken for granted, so ANA's row is looked up first.
    const int ia = toti.valoare(0, QStringLiteral("nume")).toString() == QLatin1String("ANA") ? 0 : 1;
    EXPECT_EQ(toti.valoare(ia, QStringLiteral("tip_personal")).toString(), "Personal didactic");
    EXPECT_EQ(Decimal::fromString(toti.valoare(ia, QStringLiteral("spor4")).toString()), Decimal(250));
    EXPECT_EQ(Decimal::fromString(toti.valoare(ia, QStringLiteral("spor5")).toString()), Decimal(100));
    // 1000 salary + 250 + 100 + 7; the 7 of ALTUL has no column and shows up here alone.
    EXPECT_EQ(Decimal::fromString(toti.valoare(ia, QStringLiteral("total_drepturi")).toString()), Decimal(1357));
    EXPECT_EQ(toti.valoare(ia, QStringLiteral("transa")).toString(), "DEBUTANT");
    // With true the table keeps the non-teaching staff; BOGDAN falls there through a function of
    // `tip` 3.
    const Randuri nedidactic = RanduriInvatamant(*company, true);
    ASSERT_EQ(nedidactic.count(), 1);
    EXPECT_EQ(nedidactic.valoare(0, QStringLiteral("nume")).toString(), "BOGDAN");
    EXPECT_EQ(nedidactic.valoare(0, QStringLiteral("tip_personal")).toString(), "Personal nedidactic");
}

// The seniority type is found through the month's `parametri` row rather than through a column of
// its own, and a column set on the type takes precedence over that.
TEST_F(StaffingTables, TheMonthsSeniorityBonusPrintsInItsColumnsWithoutColumnsOfItsOwn)
{
    const qlonglong prof = functie(QStringLiteral("PROFESOR"), 1);
    const qlonglong a = angajat(QStringLiteral("ANA"), prof, 1, QStringLiteral("1"));
    const qlonglong vechime = spor(QStringLiteral("SPOR VECHIME"), QVariant(), QVariant());
    const qlonglong alt = spor(QStringLiteral("ALTUL"), QVariant(), QVariant());
    suma(a, vechime, 270);
    suma(a, alt, 7);
    // Links the type to January 2011, the month the fixture works in; ALTUL stays without any
    // link, as the contrast.
    db().exec(QStringLiteral("update parametri set idsporvechime = $1 where luna = 1 and anul = 2011"), {vechime});
    const Randuri r = RanduriInvatamant(*company, false);
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(Decimal::fromString(r.valoare(0, QStringLiteral("spor4")).toString()), Decimal(270));
    // 1000 + 270 + 7: ALTUL is counted although it prints nowhere.
    EXPECT_EQ(Decimal::fromString(r.valoare(0, QStringLiteral("total_drepturi")).toString()), Decimal(1277));
    // the type of another column keeps it
    db().exec(QStringLiteral("update sporuri set coloana_stat = 'spor6' where id = $1"), {vechime});
    const Randuri s = RanduriInvatamant(*company, false);
    EXPECT_EQ(Decimal::fromString(s.valoare(0, QStringLiteral("spor6")).toString()), Decimal(270));
    // The sum must not appear a second time in the seniority column; an empty value and a zero are
    // equally good.
    EXPECT_TRUE(s.valoare(0, QStringLiteral("spor4")).isNull() ||
                Decimal::fromString(s.valoare(0, QStringLiteral("spor4")).toString()) == Decimal(0));
}

// One employee with pay and bonuses in both months, so that each annex column can be checked
// against its own month: 900, 200 and 90 for December 2009, 1000, 250 and 100 for January 2011.
TEST_F(StaffingTables, TheAnnexPutsDecember2009BesideTheMonthAndItsShareHasNoValueWithoutBaseSalaries)
{
    parametri(12, 2009, 1);
    const qlonglong prof = functie(QStringLiteral("PROFESOR"), 1);
    const qlonglong a = angajat(QStringLiteral("ANA"), prof, 1, QStringLiteral("1"));
    // angajat() wrote January 2011 only, so the December salary is added by hand.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 12, 2009, 900, 168)"), {a});
    const qlonglong vechime = spor(QStringLiteral("VECHIME"), QStringLiteral("spor4"), QStringLiteral("vechime"));
    const qlonglong doctor = spor(QStringLiteral("DOCTOR"), QStringLiteral("spor8"), QStringLiteral("doctor"));
    suma(a, vechime, 200, 12, 2009);
    suma(a, doctor, 90, 12, 2009);
    suma(a, vechime, 250);
    suma(a, doctor, 100);

    // not ticked: no row
    EXPECT_EQ(RanduriInspectorat(*company).count(), 0);
    // The annex takes the employees of ticked sections; the same data gave no row a moment ago.
    db().exec(QStringLiteral("update sectii set selectat = true"));
    const Randuri r = RanduriInspectorat(*company);
    ASSERT_EQ(r.count(), 1);
    auto d = [&](const char *c) { return Decimal::fromString(r.valoare(0, QString::fromLatin1(c)).toString()); };
    EXPECT_EQ(r.valoare(0, QStringLiteral("numesiprenume")).toString(), "ANA ION");
    EXPECT_EQ(d("tarifar"), Decimal(900));
    EXPECT_EQ(d("vechime"), Decimal(200));
    // 900 + 200 + 90.
    EXPECT_EQ(d("brut2009"), Decimal(1190));
    EXPECT_EQ(d("nouabaza"), Decimal(1250));  // the seniority allowance is in the new base
    EXPECT_EQ(d("nouldoctor"), Decimal(100));
    // The new base of 1000 + 250, plus 100 for the doctorate.
    EXPECT_EQ(d("brut2010"), Decimal(1350));
    EXPECT_EQ(ProcentAlteDrepturi(r), Decimal::fromString(QStringLiteral("8.00")));  // 100 x 100 / 1250

    // Both steps are needed to bring the new base to zero: with the salary alone at 0, the
    // seniority sum of 250 would still be left to divide by.
    db().exec(QStringLiteral("update salarizare set tarifar = 0 where anul = 2011"));
    db().exec(QStringLiteral("delete from persoanesporuri where anul = 2011"));
    EXPECT_EQ(ProcentAlteDrepturi(RanduriInspectorat(*company)), std::nullopt);
    // No rows means no base either, so the answer is again "no value" and not 0.
    EXPECT_EQ(ProcentAlteDrepturi(Randuri{}), std::nullopt);
}

// None of the types names a column, so they can reach the hospital table only through the list of
// types and the per-person sums kept by type id.
TEST_F(StaffingTables, TheHospitalTableReadsEveryTypeAndTheResetClearsTheMarks)
{
    const qlonglong medic = functie(QStringLiteral("MEDIC"), 1);
    const qlonglong a = angajat(QStringLiteral("ANA"), medic, 1);
    QList<qlonglong> tipuri;
    // The number is padded to two digits, SPOR 01 to SPOR 21, so the names sort as text in the
    // order they were created.
    for (int i = 1; i <= 21; ++i)
        tipuri << spor(QStringLiteral("SPOR %1").arg(i, 2, 10, QLatin1Char('0')), QVariant(), QVariant());
    for (qlonglong t : tipuri)
        suma(a, t, 10);
    // Marks every type first, so that the reset has something to clear.
    db().exec(QStringLiteral("update sporuri set selectat = true, total = 5"));
    ReseteazaSporuri(*company);
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from sporuri where selectat or total <> 0")), "0");
    const StatSpitale s = CitesteStatSpitale(*company);
    ASSERT_EQ(s.tipuri.size(), 21);
    ASSERT_EQ(s.randuri.size(), 1);
    EXPECT_EQ(s.randuri[0].sporuri.size(), 21);
    // The type created last is looked up by id: a reader that stopped at an earlier type would
    // give no 10 here.
    EXPECT_EQ(s.randuri[0].sporuri.value(tipuri.last()).suma, Decimal(10));
}

// IncarcaGrila answers with a text: empty after success, otherwise the message for the user. The
// same file is rewritten for each case.
TEST_F(StaffingTables, AnEmptyGridScriptSaysSoAndAScriptRunsAsOneTransaction)
{
    const QString path = folder.filePath(QStringLiteral("update.xml"));
    // Puts the script into the element for schools. CDATA lets the SQL hold characters such as <
    // without escaping, and Truncate drops the longer script of an earlier case.
    auto scrie = [&](const QString &scoli) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("<?xml version=\"1.0\"?><update><sql><postgresql><scoli><![CDATA[%1]]></scoli></postgresql></sql></update>")
                    .arg(scoli)
                    .toUtf8());
    };
    scrie(QString());
    EXPECT_EQ(IncarcaGrila(*company, path), MesajFaraGrila());
    // The first insert is valid and the second names a table that does not exist, so the failure
    // comes after a row has been written; the count of 0 below shows that row was rolled back.
    scrie(QStringLiteral("insert into :schema.trepte_ierarhice (denumire) values ('GRAD I');"
                         "insert into :schema.nu_exista (x) values (1);"));
    EXPECT_TRUE(IncarcaGrila(*company, path).startsWith(QStringLiteral("A intervenit o eroare in update scoli")));
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from trepte_ierarhice where denumire = 'GRAD I'")), "0") << "one transaction";
    scrie(QStringLiteral("insert into :schema.trepte_ierarhice (denumire) values ('GRAD I');"));
    EXPECT_EQ(IncarcaGrila(*company, path), QString());
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from trepte_ierarhice where denumire = 'GRAD I'")), "1");
    // A file that is not there is reported through the returned text as well, not by an exception.
    EXPECT_TRUE(IncarcaGrila(*company, folder.filePath(QStringLiteral("lipsa.xml"))).startsWith(QStringLiteral("A intervenit")));
}
