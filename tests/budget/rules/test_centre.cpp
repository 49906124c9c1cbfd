// Cost centres: the colour text both ways, the allocation grid of a month as a pure model, and the
// copy of an employee's periods to the rest of his section in one transaction, and the saves that
// refuse a row another clerk deleted meanwhile.
#include "companyfixture.h"

#include <centre.h>
#include <culori.h>
#include <notedb.h>

#include <pgconnection.h>

#include <functional>
#include <vector>

using namespace zv::budget;

TEST(Culori, ColourTextBothWays)
{
    struct {
        QColor culoare;
        const char *text;
    } cazuri[] = {
        {QColor(255, 0, 0), "clRed"},     {QColor(255, 128, 0), "$000080FF"}, {QColor(0, 0, 0), "clBlack"},
        {QColor(0xA6, 0xCA, 0xF0), "clSkyBlue"}, {QColor(1, 2, 3), "$00030201"},
    };
    for (const auto &c : cazuri) {
        EXPECT_EQ(TextCuloare(c.culoare), c.text);
        EXPECT_EQ(CitesteCuloare(QString::fromLatin1(c.text)), c.culoare) << c.text;
    }
    EXPECT_EQ(CitesteCuloare(QStringLiteral("255")), QColor(255, 0, 0));       // decimal
    EXPECT_EQ(CitesteCuloare(QStringLiteral("$FF0000")), QColor(0, 0, 255));   // $hex, blue in the high byte
    EXPECT_EQ(CitesteCuloare(QStringLiteral("CLRED")), QColor(255, 0, 0));
    for (const char *rau : {"", "rosu", "$", "$XYZ", "-5", "16777216", "clBtnFace"})
        EXPECT_FALSE(CitesteCuloare(QString::fromLatin1(rau))) << rau;
}

namespace {
PerioadaCentru perioada(qint64 id, qint64 centru, QDate start, QDate sfarsit) { return {id, 1, centru, start, sfarsit, {}, {}}; }
} // namespace

TEST(Grila, MonthGridOfPeriods)
{
    const QList<CentruCost> centre = {{1, QStringLiteral("ATELIER"), QStringLiteral("clLime")},
                                      {2, QStringLiteral("BIROU"), QStringLiteral("$000080FF")},
                                      {3, QStringLiteral("FARA CULOARE"), QStringLiteral("nimic")}};
    // February 2009 starts on a Sunday
    const GrilaRepartizare g = ConstruiesteGrila(
        2009, 2,
        {perioada(1, 1, {2009, 2, 2}, {2009, 2, 12}), perioada(2, 2, {2009, 2, 10}, {2009, 2, 20}),
         perioada(3, 1, {2009, 1, 20}, {2009, 2, 5}), perioada(4, 3, {2009, 2, 25}, {2009, 2, 25})},
        centre, {17});
    EXPECT_EQ(g.zileLuna, 28);
    ASSERT_EQ(g.randuri.size(), 3); // the period from January is not shown
    EXPECT_EQ(g.randuri[0].denumire, "ATELIER");
    EXPECT_TRUE(g.randuri[0].zile[1]);
    EXPECT_FALSE(g.randuri[0].zile[0]);
    EXPECT_TRUE(g.randuri[1].zile[10]); // both rows marked on the common days
    EXPECT_TRUE(g.randuri[0].zile[10]);
    EXPECT_EQ(std::count(g.randuri[2].zile.begin(), g.randuri[2].zile.end(), true), 1); // a single day
    const QColor rosu(255, 0, 0), albastru(0, 0, 255), alb(Qt::white);
    for (int d : {1, 7, 8, 14, 15, 21, 22, 28})
        EXPECT_EQ(g.culori[d - 1], rosu) << d;
    EXPECT_EQ(g.culori[16], albastru);               // the holiday
    EXPECT_EQ(g.culori[2], QColor(0, 255, 0));       // 3: ATELIER
    EXPECT_EQ(g.culori[10], QColor(255, 128, 0));    // 11: the last period read wins
    EXPECT_EQ(g.culori[24], alb);                    // 25: a colour that is not one leaves the column
    for (int d = 29; d <= 31; ++d)
        EXPECT_EQ(g.culori[d - 1], alb);
    EXPECT_TRUE(PerioadaValida(perioada(0, 1, {2009, 2, 3}, {2009, 2, 3})));
    EXPECT_FALSE(PerioadaValida(perioada(0, 1, {2009, 2, 4}, {2009, 2, 3})));
}

namespace {
class CentreDb : public zv::test::CompanyTest {};
} // namespace

TEST_F(CentreDb, CopyToTheSection)
{
    const qlonglong s = addSection(QStringLiteral("ATELIER")), alta = addSection(QStringLiteral("ALTA"));
    const qlonglong model = addEmployee(s, QStringLiteral("MODEL")), b = addEmployee(s, QStringLiteral("B")),
                    c = addEmployee(s, QStringLiteral("C")), strain = addEmployee(alta, QStringLiteral("STRAIN"));
    const qint64 centru = SalveazaCentru(*company, {0, QStringLiteral("ATELIER"), QStringLiteral("clRed")});
    EXPECT_EQ(CitesteCentre(*company).size(), 1);
    SalveazaPerioada(*company, {0, model, centru, {2011, 1, 1}, {2011, 1, 10}, {}, {}});
    SalveazaPerioada(*company, {0, model, centru, {2011, 1, 11}, {2011, 1, 31}, {}, {}});
    SalveazaPerioada(*company, {0, b, centru, {2010, 6, 1}, {2010, 6, 30}, {}, {}}); // another month: goes too
    SalveazaPerioada(*company, {0, strain, centru, {2011, 1, 1}, {2011, 1, 31}, {}, {}});
    EXPECT_THROW(SalveazaPerioada(*company, {0, model, centru, {2011, 1, 5}, {2011, 1, 4}, {}, {}}), std::invalid_argument);

    EXPECT_EQ(CopiazaPerioadeleInSectie(*company, model, s), 2);
    for (qlonglong id : {b, c}) {
        const QList<PerioadaCentru> p = CitestePerioade(*company, id);
        ASSERT_EQ(p.size(), 2) << id;
        EXPECT_EQ(p[0].start, QDate(2011, 1, 1));
        EXPECT_EQ(p[1].sfarsit, QDate(2011, 1, 31));
    }
    EXPECT_EQ(CitestePerioade(*company, model).size(), 2);
    EXPECT_EQ(CitestePerioade(*company, strain).size(), 1);

    // a failure in the middle of the copy leaves every period as it was
    SalveazaPerioada(*company, {0, model, centru, {2011, 2, 1}, {2011, 2, 28}, {}, {}});
    db().exec(QStringLiteral("create function zovirav0001.refuza() returns trigger language plpgsql as $$"
                             " begin if new.idpers = %1 then raise exception 'refuzat'; end if; return new; end $$").arg(c));
    db().exec(QStringLiteral("create trigger refuza before insert on %1 for each row execute function zovirav0001.refuza()")
                  .arg(t("repartizare_centre")));
    EXPECT_ANY_THROW(CopiazaPerioadeleInSectie(*company, model, s));
    db().exec(QStringLiteral("drop trigger refuza on %1").arg(t("repartizare_centre")));
    db().exec(QStringLiteral("drop function zovirav0001.refuza()"));
    EXPECT_EQ(CitestePerioade(*company, b).size(), 2);
    EXPECT_EQ(CitestePerioade(*company, c).size(), 2);
}

// A cost centre, a period or a note type that another clerk deleted while this one had it open is
// refused when it is saved, with nothing written (it was reported saved, over a row that was gone).
TEST_F(CentreDb, ARowAnotherClerkDeletedMeanwhileIsRefusedWhenSaved)
{
    const qlonglong s = addSection(QStringLiteral("ATELIER"));
    const qlonglong angajat = addEmployee(s, QStringLiteral("ANGAJAT"));
    const qint64 centru = SalveazaCentru(*company, {0, QStringLiteral("ATELIER"), QStringLiteral("clRed")});
    const qint64 alt = SalveazaCentru(*company, {0, QStringLiteral("BIROU"), QStringLiteral("clBlue")});
    const qint64 perioada = SalveazaPerioada(*company, {0, angajat, centru, {2011, 1, 1}, {2011, 1, 31}, {}, {}});
    const qint64 nota = SalveazaTipNota(*company, 0, QStringLiteral("A"), QStringLiteral("ACTIVITATE A"));
    struct Caz {
        const char *tabel;
        qint64 id;
        std::function<void()> salveaza;
        const char *mesaj;
    };
    const std::vector<Caz> cazuri = {
        {"repartizare_centre", perioada,
         [&] { SalveazaPerioada(*company, {perioada, angajat, alt, {2011, 1, 1}, {2011, 1, 15}, {}, {}}); },
         "Perioada a fost stearsa de alt utilizator"},
        {"centre_cost", centru, [&] { SalveazaCentru(*company, {centru, QStringLiteral("ATELIER NOU"), QStringLiteral("clRed")}); },
         "Centrul de cost \"ATELIER NOU\" a fost sters de alt utilizator"},
        {"note", nota, [&] { SalveazaTipNota(*company, nota, QStringLiteral("B"), QStringLiteral("ACTIVITATE B")); },
         "Tipul de nota \"B\" a fost sters de alt utilizator"},
    };
    for (const Caz &caz : cazuri) {
        SCOPED_TRACE(caz.tabel);
        const QString tabel = t(caz.tabel);
        // the row is still there: the save goes through
        caz.salveaza();
        db().exec(QStringLiteral("delete from %1 where id = $1").arg(tabel), {caz.id});
        try {
            caz.salveaza();
            ADD_FAILURE() << "a save over a deleted row was reported done";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(caz.mesaj))) << e.what();
        }
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1 where id = $1").arg(tabel), {caz.id}).toInt(), 0);
    }
    EXPECT_EQ(CitesteCentre(*company).size(), 1); // BIROU only
}
