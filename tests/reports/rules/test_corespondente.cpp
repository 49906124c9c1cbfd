// The default items of the table-driven payslips: the 188 rows of the four layouts, a new company
// starting with them, and the repair that puts them back in their order.
#include "reportsfixture.h"

#include <corespondente.h>

#include <company.h>

using namespace zv::reports;

namespace {

// Layout 1 in print order.
const char *const Articole[47][2] = {
    {"tarifar", "Salariu baza"}, {"orelucrate", "Timp lucrat(ore)"}, {"seflucrat", "Salariu efectiv"},
    {"oresup1", "Ore suplim. 100%"}, {"oresup2", "Ore suplim.  50%"}, {"orenoapte", "Ore noapte"}, {"zileco", "Ore odihna"},
    {"zilecmu", "Ore medical"}, {"zilecmriscu", "Ore accident numca"}, {"zilecc", "Ore crestere copil"}, {"zilecfs", "Ore CFS"},
    {"sumaoresuplim", "Spor ore suplim"}, {"sumanoapte", "Spor ore noapte"}, {"primabruta", "Prima"},
    {"salariul13", "Salariul 13"}, {"sumaco", "Suma CO"}, {"drepturibrute", "Alte drepturi brute"}, {"sumaacord", "Majorari"},
    {"diferente", "Diferente"}, {"penalizari_suma", "Penalizari"}, {"ajutordeces", "Ajutor deces"},
    {"sumacercetare", "Suma cercetare"}, {"stimulente", "Brut salarii"}, {"sumaplora", "Plata cu ora"}, {"sumacumul", "Cumul"},
    {"sumamasterat", "I.D."}, {"brutfaramedicale", "Total VBL"}, {"suma_cmu", "Suma medical"},
    {"suma_cmru", "Suma accident munca"}, {"salbrut", "Total VBL+CB"}, {"somaj", "Ajutor somaj"}, {"cas", "C.I.A.S"},
    {"cass", "C.A.S.S."}, {"pensieocupationala", "Pensie facultativa"}, {"venitnet", "Venit net"}, {"deducere", "Deducere"},
    {"sindicat", "Sindicat"}, {"venitdebaza", "Venit baza calcul"}, {"impozit", "Impozit"}, {"salnet", "Salariu net"},
    {"primaneta", "Prima acordata"}, {"salariul13net", "Salariul 13 acordat"}, {"avans", "Avans"}, {"avansco", "Avans CO"},
    {"cardlichidare", "CARD"}, {"drnete", "Drepturi nete"}, {"restplata", "Rest plata"}};

// Adds nothing to ReportsTest, whose db() it uses; the class gives the suite its name.
class Corespondente : public zv::test::ReportsTest {};

// Checks the rows in two ways: once as a new schema gets them, once as RepuneCorespondente writes
// them into an emptied table. Both go through verifica, so the two sources must agree on id, name,
// caption and layout.
TEST_F(Corespondente, TheDefaultRowsANewCompanyStartsWithAndTheRepair)
{
    // A run that stopped early does not reach the drop at the end, so the schema may still be
    // there; with it gone, the rows checked come from the creation below.
    db().exec(QStringLiteral("drop schema if exists zovirav0002 cascade"));
    zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0002"));
    // Returns nothing because ASSERT_EQ needs a void function; a wrong row count leaves the lambda
    // only, and the test goes on.
    const auto verifica = [&](const QString &schema) {
        const zv::db::PgResult r =
            db().exec(QStringLiteral("select id, denumire, descriere, fluturas from %1.corespondente order by id").arg(schema), {});
        ASSERT_EQ(r.rowCount(), 188);
        for (int i = 0; i < 188; ++i) {
            // Layout n counts from 1 and k is the place within it: i = 57 gives n = 2 and k = 10,
            // the row zilecfs2 with the caption ORe CFS.
            const int n = i / 47 + 1, k = i % 47;
            QString descriere = QString::fromLatin1(Articole[k][1]);
            // Layout 2 words two captions its own way, at k = 8 and k = 10; layouts 3 and 4 repeat
            // those of layout 1.
            if (n == 2 && k == 8)
                descriere = QStringLiteral("ORe accident");
            if (n == 2 && k == 10)
                descriere = QStringLiteral("ORe CFS");
            EXPECT_EQ(r.text(i, 0).toInt(), i + 1);
            EXPECT_EQ(r.text(i, 1), QString::fromLatin1(Articole[k][0]) + (n == 1 ? QString() : QString::number(n))) << i;
            EXPECT_EQ(r.text(i, 2), descriere) << i;
            EXPECT_EQ(r.text(i, 3).toInt(), n);
        }
    };
    verifica(QStringLiteral("zovirav0002"));
    // A company with items of its own keeps them when the step runs again.
    db().exec(QStringLiteral("delete from zovirav0002.corespondente where fluturas > 1"));
    // Layout 2 now has one row of its own, layouts 3 and 4 have none and layout 1 keeps its 47.
    db().exec(QStringLiteral("insert into zovirav0002.corespondente (denumire, descriere, fluturas) values ('x', 'y', 2)"));
    const zv::core::Company company(db(), QStringLiteral("zovirav0002"), 1, 2011);
    EXPECT_EQ(CitesteArticole(company, 2).size(), 1);
    EXPECT_EQ(CitesteArticole(company, 1).at(8).descriere, QStringLiteral("Ore accident numca"));
    RepuneCorespondente(company);
    // restart identity sets the id sequence back, so the refilled rows can number from 1 again as
    // verifica expects.
    db().exec(QStringLiteral("truncate zovirav0002.corespondente restart identity"));
    RepuneCorespondente(company);
    verifica(QStringLiteral("zovirav0002"));
    const QList<ArticolFluturas> l2 = CitesteArticole(company, 2);
    ASSERT_EQ(l2.size(), 47);
    EXPECT_EQ(l2.at(10).denumire, QStringLiteral("zilecfs2"));
    EXPECT_EQ(l2.at(10).descriere, QStringLiteral("ORe CFS"));
    db().exec(QStringLiteral("drop schema zovirav0002 cascade"));
}

} // namespace
