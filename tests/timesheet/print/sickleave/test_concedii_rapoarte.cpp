// The sick-leave summary of a month and the health contract's annexes, read back from their PDFs.

#include <outsidereaders.h>
#include "timesheetfixture.h"

#include <tqrconcedii.h>

#include <exporter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

class SickLeaveReports : public zv::test::DataModulesTest {
protected:
    // The font substitution is set before a test builds its report, so a report that asks for
    // Arial on a machine without it falls back to DejaVu Sans. Text widths, and with them line and
    // page breaks, then depend less on which fonts the machine happens to have.
    void SetUp() override
    {
        DataModulesTest::SetUp();
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    }

    /// The report as PDF (a copy kept under ZOVIRAV_TEST_OUTPUT/SickLeaveReports), one text per page.
    QStringList pdfPages(zv::report::Report &r, const QString &name)
    {
        // The report is laid out first and exported second. A failed export is recorded with
        // EXPECT, so the method carries on and the caller still gets whatever text the reader
        // returns.
        r.prepare();
        const QString path = out.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
        // The temporary directory disappears with the fixture, so a PDF meant to be looked at
        // afterwards has to be copied elsewhere. Without the variable nothing is kept.
        if (const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("SickLeaveReports"));
            const QString kept = QDir(root).filePath(QStringLiteral("SickLeaveReports/") + QFileInfo(path).fileName());
            // QFile::copy refuses to overwrite an existing file, so the copy of an earlier run has
            // to go first or the old PDF would stay.
            QFile::remove(kept);
            QFile::copy(path, kept);
        }
        // A form feed ends a page in the extracted text, so splitting on it leaves one blank piece
        // after the last page: two pages give three pieces. At most one blank piece is removed,
        // which makes the list's size usable as the page count.
        QStringList pages = zv::test::pdfText(path).split(QChar(u'\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Stores one certificate directly in the company's table, with series AB and the year 2011
    // fixed. The average travels as text, so a value such as 87.13 reaches the server without a
    // detour through binary floating point.
    void certificate(qlonglong idpers, int luna, const char *numar, int nrzile, int zilecma, const char *medie)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, nrzile, zilecma, medie) values "
                                 "($1, $2, 2011, 'AB', $3, $4, $5, $6)").arg(t("concediimedicale")),
                  {idpers, luna, QString::fromLatin1(numar), nrzile, zilecma, QString::fromLatin1(medie)});
    }

    // Opens the data modules on May 2011 and points dm->qManevra at the month's certificates,
    // which is the query the summary report is built on. Certificates are inserted before this
    // call, so that the query finds them when it opens.
    void openMonth()
    {
        openModules(5, 2011);
        const std::optional<zv::core::Company> c = dm->company();
        ASSERT_TRUE(c);
        // The query is closed before its SQL is replaced, and the parameters are set after the new
        // text because they belong to it. Only then can it be opened.
        dm->qManevra.close();
        dm->qManevra.setSql(concediiLuniiSql(*c));
        dm->qManevra.setParam(QStringLiteral("luna"), 5);
        dm->qManevra.setParam(QStringLiteral("anul"), 2011);
        dm->qManevra.open();
    }

    // Holds the PDFs of one test and is removed together with the fixture.
    QTemporaryDir out;
};

} // namespace

TEST_F(SickLeaveReports, TheMonthsCertificatesBySectionInTheOrderOfTheSections)
{
    // PRODUCTIE is added first and so gets the lower id, although ADMINISTRATIV comes first in the
    // alphabet. Sorting by name would therefore fail the order check below.
    const qlonglong productie = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong birou = addSection(QStringLiteral("ADMINISTRATIV"));
    const qlonglong pop = addEmployee(productie, QStringLiteral("POP"), QStringLiteral("11"));
    const qlonglong ana = addEmployee(birou, QStringLiteral("ANA"), QStringLiteral("22"));
    // The certificate of the second section is inserted first, so the order of insertion cannot
    // produce the expected page either. Number 9999 belongs to April and must be left out by the
    // query's month parameter.
    certificate(ana, 5, "3001", 4, 0, "55.5");
    certificate(pop, 5, "1001", 10, 5, "87.13");
    certificate(pop, 5, "1002", 3, 0, "87.13");
    certificate(pop, 4, "9999", 2, 0, "80");
    openMonth();
    TqrConcediiMedicale r(dm->qManevra);
    r.setNumeFirma(QStringLiteral("ALFA SRL"));
    const QStringList pages = pdfPages(r, QStringLiteral("concedii-doua-sectii"));
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages.front();
    EXPECT_TRUE(p.contains(QStringLiteral("ALFA SRL")));
    EXPECT_TRUE(p.contains(QStringLiteral("Centralizator Concedii Medicale")));
    // pdftotext keeps the gap between the label and the name as it lays the page out
    const qsizetype first = p.indexOf(QRegularExpression(QStringLiteral("Sectia:\\s+PRODUCTIE"))),
                    second = p.indexOf(QRegularExpression(QStringLiteral("Sectia:\\s+ADMINISTRATIV")));
    // indexOf gives -1 for a missing text, and -1 would pass the "less than" comparison below.
    // Both headings must be found before their positions are compared.
    ASSERT_GE(first, 0) << p.toStdString();
    ASSERT_GE(second, 0);
    EXPECT_LT(first, second) << "in the order of the sections' ids";
    EXPECT_LT(p.indexOf(QStringLiteral("1001")), second);
    EXPECT_LT(p.indexOf(QStringLiteral("1002")), second);
    EXPECT_GT(p.indexOf(QStringLiteral("3001")), second);
    EXPECT_FALSE(p.contains(QStringLiteral("9999"))) << "another month's certificate";
    EXPECT_TRUE(p.contains(QStringLiteral("POP ION")));
    EXPECT_TRUE(p.contains(QStringLiteral("87.13")));
    EXPECT_TRUE(p.contains(QStringLiteral("Listat la ")));
    EXPECT_TRUE(p.contains(QStringLiteral("Pagina 1")));
}

TEST_F(SickLeaveReports, AMonthWithoutCertificatesPrintsTheFrameOnOnePage)
{
    // No certificate is stored, so the query opens with no rows. The title, column heads and
    // footer are still expected, while the section heading, which depends on a row, is not.
    openMonth();
    TqrConcediiMedicale r(dm->qManevra);
    const QStringList pages = pdfPages(r, QStringLiteral("concedii-luna-goala"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Centralizator Concedii Medicale")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Nr.crt")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Sectia:")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Listat la ")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pagina 1")));
}

TEST_F(SickLeaveReports, AnAnnexOverTwoPagesRepeatsItsHeadsUnderItsHeading)
{
    openModules(5, 2011);
    // The annex reads a plain work table in the public schema. The test creates it by hand and has
    // to drop it again itself.
    db().exec(QStringLiteral("create table public.tabela_an1 (nume text, prenume text, cnp text, ang text, idcas integer, "
                             "nrep text, prep text, tip text)"));
    // Rows 1 to 65 get idcas 1 and rows 66 to 70 get idcas 2. The counter is padded to two digits,
    // so names run from ANGAJAT01 to ANGAJAT70 and each personal number has 11 + 2 = 13 digits.
    for (int i = 1; i <= 70; ++i)
        db().exec(QStringLiteral("insert into public.tabela_an1 values ($1, 'ION', $2, '01.02.2010', $3, 'POP', 'VASILE', 'A')"),
                  {QStringLiteral("ANGAJAT%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("18001012267%1").arg(i, 2, 10, QLatin1Char('0')),
                   i <= 65 ? 1 : 2});
    zv::data::Table tabela;
    tabela.setConnection(&dm->db);
    tabela.setTableName(QStringLiteral("public.tabela_an1"));
    // The filter leaves 65 of the 70 rows, enough to run over one page but not over two.
    tabela.setFilter(QStringLiteral("idcas = 1"));
    tabela.setFiltered(true);
    tabela.open();
    TqrAnexa1 r(tabela);
    r.rich.setHtml(QStringLiteral("<p><b>ANEXA 1</b> la contractul nr. 17</p><p>Lista angajatilor asigurati</p>"));
    const QStringList pages = pdfPages(r, QStringLiteral("anexa1"));
    // The table is dropped as soon as the PDF exists and before the first ASSERT, because a
    // failing ASSERT leaves the test at once and would skip the drop.
    db().exec(QStringLiteral("drop table public.tabela_an1"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ANEXA 1 la contractul nr. 17")));
    EXPECT_LT(pages[0].indexOf(QStringLiteral("Lista angajatilor asigurati")), pages[0].indexOf(QStringLiteral("Nr.crt.")))
        << "the heads under the heading";
    EXPECT_FALSE(pages[1].contains(QStringLiteral("ANEXA 1 la contractul"))) << "the heading on the first page only";
    for (const QString &p : pages) {
        EXPECT_TRUE(p.contains(QStringLiteral("Numele si prenumele salariatului"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Data angajarii")));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Anexa 1 - pagina 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Anexa 1 - pagina 2")));
    // Employee 65 is the last one the filter lets through, so finding him on page two shows that
    // the list ran to its end. The signature block is expected after him and not at the foot of
    // page one.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ANGAJAT65 ION")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("ANGAJAT66"))) << "another house's employees";
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Reprezentant legal")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Reprezentant legal")));
}

TEST_F(SickLeaveReports, TheContractPageAndTheSecondAnnexWithItsNotes)
{
    openModules(5, 2011);
    TqContractSanatate contract;
    QString html;
    // Twelve short articles have to fit on one page. Checking the first and the last shows that
    // neither end was cut, and "Art. 1. Partile" cannot match articles 10 to 12, which have
    // another digit after the 1.
    for (int k = 1; k <= 12; ++k)
        html += QStringLiteral("<p>Art. %1. Partile contractante se obliga.</p>").arg(k);
    contract.rich.setHtml(html);
    const QStringList c = pdfPages(contract, QStringLiteral("contract"));
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c[0].contains(QStringLiteral("Art. 1. Partile")));
    EXPECT_TRUE(c[0].contains(QStringLiteral("Art. 12. Partile")));

    db().exec(QStringLiteral("create table public.tabela_an2 (numec text, prenumec text, cnp text, cnpc text, tipc text, tip text, "
                             "idcas integer, nrep text, prep text)"));
    // One insured person with one co-insured spouse. The names are stored in separate columns and
    // expected joined on the page: POP and ANA as "POP ANA", IONESCU and VASILE as "IONESCU
    // VASILE".
    db().exec(QStringLiteral("insert into public.tabela_an2 values ('POP', 'ANA', '1800101226701', '2850101226702', 'S', 'A', 1, "
                             "'IONESCU', 'VASILE')"));
    zv::data::Table tabela;
    tabela.setConnection(&dm->db);
    tabela.setTableName(QStringLiteral("public.tabela_an2"));
    tabela.open();
    TqrAnexa2 r(tabela);
    r.rich.setHtml(QStringLiteral("<p>ANEXA 2</p>"));
    const QStringList pages = pdfPages(r, QStringLiteral("anexa2"));
    db().exec(QStringLiteral("drop table public.tabela_an2"));
    ASSERT_EQ(pages.size(), 1);
    const QString &p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("Persoane coasigurate si copii*)")));
    EXPECT_TRUE(p.contains(QStringLiteral("POP ANA")));
    EXPECT_TRUE(p.contains(QStringLiteral("2850101226702")));
    EXPECT_TRUE(p.contains(QStringLiteral("IONESCU VASILE"))) << p.toStdString();
    // The legend below the table explains the letters used in its type column, such as the S of
    // the row above.
    EXPECT_TRUE(p.contains(QStringLiteral("(S - sot/sotie, P - parinti) si copiii (C - copil).")));
    EXPECT_TRUE(p.contains(QStringLiteral("Anexa 2 - pagina 1")));
}
