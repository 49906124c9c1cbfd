// The documents' pages: filled templates printed under the company header, rendered to PDF and
// read back with pdftotext.
#include <outsidereaders.h>
#include <documentpages.h>
#include <documentvalues.h>

#include <exporter.h>
#include <rtffill.h>
#include <rtfreader.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace zv::documents;
using zv::rtl::Decimal;

namespace {

// Prints documents and reads the printed text back. A test fills doc, through load() or directly,
// gives a page its header, and hands that page to pdfPages(), which writes a PDF into dir and
// returns the text split by page. The employee and the company set here supply the values the
// checks look for.
class DocumentPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt takes DejaVu Sans where Arial is not installed. The substitution table belongs to the
        // whole process, not to one test.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
        // A fatal failure in SetUp() keeps the test body from running, so no test tries to write
        // into a missing directory.
        ASSERT_TRUE(dir.isValid());
        e.nume = QStringLiteral("POPESCU");
        e.prenume = QStringLiteral("ION");
        e.cnp = QStringLiteral("1800101123456");
        e.localitate = QStringLiteral("Craiova");
        e.judet = QStringLiteral("Dolj");
        c.fullName = QStringLiteral("SC ALFA SRL");
        c.directorgeneral = QStringLiteral("IONESCU ANA");
        c.cui = QStringLiteral("123453");
        c.registrucomertului = QStringLiteral("J16/1/2000");
        c.localitate = QStringLiteral("Craiova");
        c.strada = QStringLiteral("Unirii");
        c.nr = QStringLiteral("5");
        c.telefon = QStringLiteral("0251");
    }

    /// The template filled and read as the pages print it.
    void load(const char *name, const Replacements &r)
    {
        QFile f(QDir(QStringLiteral(DOCUMENT_TEMPLATES)).filePath(QString::fromLatin1(name)));
        // ASSERT_* returns from the function it stands in and so needs a void one. That is why
        // load() returns nothing, while pdfPages(), which has a value to return, checks with
        // EXPECT_EQ.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(zv::rtf::readRtf(zv::rtf::fillTemplate(f.readAll(), r), doc));
    }

    // Call it once doc is filled and the page has its header and any table: prepare() comes after
    // setDocument() and before the export. Use a different file name for each print within a test.
    QStringList pdfPages(DocumentPage &page, const QString &name)
    {
        page.setDocument(&doc);
        page.prepare();
        const QString pdf = dir.filePath(name);
        EXPECT_EQ(zv::report::exportPdf(page, pdf), zv::report::ExportResult::Success);
        // pdftotext closes every page with a form feed, so two pages arrive as "a\fb\f" and split
        // into "a", "b" and an empty string. Dropping that last blank piece makes the list's size
        // the page count.
        QStringList pages = zv::test::pdfText(pdf).split(QChar(u'\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QTemporaryDir dir;
    QTextDocument doc;
    EmployeeDoc e;
    CompanyDoc c;
};

} // namespace

// One page object prints all three documents, so the header set once has to survive each new
// setDocument() and prepare().
TEST_F(DocumentPages, ACertificateADecisionAndAnAmendmentPrintUnderTheCompanyHeader)
{
    TqAdeverinta page;
    // The second argument is the text between the address and the telephone: strada, nr and
    // telefon come out as "Str.Unirii, Nr. 5, Tel. 0251".
    page.setHeader(pageHeader(c, QStringLiteral(", Tel. ")));

    load("adeverinta_sanatate.rtf", healthCertificate(e, c, 7));
    QStringList pages = pdfPages(page, QStringLiteral("sanatate.pdf"));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"SC ALFA SRL", "Str.Unirii, Nr. 5, Tel. 0251", "J16/1/2000", "123453", "POPESCU ION", "7 zile",
                             "IONESCU ANA"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text))) << text << "\n" << pages[0].toStdString();

    DecisionDoc d;
    d.nr = QStringLiteral("31");
    d.tip = QStringLiteral("Suspendare");
    d.dela = QDate(2010, 3, 1);
    // The days are the difference of the two dates, with one end left out: 1 to 10 March prints as
    // "pentru 9 zile", not 10.
    d.panala = QDate(2010, 3, 10);
    load("decizie.rtf", decisionDocument(d, e, c));
    pages = pdfPages(page, QStringLiteral("decizie.pdf"));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"SC ALFA SRL", "DECIZIA NR. 31", "suspenda", "POPESCU ION", "pentru 9 zile", "01.03.2010"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text))) << text << "\n" << pages[0].toStdString();

    AmendmentDoc a;
    a.data = QDate(2010, 3, 1);
    a.dela = QDate(2010, 4, 1);
    a.salariuVechi = Decimal(2000);
    a.salariuNou = Decimal(2500);
    load("act_aditional.rtf", amendmentDocument(a, e, c, Decimal::fromString(u"0.75")));
    pages = pdfPages(page, QStringLiteral("act.pdf"));
    // The amendment may run over one page, so its pages are joined before the search and a text
    // may stand on any of them.
    ASSERT_GE(pages.size(), 1);
    const QString all = pages.join(QString());
    for (const char *text : {"SC ALFA SRL", "POPESCU ION", "majoreaza", "2000", "2500", "trei exemplare"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(text))) << text << "\n" << all.toStdString();
}

TEST_F(DocumentPages, ALongDocumentRepeatsTheHeaderAndTheIncomePageListsItsMonths)
{
    // a document of three pages: the header on each, the text once, in order
    QString html;
    for (int k = 1; k <= 120; ++k)
        html += QStringLiteral("<p>Paragraful %1 al documentului.</p>").arg(k);
    doc.setHtml(html);
    TqAdeverinta page;
    page.setHeader(pageHeader(c, QStringLiteral(", Tel. ")));
    QStringList pages = pdfPages(page, QStringLiteral("lung.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (const QString &p : pages) {
        EXPECT_TRUE(p.contains(QStringLiteral("SC ALFA SRL")));
        EXPECT_TRUE(p.contains(QStringLiteral("Reg.Com.")));
    }
    const QString all = pages.join(QString());
    // The " al" after the number keeps 1 from matching 10 to 19 and 100 to 120 as well, which
    // would give 32 hits instead of one.
    for (int k : {1, 60, 120})
        EXPECT_EQ(all.count(QStringLiteral("Paragraful %1 al").arg(k)), 1) << k;

    // the income page: the document, then the six months, the rows after the listed ones blank
    IncomeTable t;
    t.months = {{2010, 2, Decimal(1834)}, {2010, 1, Decimal(1622)}};
    // The average of the two listed months: (1834 + 1622) / 2 = 1728.
    t.average = Decimal(1728);
    t.periodStart = QStringLiteral("01/1/2010");
    t.periodEnd = QStringLiteral("28/2/2010");
    const IncomePay pay{Decimal(1500), Decimal(8), Decimal(168), true};
    load("adeverinta.rtf", incomeCertificate(e, c, pay, Decimal(1100), {{QStringLiteral("Spor vechime"), Decimal(150)}}, t));
    TqAdeverintaVenit venit;
    venit.setHeader(pageHeader(c, QStringLiteral(", Telf ")));
    // The same table goes to the template above and to the page here: the text quotes its average
    // and the page draws the months below.
    venit.setIncomeTable(t);
    pages = pdfPages(venit, QStringLiteral("venit.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString p = pages[0];
    for (const char *text : {"Str.Unirii, Nr. 5, Telf 0251", "POPESCU ION", "Venituri realizate in ultimele 6 luni", "1834", "1622",
                             "1728", "01/1/2010 - 28/2/2010", "Spor vechime"})
        EXPECT_TRUE(p.contains(QString::fromLatin1(text))) << text << "\n" << p.toStdString();
    // indexOf() finds the first 1728, the one in the text. A missing 1728 would give -1 and pass
    // too, which the loop above rules out.
    EXPECT_LT(p.indexOf(QStringLiteral("1728")), p.indexOf(QStringLiteral("Venituri realizate"))) << "the table after the text";
    EXPECT_FALSE(p.contains(QStringLiteral("9999")));
}
