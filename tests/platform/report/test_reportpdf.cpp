// The painter pass: reports rendered to PDF and read back with poppler's tools.
#include <outsidereaders.h>
#include <exporter.h>
#include <preparedpage.h>
#include <report.h>
#include <textline.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace zv::report;

namespace {

// Each test gets a fresh fixture, and so its own temporary folder, which lets different tests
// reuse file names such as one.pdf without meeting each other's output.
class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Render with the fonts every machine of ours has.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on to
        // write into a folder that could not be created.
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    /// pdftotext -layout, one string per page.
    QStringList pdfPages(const QString &pdf) const
    {
        // pdftotext ends each page with a form feed, so two pages split into three pieces with a
        // blank one at the end. At most that one piece is dropped, which keeps the size of the
        // list comparable with the report's page count.
        QStringList pages = zv::test::pdfText(pdf).split(QChar(u'\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // The folder and what was written to it are removed with the fixture. Output meant to outlive
    // a run has to be copied elsewhere, as some tests do when an environment variable names a
    // folder.
    QTemporaryDir dir;
};

/// A sheet of employees by section with section totals and a grand total.
struct Sheet {
    Report r{QStringLiteral("qrTest")};
    // The report is given the address of this member, so it has to be there for every prepare(). A
    // test may change the rows and prepare again.
    MemoryRowSource rows;

    explicit Sheet(int employees)
    {
        r.setPage(QPageSize::A4, QPageLayout::Landscape);
        // The title band carries its own column heads, so the first page needs no page header. The
        // tests tell the two apart by the "(continuare)" in the page header's text.
        r.setFirstPageHeader(false);
        Band *title = r.addBand(BandType::Title, "QRBand1", 18);
        Label *t = title->addLabel("titlu", {0, 0, 271, 8}, "Stat plata lichidare");
        t->setFontSize(14);
        t->setBold(true);
        t->setAlignment(Qt::AlignHCenter);
        title->addLabel("cap_nume", {0, 12, 60, 5}, "Nume si prenume");
        title->addLabel("cap_suma", {200, 12, 40, 5}, "Salariul brut")->setAlignment(Qt::AlignRight);
        Band *ph = r.addBand(BandType::PageHeader, "QRBand2", 8);
        ph->addLabel("ph_nume", {0, 0, 60, 5}, "Nume si prenume (continuare)");
        // A change of idsectie from one row to the next starts a new section, so the rows must
        // arrive sorted by it.
        Band *gh = r.addGroupHeader("QRGroup1", "idsectie", 7);
        gh->addExpression("sectia", {0, 1, 100, 5}, "'Sectia: ' + denumire")->setItalic(true);
        Band *d = r.addBand(BandType::Detail, "QRBand3", 6);
        d->addExpression("crt", {0, 0, 10, 5}, "RECORDNUMBER");
        d->addField("nume", {12, 0, 60, 5}, "nume");
        d->addField("salbrut", {200, 0, 40, 5}, "salbrut", "###,###,##0")->setAlignment(Qt::AlignRight);
        Band *gf = r.addGroupFooter(gh, "QRBand4", 7);
        gf->setFrame({true, false, false, false, 0.3});
        gf->addLabel("tsec", {12, 1, 60, 5}, "Total sectie");
        // The same SUM(salbrut) stands in the summary band. The band it is placed in sets its
        // range: the rows of one section here, the rows of the whole report there.
        gf->addExpression("tsec_suma", {200, 1, 40, 5}, "SUM(salbrut)", "###,###,##0")->setAlignment(Qt::AlignRight);
        Band *s = r.addBand(BandType::Summary, "QRBand5", 10);
        s->addLabel("tgen", {12, 2, 60, 5}, "TOTAL GENERAL")->setBold(true);
        s->addExpression("tgen_suma", {200, 2, 40, 5}, "SUM(salbrut)", "###,###,##0")->setAlignment(Qt::AlignRight);
        Band *pf = r.addBand(BandType::PageFooter, "QRBand6", 8);
        pf->addExpression("pagina", {0, 2, 271, 5}, "'Pagina: ' + STR(PAGENUMBER) + ' / ' + STR(PAGECOUNT)")
            ->setAlignment(Qt::AlignHCenter);

        // The section number and the salary are declared with numeric types, while the fields
        // given by name alone hold text.
        rows.setFields({{"idsectie", {}, QMetaType::Int}, {"denumire"}, {"nume"}, {"salbrut", {}, QMetaType::Double}});
        // Integer division puts twenty employees in a section: i = 19 is still in section 1 and i
        // = 20 opens section 2. Names count from one and are padded to three digits, so i = 0
        // gives "ANGAJAT 001" with 1000 and i = 59 gives "ANGAJAT 060" with 1590. Up to 999
        // employees the padding also keeps one name from being the beginning of another, which
        // matters when names are counted in the text.
        for (int i = 0; i < employees; ++i)
            rows.addRow({i / 20 + 1, QStringLiteral("SECTIA %1").arg(i / 20 + 1),
                         QStringLiteral("ANGAJAT %1").arg(i + 1, 3, 10, QChar(u'0')), 1000.0 + 10 * i});
        r.setRowSource(&rows);
    }
};

} // namespace

TEST_F(ReportPdf, TextsOrderPositionsAndTotalsReadBack)
{
    // Three rows of 1000, 1010 and 1020 make 3030. They share one section, so the section total
    // and the grand total must show the same amount.
    Sheet s(3);
    s.r.prepare();
    ASSERT_EQ(exportPdf(s.r, path("one.pdf")), ExportResult::Success);
    const QStringList pages = pdfPages(path("one.pdf"));
    ASSERT_EQ(pages.size(), 1);
    // Blank lines are dropped, so an index in this list stands for the order of printed lines and
    // not for a distance on the page.
    const QStringList lines = pages[0].split(u'\n', Qt::SkipEmptyParts);
    // Gives the first line holding the text, or -1. "Nume si prenume" therefore finds the column
    // head in the title band, which comes before any row.
    auto lineOf = [&](const QString &text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    };
    // Top to bottom in band order.
    const int title = lineOf("Stat plata lichidare"), header = lineOf("Nume si prenume"),
              sect = lineOf("Sectia: SECTIA 1"), first = lineOf("ANGAJAT 001"), third = lineOf("ANGAJAT 003"),
              tsec = lineOf("Total sectie"), tgen = lineOf("TOTAL GENERAL"), foot = lineOf("Pagina: 1 / 1");
    // The strict chain also catches a missing text: title is checked against 0, and a later -1
    // could not be greater than the index before it.
    EXPECT_TRUE(0 <= title && title < header && header < sect && sect < first && first < third &&
                third < tsec && tsec < tgen && tgen < foot)
        << pages[0].toStdString();
    // Record number, name and formatted amount must share one line, and the $ requires the amount
    // to be the last thing on it.
    EXPECT_TRUE(lines[first].contains(QRegularExpression("1\\s+ANGAJAT 001\\s+1,000$")));
    EXPECT_TRUE(lines[third].contains(QRegularExpression("3\\s+ANGAJAT 003\\s+1,020$")));
    EXPECT_TRUE(lines[tsec].trimmed().endsWith("3,030"));
    EXPECT_TRUE(lines[tgen].trimmed().endsWith("3,030"));
    // Right-aligned amounts end in the same column; the title is centred on the landscape page.
    EXPECT_EQ(lines[first].size(), lines[third].size());
    // This is a character column of pdftotext's layout, not millimetres. A title set at the left
    // edge would start near column 0.
    const int titleCol = int(lines[title].indexOf("Stat"));
    EXPECT_GT(titleCol, 20);
}

TEST_F(ReportPdf, PageBreaksGroupTotalsAndPageCounts)
{
    Sheet s(60); // three sections of 20
    s.r.prepare();
    ASSERT_EQ(exportPdf(s.r, path("many.pdf")), ExportResult::Success);
    const QStringList pages = pdfPages(path("many.pdf"));
    ASSERT_EQ(pages.size(), s.r.pageCount());
    // Three pages give at least one page that is neither first nor last, so the running header is
    // also checked in the middle of the report.
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Stat plata lichidare"));
    EXPECT_FALSE(pages[0].contains("(continuare)"));
    for (int i = 1; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains("Nume si prenume (continuare)")) << i;
        EXPECT_FALSE(pages[i].contains("Stat plata lichidare")) << i;
    }
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Pagina: %1 / %2").arg(i + 1).arg(pages.size()))) << i;
    // Section totals: 20 rows of 1000 + 10 i.
    const QString all = pages.join("\n");
    // 20 * 1000 + 10 * (0 + ... + 19) = 21,900, then 25,900 and 29,900.
    for (const char *t : {"21,900", "25,900", "29,900"})
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Total sectie\\s+") + t))) << t;
    // The three section totals add up to this: 21,900 + 25,900 + 29,900 = 77,700. A sum that was
    // wrongly reset at a section's end would show 29,900.
    EXPECT_TRUE(all.contains(QRegularExpression("TOTAL GENERAL\\s+77,700")));
    // Every employee exactly once, in order, none split between pages.
    qsizetype pos = 0;
    // Each search starts where the last name was found, so a name out of order is not found and
    // gives -1. The count over the whole text then rules out a second copy of a row at a page
    // break.
    for (int i = 1; i <= 60; ++i) {
        const QString n = QStringLiteral("ANGAJAT %1").arg(i, 3, 10, QChar(u'0'));
        const qsizetype at = all.indexOf(n, pos);
        ASSERT_GE(at, 0) << n.toStdString();
        EXPECT_EQ(all.count(n), 1);
        pos = at;
    }
}

TEST_F(ReportPdf, PagesRenderToImages)
{
    Sheet s(45);
    s.r.prepare();
    ASSERT_EQ(exportPdf(s.r, path("img.pdf"), 300), ExportResult::Success);
    QProcess p;
    // Poppler counts pages from 1 and writes one numbered PNG for each page asked for. The later
    // check for two files therefore also proves that the 45 rows fill at least two pages.
    p.start("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "2", path("img.pdf"), path("page")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QDir d(dir.path());
    const QStringList pngs = d.entryList({"page*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), 2);
    const QImage first(d.filePath(pngs[0]));
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(first.width(), first.height()); // landscape
    // Ink where the title and rows are, none in the right margin.
    auto ink = [&](const QImage &img, QRect area) {
        int dark = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops. The area must lie within the image, as pixel() is called without a
        // range check here.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    // At 50 dpi a millimetre is about 1.97 pixels, so a landscape A4 page is about 585 by 413
    // pixels.
    const double pxPerMm = 50 / 25.4;
    // The box runs from 100 to 200 mm across the page, around its middle at 148.5 mm, where the
    // centred title has to be.
    EXPECT_GT(ink(first, QRect(int(100 * pxPerMm), int(12.7 * pxPerMm), int(100 * pxPerMm), int(8 * pxPerMm))), 20);
    // The strip starts 286 mm from the left edge, at pixel 562, and covers 19 columns over nearly
    // the full height. A single dark pixel there fails the test.
    EXPECT_EQ(ink(first, QRect(int(286 * pxPerMm), 0, int(10 * pxPerMm), first.height() - 1)), 0);

    // The engine's own image of a page agrees with poppler's on where the ink is.
    const QImage own = renderPage(s.r, 0, 50);
    // The two renderers may round the page size to whole pixels differently, so one pixel of
    // difference is accepted.
    EXPECT_NEAR(own.width(), first.width(), 1);
    EXPECT_NEAR(own.height(), first.height(), 1);
    EXPECT_GT(ink(own, QRect(int(100 * pxPerMm), int(12.7 * pxPerMm), int(100 * pxPerMm), int(8 * pxPerMm))), 20);
    // Keeps the images for looking at when the variable names a folder. The results of saving and
    // copying are ignored, so this cannot fail the test. QFile::copy does not overwrite, so
    // poppler's pages from an earlier run stay in place.
    if (qEnvironmentVariableIsSet("ZOVIRAV_KEEP_RENDERS")) {
        own.save(QDir(qEnvironmentVariable("ZOVIRAV_KEEP_RENDERS")).filePath("own_page1.png"));
        for (const QString &f : pngs)
            QFile::copy(d.filePath(f), QDir(qEnvironmentVariable("ZOVIRAV_KEEP_RENDERS")).filePath(f));
    }
}

TEST_F(ReportPdf, ClippingAlignmentAndImages)
{
    Report r;
    // Without margins an item's millimetres in the band are also its millimetres on the page, so
    // the areas checked below can be read straight from the boxes.
    r.setMargins(0, 0, 0, 0);
    Band *d = r.addBand(BandType::Detail, "d", 60);
    const QString longText = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    d->addLabel("clipped", {10, 0, 30, 8}, longText)->setClip(true);
    d->addLabel("free", {10, 10, 30, 8}, longText);
    d->addLabel("right", {10, 20, 100, 8}, "DREAPTA")->setAlignment(Qt::AlignRight);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    d->addImage("foarfeca", {150, 30, 10, 10}, picture);
    r.prepare();
    const double dpi = 127; // 5 px to the millimetre
    const QImage img = renderPage(r, 0, dpi);
    auto ink = [&](double x0, double y0, double x1, double y1) {
        int dark = 0;
        // Takes millimetres and turns them into pixels at five to one, which holds only for an
        // image rendered at 127 dpi (127 / 25.4 = 5). The far edges are left out, so neighbouring
        // areas do not share pixels.
        for (int y = int(y0 * 5); y < int(y1 * 5); ++y)
            for (int x = int(x0 * 5); x < int(x1 * 5); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    EXPECT_GT(ink(10, 0, 40, 8), 50);
    // The box ends at 40 mm, or pixel 200. Counting starts at pixel 202 so that smoothing at the
    // very edge does not matter.
    EXPECT_EQ(ink(40.5, 0, 200, 8), 0);   // cut at the box
    EXPECT_GT(ink(41, 10, 200, 18), 50);  // runs over the box
    EXPECT_GT(ink(80, 20, 110, 28), 50);  // right-aligned: ink at the box's right end
    EXPECT_EQ(ink(10, 20, 60, 28), 0);
    // The area is 45 by 45 pixels, 2025 in all, and keeps half a millimetre away from the
    // picture's edges. More than 1500 dark pixels means the 20-pixel picture was scaled up to fill
    // its 10 mm box.
    EXPECT_GT(ink(150.5, 30.5, 159.5, 39.5), 1500);
    EXPECT_EQ(ink(161, 30, 200, 40), 0);
}

/// A title band with a rich text handed in and a column head under it, and a summary line.
struct RichTitle {
    Report r{QStringLiteral("qContract")};
    // The item is given this document's address, so the document must outlive the preparing and
    // drawing of the report. A test can change it in place and prepare again.
    QTextDocument doc;
    RichTextItem *rich;

    explicit RichTitle(int articles)
    {
        r.setMargins(10, 10, 10, 10);
        Band *title = r.addBand(BandType::Title, "QRBand1", 20);
        rich = title->addRichText("rich", {0, 0, 190, 10});
        title->addLabel("cap", {0, 12, 40, 5}, "Nr.crt.");
        r.addBand(BandType::Summary, "QRBand2", 8)->addLabel("sfarsit", {0, 0, 60, 5}, "Reprezentant legal");
        QString html = QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:10pt\"><b>CONTRACT</b> de furnizare</p>");
        // With no articles only the heading paragraph is left, which fits the item's 10 mm. That
        // is the case in which nothing may move.
        for (int k = 1; k <= articles; ++k)
            html += QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:10pt\">Articolul %1 se aplica.</p>").arg(k);
        doc.setHtml(html);
        rich->setDocument(&doc);
    }

    // Finds a text on the first page by its exact wording, or gives null. The report must have
    // been prepared into at least one page. The pointer leads into the prepared page, so callers
    // look it up again after another prepare().
    const DrawOp *op(const QString &text) const
    {
        for (const DrawOp &o : r.pages().front().ops)
            if (o.kind == DrawOp::Kind::Text && o.text == text)
                return &o;
        return nullptr;
    }
    const DrawOp *documentOp() const
    {
        for (const DrawOp &o : r.pages().front().ops)
            if (o.kind == DrawOp::Kind::Document)
                return &o;
        return nullptr;
    }
};

TEST_F(ReportPdf, ARichTextGrowsItsBandAndMovesWhatStandsBelowIt)
{
    // one line fits the item's box: the band keeps its height and the head its place
    RichTitle shortText(0);
    shortText.r.prepare();
    ASSERT_NE(shortText.documentOp(), nullptr);
    ASSERT_NE(shortText.op("Nr.crt."), nullptr);
    // The head stands at the 10 mm margin plus its own 12 mm in the band. The summary below
    // follows at 10 + 20 = 30, the title band's designed height.
    EXPECT_DOUBLE_EQ(shortText.op("Nr.crt.")->rect.top(), 22);
    EXPECT_DOUBLE_EQ(shortText.op("Reprezentant legal")->rect.top(), 30);

    // thirty articles need far more than 10 mm: the head and the summary move down by the growth
    RichTitle longText(30);
    longText.r.prepare();
    // The lookups search the first page only, so the grown text, the head and the summary must all
    // fit on one page.
    ASSERT_EQ(longText.r.pageCount(), 1);
    const DrawOp *d = longText.documentOp();
    ASSERT_NE(d, nullptr);
    const double grown = d->rect.height();
    EXPECT_GT(grown, 100);
    EXPECT_LT(grown, 250);
    // Only the growth beyond the item's designed 10 mm is added. For a text 150 mm high it is 140
    // mm, which puts the head at 162 and the summary at 170.
    EXPECT_NEAR(longText.op("Nr.crt.")->rect.top(), 10 + 12 + (grown - 10), 1e-6);
    EXPECT_NEAR(longText.op("Reprezentant legal")->rect.top(), 10 + 20 + (grown - 10), 1e-6);

    // drawn in its box at the page's scale: ink inside the text's width and height only
    const QImage img = renderPage(longText.r, 0, 127);
    auto ink = [&](double x0, double y0, double x1, double y1) {
        int dark = 0;
        for (int y = int(y0 * 5); y < int(y1 * 5); ++y)
            for (int x = int(x0 * 5); x < int(x1 * 5); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    EXPECT_GT(ink(10, 10, 60, 16), 50) << "the first line at the item's top";
    EXPECT_GT(ink(10, 10 + grown - 8, 60, 10 + grown), 50) << "the last article at the text's end";
    // The text ends at 10 + grown and the head starts at 12 + grown, so this strip of one
    // millimetre lies inside the 2 mm gap between them.
    EXPECT_EQ(ink(10, 10 + grown + 0.5, 200, 10 + grown + 1.5), 0) << "nothing between the text and the head";

    ASSERT_EQ(exportPdf(longText.r, path("rich.pdf")), ExportResult::Success);
    if (const QString out = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !out.isEmpty()) {
        QDir(out).mkpath(QStringLiteral("ReportPdf"));
        // QFile::copy refuses to replace an existing file, so the copy from an earlier run has to
        // go first.
        QFile::remove(QDir(out).filePath(QStringLiteral("ReportPdf/rich.pdf")));
        QFile::copy(path("rich.pdf"), QDir(out).filePath(QStringLiteral("ReportPdf/rich.pdf")));
    }
    const QStringList pages = pdfPages(path("rich.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.front();
    EXPECT_TRUE(page.contains(QStringLiteral("CONTRACT de furnizare"))) << page.toStdString();
    const qsizetype last = page.indexOf(QStringLiteral("Articolul 30 se aplica."));
    ASSERT_GE(last, 0);
    EXPECT_GT(page.indexOf(QStringLiteral("Nr.crt.")), last) << "the head below the text";
    EXPECT_GT(page.indexOf(QStringLiteral("Reprezentant legal")), page.indexOf(QStringLiteral("Nr.crt.")));

    // a document changed after the first preparation prints as it is now
    longText.doc.setHtml(QStringLiteral("<p>ALT TEXT</p>"));
    longText.r.prepare();
    // The operations are looked up afresh because prepare() has rebuilt the pages. The head
    // returning to 22 shows that the earlier growth is not carried over into the new layout.
    EXPECT_LT(longText.documentOp()->rect.height(), 11);
    EXPECT_DOUBLE_EQ(longText.op("Nr.crt.")->rect.top(), 22);
}

// On a PDF page the texts of one font and colour go as runs of glyphs; the pages read and look
// exactly as when every text was drawn on its own: texts across the page at uneven places (past
// 1,000 pixels, where the writer's numbers lose a digit), in two colours, in a bold font and in
// two sizes of one face one after the other, clipped to boxes they fit with room to spare or
// that cut them, with lines between them.
TEST_F(ReportPdf, TextsInRunsOfGlyphsLookAsDrawnOneByOne)
{
    Report r(QStringLiteral("qrRuns"));
    r.setPage(QPageSize::A4, QPageLayout::Landscape);
    Band *d = r.addBand(BandType::Detail, "d", 5.3);
    d->addField("nume", {1.37, 0.21, 40.5, 4.1}, "nume");
    for (int f = 0; f < 12; ++f) {
        // Steps of 19.73 mm and tops that differ by 0.13 mm keep the texts off whole pixels. At
        // 300 dpi the 1,000-pixel mark lies about 84.7 mm across the page, so most of these
        // columns are beyond it.
        DataField *v = d->addField(QStringLiteral("v%1").arg(f), {43.1 + f * 19.73, 0.13 * (f % 3), 19.11, 4.2},
                                   QStringLiteral("v"), "###,###,##0.00");
        v->setAlignment(f % 3 == 0 ? Qt::AlignRight : f % 3 == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
        if (f == 4)
            v->setColor(Qt::darkBlue);
        if (f == 7)
            v->setBold(true);
    }
    d->addShape("linie", {0, 4.9, 280, 0.2}, ShapeKind::HorizontalLine);
    for (int k = 0; k < 4; ++k) {
        // a caption in a smaller size beside each value, clipped to a box it fits or not
        Label *c = d->addLabel(QStringLiteral("c%1").arg(k), {43.1 + k * 59.19, 2.6, k % 2 ? 30.0 : 5.3, 2.2},
                               QStringLiteral("[CMU] ore"));
        c->setFontSize(6);
        c->setClip(true);
        d->addField(QStringLiteral("n%1").arg(k), {73.5 + k * 59.19, 2.55, k == 3 ? 9.0 : 28.0, 2.3}, QStringLiteral("nume"))
            ->setClip(true);
    }
    MemoryRowSource rows({{"nume"}, {"v", {}, QMetaType::Double}});
    for (int i = 0; i < 70; ++i)
        rows.addRow({QStringLiteral("ANGAJAT %1 gjyq").arg(i + 1), 1234.5 * i + 0.37 * (i % 7)});
    r.setRowSource(&rows);
    r.prepare();
    ASSERT_GE(r.pageCount(), 2);
    const int dpi = 300;
    ASSERT_EQ(exportPdf(r, path("runs.pdf"), dpi), ExportResult::Success);

    // The same pages with every text drawn by itself, as the painter pass drew them before.
    {
        // The enclosing block matters: at its end the painter is destroyed first and then the
        // writer, which completes the file before poppler opens it.
        QPdfWriter writer(path("one-by-one.pdf"));
        writer.setResolution(dpi);
        // The rectangles of the prepared operations already include the report's margins, so the
        // writer's page must have none or everything would shift.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter p(&writer);
        const double pxPerMm = dpi / 25.4;
        // This comes down to dpi divided by the writer's logical resolution, so it is 1 when the
        // two agree. It keeps the point size true to the page if they differ.
        const double fontScale = pxPerMm * 25.4 / writer.logicalDpiY();
        TextLineCache lines;
        for (int i = 0; i < r.pageCount(); ++i) {
            // A QPdfWriter starts with its first page open, so a new one is asked for only from
            // the second page on.
            if (i > 0)
                writer.newPage();
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            for (const DrawOp &op : r.pages()[size_t(i)].ops) {
                const QRectF px(op.rect.left() * pxPerMm, op.rect.top() * pxPerMm, op.rect.width() * pxPerMm,
                                op.rect.height() * pxPerMm);
                if (op.kind == DrawOp::Kind::Line) {
                    QPen pen(op.color);
                    pen.setWidthF(std::max(0.5, op.penWidth * pxPerMm));
                    pen.setCapStyle(Qt::FlatCap);
                    p.setPen(pen);
                    p.drawLine(px.topLeft(), px.bottomRight());
                    continue;
                }
                // The report above was built from texts and one line per row. Another kind of
                // operation would be missing from the comparison file, so the test stops here.
                ASSERT_EQ(op.kind, DrawOp::Kind::Text);
                QFont f = op.font;
                f.setPointSizeF(op.font.pointSizeF() * fontScale);
                p.setFont(f);
                p.setPen(op.color);
                if (op.clip) {
                    // The saved state takes the clip away again, otherwise the next texts would be
                    // cut to this box as well.
                    p.save();
                    p.setClipRect(px);
                    drawTextLine(p, lines, textFontKey(p), px, op.alignment | Qt::TextSingleLine, op.text);
                    p.restore();
                } else {
                    drawTextLine(p, lines, textFontKey(p), px, op.alignment | Qt::TextSingleLine | Qt::TextDontClip, op.text);
                }
            }
            p.restore();
        }
    }
    EXPECT_EQ(pdfPages(path("runs.pdf")), pdfPages(path("one-by-one.pdf")));
    for (const QString &name : {QStringLiteral("runs"), QStringLiteral("one-by-one")}) {
        QProcess p;
        p.start("pdftoppm", {"-r", "150", "-gray", path(name + ".pdf"), path(name)});
        ASSERT_TRUE(p.waitForFinished(60000));
    }
    QDir d2(dir.path());
    // pdftoppm pads the page numbers to equal length, so sorting by name is sorting by page and
    // the two lists can be compared index by index.
    const QStringList before = d2.entryList({"one-by-one*.pgm"}, QDir::Files, QDir::Name);
    const QStringList now = d2.entryList({"runs*.pgm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(before.size(), r.pageCount());
    ASSERT_EQ(now.size(), r.pageCount());
    for (int i = 0; i < r.pageCount(); ++i) {
        const QImage a(d2.filePath(before[i])), b(d2.filePath(now[i]));
        ASSERT_EQ(a.size(), b.size());
        int differing = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
                inked += qGray(b.pixel(x, y)) < 128;
            }
        EXPECT_EQ(differing, 0) << "page " << i + 1;
        // Two blank pages would also be equal, so the page must show a fair amount of ink for the
        // comparison to count.
        EXPECT_GT(inked, 5000) << "page " << i + 1;
    }
    if (const QString out = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !out.isEmpty()) {
        QDir(out).mkpath(QStringLiteral("ReportPdf"));
        QFile::remove(QDir(out).filePath(QStringLiteral("ReportPdf/runs.pdf")));
        QFile::copy(path("runs.pdf"), QDir(out).filePath(QStringLiteral("ReportPdf/runs.pdf")));
    }
}

TEST_F(ReportPdf, ALongReportPaintedInPartsReadsAndLooksAsPaintedByOne)
{
    Sheet s(1500);
    s.r.prepare();
    const int pages = s.r.pageCount();
    ASSERT_GE(pages, 40);
    // The last argument is the number of parts. One part gives the reference, five forces joins,
    // and the third call leaves the number to the default.
    ASSERT_EQ(exportPdf(s.r, path("one.pdf"), 300, 1), ExportResult::Success);
    ASSERT_EQ(exportPdf(s.r, path("parts.pdf"), 300, 5), ExportResult::Success);
    ASSERT_EQ(exportPdf(s.r, path("machine.pdf"), 300), ExportResult::Success);
    const QStringList one = pdfPages(path("one.pdf"));
    ASSERT_EQ(one.size(), pages);
    EXPECT_TRUE(one.last().contains(QStringLiteral("TOTAL GENERAL")));
    EXPECT_EQ(pdfPages(path("parts.pdf")), one);
    EXPECT_EQ(pdfPages(path("machine.pdf")), one);
    // Keeps the four lines that must not depend on how the file was painted. Others, such as the
    // file size, may differ between the files.
    const auto info = [&](const QString &name) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {path(name)});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList kept;
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (l.startsWith(QStringLiteral("Pages:")) || l.startsWith(QStringLiteral("Page size:"))
                || l.startsWith(QStringLiteral("Title:")) || l.startsWith(QStringLiteral("Creator:")))
                kept << l.simplified();
        return kept;
    };
    EXPECT_EQ(info(QStringLiteral("parts.pdf")), info(QStringLiteral("one.pdf")));
    // Guards the comparison above, since two empty lists would be equal too.
    EXPECT_EQ(info(QStringLiteral("one.pdf")).size(), 4);
    // The pages on either side of each join, and the last, have the same pixels.
    for (int page : {1, pages / 5, pages / 5 + 1, 2 * pages / 5 + 1, pages}) {
        for (const QString &name : {QStringLiteral("one"), QStringLiteral("parts")}) {
            QProcess p;
            // With -singlefile the image carries no page number, so each round overwrites one.pgm
            // and parts.pgm. For a report of 40 pages the rounds look at pages 1, 8, 9, 17 and 40.
            p.start("pdftoppm", {"-r", "60", "-gray", "-singlefile", "-f", QString::number(page), "-l", QString::number(page),
                                 path(name + ".pdf"), path(name)});
            ASSERT_TRUE(p.waitForFinished(60000));
        }
        const QImage a(path("one.pgm")), b(path("parts.pgm"));
        // Two images that failed to load would compare as equal, so the first must be real.
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "page " << page;
    }
    EXPECT_EQ(exportPdf(s.r, "/nonexistent-folder/x.pdf", 300, 5), ExportResult::FileError);
    EXPECT_FALSE(QFile::exists("/nonexistent-folder/x.pdf"));
}

TEST_F(ReportPdf, ResultCodes)
{
    Sheet s(1);
    // The order of the steps matters, as each result depends on the state the report is in: first
    // not prepared, then prepared but with an unwritable target, and last prepared without any
    // page.
    EXPECT_EQ(exportPdf(s.r, path("x.pdf")), ExportResult::NotPrepared);
    s.r.prepare();
    EXPECT_EQ(exportPdf(s.r, "/nonexistent-folder/x.pdf"), ExportResult::FileError);
    s.rows.clearRows();
    // With this off, a report without rows is prepared into no pages at all. The export then
    // answers NoPages instead of NotPrepared, and there is no page 0 to render.
    s.r.setPrintIfEmpty(false);
    s.r.prepare();
    EXPECT_EQ(exportPdf(s.r, path("y.pdf")), ExportResult::NoPages);
    EXPECT_TRUE(renderPage(s.r, 0, 96).isNull());
}

TEST_F(ReportPdf, ARichTextLongerThanAPageContinuesOnTheNextPagesUnderTheirHeader)
{
    Report r{QStringLiteral("qAdeverinta")};
    r.setMargins(12.7, 12.7, 25.7, 12.7);
    Band *header = r.addBand(BandType::PageHeader, "QRBand2", 24.3);
    header->addLabel("firma", {0, 0.5, 100, 5}, "SC Firma Test SRL");
    header->addLabel("QRLabel1", {0, 14, 20, 5}, "Reg.Com.");
    Band *body = r.addBand(BandType::Detail, "QRBand1", 40);
    body->addLabel("sus", {0, 0, 60, 5}, "Inceputul documentului");
    RichTextItem *rich = body->addRichText("adv", {1.1, 6, 168.5, 20});
    body->addLabel("semnatura", {0, 30, 60, 5}, "Semnatura salariatului");
    QTextDocument doc;
    QString html;
    for (int k = 1; k <= 150; ++k)
        html += QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:12pt\">Articolul %1 se aplica.</p>").arg(k);
    doc.setHtml(html);
    rich->setDocument(&doc);
    r.prepare();
    // With three pages there is a slice in the middle that both begins and ends at a page break.
    ASSERT_GE(r.pageCount(), 3);

    // every slice fits its page's body, the later ones start under the header
    double total = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        const PreparedPage &page = r.pages()[size_t(p)];
        int slices = 0;
        for (const DrawOp &o : page.ops)
            if (o.kind == DrawOp::Kind::Document) {
                ++slices;
                total += o.rect.height();
                // On an A4 page the body ends at 297 - 12.7 = 284.3 mm. It starts at 12.7 + 24.3 =
                // 37 mm, below the header, which this report also prints on its first page.
                EXPECT_LE(o.rect.bottom(), 297 - 12.7 + 1e-6) << "page " << p;
                EXPECT_GE(o.rect.top(), 12.7 + 24.3 - 1e-6) << "page " << p;
            }
        EXPECT_EQ(slices, 1) << "page " << p;
    }
    // The sum need only come close to the undivided height: 3 mm are allowed for each page, so 9
    // mm for three pages.
    EXPECT_NEAR(total, rich->grownHeightMm(1), 3.0 * r.pageCount()) << "the slices make up the whole text";

    ASSERT_EQ(exportPdf(r, path("split.pdf")), ExportResult::Success);
    const QStringList pages = pdfPages(path("split.pdf"));
    ASSERT_EQ(pages.size(), r.pageCount());
    // asked for in parts, the document's pages are still painted one after the other
    ASSERT_EQ(exportPdf(r, path("split-parts.pdf"), 600, 3), ExportResult::Success);
    EXPECT_EQ(pdfPages(path("split-parts.pdf")), pages);
    QString all;
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("SC Firma Test SRL"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Reg.Com.")));
        all += page;
    }
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Inceputul documentului")));
    qsizetype at = 0;
    // The space after the number keeps "Articolul 1 se aplica." from matching inside article 10 or
    // 11. Searching on from the last match proves the order, and a second search behind the match
    // proves that no line was repeated on the next page.
    for (int k = 1; k <= 150; ++k) {
        const QString line = QStringLiteral("Articolul %1 se aplica.").arg(k);
        const qsizetype found = all.indexOf(line, at);
        ASSERT_GE(found, 0) << "article " << k << " printed once, in order";
        EXPECT_EQ(all.indexOf(line, found + line.size()), -1) << "article " << k << " printed twice";
        at = found + line.size();
    }
    EXPECT_GT(pages.back().indexOf(QStringLiteral("Semnatura salariatului")),
              pages.back().indexOf(QStringLiteral("Articolul 150 se aplica."))) << "what stands below follows the text";
    EXPECT_EQ(all.count(QStringLiteral("Semnatura salariatului")), 1);
}
