// The leave-taken list over a real company schema: the month columns from the pay rows with the
// work month's certificates on top, the due and remaining days under each name, the employees
// chosen by section or by hand, and the session table dropped first and afterwards, also when
// the preview fails.
#include "reportsfixture.h"

#include <qrlistaconcedii.h>

#include <stdexcept>

using namespace zv::reports;

namespace {

// Three employees who differ in what the list depends on: ALBU has pay rows in three months and a
// certificate, DINESCU only what angajat() creates, BALAN no pay row. The report is built in SetUp
// on the opened company, and tabelaExista() tells whether the session table is still there.
class ListaConcedii : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(3, 2011);
        // The table is in the public schema and not in the company's, so the year is emptied
        // before the test puts in its own days. April lies after the work month and must not be
        // counted.
        db().exec(QStringLiteral("delete from public.zilelucratoare where anul = 2011"));
        db().exec(QStringLiteral("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (1, 2011, 21), (2, 2011, 20),"
                                 " (3, 2011, 23), (4, 2011, 20)"));
        // Seniority bands with their yearly leave: 21 days up to 4 years, 25 days from 5 years on.
        db().exec(QStringLiteral("insert into transev (dela, panala, zileco) values (0, 4, 21), (5, 50, 25)"));
        productie = sectie(QStringLiteral("PRODUCTIE"));
        vanzari = sectie(QStringLiteral("VANZARI"));
        albu = angajat(productie, QStringLiteral("ALBU"), 700, 1);
        dinu = angajat(productie, QStringLiteral("DINESCU"), 700, 1);
        balan = angajat(vanzari, QStringLiteral("BALAN"), 1000, 1);
        // Seven months of seniority fall in the first band and give 21 x 7 / 12 = 12.25, so 12
        // days due. The 8 hours a day later turn hours worked into days.
        db().exec(QStringLiteral("update personal set vechime_aa = 0, vechime_ll = 7, orepezi = 8 where id = $1"), {albu});
        db().exec(QStringLiteral("update personal set vechime_aa = 10, vechime_ll = 0, orepezi = 8 where id in ($1, $2)"),
                  {balan, dinu});
        // Has to stay before the inserts below: the condition names no month, so afterwards the 2
        // days would be written into February and March too.
        db().exec(QStringLiteral("update salarizare set zileco = 2 where idpers = $1"), {albu});
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, orelucrate, zilecfs) values ($1, 2, 2011, 160, 1)"), {albu});
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, orelucrate, zilecmu, zileconeefectuat) "
                                 "values ($1, 3, 2011, 100, 1, 4)"), {albu});
        // A row of the year before; its 9 days would show in March if the year were not looked at.
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, zileco) values ($1, 3, 2010, 9)"), {albu});
        // Comes on top of the March pay row: 1 + 3 = 4 days from the unit's fund. The 2 and 1 days
        // of the other two kinds have no counterpart in the pay row.
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, zilecmu, zilecma, zilecmr) "
                                 "values ($1, 3, 2011, 3, 2, 1)"), {albu});
        db().exec(QStringLiteral("delete from salarizare where idpers = $1"), {balan}); // no pay row in the year
        deschide(3, 2011);
        lista = std::make_unique<TqListaConcedii>(*dm, *extra);
    }
    void TearDown() override
    {
        // The list was built on *dm and *extra, so it goes before the base class clears up.
        lista.reset();
        ReportsTest::TearDown();
    }

    bool tabelaExista()
    {
        // to_regclass gives null for a missing table instead of an error. The question has to go
        // through the company's own connection, because a temporary table is visible only in the
        // session that made it.
        return !dm->company()->db().scalar(QStringLiteral("select to_regclass('pg_temp.concedii')")).isNull();
    }

    int productie = 0, vanzari = 0, albu = 0, dinu = 0, balan = 0;
    std::unique_ptr<TqListaConcedii> lista;
};

TEST_F(ListaConcedii, MonthColumnsDueDaysAndThePrintedBlock)
{
    QList<QMap<QString, int>> randuri;
    const ArataRaportFn pdf = arata(QStringLiteral("concedii"));
    // The rows are read inside the preview function, where the dataset is open with what is about
    // to be printed; the PDF is made afterwards from the same report.
    TiparesteListaConcedii(*dm, *extra, *lista, {albu, balan}, false, [&](zv::report::Report &r) {
        zv::data::DataSet &q = extra->qConcedii;
        for (q.first(); !q.eof(); q.next()) {
            // The number at the end of a column is the month: zileco1 is January, zilecmu3 is
            // March.
            QMap<QString, int> m;
            for (const char *c : {"idpers", "zileco1", "zilecfs2", "zilecmu3", "zilecmbfunass3", "zilecmfambp3",
                                  "zileconeefectuat3", "zileco3", "orelucrate_an"})
                m.insert(QString::fromLatin1(c), q[QString::fromLatin1(c)].asInteger());
            randuri << m;
        }
        pdf(r);
    });
    ASSERT_EQ(randuri.size(), 2);
    // in the order asked; the March certificate on top of the March pay row; 2010 left out
    EXPECT_EQ(randuri[0]["idpers"], albu);
    EXPECT_EQ(randuri[0]["zileco1"], 2);
    EXPECT_EQ(randuri[0]["zilecfs2"], 1);
    EXPECT_EQ(randuri[0]["zilecmu3"], 4);
    EXPECT_EQ(randuri[0]["zilecmbfunass3"], 2);
    EXPECT_EQ(randuri[0]["zilecmfambp3"], 1);
    EXPECT_EQ(randuri[0]["zileconeefectuat3"], 4);
    // The 4 days in zileconeefectuat do not count as leave taken.
    EXPECT_EQ(randuri[0]["zileco3"], 0);
    // 168 hours come from the January row made by angajat(), the others from the rows added in
    // SetUp.
    EXPECT_EQ(randuri[0]["orelucrate_an"], 168 + 160 + 100);
    EXPECT_EQ(randuri[1]["idpers"], balan);
    // An employee without pay rows still has a line, with zeros.
    EXPECT_EQ(randuri[1]["zilecmu3"], 0);

    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("ALFA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Concedii efectuate in anul 2011")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ian Feb Mar Apr Mai Iun Iul Aug Sep Oct Nov Dec Total")));
    EXPECT_TRUE(text.contains(QStringLiteral("ALBU ION")));
    // seven months in the first year of a band of 21 days: 12 due, 2 taken
    EXPECT_TRUE(text.contains(QStringLiteral("ZileCO cuvenite 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZileCO ramase 10")));
    // ten years: the band of 25 days
    EXPECT_TRUE(text.contains(QStringLiteral("ZileCO cuvenite 25")));
    // Twelve months and then the total, so the 4 days of March appear twice.
    EXPECT_TRUE(text.contains(QStringLiteral("Zile medical (din fondul unitatii) 0 0 4 0 0 0 0 0 0 0 0 0 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zile concediu fara salariu (C.F.S.) 0 1 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Listat la :")));
    EXPECT_FALSE(tabelaExista());
}

TEST_F(ListaConcedii, ScaledDueDaysUseTheYearsWorkingDaysUpToTheMonth)
{
    // W = 21 + 20 + 23 = 64; ALBU: C = 12, D = 428 / 8 = 53, T = 2: trunc(12 x 55 / 64 + 0.5) = 10
    TiparesteListaConcedii(*dm, *extra, *lista, {albu}, true, arata(QStringLiteral("concedii-automat")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("ZileCO cuvenite 10"))) << text.toStdString();
    // The days taken come off the scaled figure: 10 - 2 = 8.
    EXPECT_TRUE(text.contains(QStringLiteral("ZileCO ramase 8")));
}

TEST_F(ListaConcedii, ALeftoverTableIsNotReusedAndAFailedPreviewDropsIt)
{
    const QString sql = extra->qConcedii.sql();
    // a run that stopped before its drop left its table in the session
    dm->company()->db().exec(QStringLiteral("create temporary table concedii (id integer, idpers integer)"));
    dm->company()->db().exec(QStringLiteral("insert into concedii values (1, 999)"));
    int randuri = 0;
    EXPECT_THROW(TiparesteListaConcedii(*dm, *extra, *lista, {dinu}, false,
                                        [&](zv::report::Report &) {
                                            zv::data::DataSet &q = extra->qConcedii;
                                            for (q.first(); !q.eof(); q.next())
                                                ++randuri;
                                            // Read after the loop has reached the end: the dataset
                                            // is expected to stay on its last row, here the only
                                            // one.
                                            EXPECT_EQ(q[QStringLiteral("idpers")].asInteger(), dinu);
                                            throw std::runtime_error("previzualizare");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(randuri, 1);
    // The exception has passed through the printing function by now; the table, the query text and
    // the open dataset all have to be cleared up on that way too.
    EXPECT_FALSE(tabelaExista());
    EXPECT_EQ(extra->qConcedii.sql(), sql);
    EXPECT_FALSE(extra->qConcedii.isActive());
}

TEST_F(ListaConcedii, TheRowsAreReadInTheOrderAskedAndTheTableIsGoneBeforeThePrint)
{
    // The first list is against the alphabetical order, so sorting by name would show. The second
    // pass opens the list again while the dataset is still active from the first.
    for (const QList<int> &angajati : {QList<int>{dinu, albu}, QList<int>{balan}}) {
        DeschideListaConcedii(*dm, *extra, angajati);
        zv::data::DataSet &q = extra->qConcedii;
        ASSERT_TRUE(q.isActive());
        QList<int> citite;
        for (q.first(); !q.eof(); q.next())
            citite << int(q[QStringLiteral("idpers")].asInteger());
        EXPECT_EQ(citite, angajati);
        // the rows stay with the dataset; the session table is dropped once they are read
        EXPECT_FALSE(tabelaExista());
    }
}

TEST_F(ListaConcedii, TheEmployeesBySectionsOrByHand)
{
    // The number of sections decides what an empty choice by hand means: with two sections their
    // employees are taken section by section, with one section the whole company, BALAN of the
    // other section included. No section gives an empty list.
    const struct {
        QList<int> sectii, alesi, lista;
    } cases[] = {
        {{productie, vanzari}, {}, {albu, dinu, balan}}, // section after section, by name in each
        {{vanzari, productie}, {}, {balan, albu, dinu}},
        {{productie}, {dinu}, {dinu}},                   // by hand
        {{productie}, {}, {albu, balan, dinu}},          // none ticked: the whole company, by name
        {{}, {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AngajatiListaConcedii(*dm, c.sectii, c.alesi), c.lista);
}

} // namespace
