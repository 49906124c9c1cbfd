// The declaration's tables: the initialisation from the fixed lists in one transaction, the
// rows read back, the payment rows generated from the totals, the day's list, and the
// data module's event that enables the minimum tax on rows "02", "04" and "06".
#include "companyfixture.h"

#include <declaratii.h>
#include <formhooks.h>
#include <udmevents.h>

#include <dataset.h>

#include <stdexcept>

using namespace zv::budget;

namespace {

// Runs the declaration rules against the tables of a test company and reads the results back
// through the rules or plain SQL. Data flows one way: the fixed lists fill d100 and d102, SQL
// updates put amounts on those rows, the totals become payment rows in opeuri, and the number and
// day queries read opeuri. A declaration has to be initialised before amounts are set, because the
// helper updates existing rows and adds none. The expected values rest on the company's working
// period being January 2011, until the last test moves it.
class Declaratii : public zv::test::CompanyTest {
protected:
    // Overwrites the four amounts of one row, so leaving out rec puts the recovered amount back to
    // 0. A row number that is not in the table matches nothing and raises no error.
    void setAmounts(const char *table, const char *rand, int dat, int ded, int plata, int rec = 0)
    {
        db().exec(QStringLiteral("update %1 set suma_datorata = $2, suma_deductibila = $3, suma_plata = $4, suma_recuperat = $5"
                                 " where rand = $1").arg(t(table)),
                  {QString::fromLatin1(rand), dat, ded, plata, rec});
    }
};

TEST_F(Declaratii, InitialisationWritesTheGoldenLists)
{
    // A leftover row 07 with an amount and the nil mark set. If initialising merely added or
    // skipped rows, there would be 31 rows, or row 07 would keep its 900 and its mark.
    db().exec(QStringLiteral("insert into %1 (rand, cod, denumire, suma_datorata, val_nul) values ('07', 'x', 'veche', 900, true)")
                  .arg(t("d100")));
    InitializeazaDeclaratia(*company, Formular::D100);
    InitializeazaDeclaratia(*company, Formular::D102);
    // The expected sizes are written out here instead of being taken from the lists, so a row lost
    // from a list fails as well as a row lost in the table.
    for (auto [formular, list, n] : {std::tuple{Formular::D100, &ListaD100(), 30}, {Formular::D102, &ListaD102(), 28}}) {
        const QList<RandDeclaratie> rows = CitesteDeclaratia(*company, formular);
        ASSERT_EQ(rows.size(), n);
        ASSERT_EQ(list->size(), n);
        for (int i = 0; i < n; ++i) {
            // Row numbers are padded to two digits: index 0 gives "01" and index 9 gives "10".
            // Padding makes text order equal numeric order, which sorting by rand relies on.
            EXPECT_EQ(rows[i].rand, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(rows[i].cod, QString::fromLatin1(list->at(i).cod));
            EXPECT_EQ(rows[i].denumire, QString::fromLatin1(list->at(i).denumire));
            EXPECT_FALSE(rows[i].valNul);
            EXPECT_EQ(rows[i].datorata + rows[i].deductibila + rows[i].plata + rows[i].recuperat, 0);
        }
    }
    const QList<RandDeclaratie> d102 = CitesteDeclaratia(*company, Formular::D102);
    // Indexes 24 and 25 are rows 25 and 26. They share a code and differ in name, so a row is
    // identified by rand and not by cod.
    EXPECT_EQ(d102[24].cod, "51141012XX-944");
    EXPECT_EQ(d102[25].cod, "51141012XX-944");
    EXPECT_NE(d102[24].denumire, d102[25].denumire);
    // The double space belongs to the stored name, and texts are compared exactly.
    EXPECT_EQ(d102[10].denumire, "CAS Sanatate  - detinuti");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where perioada = '0'").arg(t("d100"))), 30);
}

TEST_F(Declaratii, InitialisingOneTableLeavesTheOther)
{
    InitializeazaDeclaratia(*company, Formular::D100);
    InitializeazaDeclaratia(*company, Formular::D102);
    setAmounts("d102", "01", 100, 0, 100);
    setAmounts("d100", "07", 50, 0, 50);
    // Refilling form 100 drops its own 50 while the 100 in form 102 stays; the second half repeats
    // the check the other way round.
    InitializeazaDeclaratia(*company, Formular::D100);
    EXPECT_EQ(TotalDePlata(*company, Formular::D102), 100);
    EXPECT_EQ(TotalDePlata(*company, Formular::D100), 0);
    setAmounts("d100", "07", 50, 0, 50);
    InitializeazaDeclaratia(*company, Formular::D102);
    EXPECT_EQ(TotalDePlata(*company, Formular::D100), 50);
    EXPECT_EQ(TotalDePlata(*company, Formular::D102), 0);
}

TEST_F(Declaratii, AFailureMidwayLeavesTheTableAsBefore)
{
    InitializeazaDeclaratia(*company, Formular::D100);
    setAmounts("d100", "07", 1234, 0, 1234);
    // The trigger refuses row 15 alone, so the refill breaks inside the list and not at its first
    // row.
    db().exec(QStringLiteral("create function zovirav0001.refuza_rand() returns trigger language plpgsql as $$"
                             " begin if new.rand = '15' then raise exception 'rand refuzat'; end if; return new; end $$"));
    db().exec(QStringLiteral("create trigger refuza before insert on %1 for each row execute function zovirav0001.refuza_rand()")
                  .arg(t("d100")));
    EXPECT_ANY_THROW(InitializeazaDeclaratia(*company, Formular::D100));
    // The trigger goes first, since PostgreSQL will not drop a function that a trigger still
    // depends on.
    db().exec(QStringLiteral("drop trigger refuza on %1").arg(t("d100")));
    db().exec(QStringLiteral("drop function zovirav0001.refuza_rand()"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("d100"))), 30);
    // The row count alone would also fit a freshly filled table; the 1234 proves that the old rows
    // came back with their amounts.
    EXPECT_EQ(TotalDePlata(*company, Formular::D100), 1234);
}

TEST_F(Declaratii, TheFormsTableRefilledIsOpenAgainAlsoAfterAFailure)
{
    zv::data::Table d100;
    d100.setConnection(&db());
    d100.setTableName(QStringLiteral("zovirav0001.d100"));
    d100.open();
    // Opened while the table is still empty, so the 30 records seen later can come only from the
    // dataset being read again after the refill.
    EXPECT_TRUE(d100.isEmpty());
    rules::initializeazaSiDeschide(d100, *company, Formular::D100, {});
    ASSERT_TRUE(d100.isActive());
    EXPECT_EQ(d100.recordCount(), 30);
    // the window's own list for form 100 replaces the default one
    int listaProprie = 0;
    rules::initializeazaSiDeschide(d100, *company, Formular::D100, [&] { ++listaProprie; });
    EXPECT_EQ(listaProprie, 1);
    // For form 102 the callback is not used, so the counter stays at 1.
    rules::initializeazaSiDeschide(d100, *company, Formular::D102, [&] { ++listaProprie; });
    EXPECT_EQ(listaProprie, 1);
    // The callback's exception reaches the caller, yet the dataset is open again by then. The
    // callbacks here write nothing, so the 30 rows are still those of the first call.
    EXPECT_THROW(rules::initializeazaSiDeschide(d100, *company, Formular::D100, [] { throw std::runtime_error("refuzat"); }),
                 std::runtime_error);
    ASSERT_TRUE(d100.isActive());
    EXPECT_EQ(d100.recordCount(), 30);
}

TEST_F(Declaratii, LastPaymentNumberOfTheMonth)
{
    EXPECT_EQ(UltimulOp(*company), 0); // none yet: the month's first order is number 1
    const QString insert = QStringLiteral("insert into %1 (numar, zi, luna, an) values ($1, 1, $2, $3)").arg(t("opeuri"));
    db().exec(insert, {"3", 1, 2011});
    db().exec(insert, {"7", 1, 2011});
    // Numbers are stored as text. One that is not purely numeric must neither break the query nor
    // count as 9.
    db().exec(insert, {"x9", 1, 2011});
    db().exec(insert, {"99", 2, 2011}); // another month
    EXPECT_EQ(UltimulOp(*company), 7);
}

TEST_F(Declaratii, GenerationFromTheTotals)
{
    InitializeazaDeclaratia(*company, Formular::D100);
    InitializeazaDeclaratia(*company, Formular::D102);
    const Trezorerie trez{5, 123, QStringLiteral("Trezoreria Sector 3")};
    // Both totals 0: no row, the number unchanged.
    EXPECT_EQ(GenereazaOrdinePlata(*company, 41, 25, trez), 41);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("opeuri"))), 0);
    // Only the social insurance's.
    setAmounts("d102", "01", 1000, 0, 1000);
    setAmounts("d102", "04", 500, 0, 500);
    // The return value is the last number used, which the next call takes as its start. The rows
    // of form 102 add up to 1000 + 500 = 1500 and make one order, so 41 becomes 42.
    EXPECT_EQ(GenereazaOrdinePlata(*company, 41, 25, trez), 42);
    // Both.
    setAmounts("d100", "07", 300, 0, 300);
    // Two orders follow 42: the state budget gets 43 and the social insurance 44. Another run adds
    // orders and does not replace those already stored.
    EXPECT_EQ(GenereazaOrdinePlata(*company, 42, 20, trez), 44);
    // Sorting by id gives the order of insertion, and the cast to text shows the amount with its
    // stored decimals.
    const zv::db::PgResult r = db().exec(
        QStringLiteral("select numar, zi, luna, an, suma::text, beneficiar, iban, bic, banca, explicatie, fv from %1 order by id")
            .arg(t("opeuri")));
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.text(0, "numar"), "42");
    EXPECT_EQ(r.text(0, "suma"), "1500.00");
    EXPECT_EQ(r.text(0, "iban"), "RO08TREZ1235502XXXXXXXXX");
    EXPECT_EQ(r.text(0, "beneficiar"), "BUG.ASIG.SOC.DE STAT SI FD.SPE");
    EXPECT_EQ(r.text(1, "numar"), "43");
    EXPECT_EQ(r.text(1, "zi"), "20");
    // The caller passes just the day; month and year come from the company's period.
    EXPECT_EQ(r.text(1, "luna"), "1");
    EXPECT_EQ(r.text(1, "an"), "2011");
    EXPECT_EQ(r.text(1, "iban"), "RO07TREZ12320470101XXXXX");
    EXPECT_EQ(r.text(1, "bic"), "TREZROBU");
    EXPECT_EQ(r.text(1, "banca"), "Trezoreria Sector 3");
    EXPECT_EQ(r.text(1, "fv"), "f");
    EXPECT_EQ(r.text(2, "numar"), "44");
    // No treasury: code 000 and no bank name.
    EXPECT_EQ(GenereazaOrdinePlata(*company, 44, 20, std::nullopt), 46);
    EXPECT_EQ(db().scalar(QStringLiteral("select iban from %1 where numar = '45'").arg(t("opeuri"))).toString(),
              "RO17TREZ00020470101XXXXX");
}

TEST_F(Declaratii, DayListAndItsTotal)
{
    const QString insert =
        QStringLiteral("insert into %1 (numar, zi, luna, an, suma, iban, explicatie, fv) values ($1, $2, 1, 2011, $3, 'RO', $4, $5)")
            .arg(t("opeuri"));
    db().exec(insert, {"42", 25, "1234567.5", "stat", false});
    db().exec(insert, {"43", 25, "0.25", "asigurari", true});
    db().exec(insert, {"44", 26, "10", "alta zi", false});
    const QList<PlataZi> plati = PlatileZilei(*company, QDate(2011, 1, 25));
    ASSERT_EQ(plati.size(), 2);
    EXPECT_FALSE(plati[0].fv);
    EXPECT_TRUE(plati[1].fv);
    EXPECT_EQ(plati[1].explicatie, "asigurari");
    EXPECT_EQ(plati[0].suma.toString(), "1234567.50");
    // 1234567.50 + 0.25, added as decimals, so the bani stay exact.
    EXPECT_EQ(TotalPlati(plati).toString(), "1234567.75");
    EXPECT_TRUE(PlatileZilei(*company, QDate(2011, 1, 1)).isEmpty());
    EXPECT_TRUE(TotalPlati({}).isZero());
}

// The flag chooses the month: true keeps the given one, false takes the next, so December 2010
// becomes January 2011. A day the chosen month lacks, such as 31 April or day 0, falls back to
// today, which is passed in so that the result does not depend on the clock.
TEST(DataImplicitaBorderou, DefaultDates)
{
    const QDate azi(2026, 12, 17);
    EXPECT_EQ(DataImplicitaBorderou(12, 2010, false, 15, azi), QDate(2011, 1, 15));
    EXPECT_EQ(DataImplicitaBorderou(12, 2010, true, 15, azi), QDate(2010, 12, 15));
    EXPECT_EQ(DataImplicitaBorderou(4, 2011, true, 31, azi), azi);
    EXPECT_EQ(DataImplicitaBorderou(3, 2011, false, 31, azi), azi); // April
    EXPECT_EQ(DataImplicitaBorderou(3, 2011, true, 0, azi), azi);
}


TEST_F(Declaratii, MinimumTaxFollowsTheRowThroughTheEvent)
{
    InitializeazaDeclaratia(*company, Formular::D100);
    QObject dm;
    auto *td100 = new zv::data::Table(&dm);
    // DataModuleEvents is given dm and no table, so the table has to be a named child of dm before
    // attach() runs. As its parent, dm also deletes it.
    td100->setObjectName("td100");
    td100->setConnection(&db());
    td100->setTableName(QStringLiteral("zovirav0001.d100"));
    td100->setSortedFields("rand");
    QString front = QStringLiteral("Tfd100");
    QList<bool> enabled;
    zv::core::FormHooks hooks;
    // The hook reads front by reference, so changing the variable later acts as switching to
    // another window.
    hooks.activeForm = [&] { return front; };
    hooks.enableDeductibleAmount = [&](bool e) { enabled.append(e); };
    zv::core::DataModuleEvents events(dm, hooks, [this] { return std::optional<zv::core::Company>(*company); });
    events.attach();
    td100->open();
    // Discards what opening the table may have reported, so the list holds just the seven moves
    // below.
    enabled.clear();
    for (int i = 0; i < 7; ++i)
        td100->next();
    // Seven moves from row 01 land on rows 02 to 08, which gives true at 02, 04 and 06.
    EXPECT_EQ(enabled, QList<bool>({true, false, true, false, true, false, false}));
    front = QStringLiteral("TfDeclUnica");
    td100->first();
    // With another form in front, moving the cursor does not call the hook.
    EXPECT_EQ(enabled.size(), 7);
}

} // namespace

TEST_F(Declaratii, TheHandOffsPaymentNumbersFollowTheLawOfTheMonth)
{
    // form 100's row 103 of a month: before 2009 the number ends in 0000 without a control, from
    // January 2009 it carries the declaration's suffix 1000 and the control (the sum of the digits)
    const struct {
        int luna, anul;
        const char *numar;
    } cases[] = {{12, 2008, "101030112082501090000"},
                 {1, 2009, "10103010109250209100035"},
                 {6, 2012, "10103010612250712100033"}};
    for (const auto &c : cases) {
        company->setPeriod(c.luna, c.anul);
        DeclaratiePredare d;
        d.luna = c.luna;
        d.an = c.anul;
        // Read after setPeriod, because the flag depends on the company's current month.
        d.evidentaCuControl = CitesteParametrii(*company).evidentaPlataCuControl;
        RandDeclaratie r;
        r.rand = QStringLiteral("02");
        r.cod = QStringLiteral("20010101XX-103");
        r.denumire = QStringLiteral("Imp.pe profit");
        r.datorata = r.plata = 300;
        d.randuri = {r};
        const QStringList l = LiniiDecl100(DateFirma{}, d);
        ASSERT_GT(l.size(), 24) << c.luna << "/" << c.anul;
        // 18 opening lines come first and the evidence number is the seventh line of a row, so the
        // first row's number is at 18 + 6 = 24.
        EXPECT_EQ(l[24], QString::fromLatin1(c.numar)) << c.luna << "/" << c.anul;
    }
}
