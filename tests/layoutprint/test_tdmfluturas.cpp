// The payslip data module over a small company schema on the test cluster.

#include <pagecanvas.h>
#include <tdmfluturas.h>

#include <dataset.h>
#include <datasetsubst.h>
#include <formatsettings.h>
#include <messageboxes.h>
#include <schemasteps.h>
#include <testdatabase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::layoutprint;

namespace {

/// Records the pay-sheet query's text as each page begins.
class SpyJob : public RecordingPrintJob {
public:
    // The job keeps only a reference to the module, so the module must outlive it.
    explicit SpyJob(TdmFluturas &dm) : m_dm(dm) {}
    void begin(const QString &title) override
    {
        // The text is read while the printing runs, because the employee filter is gone from the
        // query once printPayslips has returned, as the last check of
        // PrintsOnePagePerChosenEmployee shows.
        sqlSeen << m_dm.qCalcul->sql();
        RecordingPrintJob::begin(title);
    }
    QStringList sqlSeen;

private:
    TdmFluturas &m_dm;
};

class TdmFluturasTest : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(QStringLiteral("create table public.scheme_zovirav (id serial primary key, nume varchar(50) not null,"
                                 " numefirma varchar(50), luna int2, anul int2, versiune_major int2 default 0,"
                                 " versiune_minor int2 default 0, versiune_text varchar(50))"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, luna, anul)"
                                 " values ('zovirav0001', 'Firma Exemplu SRL', 12, 2026)"));
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0001"));
        db().exec(QStringLiteral("insert into zovirav0001.sectii (id, denumire) values (1, 'Productie'), (2, 'Vanzari')"));
        // A pay sheet of four employees in two sections, shaped like the server function's,
        // in place of the real one.
        db().exec(QStringLiteral("drop function if exists zovirav0001.calcul_stat(integer, integer, integer, integer,"
                                 " integer, integer)"));
        // The body uses only its first three arguments: section, month and year. A month other
        // than 12 or a year other than 2026 gives no rows, so a filled page also proves that the
        // period reached the server. Section 1 yields employees 11, 12 and 13 in that order,
        // section 2 only 14.
        db().exec(QStringLiteral(
            "create function zovirav0001.calcul_stat(integer, integer, integer, integer, integer, integer)"
            " returns table (idpers integer, idsectie integer, nume varchar, prenume varchar, marca varchar,"
            " salbrut numeric, salnet numeric, restplata numeric) language sql as $$"
            " select * from (values (11, 1, 'Popescu', 'Ion', '101', 3000.0, 1755.0, 755.0),"
            " (12, 1, 'O''Brien', 'Ann', '102', 4000.5, 2340.0, 1340.0),"
            " (13, 1, 'Ionescu', 'Dan', '103', 2500.0, 1462.0, 462.0),"
            " (14, 2, 'Altul', 'Vasile', '201', 1.0, 1.0, 1.0))"
            " as v (idpers, idsectie, nume, prenume, marca, salbrut, salnet, restplata)"
            " where v.idsectie = $1 and $2 = 12 and $3 = 2026 order by v.idpers $$"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        // Fixes the decimal separator, so that FORMAT("0.00") gives 1245.00 whatever the machine's
        // locale is.
        zv::rtl::setFormatSettings(zv::rtl::FormatSettings::invariant());
        dm = std::make_unique<TdmFluturas>(&db());
        dm->fluturas.XMLDataFile = dir.filePath(QStringLiteral("fluturas.xml"));
        // The file object is local, so it is flushed and closed when SetUp ends, before a test
        // prints from it.
        QFile f(dm->fluturas.XMLDataFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // With employees 11 and 13 chosen, these five items give seven texts on a page: the first
        // item prints its field and then its formula, the repeated one prints a text for each of
        // the two employees, and the other three print one each.
        f.write("<r><l implicit='1'><g>"
                "<i tip='static' pozx='10' pozy='10' lungime='100' latime='5' db='NumeFirma' campdb='numefirma'"
                " formula=\"'luna ' @ `NumeFirma.luna`\" aliniereorizontala='stanga' aliniereverticala='sus'/>"
                "<i tip='static' pozx='10' pozy='20' lungime='100' latime='5' db='Sectii' campdb='denumire'"
                " aliniereorizontala='stanga' aliniereverticala='sus'/>"
                "<i tip='static' pozx='10' pozy='30' lungime='100' latime='5'"
                " formula='`qCalcul.nume` @ \" \" @ FORMAT(\"0.00\", `qCalcul.salbrut` - `qCalcul.salnet`)'"
                " aliniereorizontala='stanga' aliniereverticala='sus'/>"
                "<i tip='repetitiv' pozx='10' pozy='40' lungime='100' latime='5' db='qCalcul' campdb='marca'"
                " aliniereorizontala='stanga' aliniereverticala='sus'/>"
                "<i tip='static' pozx='10' pozy='80' lungime='100' latime='5' formula='SUM(~qCalcul.restplata~)'"
                " aliniereorizontala='stanga' aliniereverticala='sus'/>"
                "</g></l></r>");
    }

    QTemporaryDir dir;
    std::unique_ptr<TdmFluturas> dm;
    zv::ui::ScriptedMessageBoxes boxes;
    // Must stay declared after the recorder it points to: it is then built later and destroyed
    // first, so the recorder exists for as long as it is installed.
    zv::ui::ScopedMessageBoxes scope{&boxes};
};

} // namespace

TEST_F(TdmFluturasTest, ComponentsAndTheLayoutFileInTheProgramsFolder)
{
    TdmFluturas fresh;
    EXPECT_EQ(fresh.fluturas.XMLDataFile, QDir(QCoreApplication::applicationDirPath()).filePath("fluturas.xml"));
    EXPECT_FALSE(fresh.fluturas.ShowPrinterDialog);
    EXPECT_EQ(fresh.fluturas.DataModule, &fresh);
    const QList<LayoutDataset *> sets = fresh.readOnlyQueries();
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0]->name(), "NumeFirma");
    EXPECT_EQ(sets[1]->name(), "Sectii");
    EXPECT_EQ(sets[2]->name(), "qCalcul");
    EXPECT_EQ(fresh.qCalcul->sql(), "select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0) ");
    // the company opening's substitution, the program's one
    zv::core::SubstitutionRecord record;
    // Schema, month and year are written into the query texts here, while :id and :idsectie stay
    // as placeholders for the printing to fill.
    record.substitute(zv::core::dataModuleOf(&fresh), zv::core::companyPeriod(QStringLiteral("zovirav0001"), 2026, 12));
    EXPECT_FALSE(fresh.qCalcul->isActive()); // opened only by the printing
    EXPECT_EQ(fresh.Sectii->sql(), "select * from zovirav0001.sectii where id=:id");
    EXPECT_EQ(fresh.qCalcul->sql(), "select * from zovirav0001.calcul_stat(:idsectie,12,2026,0,0) ");
    // The schema name becomes part of the SQL text and cannot be bound as a parameter, so a
    // malformed one has to end in an exception. Year and month are valid here, which leaves the
    // name as the only cause.
    EXPECT_THROW(zv::core::companyPeriod(QStringLiteral("x; drop table y; --"), 2026, 1), std::invalid_argument);
    SpyJob job(fresh);
    EXPECT_THROW(fresh.printPayslips(1, 1, "public.", 12, 2026, {}, job), std::invalid_argument);
}

TEST_F(TdmFluturasTest, PrintsOnePagePerChosenEmployee)
{
    SpyJob job(*dm);
    // Employee 12 is left out from the middle of the section, so the pages must follow the
    // filtered rows and not just the first two.
    dm->printPayslips(1, 1, "zovirav0001.", 12, 2026, {11, 13}, job);

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
    ASSERT_EQ(job.pages.size(), 2);
    const QString restricted = "select * from zovirav0001.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)"
                               " where (idpers=11)  or (idpers=13) ";
    // The filter must be in place at the start of both pages. The comparison is exact, down to the
    // double space before "or". Month and year are still placeholders at this point, unlike after
    // the company's substitution.
    EXPECT_EQ(job.sqlSeen, QStringList(2, restricted));
    auto page = [&](int i) {
        QStringList t;
        for (const auto &d : job.pages[i].texts)
            t << d.text;
        return t;
    };
    // The list reference and the repeated rows leave the loop's record in place.
    EXPECT_EQ(page(0), (QStringList{"Firma Exemplu SRL", "luna 12", "Productie", "Popescu 1245.00", "101", "103", "1217"}));
    // Only the fourth text follows the current employee: 2500 - 1462 = 1038.00. The repeated rows
    // and the sum, 755 + 462 = 1217, run over the whole filtered set and so equal those of the
    // first page.
    EXPECT_EQ(page(1), (QStringList{"Firma Exemplu SRL", "luna 12", "Productie", "Ionescu 1038.00", "101", "103", "1217"}));
    EXPECT_FALSE(dm->NumeFirma->isActive());
    EXPECT_FALSE(dm->Sectii->isActive());
    EXPECT_FALSE(dm->qCalcul->isActive());
    // The filter is removed after the printing, so a later call with other employees does not
    // inherit it; the placeholders are still there to take another section or period.
    EXPECT_EQ(dm->qCalcul->sql(), "select * from zovirav0001.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)");
}

TEST_F(TdmFluturasTest, AllEmployeesWhenNoneIsChosenAndTextsStayText)
{
    RecordingPrintJob job;
    dm->printPayslips(1, 1, "zovirav0001.", 12, 2026, {}, job);
    // An empty list means no filter, so all three employees of section 1 get a page.
    ASSERT_EQ(job.pages.size(), 3);
    // The fourth text is the name formula: 4000.5 - 2340 = 1660.5, padded to two decimals, with
    // the apostrophe of the name unchanged.
    EXPECT_EQ(job.pages[1].texts[3].text, "O'Brien 1660.50");
    // A missing layout file is reported at each page and the loop goes on.
    boxes.clear();
    dm->fluturas.XMLDataFile = dir.filePath("missing.xml");
    RecordingPrintJob none;
    // Section 2 has a single employee, so one report for each page comes to exactly one message.
    dm->printPayslips(1, 2, "zovirav0001.", 12, 2026, {}, none);
    EXPECT_TRUE(none.pages.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Nu exista fisierul " + dir.filePath("missing.xml")});
}
