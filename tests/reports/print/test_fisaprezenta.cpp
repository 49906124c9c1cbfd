// The attendance sheet of a section read back from its PDF: each person's day codes and hours,
// the month's totals, the section and month, and the signature block under the sheet.
#include "reportsfixture.h"

#include <qrfisaprezenta.h>

using namespace zv::reports;
using zv::test::PaginaPdf;

namespace {

// Prints the attendance sheet of one section for May 2011 and checks the text and its position on
// the page. SetUp hires two people in PRODUCTIE and one in BIROU and gives only the first two
// attendance rows, so the third serves as an outsider to the sheet and, in one test, as a
// signatory. Tests that need a text file or signatories store them before deschide(5, 2011), then
// print with TiparesteFisaPrezenta and read `printed`.
class FisaPrezenta : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(5, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birou = sectie(QStringLiteral("BIROU"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700, 5);
        popa = angajat(productie, QStringLiteral("POPESCU"), 700, 5);
        sef = angajat(birou, QStringLiteral("SEFU"), 900, 5, 2011, 0, QStringLiteral("DIRECTOR"));
        // ALBU: day 1 leave, day 2 eight hours worked; POPA: day 3 sick
        rand(albu, "causal_1 = 'CO', minute_1 = 8, causal_2 = 'LUC', minute_2 = 8, total_lucrate = 8, co = 1, total_nelucrate = 1");
        rand(popa, "causal_3 = 'BO', minute_3 = 8, bo = 1, total_nelucrate = 1");
    }

    // The row copies name, section and function from personal, so the employee must have been
    // added first; with no match nothing is inserted and the update changes nothing. `sets` goes
    // into the SQL as text, in the form of column assignments.
    void rand(int idpers, const char *sets)
    {
        db().exec(QStringLiteral("insert into prezenta (idpers, idsect, nume, prenume, functia, luna, anul) "
                                 "select id, idsectie, nume, prenume, functia, 5, 2011 from personal where id = $1"),
                  {idpers});
        db().exec(QStringLiteral("update prezenta set %1 where idpers = $1").arg(QLatin1String(sets)), {idpers});
    }

    int productie = 0, birou = 0, albu = 0, popa = 0, sef = 0;
};

} // namespace

TEST_F(FisaPrezenta, EachPersonsDaysAndTotalsUnderTheSectionAndMonth)
{
    deschide(5, 2011);
    dm->dataPeListe = true;
    TiparesteFisaPrezenta(*dm, *extra, productie, arata(QStringLiteral("fisaprezenta")));
    ASSERT_EQ(printed.size(), 1);
    ASSERT_EQ(printed[0].size(), 1);
    const PaginaPdf &p = printed[0][0];
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FOAIE COLECTIVA DE PREZENTA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sectia: PRODUCTIE Luna: Mai 2011")));
    EXPECT_FALSE(t.contains(QStringLiteral("SEFU"))) << "another section's people are not listed";
    EXPECT_TRUE(t.contains(QStringLiteral("Listat la")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina 1")));
    const zv::test::Cuvant *albuRand = cauta(p, QStringLiteral("ALBU"));
    const zv::test::Cuvant *popaRand = cauta(p, QStringLiteral("POPESCU"));
    ASSERT_TRUE(albuRand && popaRand);
    EXPECT_LT(albuRand->loc.top(), popaRand->loc.top());
    // the line of ALBU, from its running number to its totals: the code of day 1, the hours of
    // day 2, then 8 worked, 1 of leave, 0 sick, 0, 1 not worked
    const auto line = [&](const zv::test::Cuvant *w) {
        // The strip is 300 mm wide, more than the long side of an A4 page, and reaches 1 mm above
        // and below the name, so it takes in the whole line.
        return textIn(p, QRectF(0, w->loc.top() - 1, 300, w->loc.height() + 2));
    };
    EXPECT_TRUE(line(albuRand).startsWith(QStringLiteral("1 ALBU ION CO 8"))) << line(albuRand).toStdString();
    EXPECT_TRUE(line(albuRand).endsWith(QStringLiteral("8 1 0 0 1"))) << line(albuRand).toStdString();
    // Days without a code print 0, so this person's third day follows two zeros, while the code
    // LUC in the line above is printed as its 8 hours.
    EXPECT_TRUE(line(popaRand).startsWith(QStringLiteral("2 POPESCU ION 0 0 BO"))) << line(popaRand).toStdString();
    // the day columns: CO under the head "1", BO under "3"
    const zv::test::Cuvant *co = cauta(p, QStringLiteral("CO"), 1);
    const zv::test::Cuvant *bo = cauta(p, QStringLiteral("BO"), 1);
    ASSERT_TRUE(co && bo);
    // The day columns start at 10 + 50 = 60 mm and are 5.4 mm wide. Day 1 is centred at 62.7 mm
    // and day 3 at 73.5 mm, and a tolerance of half a column keeps each code inside its own.
    EXPECT_NEAR(co->loc.center().x(), 10 + 50 + 0.5 * 5.4, 2.7);
    EXPECT_NEAR(bo->loc.center().x(), 10 + 50 + 2.5 * 5.4, 2.7);
}

TEST_F(FisaPrezenta, TheSignatoriesAreFoundInThePersonnelTableWhateverThePersonnelListShows)
{
    db().exec(QStringLiteral("insert into responsabili (idpers, declaratie, ordine) values ($1, 0, 1), ($2, 0, 2)"), {sef, albu});
    // a closing text of fewer than 3 characters counts as absent: one empty line reads as CR LF
    {
        // The braces end the QFile's life, which closes it and writes out its buffer before
        // deschide() runs.
        QFile f(QDir(folder.path()).filePath(QStringLiteral("text_stat.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\n");
    }
    deschide(5, 2011);
    // the personnel list restricted to a section without the signatories
    dm->tPersonal.setFilter(QStringLiteral("idsectie = '%1'").arg(productie + birou + 100));
    // The id productie + birou + 100 is larger than either section's, so the filter leaves none of
    // the three employees in the list, and the names in the signature block must still be printed.
    dm->tPersonal.setFiltered(true);
    TiparesteFisaPrezenta(*dm, *extra, productie, arata(QStringLiteral("fisaprezenta-semnaturi")));
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Certificam corectitudinea si exactitatea datelor,"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("DIRECTOR"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Intocmit")));
    EXPECT_TRUE(t.contains(QStringLiteral("SEFU ION")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALBU ION")));
    EXPECT_LT(t.indexOf(QStringLiteral("DIRECTOR")), t.indexOf(QStringLiteral("Intocmit"))) << "in their order";
    EXPECT_EQ(extra->qPrezenta.isActive(), false) << "closed after printing";
}

TEST_F(FisaPrezenta, ASectionWithoutRowsPrintsTheHeadsAndTheBlock)
{
    // The employees stay in personal and only their attendance goes, so the missing name below
    // shows that the lines come from prezenta.
    db().exec(QStringLiteral("delete from prezenta"));
    {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("text_stat.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Aprobat,\r\nDirector\r\nContabil\r\nSef sectie\r\n");
    }
    deschide(5, 2011);
    TiparesteFisaPrezenta(*dm, *extra, productie, arata(QStringLiteral("fisaprezenta-goala")));
    ASSERT_EQ(printed.size(), 1);
    const QString t = tot(printed[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Nume si prenume")));
    EXPECT_TRUE(t.contains(QStringLiteral("Aprobat,"))) << "the text in place of the certifying sentence";
    EXPECT_FALSE(t.contains(QStringLiteral("Certificam")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sef sectie")));
    EXPECT_FALSE(t.contains(QStringLiteral("ALBU")));
}
