// The gross-from-net searches against the server's own pay calculation: the realisations found
// give, through calcul_stat, exactly the wanted net or the wanted addition.

#include "companyfixture.h"

#include <deducere.h>
#include <netbrut.h>
#include <pontajdate.h>

#include <dataset.h>
#include <seedtexts.h>

namespace {

using namespace zv::core;

// The law of the month as the parameters hold it: minimum and average wage, the employee's rates.
struct Lege {
    int luna, anul, salminim, salmediu;
    const char *cas;
};
const Lege kLuni[] = {{3, 2009, 600, 1693, "10.5"}, {9, 2010, 600, 1836, "10.5"}, {3, 2011, 670, 2022, "10.5"},
                      {6, 2012, 700, 2117, "10.5"}, {11, 2014, 900, 2298, "10.5"}, {8, 2015, 1050, 2415, "10.5"}, {3, 2016, 1050, 2681, "10.5"}, {6, 2017, 1450, 3131, "10.5"}};

class NetBrutServerTest : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        section = addSection(QStringLiteral("PRODUCTIE"));
    }

    void month(const Lege &l, bool acord = false)
    {
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu, procentsomajangajat, "
                                 "procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala, acord) "
                                 "values ($1, $2, 21, $3, $4, 0.5, $5, 5.5, $6, $7, $8)")
                      .arg(t("parametri")),
                  {l.luna, l.anul, l.salminim, l.salmediu, QString::fromLatin1(l.cas), 16,
                   l.anul >= 2016 ? 300 : 250, acord});
    }

    qlonglong person(const Lege &l, int tarifar, int dependants, bool baseJob)
    {
        const qlonglong id = addEmployee(section, QStringLiteral("POP"));
        db().exec(QStringLiteral("update %1 set orepezi = 8, arefunctiedebaza = $2 where id = $1").arg(t("personal")),
                  {id, baseJob});
        for (int i = 0; i < dependants; ++i)
            db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'COPIL')").arg(t("coasigurati")), {id});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, $3, $4, 168)")
                      .arg(t("salarizare")),
                  {id, l.luna, l.anul, tarifar});
        return id;
    }

    // The employee's pay-sheet row as the server computes it.
    std::unique_ptr<zv::data::Query> calcul(const Lege &l, qlonglong idpers)
    {
        auto q = std::make_unique<zv::data::Query>();
        q->setConnection(&db());
        q->setSql(QStringLiteral("select * from zovirav0001.calcul_stat(-1, :luna, :anul, :idpers, 0, 1)"));
        q->setParam(QStringLiteral("luna"), l.luna);
        q->setParam(QStringLiteral("anul"), l.anul);
        q->setParam(QStringLiteral("idpers"), idpers);
        q->open();
        return q;
    }

    ParametriNetBrut parametri(const Lege &l)
    {
        zv::data::Query q;
        q.setConnection(&db());
        q.setSql(QStringLiteral("select * from zovirav0001.parametri where luna = :luna and anul = :anul"));
        q.setParam(QStringLiteral("luna"), l.luna);
        q.setParam(QStringLiteral("anul"), l.anul);
        q.open();
        ParametriNetBrut p = parametriNetBrut(q, tabelDeducere(*company, l.anul));
        p.plafonCas = plafonCasLuna(*company, l.anul, l.luna);
        return p;
    }

    qlonglong section = 0;
};

TEST_F(NetBrutServerTest, TheRealisationsFoundGiveTheWantedNetOnTheServer)
{
    struct Case {
        ModNetBrut mod;
        int tarifar, dependants;
        bool baseJob, faraConcedii, tolvina, acord, adaosNegativ;
        qint64 n;
        // a certificate in the month: 0 none, 1 ordinary illness (5 days of the employer, 3 of the
        // health fund), 2 a work accident (3 days of the employer, 2 of the work-accident fund), 3
        // maternity (5 days of the health fund)
        int concediu = 0;
    };
    const Case cases[] = {
        {ModNetBrut::RealizariNete, 700, 0, true, false, false, false, false, 1500},
        {ModNetBrut::RealizariNete, 700, 2, true, true, false, false, false, 1100},
        {ModNetBrut::RealizariNete, 1200, 6, true, true, true, true, false, 2300},
        {ModNetBrut::RealizariNete, 900, 0, false, false, true, false, false, 1800},
        {ModNetBrut::RealizariNete, 0, 1, true, false, false, false, false, 806},    // around a gross of 1000
        {ModNetBrut::RealizariNete, 0, 0, true, false, false, false, false, 2170},   // around a gross of 3000
        {ModNetBrut::AdaosNet, 1500, 0, true, false, false, false, false, 300},
        {ModNetBrut::AdaosNet, 1500, 3, true, true, true, false, false, 125},
        {ModNetBrut::AdaosNet, 2500, 0, false, false, false, false, true, -200},
        // the indemnities bear no unemployment contribution on the server: neither in the search
        {ModNetBrut::RealizariNete, 700, 0, true, false, false, false, false, 1500, 1},
        {ModNetBrut::RealizariNete, 0, 2, true, false, false, false, false, 2600, 1},
        {ModNetBrut::AdaosNet, 1500, 1, true, false, false, false, false, 300, 1},
        // and every indemnity of the sheet's gross counts in the search's
        {ModNetBrut::RealizariNete, 700, 0, true, false, false, false, false, 1500, 2},
        {ModNetBrut::AdaosNet, 1500, 1, true, false, false, false, false, 300, 2},
        {ModNetBrut::RealizariNete, 700, 1, true, false, false, false, false, 1500, 3},
        {ModNetBrut::AdaosNet, 1500, 0, true, false, false, false, false, 300, 3},
        // above the pension contribution's cap the addition bears none, in the search as on the sheet
        {ModNetBrut::AdaosNet, 16000, 0, true, false, false, false, false, 500},
    };
    int checked = 0;
    for (const Lege &l : kLuni)
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1.%2 mode %3 n %4").arg(l.luna).arg(l.anul).arg(int(c.mod)).arg(c.n).toStdString());
            db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
            db().exec(QStringLiteral("delete from %1").arg(t("salarizare")));
            db().exec(QStringLiteral("delete from %1").arg(t("coasigurati")));
            db().exec(QStringLiteral("delete from %1").arg(t("concediimedicale")));
            month(l, c.acord);
            const qlonglong id = person(l, c.tarifar, c.dependants, c.baseJob);
            if (c.concediu > 0) {
                const char *certificat[] = {"", "'01', 5, 268, 3, 161, 0, 0, 0, 0", "'03', 0, 0, 0, 0, 3, 214, 2, 143",
                                            "'08', 0, 0, 5, 365, 0, 0, 0, 0"};
                db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, cod, zilecmu, sumacmu, zilecma, sumacma, "
                                         "zilecmru, sumacmru, zilecmr, sumacmr) values ($1, $2, $3, %2)")
                              .arg(t("concediimedicale"), QLatin1String(certificat[c.concediu])),
                          {id, l.luna, l.anul});
            }
            if (c.mod == ModNetBrut::AdaosNet)  // realisations already on the row stay counted
                db().exec(QStringLiteral("update %1 set sumaacord = 150 where idpers = $1").arg(t("salarizare")), {id});
            const auto before = calcul(l, id);
            ASSERT_FALSE(before->isEmpty());
            ParametriNetBrut p = parametri(l);
            p.netBrutFaraConcedii = c.faraConcedii;
            p.tolvina = c.tolvina;
            PersoanaNetBrut pers;
            pers.arefunctiedebaza = c.baseJob;
            pers.dependenti = numarDependenti(*company, id);
            const qint64 salnet = intreg(*before, "salnet");
            const std::optional<qint64> g = realizariDinNet(c.mod, c.n, calculPersoana(*before), p, pers, c.adaosNegativ);
            ASSERT_TRUE(g.has_value());
            db().exec(QStringLiteral("update %1 set sumaacord = $2 where idpers = $1").arg(t("salarizare")), {id, *g});
            const auto after = calcul(l, id);
            EXPECT_EQ(intreg(*after, "salnet"), c.mod == ModNetBrut::RealizariNete ? c.n : salnet + c.n)
                << "sumaacord " << *g;
            ++checked;
        }
    EXPECT_EQ(checked, int(std::size(kLuni) * std::size(cases)));
}

TEST_F(NetBrutServerTest, TheServerAndTheSearchesTakeTheSamePersonalDeduction)
{
    // From 2016 the gross is first rounded to the leu, then the deduction raised to a multiple of
    // ten: 1999.4 -> 1999 -> 300 x 1001 / 1500 = 200.2 -> 210; 1999.5 -> 2000 -> 200.
    struct Case {
        int anul;
        const char *vbl;
        int dependants;
        int deducere;
    } const cases[] = {
        {2016, "1999.40", 0, 210}, {2016, "1999.50", 0, 200}, {2016, "1500.49", 0, 300}, {2016, "1500.50", 0, 300},
        {2016, "2000", 4, 540}, {2016, "2990", 0, 10}, {2016, "3000.49", 0, 0}, {2017, "1500", 6, 800},
        {2015, "1999.40", 0, 130}, {2015, "1000.01", 1, 350}, {2012, "2999.99", 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.anul << " " << c.vbl << " with " << c.dependants);
        const int base = c.anul >= 2016 ? 300 : 250;
        const QVariant server = db().scalar(QStringLiteral("select zovirav0001.zv_deducere($1, $2::numeric, $3, $4)"),
                                            {c.anul, QString::fromLatin1(c.vbl), c.dependants, base});
        EXPECT_EQ(server.toString().toStdString(), std::to_string(c.deducere));
        // The client reads the year's table of the law's figures, as the server does.
        EXPECT_EQ(zv::core::deducerePersonala(zv::core::tabelDeducere(*company, c.anul),
                                              zv::rtl::Decimal::fromString(QString::fromLatin1(c.vbl)), c.dependants,
                                              zv::rtl::Decimal(base)),
                  zv::rtl::Decimal(c.deducere));
    }
}

TEST_F(NetBrutServerTest, NothingIsWrittenWithoutTheEmployeesRowOrAWholeAmount)
{
    const Lege &l = kLuni[2];
    month(l);
    const qlonglong id = person(l, 1000, 0, true);
    const auto row = calcul(l, id);
    const CalculPersoana c = calculPersoana(*row);
    ParametriNetBrut p = parametri(l);
    // "Realizari nete" below what the fixed part already gives: only a negative amount would do
    EXPECT_EQ(realizariDinNet(ModNetBrut::RealizariNete, 100, c, p, {}, true), std::nullopt);
    // a negative addition without adaosNegativ
    EXPECT_EQ(realizariDinNet(ModNetBrut::AdaosNet, -100, c, p, {}, false), std::nullopt);
    // the server gives no row for an employee of no pay row
    const auto none = calcul(l, id + 1000);
    EXPECT_TRUE(none->isEmpty());
}

} // namespace
