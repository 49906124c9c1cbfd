// The bonus breakdown, the deductions statement and the cash-desk payment list against the
// payroll engine's functions, read back from their PDFs: groups by section with their totals,
// the totals of every bonus type kept by type, the kinds of the deductions statement and who is
// paid at the cash desk.
#include "reportsfixture.h"

#include <qrliste.h>

#include <dataset.h>

using namespace zv::reports;
using zv::rtl::Decimal;
using zv::test::PaginaPdf;

namespace {

// Two sections in two work points, so a total can be followed by hand: ADMINISTRATIV holds BALAN
// alone and its totals are BALAN's own figures, while PRODUCTIE sums ALBU and CRISAN. Each test
// adds what else it needs before deschide() and then prints several times with one report object,
// which also shows that a run starts clean.
class Liste : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        const int nord = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('NORD') returning id")).toInt();
        const int sud = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('SUD') returning id")).toInt();
        punctNord = nord;
        productie = sectie(QStringLiteral("PRODUCTIE"), 1, nord);
        administrativ = sectie(QStringLiteral("ADMINISTRATIV"), 1, sud);
        albu = angajat(productie, QStringLiteral("ALBU"), 700);
        balan = angajat(administrativ, QStringLiteral("BALAN"), 1000, 1, 2011, 1);
        crisan = angajat(productie, QStringLiteral("CRISAN"), 1500);
        // Deduction 62, NIMENI, is given to nobody: it is there for the statement without lines.
        db().exec(QStringLiteral(
            "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'FIX', false, 2);"
            "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
            "(61, 'CHIRIE', false, 1, 0, false, false, false), (62, 'NIMENI', false, 2, 0, false, false, false)"));
        // FIX goes to ALBU and BALAN, hence 200 over both sections and 100 for ADMINISTRATIV
        // alone; CRISAN has only the 10 percent of VECHIME.
        db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                                 "($1, 82, 1, 2011, 0, 100, 0), ($2, 82, 1, 2011, 0, 100, 0), ($3, 81, 1, 2011, 10, 0, 0)"),
                  {albu, balan, crisan});
        // In PRODUCTIE 40 + 55 makes the 95 expected below; with BALAN's 300 the whole statement
        // asks for 395.
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values "
                                 "($1, 61, 1, 2011, 0, 40), ($2, 61, 1, 2011, 0, 300), ($3, 61, 1, 2011, 0, 55)"),
                  {albu, balan, crisan});
    }

    int punctNord = 0, productie = 0, administrativ = 0, albu = 0, balan = 0, crisan = 0;
};

TEST_F(Liste, BonusBreakdownBySectionWithTheTotalOfEachType)
{
    // 45 types: the totals are kept by type, so a type after the 40th adds up too.
    for (int i = 0; i < 43; ++i)
        db().exec(QStringLiteral("insert into sporuri (id, denumire, permanent, modcalcul) values ($1, $2, false, 2)"),
                  {200 + i, QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'))});
    // T42 comes 44th by name, after FIX and T00 to T41, so its 33 lies past the fortieth type.
    db().exec(QStringLiteral("insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) values "
                             "($1, 242, 1, 2011, 0, 33, 0)"),
              {albu});
    deschide();
    TqrDetaliiSporuri r(*dm, *extra);
    TiparesteDesfasuratorSporuri(*dm, *extra, r, FelCentralizator::General, {}, arata(QStringLiteral("sporuri")));
    const QString t = tot(printed.at(0));
    // The expected amount is asked of the engine function with CRISAN's salary of 1500 instead of
    // being written here.
    const QString vechime = val(QStringLiteral("select sumastat::text from calcul_sporuri($1, 1, 2011, 168, 8, 1500, 0, 0) where idspor = 81"),
                                {crisan});
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA Centralizator sporuri Ianuarie - 2011"))) << t.toStdString();
    // One unbroken string checks the order as well as the amounts: sections by name, though
    // PRODUCTIE was created first, and the types by name inside each.
    EXPECT_TRUE(t.contains(QStringLiteral("Sectia ADMINISTRATIV FIX 100 Sectia PRODUCTIE FIX 100 T42 33 VECHIME ") + vechime))
        << t.toStdString();
    // The first 27 types by name: FIX, T00 .. T24, VECHIME is the 45th and does not print.
    EXPECT_TRUE(t.contains(QStringLiteral("FIX = 200")));
    // A type that nobody received still prints, with zero.
    EXPECT_TRUE(t.contains(QStringLiteral("T00 = 0")));
    // FIX is the first and T00 the second, so T25 is the 27th and last to print; T26 is the 28th.
    EXPECT_TRUE(t.contains(QStringLiteral("T25 = 0")));
    EXPECT_FALSE(t.contains(QStringLiteral("T26 =")));
    EXPECT_FALSE(t.contains(QStringLiteral("VECHIME =")));
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));
    // total() takes the type's id as text and also answers for types left off the page, here the
    // 44th and the 45th.
    EXPECT_EQ(FormatGeneral(r.total(QStringLiteral("242"))), QStringLiteral("33"));
    EXPECT_EQ(FormatGeneral(r.total(QStringLiteral("81"))), vechime);

    // Each run appends to printed, so without clearing it at(0) would still be the first run's
    // pages.
    printed.clear();
    TiparesteDesfasuratorSporuri(*dm, *extra, r, FelCentralizator::Selectiv, {administrativ}, arata(QStringLiteral("selectiv")));
    const QString s = tot(printed.at(0));
    EXPECT_FALSE(s.contains(QStringLiteral("PRODUCTIE")));
    EXPECT_TRUE(s.contains(QStringLiteral("FIX = 100"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("T42")) == false);
    // Zero and not the earlier 33: the totals inside the report object start again with each run.
    EXPECT_EQ(FormatGeneral(r.total(QStringLiteral("242"))), QStringLiteral("0"));
}

TEST_F(Liste, DeductionsStatementBySectionAndItsKinds)
{
    deschide();
    TqrBorderouRetineri r(*dm, *extra);
    // What is really withheld from BALAN may be less than the 300 asked, so the engine gives it
    // and the difference is worked out from it below.
    const QString retinut = val(QStringLiteral("select sumastat::text from calcul_borderou_retinere(1, 2011, 61, false, false) "
                                               "where idpers = $1"),
                                {balan});
    TiparesteBorderouRetineri(*dm, *extra, r, FelBorderou::General, 61, {}, {}, arata(QStringLiteral("borderou")));
    QString t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("Borderou retineri CHIRIE Ianuarie - 2011"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("medicale asigurari")));
    EXPECT_TRUE(t.contains(QStringLiteral("Debit luna urmatoare")));
    // Sections in turn, each with its employees and its totals.
    const QString marcaAlbu = db().scalar(QStringLiteral("select marca from personal where id = $1"), {albu}).toString();
    // After the name come the sum asked, the sum withheld and what is left for next month: 40, 40
    // and 0.
    EXPECT_TRUE(t.contains(QStringLiteral("PRODUCTIE 1 %1 ALBU ION 40 40 0").arg(marcaAlbu))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL PRODUCTIE 95 95 0")));
    // The amount must be a whole number here, as toInt() gives 0 for a text with decimals.
    const int dif = 300 - retinut.toInt();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL ADMINISTRATIV 300 %1 %2").arg(retinut).arg(dif)));
    // PRODUCTIE is withheld in full, so the general total adds its 95 to both sums and the
    // difference is BALAN's alone.
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 395 %1 %2").arg(95 + retinut.toInt()).arg(dif)));
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina: 1")));
    // The section's two employees stand in one group; a group broken in two would print this total
    // twice.
    EXPECT_EQ(t.count(QStringLiteral("TOTAL PRODUCTIE")), 1);

    printed.clear();
    // NORD holds only PRODUCTIE, so the total falls from 395 to 95.
    TiparesteBorderouRetineri(*dm, *extra, r, FelBorderou::PuncteLucru, 61, {}, {punctNord, QStringLiteral("NORD")},
                              arata(QStringLiteral("punct")));
    t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("NORD")));
    EXPECT_FALSE(t.contains(QStringLiteral("ADMINISTRATIV")));
    EXPECT_FALSE(t.contains(QStringLiteral("Debit luna urmatoare")));
    // Found without a third figure and not found with one: this kind drops the amount carried to
    // next month.
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 95 95"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("TOTAL 95 95 0")));

    printed.clear();
    TiparesteBorderouRetineri(*dm, *extra, r, FelBorderou::Selectiv, 61, {administrativ}, {}, arata(QStringLiteral("sel")));
    t = tot(printed.at(0));
    EXPECT_FALSE(t.contains(QStringLiteral("PRODUCTIE")));
    // The blank after 300 ends the number, so a longer amount starting with 300 does not match.
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 300 ")));

    printed.clear();
    // Nobody has deduction 62: one page must still come out, with its title and zero totals, and
    // the query must be closed afterwards.
    TiparesteBorderouRetineri(*dm, *extra, r, FelBorderou::ConcediiAsigurari, 62, {}, {}, arata(QStringLiteral("nimeni")));
    ASSERT_EQ(printed.at(0).size(), 1);
    t = tot(printed.at(0));
    EXPECT_TRUE(t.contains(QStringLiteral("medicale asigurari")));
    EXPECT_TRUE(t.contains(QStringLiteral("NIMENI")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 0 0 0")));
    EXPECT_FALSE(extra->qBorderouRetinere.isActive());
}

TEST_F(Liste, CashDeskListWithoutTheEmployeesPaidWhollyOnCard)
{
    db().exec(QStringLiteral("insert into banci (id, denumire) values (1, 'BANCA')"));
    // ALBU: the whole rest on card; CRISAN: part of it.
    db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) select idpers, 1, 2011, 1, "
                             "restplata_cu_card from calcul_stat(-1, 1, 2011, $1, 0, 1)"),
              {albu});
    db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, sumalichidare) values ($1, 1, 2011, 1, 100)"),
              {crisan});
    deschide();
    TqrListaPlata r(*dm);
    TiparesteListaPlata(*dm, r, {productie, administrativ}, arata(QStringLiteral("lista")));
    QString t = tot(printed.at(0));
    // Asked after the card rows are in, for one employee: -1 stands in the place of the section
    // and the id selects the person.
    const QString restBalan = val(QStringLiteral("select restplata::text from calcul_stat(-1, 1, 2011, $1, 0, 1)"), {balan});
    const QString restCrisan = val(QStringLiteral("select restplata::text from calcul_stat(-1, 1, 2011, $1, 0, 1)"), {crisan});
    EXPECT_TRUE(t.contains(QStringLiteral("LISTA PLATA CASIERIE pentru luna Ianuarie 2011"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU")));
    EXPECT_TRUE(t.contains(QStringLiteral("BALAN ION 1800101226701 MUNCITOR ") + restBalan)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CRISAN ION 1800101226701 MUNCITOR ") + restCrisan));
    EXPECT_TRUE(t.contains(QStringLiteral("Total general ") +
                           FormatGeneral(Decimal::fromString(restBalan) + Decimal::fromString(restCrisan))));
    EXPECT_TRUE(t.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,")));

    printed.clear();
    TiparesteListaPlata(*dm, r, {administrativ}, arata(QStringLiteral("sectie")));
    t = tot(printed.at(0));
    EXPECT_FALSE(t.contains(QStringLiteral("CRISAN")));

    // Universities: the pay rows of every section without a card amount.
    db().exec(QStringLiteral("update parametri set tipsalarizare = 3"));
    // 123 is written straight into the pay row, unlike anything the engine would work out, so
    // finding it on the list proves that the stored amount is printed.
    db().exec(QStringLiteral("update salarizare set restplata = 123 where idpers = $1"), {balan});
    // The table was opened before the update. It is opened again to bring in the new type, then
    // put back on January 2011, the month being printed.
    dm->tParametrii.close();
    dm->tParametrii.open();
    ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {1, 2011}));
    printed.clear();
    // No section is given, yet BALAN prints. CRISAN, on the first list for the part not on card,
    // is now left out because a card row exists at all.
    TiparesteListaPlata(*dm, r, {}, arata(QStringLiteral("univ")));
    t = tot(printed.at(0));
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU")));
    EXPECT_FALSE(t.contains(QStringLiteral("CRISAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("BALAN ION 1800101226701 MUNCITOR 123"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total general 123")));
    EXPECT_FALSE(dm->qManevra.isActive());
}

} // namespace
