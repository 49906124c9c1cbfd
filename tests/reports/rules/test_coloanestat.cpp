// The captions, columns and visibility of the sheets, payslips and summaries by salary type and
// the month's parameters, as tables of cases.
#include <coloanestat.h>

#include <gtest/gtest.h>

using namespace zv::reports;

namespace {

// Joins the columns in their order, so one string compares both content and order. A cell with one
// column gives its bare name and an empty list gives "".
QString sl(const QStringList &l) { return l.join(QLatin1Char('+')); }

// Looks a cell up by key and throws with the key when there is none, so a layout that lost a cell
// fails by name instead of on a null pointer. Callers keep the list in a local for as long as they
// use the reference.
const Celula &cel(const QList<Celula> &l, const char *k)
{
    const Celula *c = CelulaDupaCheie(l, QString::fromLatin1(k));
    if (!c)
        throw std::runtime_error(k);
    return *c;
}

// Expected cells of the sheet for one salary type. They must hold whatever the other three inputs
// are; what depends on those inputs is worked out inside the loop instead. The r4 and r5 fields
// belong to cells b3r4 and b3r5, the others to the cell in their name, except compensatii (b5r2
// visible), cod (caption of c2r6) and bara (barVizibila of both b3r4 and b3r5).
struct CazTip {
    int tip;
    const char *r4Titlu, *r4Camp, *r4Ore; // block 3 row 4; hours "" when not printed
    const char *r5Titlu, *r5Camp, *r5Ore;
    const char *b2r1;
    bool b2r2, compensatii;
    const char *b6r4Camp;
    const char *b5r1Titlu, *b5r1Campuri;
    const char *cod;
    bool bara;
};

TEST(CeluleStat, BySalaryTypeDiminuariYearAndDebits)
{
    // Types 3 to 6 print the oregarda1 hours beside sumastopproducetie, while type 0 prints the
    // same amount without hours. Type 7 takes the b3 columns of type 1 under its own captions,
    // with no hours and no bar. Types 3 and 5 expect the same cells, and type 4 differs from type
    // 6 in the b3r5 caption alone.
    const CazTip tipuri[] = {
        {0, "Stop prod.", "sumastopproducetie", "", "Acord", "sumaacord", "", "Sal.incadrare", true, false, "prima8",
         "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {1, "Suma pl.ora", "sumaplora", "oreplora", "Ore/sum cumul", "sumacumul", "orecumul", "Sal.grila", false, true,
         "suma_majorare_15", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[PLO]", true},
        {2, "Garda1 O/S", "sumagarda1", "oregarda1", "Garda2 O/S", "sumagarda2", "oregarda2", "Sal.incadrare", true, true,
         "suma_majorare_15", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {3, "Stop prod.", "sumastopproducetie", "oregarda1", "Acord", "sumaacord", "", "Sal.incadrare", true, false,
         "prima8", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {4, "Stop prod.", "sumastopproducetie", "oregarda1", "Dif.minim ec.", "sumaacord", "", "Sal.incadrare", true, true,
         "suma_majorare_15", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {5, "Stop prod.", "sumastopproducetie", "oregarda1", "Acord", "sumaacord", "", "Sal.incadrare", true, false,
         "prima8", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {6, "Stop prod.", "sumastopproducetie", "oregarda1", "Acord", "sumaacord", "", "Sal.incadrare", true, true,
         "suma_majorare_15", "Drepturi brute gratuitati", "drepturibrute+gratuitati", "[STP]", true},
        {7, "Fonduri proprii", "sumaplora", "", "Contr.buget", "sumacumul", "", "Sal.incadrare", true, false, "prima8",
         "Total fd.prorpii", "sumaplora+sporuri1", "[STP]", false},
    };
    // Eight types by eight flag combinations make 64 layouts, so a flag that altered a cell meant
    // to depend on the type alone would show up.
    for (const CazTip &t : tipuri)
        for (bool diminuari : {false, true})
            for (bool legi : {false, true})
                for (bool debite : {false, true}) {
                    // The initializer goes by position: type, legi, diminuari, debite. That is not
                    // the nesting order of the loops, and two swapped bools would still compile.
                    const QList<Celula> l = CeluleStat({t.tip, legi, diminuari, debite});
                    const std::string ctx = "tip " + std::to_string(t.tip) + " diminuari " + std::to_string(diminuari) +
                                            " legi " + std::to_string(legi) + " debite " + std::to_string(debite);
                    const Celula &r4 = cel(l, "b3r4"), &r5 = cel(l, "b3r5");
                    EXPECT_EQ(r4.titlu, QString::fromLatin1(t.r4Titlu)) << ctx;
                    EXPECT_EQ(sl(r4.campuri), QString::fromLatin1(t.r4Camp)) << ctx;
                    // Hours that are hidden count as empty, so a column name kept on a cell with
                    // oreVizibile off still matches "" in the table.
                    EXPECT_EQ(r4.oreVizibile ? r4.ore : QString(), QString::fromLatin1(t.r4Ore)) << ctx;
                    EXPECT_EQ(r5.titlu, QString::fromLatin1(t.r5Titlu)) << ctx;
                    EXPECT_EQ(sl(r5.campuri), QString::fromLatin1(t.r5Camp)) << ctx;
                    EXPECT_EQ(r5.oreVizibile ? r5.ore : QString(), QString::fromLatin1(t.r5Ore)) << ctx;
                    EXPECT_EQ(r4.barVizibila, t.bara) << ctx;
                    EXPECT_EQ(r5.barVizibila, t.bara) << ctx;
                    EXPECT_EQ(cel(l, "b2r1").titlu, QString::fromLatin1(t.b2r1)) << ctx;
                    EXPECT_EQ(cel(l, "b2r2").vizibil, t.b2r2) << ctx;
                    EXPECT_EQ(cel(l, "b5r2").vizibil, t.compensatii) << ctx;
                    EXPECT_EQ(sl(cel(l, "b6r4").campuri), QString::fromLatin1(t.b6r4Camp)) << ctx;
                    EXPECT_EQ(cel(l, "b5r1").titlu, QString::fromLatin1(t.b5r1Titlu)) << ctx;
                    EXPECT_EQ(sl(cel(l, "b5r1").campuri), QString::fromLatin1(t.b5r1Campuri)) << ctx;
                    EXPECT_EQ(cel(l, "c2r6").titlu, QString::fromLatin1(t.cod)) << ctx;
                    // Type 0 stays out of the law captions even when legi is set.
                    const bool legiBugetari = t.tip != 0 && legi;
                    // diminuari wins over legi: type 3 with both reads Diminuari, with legi alone
                    // Dimin. L118(25%), and type 0 with legi alone falls through to Penalizari.
                    EXPECT_EQ(cel(l, "b6r3").titlu, diminuari ? QStringLiteral("Diminuari")
                                                     : legiBugetari ? QStringLiteral("Dimin. L118(25%)")
                                                                : QStringLiteral("Penalizari"))
                        << ctx;
                    // diminuari has no say in this caption, unlike that of b6r3. The column of the
                    // same cell follows the type and not legi, hence its place in the table.
                    EXPECT_EQ(cel(l, "b6r4").titlu, legiBugetari ? QStringLiteral("MajorareL285(15%)") : QStringLiteral("Indemn. CA"))
                        << ctx;
                    // The two b11 rows show and hide together and follow debite alone.
                    EXPECT_EQ(cel(l, "b11r1").vizibil, debite) << ctx;
                    EXPECT_EQ(cel(l, "b11r2").vizibil, debite) << ctx;
                    // Composite items, whatever the type.
                    EXPECT_EQ(sl(cel(l, "b4r2").campuri), QStringLiteral("suma_cmu+suma_cmru")) << ctx;
                    // sl adds plus signs only, so the exclamation mark is part of the column entry
                    // itself.
                    EXPECT_EQ(sl(cel(l, "b7r5").campuri), QStringLiteral("salbrut+stimulente+suma_st!cs_st")) << ctx;
                    EXPECT_EQ(cel(l, "b5r5").titluAntet, QStringLiteral("Diferente")) << ctx;
                }
}

// Expected payslip cells for one type: i1 is f2r9, i2 is f2r10 and gratuitati is f3r3. cod says
// whether c2r6 shows, and codTitlu counts only when it does.
struct CazFluturas {
    int tip;
    const char *i1Titlu, *i1Camp, *i1Ore, *i2Titlu, *i2Camp, *i2Ore;
    bool cod;
    const char *codTitlu;
    const char *gratuitati, *gratuitatiCampuri;
};

TEST(CeluleFluturas, BySalaryType)
{
    // The hours differ from the sheet's: types 3 to 6 print oregarda2 beside sumastopproducetie
    // and orecumul beside sumaacord, and type 1 prints no hours beside sumaplora.
    const CazFluturas cazuri[] = {
        {0, "Suma stop", "sumastopproducetie", "", "Acord", "sumaacord", "", true, "[STP]", "Gratuitati", "gratuitati"},
        {1, "Suma pl.ora", "sumaplora", "", "Suma cumul", "sumacumul", "orecumul", true, "[PLO]", "Gratuitati", "gratuitati"},
        {2, "Garda 1", "sumagarda1", "oregarda1", "Garda2", "sumagarda2", "oregarda2", false, "[STP]", "Gratuitati",
         "gratuitati"},
        {3, "Stop prod.", "sumastopproducetie", "oregarda2", "Acord", "sumaacord", "orecumul", true, "[STP]", "Gratuitati",
         "gratuitati"},
        {4, "Stop prod.", "sumastopproducetie", "oregarda2", "Dif.minim ec.", "sumaacord", "orecumul", true, "[STP]",
         "Gratuitati", "gratuitati"},
        {5, "Stop prod.", "sumastopproducetie", "oregarda2", "Acord", "sumaacord", "orecumul", true, "[STP]", "Gratuitati",
         "gratuitati"},
        {6, "Stop prod.", "sumastopproducetie", "oregarda2", "Acord", "sumaacord", "orecumul", true, "[STP]", "Gratuitati",
         "gratuitati"},
        {7, "Fonduri prorpii", "sumaplora", "", "Contr.buget", "sumacumul", "", false, "[STP]", "Total fd. prorprii",
         "sumaplora+sporuri1"},
    };
    for (const CazFluturas &c : cazuri)
        for (bool diminuari : {false, true})
            for (bool legi : {false, true}) {
                // No expectation below concerns the debit rows, so that input stays true.
                const QList<Celula> l = CeluleFluturas({c.tip, legi, diminuari, true});
                const std::string ctx = "tip " + std::to_string(c.tip) + " " + std::to_string(diminuari) + " " +
                                        std::to_string(legi);
                const Celula &i1 = cel(l, "f2r9"), &i2 = cel(l, "f2r10");
                EXPECT_EQ(i1.titlu, QString::fromLatin1(c.i1Titlu)) << ctx;
                EXPECT_EQ(sl(i1.campuri), QString::fromLatin1(c.i1Camp)) << ctx;
                EXPECT_EQ(i1.oreVizibile ? i1.ore : QString(), QString::fromLatin1(c.i1Ore)) << ctx;
                EXPECT_EQ(i2.titlu, QString::fromLatin1(c.i2Titlu)) << ctx;
                EXPECT_EQ(sl(i2.campuri), QString::fromLatin1(c.i2Camp)) << ctx;
                EXPECT_EQ(i2.oreVizibile ? i2.ore : QString(), QString::fromLatin1(c.i2Ore)) << ctx;
                EXPECT_EQ(cel(l, "c2r6").vizibil, c.cod) << ctx;
                // Types 2 and 7 hide the code, so the [STP] in their rows is not compared.
                if (c.cod)
                    EXPECT_EQ(cel(l, "c2r6").titlu, QString::fromLatin1(c.codTitlu)) << ctx;
                EXPECT_EQ(cel(l, "f3r3").titlu, QString::fromLatin1(c.gratuitati)) << ctx;
                EXPECT_EQ(sl(cel(l, "f3r3").campuri), QString::fromLatin1(c.gratuitatiCampuri)) << ctx;
                EXPECT_EQ(cel(l, "f3r1").vizibil, c.tip > 0) << ctx;
                // Same order of choice as the sheet's b6r3, but the law caption carries no
                // percentage here.
                EXPECT_EQ(cel(l, "f3r9").titlu, diminuari                        ? QStringLiteral("Diminuari")
                                                 : (c.tip != 0 && legi) ? QStringLiteral("Diminuari L118")
                                                                               : QStringLiteral("Penalizari"))
                    << ctx;
                EXPECT_EQ(sl(cel(l, "f2r13").campuri), QStringLiteral("suma_cma+suma_cmr")) << ctx;
                EXPECT_EQ(sl(cel(l, "f3r15").campuri), QStringLiteral("salbrut+stimulente+suma_st!cs_st")) << ctx;
            }
}

// g3r4 and g5r1 carry both a line caption and a page-header caption (Antet), kept apart because
// the two differ for type 7.
struct CazCentralizator {
    int tip;
    const char *r4, *r4Antet, *r4Camp, *r5, *r5Camp, *g6r5, *g6r5Camp, *g5r1, *g5r1Antet, *g5r1Campuri;
};

TEST(CeluleCentralizator, BySalaryType)
{
    // One text serves as both caption and header caption of g5r1 in six of the seven rows; type 7
    // has its own.
    const char *dr = "Drepturi brute+gratuitati";
    const char *drc = "drepturibrute+gratuitati";
    // legi is true in each case, yet types 0, 3, 6 and 7 read Indemn.CA: here the g6r5 caption
    // follows the type together with its column. Type 6 takes prima8, whereas its sheet row has
    // suma_majorare_15.
    const CazCentralizator cazuri[] = {
        {0, "Stop prod.", "Stop prod.", "sumastopproducetie", "Acord", "sumaacord", "Indemn.CA", "prima8", dr, dr, drc},
        {1, "Plata cu ora", "Plata cu ora", "sumaplora", "Cumul", "sumacumul", "Majorare L285", "suma_majorare_15", dr, dr, drc},
        {2, "Garda 1", "Garda 1", "sumagarda1", "Garda 2", "sumagarda2", "Majorare L285", "suma_majorare_15", dr, dr, drc},
        {3, "Stop prod.", "Stop prod.", "sumastopproducetie", "Acord", "sumaacord", "Indemn.CA", "prima8", dr, dr, drc},
        {4, "Stop prod.", "Stop prod.", "sumastopproducetie", "Dif.minim.ec", "sumaacord", "Majorare L285",
         "suma_majorare_15", dr, dr, drc},
        {6, "Stop prod.", "Stop prod.", "sumastopproducetie", "Acord", "sumaacord", "Indemn.CA", "prima8", dr, dr, drc},
        {7, "Fonduri prorprii", "Fonduri prorpii", "sumaplora", "Contr.buget", "sumacumul", "Indemn.CA", "prima8",
         "Total fd. propr.", "Total fd. prorp.", "sumaplora+sporuri1"},
    };
    for (const CazCentralizator &c : cazuri) {
        const QList<Celula> l = CeluleCentralizator({c.tip, true, false, true});
        const std::string ctx = "tip " + std::to_string(c.tip);
        EXPECT_EQ(cel(l, "g3r4").titlu, QString::fromLatin1(c.r4)) << ctx;
        EXPECT_EQ(cel(l, "g3r4").titluAntet, QString::fromLatin1(c.r4Antet)) << ctx;
        EXPECT_EQ(sl(cel(l, "g3r4").campuri), QString::fromLatin1(c.r4Camp)) << ctx;
        EXPECT_EQ(cel(l, "g3r5").titlu, QString::fromLatin1(c.r5)) << ctx;
        EXPECT_EQ(sl(cel(l, "g3r5").campuri), QString::fromLatin1(c.r5Camp)) << ctx;
        EXPECT_EQ(cel(l, "g6r5").titlu, QString::fromLatin1(c.g6r5)) << ctx;
        EXPECT_EQ(sl(cel(l, "g6r5").campuri), QString::fromLatin1(c.g6r5Camp)) << ctx;
        EXPECT_EQ(cel(l, "g5r1").titlu, QString::fromLatin1(c.g5r1)) << ctx;
        EXPECT_EQ(cel(l, "g5r1").titluAntet, QString::fromLatin1(c.g5r1Antet)) << ctx;
        EXPECT_EQ(sl(cel(l, "g5r1").campuri), QString::fromLatin1(c.g5r1Campuri)) << ctx;
        EXPECT_EQ(cel(l, "g5r2").vizibil, c.tip > 0) << ctx;
        // This list lacks the suma_st!cs_st entry that closes those of b7r5 on the sheet and f3r15
        // on the payslip.
        EXPECT_EQ(sl(cel(l, "g8r1").campuri), QStringLiteral("salbrut+stimulente")) << ctx;
    }
}

// Types 1 and 2 bring their own pair of cells; types 0, 3 and 7 show the sumastopproducetie and
// sumaacord pair. For type 7 that is unlike the sheet, which reads Fonduri proprii over sumaplora.
TEST(CeluleTotalGeneral, TypeItemsStartFromTheLayoutForTypesWithoutARow)
{
    // a and ac are the caption and column of k2r4, b and bc those of k2r5.
    const struct {
        int tip;
        const char *a, *ac, *b, *bc;
    } cazuri[] = {
        {0, "Stop prod.", "sumastopproducetie", "Acord", "sumaacord"},
        {1, "Suma pl.ora", "sumaplora", "Ore/sum cumul", "sumacumul"},
        {2, "Garda1 O/S", "sumagarda1", "Garda2 O/S", "sumagarda2"},
        {3, "Stop prod.", "sumastopproducetie", "Acord", "sumaacord"},
        {7, "Stop prod.", "sumastopproducetie", "Acord", "sumaacord"},
    };
    for (const auto &c : cazuri) {
        const QList<Celula> l = CeluleTotalGeneral({c.tip, true, false, true});
        EXPECT_EQ(cel(l, "k2r4").titlu, QString::fromLatin1(c.a)) << c.tip;
        EXPECT_EQ(sl(cel(l, "k2r4").campuri), QString::fromLatin1(c.ac)) << c.tip;
        EXPECT_EQ(cel(l, "k2r5").titlu, QString::fromLatin1(c.b)) << c.tip;
        EXPECT_EQ(sl(cel(l, "k2r5").campuri), QString::fromLatin1(c.bc)) << c.tip;
        EXPECT_EQ(sl(cel(l, "k8r3").campuri), QStringLiteral("debit_impozit"));
    }
}

} // namespace
