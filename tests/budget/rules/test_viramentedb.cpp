// The transfer computation over a company's month: the amounts equal the employer bases and the
// pay sheet summed apart in SQL, the section marks, the cost-centre option, the card payments, the
// deductions to transfer and a month without parameters or without working days.
#include "companyfixture.h"

#include <viramentedb.h>

#include <pgconnection.h>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

// Runs the whole transfer computation against a real company schema and checks it with sums made
// directly in SQL. SetUp fills March 2011 with four sections of different types and five
// employees, and the tests call CalculeazaViramente with one mark for each section that is not
// passive. The run also writes those marks back to the sections table, and the ids of the included
// sections are what CitesteSumeCard needs afterwards. Tests that depend on another month or a
// missing one change the period or the rows themselves before calling.
class ViramenteDb : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The period belongs to the company object and is read by the functions under test, so it
        // must agree with the month and year written into the rows below.
        company->setPeriod(3, 2011);
        // No percentages are given here; the ones used by the run are those the row gets from the
        // table.
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu) values (3, 2011, 21, 670, 2022)")
                      .arg(t("parametri")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'CENTRU 1'), (2, 'CENTRU 2')").arg(t("centre_cost")));
        // The letters in front fix the alphabetical order of the sections, which lets a test say
        // which mark belongs to which: with C passive, the three marks stand for A, B and D.
        sProductie = addSection(QStringLiteral("A PRODUCTIE"), 1);
        sColab = addSection(QStringLiteral("B COLABORATORI"), 2);
        sPasivi = addSection(QStringLiteral("C PASIVI"), 0);
        sAdmin = addSection(QStringLiteral("D ADMINISTRATORI"), 4);
        a = angajat(sProductie, "A", 1500, 1);
        b = angajat(sProductie, "B", 2500, 2);
        c = angajat(sColab, "C", 800, 1);
        angajat(sPasivi, "P", 1000, 1);
        e = angajat(sAdmin, "E", 12000, 1);
        // The administrator gets no card payment, so a sum over A and D is that of the first two
        // employees alone.
        for (auto [id, suma] : {std::pair{a, 1000}, {b, 2000}, {c, 300}})
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, sumalichidare, sumaavans) values ($1, 3, 2011, $2, 50)")
                          .arg(t("conturilabanci")),
                      {id, suma});
    }

    // Creates an employee, puts him in a cost centre and gives him a March pay row of 168 hours,
    // which is 21 days of 8 hours, so the month is worked in full. Without that row he would be
    // absent from the sums of the month.
    qlonglong angajat(qlonglong sectie, const char *nume, int tarifar, int centru)
    {
        const qlonglong id = addEmployee(sectie, QString::fromLatin1(nume));
        db().exec(QStringLiteral("update %1 set id_centru_cost = $2 where id = $1").arg(t("personal")), {id, centru});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2011, $2, 168)")
                      .arg(t("salarizare")),
                  {id, tarifar});
        return id;
    }

    // QString::arg replaces each occurrence of %1, so a query may name the schema several times.
    QString sql(const QString &text) { return db().scalar(text.arg(company->schema())).toString(); }
    qint64 n(const QString &text) { return sql(text).toLongLong(); }

    qlonglong sProductie = 0, sColab = 0, sPasivi = 0, sAdmin = 0, a = 0, b = 0, c = 0, e = 0;
};

} // namespace

TEST_F(ViramenteDb, AmountsAreTheBasesAndThePaySheetSummedApart)
{
    // Three marks for four sections: the passive one takes none.
    const auto rez = CalculeazaViramente(*company, {{true, true, true}});
    ASSERT_TRUE(rez);
    const StareViramente &s = rez->stare;
    // the passive section's row is in no sum
    const QString baze = QStringLiteral("from %1.calcul_baze_angajator(3, 2011, 0) where tipsectie <> 0");
    EXPECT_EQ(s.bazaCas[2], Decimal::fromString(sql("select sum(baza_cas) " + baze)));
    EXPECT_EQ(s.bazaSanatate, Decimal::fromString(sql("select sum(baza_sanatate) " + baze)));
    EXPECT_EQ(s.bazaItm, Decimal::fromString(sql("select sum(baza_itm) " + baze)));
    EXPECT_EQ(s.bazaGarantare, Decimal::fromString(sql("select sum(baza_garantare) " + baze)));
    EXPECT_EQ(s.nrSalariati, 2);
    // The collaborator and the administrator; the passive employee is in neither count.
    EXPECT_EQ(s.nrColaboratori, 2);
    // the pension cap: 4 insured x 5 x 2022 = 40440 over 16800 of bases: not reached
    EXPECT_EQ(s.cas.unitate, n("select floor(sum(baza_cas) * 20.8 / 100 + 0.5) " + baze));
    EXPECT_FALSE(s.cas.plafonAplicat);
    // Adding 0.5 and taking the floor rounds halves up, and it is done once on the whole sum.
    // Rounding each employee first could give a result a few units away. For instance 873.6
    // becomes 874.
    EXPECT_EQ(s.cassUnitate, n("select floor(sum(baza_sanatate) * 5.2 / 100 + 0.5) " + baze));
    EXPECT_EQ(s.somaj1.unitate, n("select floor(sum(baza_somaj) * 0.5 / 100 + 0.5) " + baze + " and grupa_somaj = 1"));
    EXPECT_EQ(s.fondGarantare, n("select floor(sum(baza_garantare) * 0.25 / 100 + 0.5) " + baze));
    EXPECT_EQ(s.fambpUnitate, n("select floor(sum(baza_fambp) * 0.5 / 100 + 0.5) " + baze));
    EXPECT_EQ(s.comisionItm, n("select floor(sum(baza_itm) * 0.75 / 100 + 0.5) " + baze));
    // the CCI base is capped at 12 minimum wages per insured: 4 x 8040 = 32160, above the bases
    EXPECT_EQ(s.cciUnitate, n("select floor(sum(baza_cci) * 0.85 / 100 + 0.5) " + baze));
    // withheld, by section type
    const QString stat = QStringLiteral("from %1.calcul_stat(0, 3, 2011, 0, 0, 1) v join %1.sectii x on x.id = v.idsectie ");
    // The same split as in AcumuleazaRand: the administrator, type 4, goes with the employees for
    // the health contribution and with the collaborators for the pension.
    EXPECT_EQ(s.casSalariati, Decimal::fromString(sql("select sum(cas) " + stat + "where x.tip = 1")));
    EXPECT_EQ(s.cassSalariati, Decimal::fromString(sql("select sum(cass) " + stat + "where x.tip in (1, 4)")));
    EXPECT_EQ(s.casColaboratori, Decimal::fromString(sql("select sum(cas) " + stat + "where x.tip in (2, 4)")));
    EXPECT_EQ(s.totalBrut, Decimal::fromString(sql("select sum(salbrut) " + stat + "where x.tip <> 0")));
    // Guards the comparisons above: with an empty pay sheet both sides could be zero and agree
    // without proving anything.
    EXPECT_FALSE(s.totalBrut.isZero());
}

TEST_F(ViramenteDb, SectionMarksCostCentreAndCards)
{
    // Starts with every section marked, so the check below fails if the run only sets marks and
    // does not clear the ones left from before.
    db().exec(QStringLiteral("update %1 set selectat = true").arg(t("sectii")));
    auto rez = CalculeazaViramente(*company, {{true, false, true}});
    ASSERT_TRUE(rez);
    EXPECT_EQ(sql("select string_agg(denumire, ',' order by denumire) from %1.sectii where selectat"),
              "A PRODUCTIE,D ADMINISTRATORI");
    // Section B has an employee and is left out, so this is no longer a run over the whole
    // company.
    EXPECT_FALSE(rez->stare.selectie.toateSectiile);
    // The payments of A and D: 1000 + 2000 in settlements and 2 x 50 in advances, the
    // collaborator's 300 staying out.
    SumeCard card = CitesteSumeCard(*company, rez->stare.selectie.incluse);
    EXPECT_EQ(card.lichidare, Decimal(3000));
    EXPECT_EQ(card.avans, Decimal(100));
    // the cost centre narrows the rows, not the card payments of the ticked sections
    rez = CalculeazaViramente(*company, {{true, true, true}, 2});
    ASSERT_TRUE(rez);
    // Only the second employee belongs to cost centre 2.
    EXPECT_EQ(rez->stare.nrSalariati, 1);
    EXPECT_EQ(rez->stare.nrColaboratori, 0);
    EXPECT_EQ(rez->stare.totalIncadrare, Decimal::fromString(sql("select seflucrat from %1.calcul_stat(-1, 3, 2011, " +
                                                                  QString::number(b) + ", 0, 1)")));
    card = CitesteSumeCard(*company, rez->stare.selectie.incluse);
    // 1000 + 2000 + 300: all the ticked sections again, whatever the cost centre.
    EXPECT_EQ(card.lichidare, Decimal(3300));
}

TEST_F(ViramenteDb, NoWorkingDaysStopsWithTheMarksCleared)
{
    // The old marks must be gone even though the computation gives no result, so the clearing has
    // to come before the early return.
    db().exec(QStringLiteral("update %1 set selectat = true").arg(t("sectii")));
    db().exec(QStringLiteral("update %1 set zilelucratoare = 0").arg(t("parametri")));
    EXPECT_FALSE(CalculeazaViramente(*company, {{true, true, true}}));
    EXPECT_EQ(n("select count(*) from %1.sectii where selectat"), 0);
}

TEST_F(ViramenteDb, DefaultsOfAMonthWithoutParameters)
{
    // SetUp wrote parameters for March only, so April has no row and the reader falls back on its
    // defaults: day count and wages get values, percentages and the average head count stay at 0.
    company->setPeriod(4, 2011);
    const ParametriViramente p = CitesteParametriViramente(*company);
    EXPECT_FALSE(p.gasit);
    EXPECT_EQ(p.zileLucratoare, 21);
    EXPECT_EQ(p.salmediu, Decimal(1270));
    EXPECT_EQ(p.salminim, Decimal(390));
    EXPECT_TRUE(p.procentCasAngajator.isZero());
    EXPECT_TRUE(p.nrMediu.isZero());
    // Back to a month that has a row: the stored wage replaces the default, and the pension rate
    // is 20.8 although SetUp did not write it.
    company->setPeriod(3, 2011);
    const ParametriViramente q = CitesteParametriViramente(*company);
    EXPECT_EQ(q.salminim, Decimal(670));
    EXPECT_EQ(q.procentCasAngajator, Decimal::fromString(u"20.8"));
}

TEST_F(ViramenteDb, DeductionsToTransferByCostCentre)
{
    db().exec(QStringLiteral("insert into %1 (id, denumire, apare, dinavans) values (61, 'CHIRIE', true, false),"
                             " (62, 'ASCUNSA', false, false), (63, 'DIN AVANS', true, true)").arg(t("retineri")));
    // Both employees get the same three deductions, so whatever is missing from the result is
    // missing because of the flags of its type and not for want of amounts.
    for (int tip : {61, 62, 63})
        for (qlonglong id : {a, b})
            db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, suma) values ($1, $2, 3, 2011, $3)")
                          .arg(t("persoaneretineri")),
                      {id, tip, id == a ? 40 : 70});
    QList<RetinereDeVirat> r = RetineriDeVirat(*company, std::nullopt);
    // Only CHIRIE is both shown and not taken from the advance. The size is asserted because the
    // next lines index the list.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].denumire, "CHIRIE");
    EXPECT_EQ(r[0].total, Decimal(110));
    // Cost centre 1 holds just the first employee, hence 40 of the 110.
    r = RetineriDeVirat(*company, 1);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].total, Decimal(40));
    const TotaluriConventii conv = CitesteConventii(*company);
    EXPECT_EQ(conv.numar, 0);
    EXPECT_TRUE(conv.cas.isZero());
}

TEST_F(ViramenteDb, EveryCompanyHasTheStatutoryObligations)
{
    EXPECT_EQ(count(QStringLiteral("select count(distinct identificator) from %1 where id_retinere = -1 and identificator between 1 and 19")
                        .arg(t("obligatii"))),
              0); // the suite empties the tables; a new schema holds them:
    // A schema of its own, as the fixture's tables are emptied for the suite. The check that
    // follows is an EXPECT, so a wrong count still reaches the drop and leaves no schema behind
    // for the next run.
    zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0002"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zovirav0002.obligatii where id_retinere = -1 and identificator between 1 and 19"
                                   " and contd = '' and contc = ''")),
              19);
    db().exec(QStringLiteral("drop schema zovirav0002 cascade"));
}

TEST_F(ViramenteDb, IncentivesInTheBasesBefore2008AndBeforeOctober2008)
{
    // the incentives enter the bases' gross from 2008 and leave the CCI base before October 2008
    struct {
        int luna, anul;
        int bruta, cci; // the gross's addition and the CCI base's, on 300 lei of incentives
    } cazuri[] = {{12, 2007, 0, -300}, {9, 2008, 300, 0}, {10, 2008, 300, 300}, {3, 2011, 300, 300}};
    for (const auto &c : cazuri) {
        // Clears the pay rows of SetUp and of the round before, so that the month holds only the
        // two rows added below.
        db().exec(QStringLiteral("delete from %1").arg(t("salarizare")));
        // March 2011 already has its parameters from SetUp; the conflict clause lets that round
        // pass.
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu) values ($1, $2, 21, 670, 2022)"
                                 " on conflict do nothing").arg(t("parametri")), {c.luna, c.anul});
        // One employee without incentives and one with 300, on the same tariff and hours, so the
        // difference between their bases is the effect of the incentives alone.
        for (int stim : {0, 300})
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate, stimulente) values ($1, $2, $3, 1500, 168, $4)")
                          .arg(t("salarizare")),
                      {stim == 0 ? a : b, c.luna, c.anul, stim});
        // a and b earn 1500 and 2500 in the fixture; b's row here has the same tariff as a's
        const auto r = db().exec(QStringLiteral("select idpers, baza_bruta, baza_cci from %1.calcul_baze_angajator($1, $2, 0) order by idpers")
                                     .arg(company->schema()),
                                 {c.luna, c.anul});
        // Asserted before the rows are indexed. Sorting by id puts the first employee added, the
        // one without incentives, in row 0.
        ASSERT_EQ(r.rowCount(), 2) << c.anul << "/" << c.luna;
        EXPECT_EQ(r.text(1, 1).toLongLong() - r.text(0, 1).toLongLong(), c.bruta) << c.anul << "/" << c.luna;
        // A value of -300 means the incentives make the CCI base smaller than that of an employee
        // who had none.
        EXPECT_EQ(r.text(1, 2).toLongLong() - r.text(0, 2).toLongLong(), c.cci) << c.anul << "/" << c.luna;
    }
}

TEST_F(ViramenteDb, TheCountIsToldBeforeEachSectionSummed)
{
    QList<std::pair<int, int>> pasi;
    // The callback gets the number of sections done and the total; the pairs are kept in order so
    // that both the sequence and the number of calls can be checked.
    const auto rez = CalculeazaViramente(*company, {{true, true, true}}, [&](int facut, int total) { pasi.append({facut, total}); });
    ASSERT_TRUE(rez);
    const int n = int(rez->stare.selectie.incluse.size());
    ASSERT_GE(n, 2);
    ASSERT_EQ(pasi.size(), n);
    // The count starts at 0 and ends at n - 1, because each call comes before its section: with
    // three sections the pairs are 0/3, 1/3 and 2/3, and 3/3 is not sent.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(pasi[i], std::make_pair(i, n)) << i;
    // The same sums as a run without the count.
    const auto fara = CalculeazaViramente(*company, {{true, true, true}});
    ASSERT_TRUE(fara);
    // Running again over the same month gives equal figures, so neither the callback nor the marks
    // written by the first run change the result.
    EXPECT_EQ(fara->stare.bazaSanatate, rez->stare.bazaSanatate);
    EXPECT_EQ(fara->stare.nrSalariati, rez->stare.nrSalariati);
}
