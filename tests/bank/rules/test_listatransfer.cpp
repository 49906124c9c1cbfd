// The transfer list of a bank: the columns of each shape, the rows left out and kept, the
// commission, the order, and the total as the sum of the rows.
#include "../bankfixture.h"

#include <listatransfer.h>

using namespace zv::bank;
using zv::rtl::Decimal;

namespace {

// Gives each test one bank under test, bcr with a 0.5 % commission, and a second one, alta, whose
// rows must not show up in the lists. Section B has a work point and section A has none, and the
// five employees cover a plain amount, a negative one, a zero, one with a fraction and one at the
// other bank.
class ListaTransferTest : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        db().exec(QStringLiteral("insert into punctelucru (id, denumire) values (7, 'IASI')"));
        // B is created before A although its name sorts after, so the expected lists, with B's
        // people first, show that sections are not ordered by their names.
        b = sectie(QStringLiteral("B VANZARI"), 1, 7);
        a = sectie(QStringLiteral("A PRODUCTIE"), 1, 0); // no work point
        bcr = banca(QStringLiteral("BCR"), 4, QStringLiteral("RO49COLECTOR"), QStringLiteral("0.5"));
        alta = banca(QStringLiteral("ALTA"), 1);
        // Creates an employee with one account for January 2011. The liquidation amount varies by
        // call while the advance is 100 for all, so a zero liquidation still leaves an advance to
        // list.
        const auto rand = [this](int sectie, const char *nume, const char *suma, qlonglong banca) {
            const int id = angajat(sectie, QString::fromLatin1(nume), 2000);
            const qlonglong c = cont(id, banca, QStringLiteral("RO%1").arg(id), 1, 2011, QStringLiteral("NR%1").arg(id));
            db().exec(QStringLiteral("update conturilabanci set sumalichidare = $2, sumaavans = 100 where id = $1"),
                      {c, QString::fromLatin1(suma)});
            return id;
        };
        rand(b, "ZAHARIA", "1000", bcr);
        rand(a, "MARIN", "-70", bcr);
        rand(b, "BARBU", "0", bcr);
        rand(a, "ANTONESCU", "250.50", bcr);
        rand(b, "CIOBANESCU", "300", alta);
    }

    // Prepares the list for bcr. The tip argument is the salary type, and it changes the shape of
    // the list when it is 3.
    ListaTransfer lista(FelSuma fel, bool comision, int tip = 0)
    {
        return PregatesteListaTransfer(*company, {bcr, fel, comision, tip});
    }

    static QStringList nume(const ListaTransfer &l)
    {
        QStringList n;
        for (const RandTransfer &r : l.randuri)
            n << r.nume;
        return n;
    }

    int a = 0, b = 0;
    qlonglong bcr = 0, alta = 0;
};

// BARBU has 0 and is left out, MARIN has -70 and stays, and CIOBANESCU is paid through the other
// bank. ZAHARIA leads because section B comes first; within section A the names are sorted.
TEST_F(ListaTransferTest, EmployeesBySectionThenNameZeroLeftOutNegativeKept)
{
    const ListaTransfer l = lista(FelSuma::Lichidare, false);
    EXPECT_EQ(l.forma, FormaLista::Angajati);
    EXPECT_EQ(l.textPlata, "Plata lichidare");
    EXPECT_EQ(nume(l), (QStringList{"ZAHARIA ION", "ANTONESCU ION", "MARIN ION"}));
    const RandTransfer &z = l.randuri.at(0);
    EXPECT_EQ(z.cnp, "1800101226701");
    EXPECT_EQ(z.conventie, "RO49COLECTOR");
    EXPECT_EQ(z.cont.left(2), "RO");
    EXPECT_EQ(z.nrCont.left(2), "NR");
    EXPECT_EQ(z.sectie, "B VANZARI");
    EXPECT_EQ(*z.idsectie, b);
    EXPECT_EQ(z.idbanca, bcr);
    // Without the commission asked for, the optional stays empty instead of holding a zero.
    EXPECT_FALSE(z.comision);
    EXPECT_EQ(l.randuri.at(2).suma, Decimal(-70));
    EXPECT_EQ(TotalBanca(l, false, Decimal()), Decimal(1000 - 70 + 250)); // 250.50 to the even 250
}

// The commission of a row is kept to two decimals, while the amount sent to the bank is a whole
// number, so the two are checked separately.
TEST_F(ListaTransferTest, CommissionOfTheBankWhenTheEmployerBearsIt)
{
    const ListaTransfer l = lista(FelSuma::Lichidare, true);
    ASSERT_TRUE(l.areComision());
    EXPECT_EQ(*l.randuri.at(0).comision, Decimal::fromString(u"5.00"));
    // Comparing the text as well pins the two decimals, which a comparison of values alone might
    // let pass as 5.
    EXPECT_EQ(l.randuri.at(0).comision->toString(), "5.00");
    EXPECT_EQ(*l.randuri.at(1).comision, Decimal::fromString(u"1.25")); // 250.50 x 0.5 % = 1.2525
    const Decimal procent = Decimal::fromString(u"0.5");
    EXPECT_EQ(SumaBanca(l.randuri.at(0).suma, true, procent), Decimal(1005));
    // Adds up the rounded amount of each row. The total has to match this sum and not a rounding
    // of the exact total, or the list would not add up to its own last line.
    Decimal sum;
    for (const RandTransfer &r : l.randuri)
        sum += SumaBanca(r.suma, true, procent);
    EXPECT_EQ(TotalBanca(l, true, procent), sum);
    // The middle row gives 251: 250.50 goes to 250 first and the 1.25 then brings it to 251.
    // Adding the commission to the unrounded amount would give 251.75, which rounds to 252.
    EXPECT_EQ(sum, Decimal(1005 + 251 - 70));
}

// Salary type 3 selects the work point shape, which carries neither commission nor bank account
// columns, even though the commission is asked for here.
TEST_F(ListaTransferTest, WorkPointShapeForSalaryTypeThree)
{
    const ListaTransfer l = lista(FelSuma::Avans, true, 3);
    EXPECT_EQ(l.forma, FormaLista::PunctLucru);
    EXPECT_FALSE(l.areComision());
    EXPECT_FALSE(l.areContBanca());
    EXPECT_EQ(l.textPlata, "Plata avans");
    // By section, then name; the section without a work point is listed too.
    ASSERT_EQ(nume(l), (QStringList{"BARBU ION", "ZAHARIA ION", "ANTONESCU ION", "MARIN ION"}));
    EXPECT_EQ(*l.randuri.at(1).punctLucru, 7);
    // Section A was created with work point 0, which comes out as an empty optional and not as the
    // number 0.
    EXPECT_FALSE(l.randuri.at(2).punctLucru);
    EXPECT_EQ(l.randuri.at(2).sectie, "A PRODUCTIE");
    EXPECT_TRUE(l.randuri.at(1).conventie.isEmpty());
    EXPECT_TRUE(l.randuri.at(1).nrCont.isEmpty());
    // Four advances of 100; BARBU counts here because the zero is in the liquidation amount only.
    EXPECT_EQ(TotalBanca(l, false, Decimal()), Decimal(400));
}

// Contracts come from their own tables, so the employees of SetUp do not appear. The kind of sum
// decides the shape ahead of salary type 3, which is passed here as well.
TEST_F(ListaTransferTest, CivilContractsOfTheBank)
{
    // The contract is put in section 99, which SetUp does not create, and must still be listed.
    const auto contract = [this](const char *nume, qlonglong banca, const char *suma, int luna) {
        const qlonglong id = db().scalar(QStringLiteral("insert into dda (nume, prenume, cnp, cont, idbanca, idsectie)"
                                                        " values ($1, 'P', '2900101226701', 'RO77DDA', $2, 99) returning id"),
                                         {QString::fromLatin1(nume), banca}).toLongLong();
        db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, suma_card) values ($1, $2, 2011, $3)"),
                  {id, luna, QString::fromLatin1(suma)});
    };
    contract("VLAD", bcr, "800", 1);
    contract("ALBU", bcr, "200", 1);
    // The last three contracts must drop out for one reason each: a zero amount, another bank,
    // another month.
    contract("ZERO", bcr, "0", 1);
    contract("ALTA", alta, "100", 1);
    contract("FEB", bcr, "100", 2);
    const ListaTransfer l = lista(FelSuma::Conventii, true, 3);
    EXPECT_EQ(l.forma, FormaLista::Conventii);
    EXPECT_FALSE(l.areSectie());
    EXPECT_EQ(l.textPlata, "Plata lichidare");
    ASSERT_EQ(nume(l), (QStringList{"ALBU P", "VLAD P"}));
    // The columns an employee would fill hold a single space for a contract, not an empty string.
    EXPECT_EQ(l.randuri.at(0).marca, " ");
    EXPECT_EQ(l.randuri.at(0).nrCont, " ");
    EXPECT_EQ(l.randuri.at(0).cont, "RO77DDA");
    EXPECT_FALSE(l.randuri.at(0).idsectie);
    // VLAD's 800 at 0.5 %.
    EXPECT_EQ(*l.randuri.at(1).comision, Decimal(4));
}

TEST_F(ListaTransferTest, KindsAndTheirPaymentTexts)
{
    // The column names carry a table alias, c or s, so a query that uses one has to define that
    // alias.
    const struct { FelSuma fel; const char *coloana, *text; } cases[] = {
        {FelSuma::Lichidare, "c.sumalichidare", "Plata lichidare"}, {FelSuma::Avans, "c.sumaavans", "Plata avans"},
        {FelSuma::Prime, "c.sumaprima", "Plata prima"},             {FelSuma::Stimulente, "c.sumastimulent", "Plata stimulente"},
        {FelSuma::Salariul13, "c.sumasal13", "Plata salariu13"},    {FelSuma::AvansCo, "c.avansco", "Plata Avans CO"},
        {FelSuma::Conventii, "s.suma_card", "Plata lichidare"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ColoanaSumei(c.fel), QString::fromLatin1(c.coloana));
        EXPECT_EQ(TextPlata(c.fel), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(lista(FelSuma::Avans, false).randuri.size(), 4);
    // SetUp writes no bonus amount, so accounts exist at the bank but no row has anything to pay.
    EXPECT_TRUE(lista(FelSuma::Prime, false).randuri.isEmpty());
}

// Without commission a half goes to the even number, so 1234.50 gives 1234 and 1235.50 gives 1236.
// With it, 1234 at 1 % adds 12.34 and gives 1246, while 50 plus 0.50 goes up to 51. A negative
// amount gets no commission: -70 stays -70.
TEST_F(ListaTransferTest, BankAmountRule)
{
    const struct { const char *suma, *procent; bool comision; int asteptat; } cases[] = {
        {"1234.50", "1", false, 1234}, {"1235.50", "1", false, 1236}, {"1234", "1", true, 1246},
        {"-70", "1", true, -70},       {"50", "1", true, 51},          {"1000", "0.5", true, 1005},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SumaBanca(Decimal::fromString(QString::fromLatin1(c.suma)), c.comision, Decimal::fromString(QString::fromLatin1(c.procent))),
                  Decimal(c.asteptat)) << c.suma << " " << c.procent;
}

} // namespace
