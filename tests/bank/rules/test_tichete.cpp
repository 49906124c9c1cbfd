// Meal-ticket series: one pay row's series, the bulk generation of the company schema over typed
// ranges, the cancellation of a month's series of one kind, and the compact printed form.
#include "../bankfixture.h"
#include "secondclerk.h"

#include <serietichete.h>

using namespace zv::bank;

namespace {

// The other clerk, on January 2011: ZOVIRAV_TEST_DO is "fill:idsectie" (the counts filled from
// the hours), "count:idpers:n" (the liquidation tickets changed in the employee's form) or
// "delete-series:id".
const zv::test::ClerkRole kOtherClerk("meal-tickets", [] {
    // The role opens its own connection, so its writes reach the test through the database and not
    // through shared objects.
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    // The first part is the action, the second an id, and for "count" the third is the new number.
    // Whatever is neither "fill" nor "count" ends up in the deletion branch.
    const QStringList p = qEnvironmentVariable("ZOVIRAV_TEST_DO").split(QLatin1Char(':'));
    if (p[0] == u"fill") {
        CompleteazaNumarTichete(c, p[1].toLongLong());
    } else if (p[0] == u"count") {
        const std::optional<TicheteAngajat> citite = CitesteTicheteAngajat(c, p[1].toLongLong());
        // The four values are copied from what was just read, so that the liquidation count set
        // next is the only difference from the baseline passed to the save.
        ModificareTichete m{citite->numartichete, citite->nrticheteAvans, citite->ticheteRetinute, citite->sumaTicheteCompensate};
        m.numartichete = p[2].toInt();
        SalveazaTichete(c, citite->idsalarizare, m, citite);
    } else {
        StergeSerie(c, p[1].toLongLong());
    }
    return 0;
});

// Holds three employees in two sections, with helpers that set the counts and read the series
// straight from the tables. The tests can thus compare what the library wrote with what was there
// before.
class Tichete : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        a = sectie(QStringLiteral("ATELIER"));
        b = sectie(QStringLiteral("BIROU"));
        ion = angajat(a, QStringLiteral("ZAMFIR"), 2000);
        ana = angajat(a, QStringLiteral("ALBU"), 2000);
        dan = angajat(b, QStringLiteral("MUNTEANU"), 2000);
        // The personnel order is ZAMFIR, MUNTEANU, ALBU, the reverse of the order by name, so a
        // bulk generation that used the wrong one would hand the numbers to the wrong people.
        db().exec(QStringLiteral("update personal set ordine = 3 where id = $1"), {ana});
        db().exec(QStringLiteral("update personal set ordine = 1 where id = $1"), {ion});
        db().exec(QStringLiteral("update personal set ordine = 2 where id = $1"), {dan});
    }

    // Series belong to a pay row and not to an employee, so the month is needed to find the row to
    // attach them to.
    qlonglong rand(qlonglong idpers, int luna = 1)
    {
        return db().scalar(QStringLiteral("select id from salarizare where idpers = $1 and luna = $2 and anul = 2011"), {idpers, luna})
            .toLongLong();
    }
    // Sets both counts of the January row. Which of them is above zero decides the kind of series
    // generated for a single row.
    void numar(qlonglong idpers, int lichidare, int avans)
    {
        db().exec(QStringLiteral("update salarizare set numartichete = $2, nrtichete_avans = $3 where idpers = $1 and luna = 1"),
                  {idpers, lichidare, avans});
    }
    // Returns the series of one kind in the order they were inserted, so the expected lists also
    // check the order in which numbers are given out.
    QStringList serii(qlonglong idpers, bool deAvans, int luna = 1)
    {
        const zv::db::PgResult r = db().exec(
            QStringLiteral("select t.serie from tichete t join salarizare s on s.id = t.idsalarizare"
                           " where s.idpers = $1 and s.luna = $2 and t.de_avans = $3 order by t.id"), {idpers, luna, deAvans});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }
    // Inserts a series directly, whatever the counts on the pay row say, to prepare rows that the
    // library must replace or leave alone.
    void tichet(qlonglong idpers, const char *serie, bool deAvans, int luna = 1)
    {
        db().exec(QStringLiteral("insert into tichete (idsalarizare, serie, de_avans) values ($1, $2, $3)"),
                  {rand(idpers, luna), QString::fromLatin1(serie), deAvans});
    }
    // Counts across months, kinds and employees, which makes it fit to show that a refused call
    // left nothing behind.
    qlonglong total() { return count(QStringLiteral("select count(*) from tichete")); }

    int a = 0, b = 0, ion = 0, ana = 0, dan = 0;
};

// Follows the choice of kind for one row: liquidation tickets when their count is above zero,
// otherwise the advance ones. Just the chosen kind is deleted and written again.
TEST_F(Tichete, OnePayRowsSeries)
{
    numar(ion, 0, 5);
    tichet(ion, "1", true);
    tichet(ion, "900", false);
    // The liquidation count is 0, so the five advance tickets are generated. The blanks around the
    // start are dropped, the old advance series 1 goes, and the liquidation series 900 stays.
    EXPECT_EQ(GenereazaSeriiRand(*company, rand(ion), QStringLiteral(" 700 ")), 5);
    EXPECT_EQ(serii(ion, true), (QStringList{"700", "701", "702", "703", "704"}));
    EXPECT_EQ(serii(ion, false), QStringList{"900"});

    numar(ion, 3, 5); // liquidation tickets now: those are replaced, the advance ones stay
    // Leading zeros are not kept: the start is read as a number and written back as 12345.
    EXPECT_EQ(GenereazaSeriiRand(*company, rand(ion), QStringLiteral("0000012345")), 3);
    EXPECT_EQ(serii(ion, false), (QStringList{"12345", "12346", "12347"}));
    EXPECT_EQ(serii(ion, true).size(), 5);

    numar(ana, 2, 0);
    // The start may have ten digits at most, as the refusal of 12345678901 below shows, but
    // counting up may pass that length. The numbers need more than 32 bits.
    EXPECT_EQ(GenereazaSeriiRand(*company, rand(ana), QStringLiteral("9999999999")), 2);
    EXPECT_EQ(serii(ana, false), (QStringList{"9999999999", "10000000000"}));
    numar(ana, 0, 0); // a count of 0 removes the kind's series and adds none
    tichet(ana, "5", true);
    // With both counts at 0 the kind falls to the advance tickets, so the advance series 5 is
    // removed and the two liquidation series remain.
    EXPECT_EQ(GenereazaSeriiRand(*company, rand(ana), QStringLiteral("1")), 0);
    EXPECT_TRUE(serii(ana, true).isEmpty());
    EXPECT_EQ(serii(ana, false).size(), 2);

    // Empty text, letters, a sign, eleven digits and a fraction are refused.
    for (const char *bad : {"", "12a", "-5", "12345678901", "1.5"})
        EXPECT_THROW(GenereazaSeriiRand(*company, rand(ion), QString::fromLatin1(bad)), std::invalid_argument) << bad;
    // The three series from before are still there, so a bad start is refused without losing the
    // old ones.
    EXPECT_EQ(serii(ion, false).size(), 3);
}

// Saving the counts and generating the series must succeed or fail as one, otherwise a pay row
// could show a count that its series do not match.
TEST_F(Tichete, CountsAndSeriesOfGenerateWrittenTogether)
{
    tichet(ion, "900", false);
    // Reads the counts from the table each time it is called, with nulls as 0, so the same check
    // serves after the success and after the failures.
    const auto numere = [&] {
        const zv::db::PgResult r = db().exec(
            QStringLiteral("select coalesce(numartichete, 0), coalesce(nrtichete_avans, 0), coalesce(tichete_retinute, 0)"
                           " from salarizare where id = $1"), {rand(ion)});
        return QStringList{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
    };
    ModificareTichete m;
    m.numartichete = 3;
    m.nrticheteAvans = 1;
    m.ticheteRetinute = 2;
    m.serie = Serie{0, QStringLiteral("77")}; // a series typed by hand is not written by "Genereaza"
    // Three liquidation series replace 900. The advance count of 1 is saved too, but no advance
    // series is made for it.
    EXPECT_EQ(SalveazaSiGenereazaSerii(*company, rand(ion), m, QStringLiteral("500")), 3);
    EXPECT_EQ(numere(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(serii(ion, false), (QStringList{"500", "501", "502"}));
    EXPECT_TRUE(serii(ion, true).isEmpty());

    // A start that is not a number, or the series refused half-way: the new counts go with them.
    m.numartichete = 4;
    m.ticheteRetinute = 0;
    EXPECT_THROW(SalveazaSiGenereazaSerii(*company, rand(ion), m, QStringLiteral("6x")), std::invalid_argument);
    // The trigger refuses 602, the third of the four series from 600 to 603. By then the new
    // counts and two series may already be written, so the failure tests the rollback and not just
    // the check of the input.
    db().exec(QStringLiteral("create function zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " if new.serie = '602' then raise exception 'refuzat'; end if; return new; end $f$;"
                             "create trigger refuza before insert on tichete for each row execute function zv_refuza()"));
    EXPECT_THROW(SalveazaSiGenereazaSerii(*company, rand(ion), m, QStringLiteral("600")), zv::db::DbError);
    db().exec(QStringLiteral("drop trigger refuza on tichete; drop function zv_refuza()"));
    // These are still the counts of the first call: neither the 4 nor the retained 0 has stayed.
    EXPECT_EQ(numere(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(serii(ion, false), (QStringList{"500", "501", "502"}));
    // A failed call must also end its transaction, or later work on this connection would still be
    // inside it.
    EXPECT_FALSE(company->db().inTransaction());
}

// A cancellation is limited by month, by kind and by the chosen sections or employees. The five
// series are laid out so that a wrong limit would delete one too many.
TEST_F(Tichete, CancellationOfOneKindOfTheMonth)
{
    const int luna2 = angajat(a, QStringLiteral("FEBRUARIE"), 2000, 2);
    Q_UNUSED(luna2);
    // Gives ZAMFIR a second pay row, so that the same employee holds series in two months and a
    // filter on the employee alone would be caught.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul) values ($1, 2, 2011)"), {ion});
    tichet(ion, "1", false);
    tichet(ion, "2", true);
    tichet(ion, "3", false, 2);
    tichet(dan, "4", false);
    tichet(ana, "5", false);
    // An empty choice means nobody, not everybody.
    EXPECT_EQ(AnuleazaSerii(*company, false, {}), 0);
    EXPECT_EQ(total(), 5);
    // Section a holds ZAMFIR and ALBU, so series 1 and 5 go. Series 2 is of the other kind, 3 of
    // February and 4 of the other section.
    EXPECT_EQ(AnuleazaSerii(*company, false, {{qlonglong(a)}, {}}), 2);
    EXPECT_TRUE(serii(ion, false).isEmpty());
    EXPECT_EQ(serii(ion, true), QStringList{"2"});
    EXPECT_EQ(serii(ion, false, 2), QStringList{"3"});
    EXPECT_EQ(serii(dan, false), QStringList{"4"});
    // The second list of the choice names employees directly, without their section.
    EXPECT_EQ(AnuleazaSerii(*company, false, {{}, {qlonglong(dan)}}), 1);
    // What remains is ZAMFIR's advance series 2 and his February series 3.
    EXPECT_EQ(total(), 2);
}

// The result says whether everyone chosen now has all his tickets. The four numbers of the first
// range cannot cover the nine needed, so that call returns false, yet what it could give is kept.
TEST_F(Tichete, BulkGenerationOverRanges)
{
    numar(ion, 3, 0);
    numar(ana, 2, 0);
    numar(dan, 4, 0);
    // By name: ALBU, MUNTEANU, ZAMFIR; a short range fills whom it can.
    EXPECT_FALSE(GenereazaSerii(*company, QStringLiteral("100001"), QStringLiteral("100004"), false, {{qlonglong(a), qlonglong(b)}, {}}, false));
    EXPECT_EQ(serii(ana, false), (QStringList{"100001", "100002"}));
    // MUNTEANU needs four and gets the last two numbers of the range. A partly served employee
    // keeps what he got, and the next range adds the rest.
    EXPECT_EQ(serii(dan, false), (QStringList{"100003", "100004"}));
    EXPECT_TRUE(serii(ion, false).isEmpty());
    // A further range continues where the last one stopped, a number given already is passed over.
    EXPECT_TRUE(GenereazaSerii(*company, QStringLiteral("100003"), QStringLiteral("100100"), false, {{qlonglong(a), qlonglong(b)}, {}}, false));
    // The range starts at 100003, but that number and 100004 are taken, so his two missing ones
    // are 100005 and 100006. ZAMFIR follows with 100007 to 100009.
    EXPECT_EQ(serii(dan, false), (QStringList{"100003", "100004", "100005", "100006"}));
    EXPECT_EQ(serii(ion, false), (QStringList{"100007", "100008", "100009"}));
    EXPECT_EQ(serii(ana, false).size(), 2);
    // The difference is 0 only when no number was given twice.
    EXPECT_EQ(count(QStringLiteral("select count(*) - count(distinct serie) from tichete")), 0);
    // Everyone holds his tickets: a new range gives nothing and says so.
    EXPECT_TRUE(GenereazaSerii(*company, QStringLiteral("200001"), QStringLiteral("200009"), false, {{qlonglong(a), qlonglong(b)}, {}}, false));
    EXPECT_EQ(total(), 9);
}

// The last argument switches from the order by name to the personnel order, and the employees are
// chosen one by one. The letter stays in front and the digits keep their width, so A000999 is
// followed by A001000.
TEST_F(Tichete, BulkGenerationInThePersonnelsOrderWithAPrefix)
{
    numar(ion, 0, 1);
    numar(ana, 0, 1);
    numar(dan, 0, 2);
    EXPECT_TRUE(GenereazaSerii(*company, QStringLiteral("A000999"), QStringLiteral("A001010"), true, {{}, {qlonglong(ion), qlonglong(ana), qlonglong(dan)}}, true));
    EXPECT_EQ(serii(ion, true), QStringList{"A000999"});   // ordine 1
    EXPECT_EQ(serii(dan, true), (QStringList{"A001000", "A001001"})); // ordine 2
    EXPECT_EQ(serii(ana, true), QStringList{"A001002"});   // ordine 3
    EXPECT_EQ(count(QStringLiteral("select count(*) from tichete where not de_avans")), 0);
}

// A range is checked before anything is written, and an error that comes later undoes the whole
// call, including employees already served in full.
TEST_F(Tichete, ABadRangeOrAnErrorMidCallWritesNothing)
{
    numar(ion, 2, 0);
    numar(ana, 2, 0);
    const Alegere toti{{qlonglong(a)}, {}};
    // The four refusals are: different prefixes, different lengths, an end before the start, and
    // no digits to count with. They come as database errors, unlike the invalid_argument of the
    // single row.
    EXPECT_THROW(GenereazaSerii(*company, QStringLiteral("A100"), QStringLiteral("B200"), false, toti, false), zv::db::DbError);
    EXPECT_THROW(GenereazaSerii(*company, QStringLiteral("100"), QStringLiteral("1000"), false, toti, false), zv::db::DbError);
    EXPECT_THROW(GenereazaSerii(*company, QStringLiteral("200"), QStringLiteral("100"), false, toti, false), zv::db::DbError);
    EXPECT_THROW(GenereazaSerii(*company, QStringLiteral("ABC"), QStringLiteral("ABD"), false, toti, false), zv::db::DbError);
    EXPECT_EQ(total(), 0);
    // The third series made fails: the first two, already written, go with it.
    db().exec(QStringLiteral("create function zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " if new.serie = '503' then raise exception 'refuzat'; end if; return new; end $f$;"
                             "create trigger refuza before insert on tichete for each row execute function zv_refuza()"));
    // ALBU comes first and takes 501 and 502; 503 is ZAMFIR's first and is refused. ALBU's pair
    // must vanish as well.
    EXPECT_THROW(GenereazaSerii(*company, QStringLiteral("501"), QStringLiteral("510"), false, toti, false), zv::db::DbError);
    db().exec(QStringLiteral("drop trigger refuza on tichete; drop function zv_refuza()"));
    EXPECT_EQ(total(), 0);
    EXPECT_TRUE(GenereazaSerii(*company, QStringLiteral("501"), QStringLiteral("501"), false, {}, false)); // nobody chosen
    EXPECT_EQ(total(), 0);
}

// A series joins the run before it when the prefix is the same and the number is one higher.
// Y000000 does not continue X999999 because the prefix changes, and 5, 4 stays as two because the
// list is not sorted. ABC has no number and breaks the run, leaving 9 on its own after 7-8.
TEST(SeriiCompacte, RunsOfConsecutiveRunningNumbers)
{
    const struct { QStringList serii; const char *text; } cases[] = {
        {{"100001", "100002", "100003", "100005", "100007", "100008"}, "100001-100003, 100005, 100007-100008"},
        {{"A000999", "A001000"}, "A000999-A001000"},
        {{"X999999", "Y000000"}, "X999999, Y000000"},
        {{"42"}, "42"},
        {{}, ""},
        {{"7", "8", "ABC", "9"}, "7-8, ABC, 9"},
        {{"5", "4"}, "5, 4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeriiCompacte(c.serii), QString::fromLatin1(c.text)) << c.text;
}

} // namespace

namespace {

TEST(EchivalentLei, RetainedTicketsInLei)
{
    EXPECT_EQ(EchivalentLei(3, zv::rtl::Decimal::fromString(u"9.5")), 29);
    EXPECT_EQ(EchivalentLei(0, zv::rtl::Decimal::fromString(u"9.5")), 0);
    EXPECT_EQ(EchivalentLei(2, zv::rtl::Decimal::fromString(u"7.2")), 14);
    EXPECT_EQ(EchivalentLei(1, zv::rtl::Decimal::fromString(u"0.5")), 1);
    EXPECT_EQ(EchivalentLei(7, zv::rtl::Decimal::fromString(u"8.47")), 59); // 59.29 + 0.5
    EXPECT_EQ(EchivalentLei(5, zv::rtl::Decimal::fromString(u"8.5")), 43);  // 42.5 + 0.5
}

// The count is the hours worked divided by the hours per day, less the days of delegation, without
// the fraction. 170 / 8 is 21.25, so two days of delegation leave 19.
TEST_F(Tichete, CountsCompletedFromTheHoursWorked)
{
    const int fara = angajat(a, QStringLiteral("FARAORE"), 2000);
    db().exec(QStringLiteral("update salarizare set orelucrate = 170, ziledelegatie = 2 where idpers = $1"), {ion});
    db().exec(QStringLiteral("update personal set orepezi = 4 where id = $1"), {ana});
    db().exec(QStringLiteral("update salarizare set orelucrate = 84, ziledelegatie = 0 where idpers = $1"), {ana});
    // Zero hours per day cannot be divided by, so this employee gets a count of 0 and his name is
    // reported back.
    db().exec(QStringLiteral("update personal set orepezi = 0 where id = $1"), {fara});
    // Both start from 7, so it can be told apart who was overwritten with 0 and who was not
    // touched at all.
    db().exec(QStringLiteral("update salarizare set numartichete = 7 where idpers in ($1, $2)"), {fara, dan});
    const Completare c = CompleteazaNumarTichete(*company, a);
    // The employee without hours per day is included, since his row is written too.
    EXPECT_EQ(c.randuri, 3);
    EXPECT_EQ(c.faraOrePeZi, QStringList{"FARAORE ION"});
    // Within this test the lambda hides the fixture's method of the same name: it reads the count
    // instead of setting it.
    const auto numar = [this](int idpers) {
        return db().scalar(QStringLiteral("select numartichete from salarizare where idpers = $1"), {idpers}).toInt();
    };
    EXPECT_EQ(numar(ion), 19); // 170 / 8 - 2
    EXPECT_EQ(numar(ana), 21); // 84 / 4
    EXPECT_EQ(numar(fara), 0);
    EXPECT_EQ(numar(dan), 7);  // another section
}

} // namespace

namespace {

// Runs one action of the other clerk on the same database. The role name has to match the one
// kOtherClerk is registered under, and the tests assert the result so that they do not go on
// without the other's change.
bool otherClerk(const QString &what, const QString &database)
{
    zv::test::SecondClerk other("meal-tickets", database, QStringLiteral("ana@post2"), {QStringLiteral("ZOVIRAV_TEST_DO=") + what});
    return other.finish();
}

} // namespace

// A save compares three states: the values read when the form opened, those typed, and those now
// in the table. A count equal to what was read is not written, and one changed by both clerks is
// refused.
TEST_F(Tichete, ASaveWritesOnlyTheCountsItsClerkChangedAndRefusesWhatAnotherChanged)
{
    numar(ion, 20, 0);
    // 144 hours at 8 a day give the 18 that the other clerk's fill will write over the 20.
    db().exec(QStringLiteral("update salarizare set orelucrate = 144 where idpers = $1 and luna = 1"), {ion});
    db().exec(QStringLiteral("update personal set orepezi = 8 where id = $1"), {ion});
    // this clerk has ZAMFIR's tickets open; the other fills the section's counts from the hours
    // (18); this clerk's change of the retained tickets keeps them
    std::optional<TicheteAngajat> citite = CitesteTicheteAngajat(*company, ion);
    ASSERT_TRUE(citite);
    ASSERT_TRUE(otherClerk(QStringLiteral("fill:%1").arg(a), database().name()));
    // The liquidation count here is still the 20 read earlier. As it equals the baseline it must
    // not be written, or it would undo the other clerk's 18.
    ModificareTichete m{citite->numartichete, citite->nrticheteAvans, 2, citite->sumaTicheteCompensate};
    SalveazaTichete(*company, citite->idsalarizare, m, citite);
    const auto counts = [&] {
        return db().scalar(QStringLiteral("select concat_ws(',', numartichete, nrtichete_avans, tichete_retinute) from salarizare"
                                          " where idpers = $1 and luna = 1"), {ion}).toString();
    };
    EXPECT_EQ(counts(), "18,0,2");
    // both change the liquidation tickets: the one who saves second is refused, writing nothing
    // (not even the count he alone changed), and so is the generation of the series
    citite = CitesteTicheteAngajat(*company, ion);
    ASSERT_TRUE(otherClerk(QStringLiteral("count:%1:15").arg(ion), database().name()));
    // The other clerk has saved 15 since the reading and this one wants 17, which is the conflict.
    // The retained count goes from 2 to 3 with no one else touching it, to show that it is not
    // saved on its own.
    m = {17, citite->nrticheteAvans, 3, citite->sumaTicheteCompensate};
    EXPECT_THROW(SalveazaTichete(*company, citite->idsalarizare, m, citite), TicheteModificate);
    EXPECT_THROW(SalveazaSiGenereazaSerii(*company, citite->idsalarizare, m, QStringLiteral("100"), citite), TicheteModificate);
    EXPECT_EQ(counts(), "15,0,2");
    EXPECT_EQ(serii(ion, false), QStringList());
    // a series the other clerk deleted is not typed over as if saved
    tichet(ion, "500", false);
    // Reads again so that the counts agree with the table and the deleted series is the one
    // remaining cause of refusal.
    citite = CitesteTicheteAngajat(*company, ion);
    // The helper is used here to fetch an id and not a number of rows.
    const qlonglong serie = count(QStringLiteral("select id from tichete where serie = '500'"));
    ASSERT_TRUE(otherClerk(QStringLiteral("delete-series:%1").arg(serie), database().name()));
    m = {citite->numartichete, citite->nrticheteAvans, citite->ticheteRetinute, citite->sumaTicheteCompensate};
    m.serie = Serie{serie, QStringLiteral("501")};
    EXPECT_THROW(SalveazaTichete(*company, citite->idsalarizare, m, citite), TicheteModificate);
    // Series 501 was not inserted in place of the deleted 500 either.
    EXPECT_EQ(total(), 0);
}

