// The other sums of universities over a real company schema: each line saved, changed or
// deleted with the person's monthly total in the pay row, the base proposed from the earliest
// line, the statement and summary functions (a line counting for the section where the work is
// done, each summary line the sum of its statement), and the documents read back from their PDF.
#include "reportsfixture.h"
#include "secondclerk.h"

#include <altesume.h>
#include <qrstatpartial.h>

#include <cstdio>

using namespace zv::reports;
using zv::rtl::Decimal;

namespace {

// The other clerk, on the work month: ZOVIRAV_TEST_DO is "add:idpers:suma" (an hourly-pay line),
// "delete:id:idpers" or "suma:id:idpers:suma" (the line changed as the entry form changes it);
// with ZOVIRAV_TEST_PAUSE it stops inside its transaction until the test lets it go, and commits
// a second after.
const zv::test::ClerkRole kOtherClerk("other-sums-line", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    const QStringList p = qEnvironmentVariable("ZOVIRAV_TEST_DO").split(QLatin1Char(':'));
    try {
        zv::db::Transaction tx(db);
        if (p[0] == u"add") {
            LinieAlteSume l;
            l.idpers = p[1].toInt();
            l.ore = Decimal(1);
            l.bazaCalcul = 1000;
            l.suma = p[2].toLongLong();
            SalveazaLinieAlteSume(c, l);
        } else if (p[0] == u"delete") {
            StergeLinieAlteSume(c, p[1].toLongLong(), p[2].toInt(), FelAlteSume::PlataCuOra);
        } else {
            for (const LinieAlteSume &citita : LiniiAlteSume(c, p[2].toInt(), FelAlteSume::PlataCuOra))
                if (citita.id == p[1].toLongLong()) {
                    LinieAlteSume l = citita;
                    l.suma = p[3].toLongLong();
                    SalveazaLinieAlteSume(c, l, citita);
                }
        }
        if (qEnvironmentVariableIsSet("ZOVIRAV_TEST_PAUSE")) {
            zv::test::pauseHere("inside");
            db.exec(QStringLiteral("select pg_sleep(1)"));
        }
        tx.commit();
    } catch (const LinieModificataError &e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
});

class AlteSume : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011, 3);
        nord = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('NORD') returning id")).toInt();
        sud = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('SUD') returning id")).toInt();
        productie = sectie(QStringLiteral("PRODUCTIE"), 1, nord);
        vanzari = sectie(QStringLiteral("VANZARI"), 1, sud);
        albu = angajat(productie, QStringLiteral("ALBU"), 1500);
        balan = angajat(vanzari, QStringLiteral("BALAN"), 1500);
        db().exec(QStringLiteral("update personal set angajatextern = true where id = $1"), {balan});
        db().exec(QStringLiteral("update personal set orepezi = 8, idformatie = 2000, postvacant = 50, venitdela = 'LECTOR' "
                                 "where id = $1"), {albu});
        deschide();
        company.emplace(*dm->company());
    }

    LinieAlteSume linie(int idpers, FelAlteSume fel, int idgrila, const char *ore, const char *seminar, qint64 baza, qint64 suma,
                        std::optional<int> sectie = std::nullopt)
    {
        LinieAlteSume l;
        l.idpers = idpers;
        l.fel = fel;
        l.idgrila = idgrila;
        l.ore = Decimal::fromString(QString::fromLatin1(ore));
        l.oreSeminar = Decimal::fromString(QString::fromLatin1(seminar));
        l.bazaCalcul = baza;
        l.suma = suma;
        l.idsectie = sectie;
        return l;
    }

    QString pay(int idpers, const char *col)
    {
        return db().scalar(QStringLiteral("select %1::text from salarizare where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(QString::fromLatin1(col)), {idpers}).toString();
    }

    /// ALBU's two hourly-pay lines and a cumul line, BALAN's hourly-pay line done in PRODUCTIE.
    void linii()
    {
        SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 1, "4", "2", 3000, 1071));
        SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 6, "1", "0", 2000, 91));
        SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::Cumul, 1, "20", "0", 0, 119));
        SalveazaLinieAlteSume(*company, linie(balan, FelAlteSume::PlataCuOra, 2, "3", "1", 3600, 700, productie));
    }

    int nord = 0, sud = 0, productie = 0, vanzari = 0, albu = 0, balan = 0;
    std::optional<zv::core::Company> company;
};

TEST_F(AlteSume, EachSaveAndDeleteWritesThePersonsTotalOfTheKind)
{
    const qint64 id = SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 1, "4", "2", 3000, 1071));
    EXPECT_EQ(pay(albu, "sumaplora"), "1071");
    const qint64 doi = SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 6, "1", "0", 2000, 91));
    EXPECT_EQ(pay(albu, "sumaplora"), "1162");
    EXPECT_EQ(db().scalar(QStringLiteral("select denumire_treapta from cumulsialtele where id = $1"), {doi}).toString(), "LECTOR");
    // a changed line replaces its amount
    LinieAlteSume schimbata = linie(albu, FelAlteSume::PlataCuOra, 1, "4", "2", 3000, 931);
    schimbata.id = id;
    schimbata.cu115 = true;
    EXPECT_EQ(SalveazaLinieAlteSume(*company, schimbata), id);
    EXPECT_EQ(pay(albu, "sumaplora"), "1022");
    // the kinds have their own columns
    SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::Cumul, 1, "20", "0", 0, 119));
    SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::Idd, 1, "2", "0", 2800, 400));
    EXPECT_EQ(pay(albu, "sumacumul"), "119");
    EXPECT_EQ(pay(albu, "sumamasterat"), "400");
    EXPECT_EQ(pay(albu, "sumaplora"), "1022");
    // the base proposed for a position: the earliest line's, in any month and kind
    db().exec(QStringLiteral("insert into cumulsialtele (idpers, luna, anul, tip, idgrila, bazacalcul, suma) "
                             "values ($1, 12, 2010, 2, 6, 1800, 0)"), {albu});
    EXPECT_EQ(BazaPropusa(*company, albu, 6), std::optional<qint64>(1800));
    EXPECT_EQ(BazaPropusa(*company, albu, 1), std::optional<qint64>(3000));
    EXPECT_EQ(BazaPropusa(*company, albu, 4), std::nullopt);
    // deleting the last lines gives 0
    StergeLinieAlteSume(*company, id, albu, FelAlteSume::PlataCuOra);
    EXPECT_EQ(pay(albu, "sumaplora"), "91");
    StergeLinieAlteSume(*company, doi, albu, FelAlteSume::PlataCuOra);
    EXPECT_EQ(pay(albu, "sumaplora"), "0");
    // a person without a pay row: the line is kept, nothing else changes
    db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {balan});
    SalveazaLinieAlteSume(*company, linie(balan, FelAlteSume::PlataCuOra, 1, "1", "0", 2800, 200));
    EXPECT_EQ(TotalAlteSume(*company, balan, FelAlteSume::PlataCuOra), 200);
}

TEST_F(AlteSume, TwoClerksOnOnePersonsLinesKeepEveryLineInHisTotal)
{
    // the other clerk saves a line of 500 and is still inside his transaction when this clerk
    // saves one of 300: the total counts both
    const qint64 id = SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 1, "4", "2", 3000, 1000));
    {
        zv::test::SecondClerk other("other-sums-line", database().name(), QStringLiteral("ana@post2"),
                                    {QStringLiteral("ZOVIRAV_TEST_DO=add:%1:500").arg(albu), QStringLiteral("ZOVIRAV_TEST_PAUSE=1")});
        ASSERT_TRUE(other.waitFor("inside"));
        other.go(); // commits a second later, while this clerk's save waits
        SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 6, "1", "0", 2000, 300));
        ASSERT_TRUE(other.finish());
    }
    EXPECT_EQ(pay(albu, "sumaplora"), "1800");
    // the same with a deletion of the other's: the total is that of the lines left
    {
        zv::test::SecondClerk other("other-sums-line", database().name(), QStringLiteral("ana@post2"),
                                    {QStringLiteral("ZOVIRAV_TEST_DO=delete:%1:%2").arg(id).arg(albu), QStringLiteral("ZOVIRAV_TEST_PAUSE=1")});
        ASSERT_TRUE(other.waitFor("inside"));
        other.go();
        SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 6, "1", "0", 2000, 40));
        ASSERT_TRUE(other.finish());
    }
    EXPECT_EQ(pay(albu, "sumaplora"), "840");
    EXPECT_EQ(TotalAlteSume(*company, albu, FelAlteSume::PlataCuOra), 840);
}

TEST_F(AlteSume, ALineChangedOrDeletedMeanwhileIsNotSavedOver)
{
    const qint64 id = SalveazaLinieAlteSume(*company, linie(albu, FelAlteSume::PlataCuOra, 1, "4", "2", 3000, 1000));
    const auto read = [&] {
        for (const LinieAlteSume &l : LiniiAlteSume(*company, albu, FelAlteSume::PlataCuOra))
            if (l.id == id)
                return l;
        return LinieAlteSume{};
    };
    const auto other = [&](const QString &what) {
        zv::test::SecondClerk o("other-sums-line", database().name(), QStringLiteral("ana@post2"), {QStringLiteral("ZOVIRAV_TEST_DO=") + what});
        return o.finish();
    };
    // the other clerk changes the amount: this clerk's change of the hours keeps it, his change
    // of the amount is refused and writes nothing
    LinieAlteSume citita = read();
    ASSERT_TRUE(other(QStringLiteral("suma:%1:%2:1200").arg(id).arg(albu)));
    LinieAlteSume ore = citita;
    ore.ore = Decimal(5);
    SalveazaLinieAlteSume(*company, ore, citita);
    EXPECT_EQ(read().suma, 1200);
    EXPECT_EQ(read().ore, Decimal(5));
    EXPECT_EQ(pay(albu, "sumaplora"), "1200");
    LinieAlteSume suma = citita;
    suma.suma = 900;
    EXPECT_THROW(SalveazaLinieAlteSume(*company, suma, citita), LinieModificataError);
    EXPECT_EQ(read().suma, 1200);
    // deleted by the other: neither a change nor a save of what was read comes back as saved
    citita = read();
    ASSERT_TRUE(other(QStringLiteral("delete:%1:%2").arg(id).arg(albu)));
    suma = citita;
    suma.suma = 700;
    EXPECT_THROW(SalveazaLinieAlteSume(*company, suma, citita), LinieModificataError);
    EXPECT_THROW(SalveazaLinieAlteSume(*company, citita, citita), LinieModificataError);
    EXPECT_THROW(SalveazaLinieAlteSume(*company, suma), LinieModificataError);
    EXPECT_EQ(pay(albu, "sumaplora"), "0");
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from cumulsialtele where idpers = $1"), {albu}).toLongLong(), 0);
}

TEST_F(AlteSume, StatementAndSummaryFunctionsAgree)
{
    linii();
    // the statement of PRODUCTIE: ALBU's two lines and BALAN's line done there
    zv::db::PgResult r = db().exec(QStringLiteral("select nume, functia, incadrare, orenorma, ore, oreseminar, suma "
                                                  "from calcul_stat_ploracumul($1, 1, 2011, 0)"), {productie});
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.text(0, 0), "ALBU");
    EXPECT_EQ(r.text(0, 1), "PROFESOR");
    EXPECT_EQ(r.text(0, 2), "3000");
    EXPECT_EQ(r.text(0, 3), "28");
    EXPECT_EQ(r.text(1, 1), "LECTOR");
    EXPECT_EQ(r.text(1, 3), "44");
    EXPECT_EQ(r.text(2, 0), "BALAN");
    EXPECT_EQ(r.text(2, 3), "36");
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_stat_ploracumul($1, 1, 2011, 0)"), {vanzari}).toInt(), 0);
    // cumul: the substituted function, its salary, the percent and the month's hours of the person
    r = db().exec(QStringLiteral("select functia, incadrare, orenorma, prspor1, suma from calcul_stat_ploracumul($1, 1, 2011, 1)"),
                  {productie});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "LECTOR");
    EXPECT_EQ(r.text(0, 1), "2000");
    EXPECT_EQ(r.text(0, 2), "168");
    EXPECT_EQ(r.text(0, 4), "119");

    // the summary: internal ALBU, external BALAN, each line the sum of the section's statement
    r = db().exec(QStringLiteral("select denumire, ore1, oreseminar1, suma1, ore2, oreseminar2, suma2 "
                                 "from calcul_centralizator_ploracumul(1, 2011, 0, -1)"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "PRODUCTIE");
    EXPECT_EQ(r.text(0, 1).toDouble(), 5);
    EXPECT_EQ(r.text(0, 2).toDouble(), 2);
    EXPECT_EQ(r.text(0, 3), "1162");
    EXPECT_EQ(r.text(0, 4).toDouble(), 3);
    EXPECT_EQ(r.text(0, 6), "700");
    const QVariant total = db().scalar(QStringLiteral("select sum(suma) from calcul_stat_ploracumul($1, 1, 2011, 0)"), {productie});
    EXPECT_EQ(total.toInt(), 1162 + 700);
    // by work point: PRODUCTIE is NORD's; SUD has no line
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_centralizator_ploracumul(1, 2011, 0, $1)"), {nord}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from calcul_centralizator_ploracumul(1, 2011, 0, $1)"), {sud}).toInt(), 0);
}

TEST_F(AlteSume, APayRowsHoursWithoutLinesCountOnceInTheStatementAndTheSummary)
{
    // ALBU's lines write his pay row's totals; CIOBANU's hours are typed on the timesheet only
    linii();
    const int ciobanu = angajat(vanzari, QStringLiteral("CIOBANU"), 1800);
    db().exec(QStringLiteral("update salarizare set oreplora = 20, sumaplora = 500, orecumul = 10, sumacumul = 150 "
                             "where idpers = $1 and luna = 1 and anul = 2011"), {ciobanu});
    const struct {
        int tip, sectie;
        const char *nume, *ore, *suma;
    } cases[] = {{0, vanzari, "CIOBANU", "20", "500"}, {1, vanzari, "CIOBANU", "10", "150"}};
    for (const auto &k : cases) {
        zv::db::PgResult r = db().exec(QStringLiteral("select nume, ore::text, suma::text, orenorma from calcul_stat_ploracumul($1, 1, 2011, $2)"),
                                       {k.sectie, k.tip});
        ASSERT_EQ(r.rowCount(), 1) << k.tip;
        EXPECT_EQ(r.text(0, 0), QString::fromLatin1(k.nume));
        EXPECT_EQ(Decimal::fromString(r.text(0, 1)), Decimal::fromString(QString::fromLatin1(k.ore))) << k.tip;
        EXPECT_EQ(r.text(0, 2), QString::fromLatin1(k.suma)) << k.tip;
    }
    // PRODUCTIE keeps its lines only, though ALBU's pay row holds their total
    EXPECT_EQ(db().scalar(QStringLiteral("select sum(suma) from calcul_stat_ploracumul($1, 1, 2011, 0)"), {productie}).toInt(),
              1162 + 700);
    zv::db::PgResult r = db().exec(QStringLiteral("select denumire, suma1::text from calcul_centralizator_ploracumul(1, 2011, 0, -1) "
                                                  "order by denumire"));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.text(0, 0), "PRODUCTIE");
    EXPECT_EQ(r.text(0, 1), "1162");
    EXPECT_EQ(r.text(1, 0), "VANZARI");
    EXPECT_EQ(r.text(1, 1), "500");
}

TEST_F(AlteSume, TheDocumentsPrintedForEachChoice)
{
    linii();
    DocumenteAlteSume docs(*dm);
    const QString sql = dm->qManevra.sql();
    AlegereAlteState a;
    // the statement of two sections, of which VANZARI has no line: one preview
    TiparesteAlteState(*dm, docs, a, {productie, vanzari}, arata(QStringLiteral("stat-ora")));
    ASSERT_EQ(printed.size(), 1);
    QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("STAT PLATA CU ORA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("pentru luna Ianuarie 2011")));
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUCTIE")));
    EXPECT_TRUE(text.contains(QStringLiteral("PROFESOR 3000 107.14 4 2 10 1071")));
    // ALBU's two lines have their total, BALAN's single line none
    EXPECT_TRUE(text.contains(QStringLiteral("Total 1162")));
    EXPECT_FALSE(text.contains(QStringLiteral("700 Total 700"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total general: 8 3 19 1862")));

    printed.clear();
    a.fel = FelAlteSume::Cumul;
    TiparesteAlteState(*dm, docs, a, {productie}, arata(QStringLiteral("stat-cumul")));
    ASSERT_EQ(printed.size(), 1);
    text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("STAT PLATA CUMUL")));
    EXPECT_TRUE(text.contains(QStringLiteral("ALBU ION LECTOR 2000 50 20 119")));

    printed.clear();
    a.fel = FelAlteSume::PlataCuOra;
    a.ce = AlegereAlteState::Ce::CentralizatorGeneral;
    TiparesteAlteState(*dm, docs, a, {}, arata(QStringLiteral("centralizator-ora")));
    ASSERT_EQ(printed.size(), 1);
    text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("CENTRALIZATOR GENERAL PLATA CU ORA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Interni 5 2 12 1162")));
    EXPECT_TRUE(text.contains(QStringLiteral("Externi 3 1 7 700")));
    EXPECT_TRUE(text.contains(QStringLiteral("Totlal 8 3 19 1862")));

    // a work point without lines: nothing shown
    printed.clear();
    a.ce = AlegereAlteState::Ce::CentralizatorPunct;
    a.punct = sud;
    a.denumirePunct = QStringLiteral("SUD");
    TiparesteAlteState(*dm, docs, a, {}, arata(QStringLiteral("centralizator-punct")));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(dm->qManevra.sql(), sql);
}

} // namespace
