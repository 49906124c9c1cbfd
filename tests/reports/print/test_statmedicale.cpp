// The sick-leave pay sheet over a real company schema, read back from its PDF: the lines and
// totals against the month's sick-leave function, the rest without and with the deduction
// details (the totals adding up the printed lines), and the insured-only sheet's blank columns.
#include "reportsfixture.h"

#include <qrstatmedicale.h>

#include <stdexcept>

using namespace zv::reports;

namespace {

class StatMedicale : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(3, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        vanzari = sectie(QStringLiteral("VANZARI"));
        albu = angajat(productie, QStringLiteral("ALBU"), 1500, 3);
        balan = angajat(vanzari, QStringLiteral("BALAN"), 1500, 3);
        db().exec(QStringLiteral("update salarizare set orelucrate = 128"));
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, zilecmu, sumacmu) values ($1, 3, 2011, '01', 5, 268)"),
                  {albu});
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, initial, zilecma, sumacma) "
                                 "values ($1, 3, 2011, '01', false, 3, 161)"), {balan});
        db().exec(QStringLiteral(
            "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
            "(61, 'CHIRIE', false, 1, 0, false, false, false), (62, 'NIMENI', false, 2, 0, false, false, false), "
            "(63, 'AVANS', false, 3, 0, false, false, true)"));
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values ($1, 61, 3, 2011, 0, 40)"),
                  {albu});
        deschide(3, 2011);
        stat = std::make_unique<TqrStatMedicale>(*dm, *extra);
    }
    void TearDown() override
    {
        stat.reset();
        ReportsTest::TearDown();
    }

    /// The words of the line that begins with `inceput` on the sheet's first page.
    QString linie(const QString &inceput)
    {
        const zv::test::Cuvant *c = cauta(printed[0][0], inceput);
        if (!c)
            return QString();
        return textIn(printed[0][0], QRectF(0, c->loc.top() - 0.5, 1000, c->loc.height() + 1));
    }

    /// The figures of the month's function for one employee, as the line prints them.
    QStringList figuri(int idpers, const QString &functie = QStringLiteral("calcul_stat_medicale"))
    {
        const zv::db::PgResult r = db().exec(
            QStringLiteral("select zilecmu + zilecmriscu, zilecmbfunass, zilecmfambp, suma_cmu + suma_cmru, suma_cml, "
                           "suma_cma - suma_ingrijire_copil, suma_ingrijire_copil, suma_cmr, salbrut, somaj, cas, cass, impozit, "
                           "salbrut - somaj - cas - cass - impozit from %1(3, 2011) where idpers = $1").arg(functie),
            {idpers});
        QStringList t;
        for (int c = 0; c < r.columnCount(); ++c)
            t << r.text(0, c);
        return t;
    }

    int productie = 0, vanzari = 0, albu = 0, balan = 0;
    std::unique_ptr<TqrStatMedicale> stat;
};

TEST_F(StatMedicale, LinesAndTotalsWithoutDeductionDetails)
{
    dm->detaliiStat = false;
    const QString sql = extra->qCalculStatMedicale.sql();
    TiparesteStatMedicale(*dm, *extra, *stat, false, arata(QStringLiteral("medicale")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Stat concedii medicale"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sectia PRODUCTIE")));

    // each line: its figures, "Retineri" 0 and the rest of gross less contributions and tax
    QStringList a = figuri(albu);
    const QString restAlbu = a.takeLast();
    EXPECT_TRUE(linie(QStringLiteral("ALBU"))
                    .endsWith(QStringLiteral("ALBU ION MUNCITOR ") + a.join(QLatin1Char(' ')) + QStringLiteral(" 0 ") + restAlbu))
        << linie(QStringLiteral("ALBU")).toStdString();
    // the section's total is its one line; the sheet's adds both
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAL PRODUCTIE ") + a.join(QLatin1Char(' ')) + QStringLiteral(" 0 ") + restAlbu));
    QStringList b = figuri(balan);
    b.removeLast();
    QStringList t;
    for (int i = 0; i < a.size(); ++i)
        t << QString::number(a[i].toInt() + b[i].toInt());
    const QString g = linie(QStringLiteral("GENERAL"));
    EXPECT_TRUE(g.startsWith(QStringLiteral("TOTAL GENERAL ") + t.join(QLatin1Char(' ')) + QStringLiteral(" 0 ")))
        << g.toStdString();
    EXPECT_EQ(extra->qCalculStatMedicale.sql(), sql);
}

TEST_F(StatMedicale, DeductionDetailsArePrintedAndAddedUp)
{
    dm->detaliiStat = true;
    TiparesteStatMedicale(*dm, *extra, *stat, false, arata(QStringLiteral("medicale-detalii")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    // the two types taken from the pay, not the advance's; ALBU has CHIRIE, nobody NIMENI
    EXPECT_TRUE(text.contains(QStringLiteral("CHIRIE 40"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("AVANS")));
    QStringList a = figuri(albu);
    const int rest = a.takeLast().toInt();
    EXPECT_TRUE(linie(QStringLiteral("ALBU")).endsWith(QStringLiteral(" 40 ") + QString::number(rest - 40)))
        << linie(QStringLiteral("ALBU")).toStdString();
    // the section footer prints each type's total of its lines, 0 for a type nobody has
    EXPECT_TRUE(text.contains(QStringLiteral("NIMENI 0")));
    const QString g = linie(QStringLiteral("GENERAL"));
    QStringList b = figuri(balan);
    const int restBalan = b.takeLast().toInt();
    EXPECT_TRUE(g.endsWith(QStringLiteral(" 40 ") + QString::number(rest - 40 + restBalan))) << g.toStdString();
}

TEST_F(StatMedicale, AtMostFifteenDeductionTypesArePrinted)
{
    // sixteen types taken from the pay: the fifteen first by priority are printed, the last is not
    db().exec(QStringLiteral("insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) "
                             "select 60 + p, 'TIP' || lpad(p::text, 2, '0'), false, p, 0, false, false, false "
                             "from generate_series(4, 17) p"));
    dm->detaliiStat = true;
    TiparesteStatMedicale(*dm, *extra, *stat, false, arata(QStringLiteral("medicale-16-tipuri")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    for (const char *tip : {"CHIRIE 40", "NIMENI 0", "TIP04 0", "TIP16 0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(tip))) << tip << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("TIP17"))) << text.toStdString();
}

TEST_F(StatMedicale, InsuredOnlyLeavesTheEmployersColumnsBlank)
{
    dm->detaliiStat = false;
    TiparesteStatMedicale(*dm, *extra, *stat, true, arata(QStringLiteral("medicale-asigurari")));
    ASSERT_EQ(printed.size(), 1);
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Unitate"))); // the captions stay
    QStringList b = figuri(balan, QStringLiteral("calcul_stat_medicale_asigurari"));
    const QString rest = b.takeLast();
    b.removeAt(3); // the employer's amount
    b.removeAt(0); // and days
    EXPECT_TRUE(linie(QStringLiteral("BALAN"))
                    .endsWith(QStringLiteral("BALAN ION MUNCITOR ") + b.join(QLatin1Char(' ')) + QStringLiteral(" 0 ") + rest))
        << linie(QStringLiteral("BALAN")).toStdString();
}

TEST_F(StatMedicale, AFailedPreviewPutsTheQueryBack)
{
    const QString sql = extra->qCalculStatMedicale.sql();
    EXPECT_THROW(TiparesteStatMedicale(*dm, *extra, *stat, true, [](zv::report::Report &) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(extra->qCalculStatMedicale.sql(), sql);
    EXPECT_FALSE(extra->qCalculStatMedicale.isActive());
}

} // namespace
