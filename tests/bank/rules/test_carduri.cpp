// The month's card amounts against the pay sheet of a real company: what each box writes, the
// first account row, the advance less its deductions, the whole-number rule, the skipped
// sections, the cancellation of one kind and the clean-up of rows without a bank.
#include "../bankfixture.h"
#include "secondclerk.h"

#include <carduri.h>
#include <dberror.h>
#include <payrows.h>

#include <cstdio>

using namespace zv::bank;
using zv::rtl::Decimal;

namespace {

// The other clerk: changes ANA's pay (her hours) in a transaction of its own, says "changed" and
// commits after ZOVIRAV_TEST_HOLD seconds; a refusal is printed with its SQLSTATE.
const zv::test::ClerkRole kPayChange("pay-change", [] {
    // The clerk works on a connection of its own, so its lock and its commit are independent of
    // the transfer running in the test's process.
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    try {
        zv::db::Transaction tx(db);
        // The schema is written out, so the statement does not depend on the search path of this
        // connection. Only ANA's row of January 2011 is touched.
        db.exec(QStringLiteral("update zovirav0001.salarizare s set orelucrate = 120 from zovirav0001.personal p"
                               " where p.id = s.idpers and p.nume = 'ANA' and s.luna = 1 and s.anul = 2011"));
        std::printf("changed\n");
        // Output to a pipe is held in a buffer; without the flush the test waiting for "changed"
        // would see it only after the commit, when there is nothing left to wait for.
        std::fflush(stdout);
        // The sleep runs inside the open transaction, so the updated row stays locked for that
        // time. With the default of 0 the commit follows at once.
        db.exec(QStringLiteral("select pg_sleep($1::float8)"), {qEnvironmentVariable("ZOVIRAV_TEST_HOLD", QStringLiteral("0"))});
        tx.commit();
        std::printf("committed\n");
    } catch (const zv::db::DbError &e) {
        std::printf("refused %s: %s\n", qPrintable(e.sqlState()), qPrintable(e.message()));
    }
    // A refusal also ends with 0, so the tests tell a commit from a refusal by the printed text
    // and not by the exit status.
    return 0;
});

// Starts each test with two paid employees of one section in January 2011, ANA with two account
// rows and DANIEL with one. Every amount column holds a marker value, so a test can tell a written
// column from an untouched one.
class Carduri : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        pasivi = sectie(QStringLiteral("PASIVI"), 0);
        ing = banca(QStringLiteral("ING"));
        ana = angajat(productie, QStringLiteral("ANA"), 2000);
        dan = angajat(productie, QStringLiteral("DANIEL"), 3000);
        // Gross and net differ on purpose (500 and 400, 300 and 250), so that taking the wrong
        // column of the sheet gives a different amount.
        db().exec(QStringLiteral("update salarizare set primabruta = 500, primaneta = 400, stimulente = 300, stimulente_nete = 250,"
                                 " avans = 2000, avansco = 700"
                                 " where luna = 1 and anul = 2011"));
        // The order matters: the tests expect the transfer to write to the row created first and
        // to leave contAna2 as it was.
        contAna = cont(ana, ing);
        contAna2 = cont(ana, ing, QStringLiteral("RO12SECOND"));
        contDan = cont(dan, ing);
        // The markers are not zero, so 5, 7 or 8 means "left alone" and 0 means "cleared". The
        // update reaches only the rows that exist now; an account added inside a test needs its
        // own marker.
        db().exec(QStringLiteral("update conturilabanci set sumalichidare = 5, sumasal13 = 5, sumaprima = 5,"
                                 " sumastimulent = 5, sumaavans = 7, avansco = 8"));
    }

    // Reads one column of the computed sheet for one employee. The column name is pasted into the
    // SQL because a name cannot be a bound parameter, so pass literals only.
    QString stat(const QString &column, qlonglong idpers)
    {
        return db().scalar(QStringLiteral("select %1::text from calcul_stat(-1, 1, 2011, $1, 0, 1)").arg(column), {idpers})
            .toString();
    }
    // Reads a column of an account row. It shares its name with the base helper that creates such
    // rows, which this overload would hide without the using declaration below.
    QString cont(const char *column, qlonglong id) { return valoare(QStringLiteral("conturilabanci"), QString::fromLatin1(column), id); }
    // Reads the stored pay row, where the transfer keeps its own card columns, while stat() reads
    // what the server computes from it.
    QString plata(const char *column, qlonglong idpers)
    {
        return db().scalar(QStringLiteral("select %1::text from salarizare where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(QString::fromLatin1(column)), {idpers}).toString();
    }
    using BankTest::cont;

    qlonglong productie = 0, pasivi = 0, ing = 0, ana = 0, dan = 0, contAna = 0, contAna2 = 0, contDan = 0;
};

TEST_F(Carduri, TheTransferAndAPayChangeDoNotInterleave)
{
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 1, anul = 2011"));
    db().exec(QStringLiteral("update salarizare set avans = 0 where idpers = $1"), {ana}); // a net left to pay by card
    SumeCard s;
    s.lichidare = true;
    // Both lambdas query the database on every call, since the amounts change between the checks.
    // net() applies the transfer's rounding, so the two can be compared directly.
    const auto card = [&] { return Decimal::fromString(cont("sumalichidare", contAna)); };
    const auto net = [&] { return SumaIntreaga(Decimal::fromString(stat(QStringLiteral("restplata_cu_card"), ana))); };
    const Decimal before = net();
    // With nothing left to pay, the comparisons below would say little about the transfer.
    ASSERT_GT(before, Decimal());

    // a pay change under way when the transfer starts: the transfer waits for it and reads it
    {
        zv::test::SecondClerk other("pay-change", database().name(), QStringLiteral("ana@post2"), {QStringLiteral("ZOVIRAV_TEST_HOLD=1")});
        // From here the change is made but not committed, which is the moment the transfer has to
        // start in.
        ASSERT_TRUE(other.waitFor("changed")) << other.output().toStdString();
        TransferaPeCard(*company, s, {productie}, false);
        ASSERT_TRUE(other.finish()) << other.output().toStdString();
        EXPECT_TRUE(other.output().contains("committed")) << other.output().toStdString();
    }
    // Shows that the shorter hours did move the net; otherwise the next check would also pass for
    // a transfer that had read the old sheet.
    EXPECT_NE(net(), before);
    EXPECT_EQ(card(), net());
    EXPECT_TRUE(zv::core::staleCardNames(*company).isEmpty());
    // Puts the hours back, so that the net is again the one saved in before, which the next part
    // compares with.
    db().exec(QStringLiteral("update salarizare set orelucrate = 168 where idpers = $1"), {ana});

    // a pay change while the transfer runs: refused at once, in Romanian, to be saved again
    QByteArray refused;
    // The progress callback runs in the middle of the transfer, which makes it the place to start
    // the other clerk. Only the first call does so; later ones find refused filled in.
    TransferaPeCard(*company, s, {productie}, false, [&](int, int) {
        if (!refused.isEmpty())
            return;
        zv::test::SecondClerk other("pay-change", database().name());
        // The callback waits for the clerk to end, so a change that waited for the transfer
        // instead of being refused would leave the two waiting for each other.
        EXPECT_TRUE(other.finish()) << other.output().toStdString();
        refused = other.output();
    });
    EXPECT_TRUE(refused.contains("refused ZV003:")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("Se face chiar acum transferul pe card de pe alt post de lucru; salvati din nou dupa ce acesta se termina."))
        << refused.toStdString();
    // The refused change left no trace: the hours are still 168, so the sheet and the card both
    // give the first net.
    EXPECT_EQ(card(), before);
    EXPECT_EQ(card(), net());

    // a pay change after the transfer: the card amount is marked stale and the clerk is told so,
    // until the transfer is made again
    {
        // No transfer is running now, so the same change is accepted and the hours fall to 120
        // again.
        zv::test::SecondClerk other("pay-change", database().name());
        ASSERT_TRUE(other.finish()) << other.output().toStdString();
        EXPECT_TRUE(other.output().contains("committed")) << other.output().toStdString();
    }
    // The card still holds the amount for 168 hours while the sheet is computed for 120.
    EXPECT_NE(card(), net());
    EXPECT_EQ(zv::core::staleCardNames(*company), QStringList{"ANA ION"});
    // Given an employee, the check covers that one alone, and DANIEL's pay was not changed.
    EXPECT_EQ(zv::core::staleCardNames(*company, dan), QStringList{});
    EXPECT_TRUE(zv::core::staleCardMessage({"ANA ION"}).contains("nu mai corespund statului de plata pentru ANA ION"));
    TransferaPeCard(*company, s, {productie}, false);
    EXPECT_EQ(card(), net());
    EXPECT_TRUE(zv::core::staleCardNames(*company).isEmpty());
    // the transfer's and the cancellation's own writes mark nothing
    AnuleazaSume(*company, s);
    EXPECT_TRUE(zv::core::staleCardNames(*company).isEmpty());
}

TEST_F(Carduri, WholeNumbersHalfToEven)
{
    // A tie goes to the even neighbour: 1234.5 down to 1234, 1235.5 up to 1236, -2.5 to -2.
    // 1234.49 and 1.51 are no ties and go to the nearest number.
    const struct { const char *in, *out; } cases[] = {
        {"1234.5", "1234"}, {"1235.5", "1236"}, {"1234.49", "1234"}, {"-2.5", "-2"}, {"0.5", "0"}, {"1.51", "2"}};
    for (const auto &c : cases)
        EXPECT_EQ(SumaIntreaga(Decimal::fromString(QString::fromLatin1(c.in))).toString(), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(Carduri, TheSheetsAmountsOnTheFirstAccountRow)
{
    SumeCard s;
    s.lichidare = s.prima = s.stimulente = true;
    TransferaPeCard(*company, s, {productie}, false);
    for (qlonglong id : {ana, dan}) {
        const qlonglong c = id == ana ? contAna : contDan;
        // The column is read back with two decimals and the rounded amount has none, hence the
        // added ".00".
        EXPECT_EQ(cont("sumalichidare", c), SumaIntreaga(Decimal::fromString(stat(QStringLiteral("restplata_cu_card"), id))).toString() + ".00");
        EXPECT_EQ(cont("sumaprima", c), stat(QStringLiteral("primaneta"), id) + ".00");
        EXPECT_EQ(cont("sumastimulent", c), stat(QStringLiteral("stimulente_nete"), id) + ".00");
        // A sheet amount that was not ticked is set to zero, not left at 5, while the two advance
        // columns keep their markers.
        EXPECT_EQ(cont("sumasal13", c), "0.00");
        EXPECT_EQ(cont("sumaavans", c), "7.00");
        EXPECT_EQ(cont("avansco", c), "8.00");
    }
    // Guards the loop above: with zeros in the sheet, cleared columns would match it too.
    EXPECT_NE(stat(QStringLiteral("primaneta"), ana), "0");
    EXPECT_NE(stat(QStringLiteral("stimulente_nete"), ana), "0");
    // The second account row of the month keeps what it had.
    EXPECT_EQ(cont("sumalichidare", contAna2), "5.00");
    EXPECT_EQ(cont("sumastimulent", contAna2), "5.00");
}

TEST_F(Carduri, OnlyIncentivesClearsTheOtherSheetAmounts)
{
    SumeCard s;
    s.stimulente = true;
    TransferaPeCard(*company, s, {productie}, true);
    EXPECT_EQ(cont("sumastimulent", contAna), stat(QStringLiteral("stimulente_nete"), ana) + ".00");
    for (const char *c : {"sumalichidare", "sumasal13", "sumaprima"})
        EXPECT_EQ(cont(c, contAna), "0.00") << c;
    EXPECT_EQ(cont("sumaavans", contAna), "7.00");
    EXPECT_EQ(cont("avansco", contAna), "8.00");
}

TEST_F(Carduri, ThirteenthSalaryAloneWhenTicked)
{
    // The 13th salary's rows of the month, net of the amount computed by calcul_stat_dud13.
    db().exec(QStringLiteral("insert into dud13 (idpers, an, luna, anul, suma_bruta) values ($1, 2010, 1, 2011, 1000),"
                             " ($2, 2010, 1, 2011, 2000)"), {ana, dan});
    const auto net = [&](qlonglong idpers) {
        return db().scalar(QStringLiteral("select rest::text from calcul_stat_dud13(0, 1, 2011) where idpers = $1"), {idpers})
            .toString();
    };
    const QString netAna = net(ana), netDan = net(dan);
    ASSERT_FALSE(netAna.isEmpty());
    ASSERT_FALSE(netDan.isEmpty());
    // The net has to differ from the gross of 1000, or the test could not tell which of them was
    // transferred.
    EXPECT_NE(netAna, "1000");
    SumeCard s;
    // The other kinds are ticked as well, to show that the 13th salary is then transferred alone.
    s.salariul13 = s.lichidare = s.stimulente = s.avans = true;
    TransferaPeCard(*company, s, {productie}, false);
    EXPECT_EQ(cont("sumasal13", contAna), SumaIntreaga(Decimal::fromString(netAna)).toString() + ".00");
    EXPECT_EQ(cont("sumasal13", contDan), SumaIntreaga(Decimal::fromString(netDan)).toString() + ".00");
    EXPECT_EQ(cont("sumasal13", contAna2), "5.00");
    // These stay at 5 and are not cleared, unlike the unticked amounts of an ordinary transfer.
    for (const char *c : {"sumalichidare", "sumaprima", "sumastimulent"})
        EXPECT_EQ(cont(c, contAna), "5.00") << c;
    EXPECT_EQ(cont("sumaavans", contAna), "7.00");
    EXPECT_EQ(plata("cardavans", ana), "0");
}

TEST_F(Carduri, AdvanceLessItsDeductionsNotBelowZero)
{
    db().exec(QStringLiteral("insert into retineri (id, denumire, dinavans) values (1, 'CHIRIE', true), (2, 'RATA', false)"));
    // For ANA only 700.25 and 65.25 count: the 900 is of a kind not taken from the advance, and
    // the 50 belongs to February. DANIEL's 2500 exceeds his advance of 2000, so his card gets 0
    // and not -500.
    db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, suma) values"
                             " ($1, 1, 1, 2011, 700.25), ($1, 1, 1, 2011, 65.25), ($1, 2, 1, 2011, 900), ($1, 1, 2, 2011, 50),"
                             " ($2, 1, 1, 2011, 2500)"), {ana, dan});
    SumeCard s;
    s.avans = s.avansco = true;
    TransferaPeCard(*company, s, {productie}, false);
    EXPECT_EQ(cont("sumaavans", contAna), "1234.00"); // 2000 - 765.50 = 1234.5
    EXPECT_EQ(cont("sumaavans", contDan), "0.00");
    // The pay row records the whole advance of 2000, not the 1234 or 0 that reached the card.
    EXPECT_EQ(plata("cardavans", ana), "2000");
    EXPECT_EQ(plata("cardavans", dan), "2000");
    EXPECT_EQ(cont("avansco", contAna), "700.00");
    EXPECT_EQ(plata("cardavansco", dan), "700");
    EXPECT_EQ(cont("sumaavans", contAna2), "7.00");

    // One leu less in deductions moves the tie from 1234.5 to 1235.5, so the two transfers
    // together show rounding down and rounding up.
    db().exec(QStringLiteral("update persoaneretineri set suma = 64.25 where suma = 65.25"));
    TransferaPeCard(*company, s, {productie}, false);
    EXPECT_EQ(cont("sumaavans", contAna), "1236.00"); // 2000 - 764.50 = 1235.5
}

TEST_F(Carduri, SectionsOfTypeZeroAndUnchosenOnesAreNotProcessed)
{
    const qlonglong pasiv = angajat(pasivi, QStringLiteral("PAS"), 2000);
    const qlonglong contPasiv = cont(pasiv, ing);
    const qlonglong alta = sectie(QStringLiteral("ALTA"));
    const qlonglong altul = angajat(alta, QStringLiteral("ALT"), 2000);
    const qlonglong contAltul = cont(altul, ing);
    // These rows were created after the set-up had placed its markers.
    db().exec(QStringLiteral("update conturilabanci set sumalichidare = 5 where id in ($1, $2)"), {contPasiv, contAltul});
    SumeCard s;
    s.lichidare = true;
    // The section of type 0 is passed in explicitly and still skipped; ALTA is an ordinary section
    // that is simply not in the list.
    TransferaPeCard(*company, s, {pasivi, productie}, false);
    EXPECT_EQ(cont("sumalichidare", contPasiv), "5.00");
    EXPECT_EQ(cont("sumalichidare", contAltul), "5.00");
    // Proves that the transfer did run, so the two unchanged rows mean something.
    EXPECT_NE(cont("sumalichidare", contAna), "5.00");
}

TEST_F(Carduri, CancellingOneKindLeavesTheOthers)
{
    // An account row of March, to show that the cancellation stays within the open month.
    const qlonglong martie = cont(ana, ing, QStringLiteral("RO12"), 3, 2011);
    db().exec(QStringLiteral("update conturilabanci set sumastimulent = 9 where id = $1"), {martie});
    db().exec(QStringLiteral("update salarizare set cardprime = 4, cardavans = 4"));
    SumeCard s;
    s.stimulente = true;
    AnuleazaSume(*company, s);
    EXPECT_EQ(cont("sumastimulent", contAna), "0.00");
    EXPECT_EQ(cont("sumastimulent", contDan), "0.00");
    EXPECT_EQ(cont("sumaprima", contAna), "5.00");
    EXPECT_EQ(cont("sumastimulent", martie), "9.00");
    EXPECT_EQ(plata("cardprime", ana), "4");

    // Clears the earlier tick; otherwise the incentives would be cancelled a second time along
    // with the rest.
    s = {};
    s.avans = s.prima = true;
    AnuleazaSume(*company, s);
    EXPECT_EQ(cont("sumaavans", contAna), "0.00");
    EXPECT_EQ(cont("sumaprima", contDan), "0.00");
    EXPECT_EQ(cont("sumalichidare", contAna), "5.00");
    // Cancelling the advance or the bonus also resets its card column in the pay row, not just the
    // account row.
    EXPECT_EQ(plata("cardavans", ana), "0");
    EXPECT_EQ(plata("cardprime", dan), "0");
}

TEST_F(Carduri, RowsWithoutABankGoOnlyInTheOpenMonth)
{
    // Two ways to have no bank: a null reference, and the number 9999, which matches no bank of
    // this test. The third row has the same number but belongs to December 2010.
    const qlonglong fara = cont(dan, QVariant(), QStringLiteral("X"));
    const qlonglong sters = cont(dan, 9999, QStringLiteral("Y"));
    const qlonglong vechi = cont(dan, 9999, QStringLiteral("Z"), 12, 2010);
    EXPECT_EQ(StergeConturiFaraBanca(*company), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from conturilabanci where id in ($1, $2)"), {fara, sters}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from conturilabanci where id = $1"), {vechi}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from conturilabanci where id = $1"), {contAna}), 1);
}

TEST_F(Carduri, AFailureWritesNothing)
{
    SumeCard s;
    s.salariul13 = true; // its server function failing, the pass fails
    // With the function renamed, the server rejects the call in the middle of the transfer. The
    // name is put back even when the expectation fails, because EXPECT_THROW does not end the
    // test.
    db().exec(QStringLiteral("alter function calcul_stat_dud13(integer, integer, integer) rename to calcul_stat_dud13_lipsa"));
    EXPECT_THROW(TransferaPeCard(*company, s, {productie}, false), zv::db::DbError);
    db().exec(QStringLiteral("alter function calcul_stat_dud13_lipsa(integer, integer, integer) rename to calcul_stat_dud13"));
    EXPECT_EQ(cont("sumasal13", contAna), "5.00");
}

} // namespace
