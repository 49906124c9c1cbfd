// The gross bonus found for a wanted net, paid with the month's pay, against the server's own pay
// calculation: written to the pay row, it raises the month's net by exactly the wanted amount.

#include "companyfixture.h"

#include <pay/prime.h>
#include <pontajdate.h>

#include <dataset.h>
#include <seedtexts.h>

namespace {

using namespace zv::personnel;
using zv::core::intreg;

// A month with its minimum and average wage, the figures that differ between the runs; the rates
// are the same for all and are written by month().
struct Lege {
    int luna, anul, salminim, salmediu;
};
// The months lie in three different years, so the deduction table and the contribution cap are
// looked up afresh for each.
const Lege kLuni[] = {{3, 2011, 670, 2022}, {6, 2012, 700, 2117}, {11, 2014, 900, 2298}};

// Writes one month and one person, then offers two views of them: calcul() runs the server's pay
// calculation, parametri() turns the stored month into the input of the search. Both start from
// the same row, so a difference in the net comes from the arithmetic and not from the figures.
class PrimeServerTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, which must be called by name, and first,
        // because the next line already uses the connection.
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        // The base set-up has to come before the section is added to the company's tables.
        CompanyTest::SetUp();
        section = addSection(QStringLiteral("PRODUCTIE"));
    }

    void month(const Lege &l, int tipsalarizare = 0)
    {
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu, procentsomajangajat, "
                                 "procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala, "
                                 "tipsalarizare) values ($1, $2, 21, $3, $4, 0.5, 10.5, 5.5, 16, 250, $5)")
                      .arg(t("parametri")),
                  {l.luna, l.anul, l.salminim, l.salmediu, tipsalarizare});
    }

    // Stores what the server needs to know about the person. The test fills PersoanaNetBrut with
    // the same baseJob and debit by hand, so the two must be kept in step.
    qlonglong person(const Lege &l, int tarifar, int dependants, bool baseJob, int debit)
    {
        const qlonglong id = addEmployee(section, QStringLiteral("POP"));
        db().exec(QStringLiteral("update %1 set orepezi = 8, arefunctiedebaza = $2 where id = $1").arg(t("personal")),
                  {id, baseJob});
        for (int i = 0; i < dependants; ++i)
            db().exec(QStringLiteral("insert into %1 (idpers, nume, esteinintretinere) values ($1, 'COPIL', true)")
                          .arg(t("coasigurati")),
                      {id});
        // 168 hours are the 21 working days of month() at 8 hours a day, a full month, so the
        // whole tarifar is earned.
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate, debit_impozit) "
                                 "values ($1, $2, $3, $4, 168, $5)")
                      .arg(t("salarizare")),
                  {id, l.luna, l.anul, tarifar, debit});
        return id;
    }

    // Handed over as a pointer so that the caller can hold the results from before and after the
    // bonus side by side.
    std::unique_ptr<zv::data::Query> calcul(const Lege &l, qlonglong idpers)
    {
        auto q = std::make_unique<zv::data::Query>();
        q->setConnection(&db());
        // The schema is written out here, unlike the tables named through t(), so the fixture's
        // company must be the one in zovirav0001.
        q->setSql(QStringLiteral("select * from zovirav0001.calcul_stat(-1, :luna, :anul, :idpers, 0, 1)"));
        q->setParam(QStringLiteral("luna"), l.luna);
        q->setParam(QStringLiteral("anul"), l.anul);
        q->setParam(QStringLiteral("idpers"), idpers);
        q->open();
        return q;
    }

    zv::core::ParametriNetBrut parametri(const Lege &l)
    {
        zv::data::Query q;
        q.setConnection(&db());
        q.setSql(QStringLiteral("select * from zovirav0001.parametri where luna = :luna and anul = :anul"));
        q.setParam(QStringLiteral("luna"), l.luna);
        q.setParam(QStringLiteral("anul"), l.anul);
        q.open();
        zv::core::ParametriNetBrut p = zv::core::parametriNetBrut(q, zv::core::tabelDeducere(*company, l.anul));
        // The cap is set separately, after the conversion of the row, as it depends on the year
        // and the month.
        p.plafonCas = zv::core::plafonCasLuna(*company, l.anul, l.luna);
        return p;
    }

    qlonglong section = 0;
};

TEST_F(PrimeServerTest, TheGrossFoundGivesTheWantedNetThroughTheServer)
{
    struct Case {
        int tarifar, dependants;
        bool baseJob;
        int debit;
        qint64 n;
        // a certificate in the month: 1 maternity (5 days of the health fund), 2 a work accident
        // (3 days of the employer, 2 of the work-accident fund)
        int concediu = 0;
    };
    // The last case must exceed the cap in all three months: five average wages are 10110, 10585
    // and 11490 lei, all below 16000.
    const Case cases[] = {
        {1500, 0, true, 0, 300},  {700, 2, true, 0, 150},   {1200, 6, true, 0, 1000}, {900, 0, false, 0, 250},
        {0, 1, true, 0, 700},     {2500, 0, true, 40, 500}, {600, 3, true, 0, 1},
        {1500, 0, true, 0, 300, 1}, {1500, 1, true, 0, 300, 2},
        // above the pension contribution's cap (5 average wages) the bonus bears none
        {16000, 0, true, 0, 1000},
    };
    int checked = 0;
    for (const Lege &l : kLuni)
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1.%2 tarifar %3 n %4").arg(l.luna).arg(l.anul).arg(c.tarifar).arg(c.n).toStdString());
            // The cases share one test, so the rows of the previous one are cleared first; a
            // second parametri row for the same month would spoil the lookup. The employees stay,
            // but every case works with a new id.
            for (const char *table : {"parametri", "salarizare", "coasigurati", "concediimedicale"})
                db().exec(QStringLiteral("delete from %1").arg(t(table)));
            month(l);
            const qlonglong id = person(l, c.tarifar, c.dependants, c.baseJob, c.debit);
            // The certificate goes in before the first calculation, so both nets include it and
            // their difference is the bonus alone. The chosen text fills the seven columns from
            // cod to sumacmr.
            if (c.concediu > 0)
                db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, cod, zilecma, sumacma, zilecmru, sumacmru, zilecmr, "
                                         "sumacmr) values ($1, $2, $3, %2)")
                              .arg(t("concediimedicale"), c.concediu == 1 ? QStringLiteral("'08', 5, 365, 0, 0, 0, 0")
                                                                          : QStringLiteral("'03', 0, 0, 3, 214, 2, 143")),
                          {id, l.luna, l.anul});
            const auto before = calcul(l, id);
            ASSERT_FALSE(before->isEmpty());
            zv::core::PersoanaNetBrut pers;
            pers.arefunctiedebaza = c.baseJob;
            pers.debit_impozit = c.debit;
            pers.dependenti = zv::core::numarDependenti(*company, id);
            // The search starts from the month without the bonus. It may end without a match, so
            // the value is tested before it is used.
            const std::optional<qint64> g =
                brutDinNetCautare(c.n, zv::core::calculPersoana(*before), {}, parametri(l), pers);
            ASSERT_TRUE(g.has_value());
            // Contributions and tax can only reduce the bonus, so the gross is never below the
            // wanted net.
            EXPECT_GE(*g, c.n);
            db().exec(QStringLiteral("update %1 set primabruta = $2 where idpers = $1").arg(t("salarizare")), {id, *g});
            const auto after = calcul(l, id);
            // Exact to the leu: for a wanted 300, the server's second net must be the first plus
            // 300, with no tolerance for rounding.
            EXPECT_EQ(intreg(*after, "salnet"), intreg(*before, "salnet") + c.n) << "primabruta " << *g;
            ++checked;
        }
    // Three months by ten cases make 30 rounds, all of which must have reached the comparison.
    EXPECT_EQ(checked, int(std::size(kLuni) * std::size(cases)));
}

} // namespace
