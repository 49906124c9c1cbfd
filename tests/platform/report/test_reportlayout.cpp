// The layout pass: which texts land on which page, where, and what handlers see.
#include <report.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::report;

namespace {

// Takes the first text that matches exactly, or null when the page has none. The pointer leads
// into page.ops, so it holds only as long as that page does.
const DrawOp *findText(const PreparedPage &page, const QString &text)
{
    for (const DrawOp &op : page.ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

// Joins the texts of the pages in printing order, so an index into the result counts across page
// breaks.
std::vector<QString> allTexts(const Report &r)
{
    std::vector<QString> out;
    for (const PreparedPage &p : r.pages())
        for (const QString &t : p.texts())
            out.push_back(t);
    return out;
}

/// Sections and employees: section, name, amount.
MemoryRowSource payRows(const std::vector<std::tuple<int, QString, double>> &rows)
{
    // Each field is given by name, title and type, in the order in which addRow takes the values.
    // The caller keeps the returned source in a variable, as the report is handed only its
    // address.
    MemoryRowSource src({{"idsectie", "Sectia", QMetaType::Int},
                         {"nume", "Nume", QMetaType::QString},
                         {"suma", "Suma", QMetaType::Double}});
    for (const auto &[s, n, v] : rows)
        src.addRow({s, n, v});
    return src;
}

} // namespace

TEST(Report, BandsInPrintingOrderAndPlace)
{
    Report r;
    // The margins are left, top, right, bottom.
    r.setMargins(10, 20, 10, 15);
    r.addBand(BandType::PageHeader, "ph", 10)->addLabel("lph", {0, 0, 50, 5}, "ANTET");
    r.addBand(BandType::Title, "title", 12)->addLabel("lt", {0, 2, 50, 5}, "Titlu");
    r.addBand(BandType::ColumnHeader, "ch", 6)->addLabel("lch", {0, 0, 50, 5}, "Nume");
    Band *d = r.addBand(BandType::Detail, "det", 5);
    d->addField("fn", {0, 0, 50, 5}, "nume");
    d->addField("fs", {60, 0, 30, 5}, "suma", "#,##0.00");
    r.addBand(BandType::Summary, "sum", 8)->addLabel("ls", {0, 0, 50, 5}, "Sfarsit");
    r.addBand(BandType::PageFooter, "pf", 7)->addExpression("pag", {0, 0, 50, 5}, "'Pagina: ' + STR(PAGENUMBER)");
    MemoryRowSource rows = payRows({{1, "POP", 1234.5}, {1, "ION", 7}});
    r.setRowSource(&rows);
    r.prepare();

    ASSERT_EQ(r.pageCount(), 1);
    const PreparedPage &p = r.pages()[0];
    EXPECT_EQ(p.texts(), (std::vector<QString>{"ANTET", "Titlu", "Nume", "POP", "1,234.50", "ION", "7.00",
                                               "Sfarsit", "Pagina: 1"}));
    // The tops add up from the margin: 20 for the header, + 10 for its height + 2 for the label's
    // own offset = 32 for the title, 30 + 12 + 6 = 48 for the first row, then 5 more for each row.
    EXPECT_DOUBLE_EQ(findText(p, "ANTET")->rect.top(), 20);
    EXPECT_DOUBLE_EQ(findText(p, "Titlu")->rect.top(), 32);
    EXPECT_DOUBLE_EQ(findText(p, "POP")->rect.top(), 48);
    EXPECT_DOUBLE_EQ(findText(p, "ION")->rect.top(), 53);
    EXPECT_DOUBLE_EQ(findText(p, "1,234.50")->rect.left(), 70);
    EXPECT_DOUBLE_EQ(findText(p, "Sfarsit")->rect.top(), 58);
    // The footer does not follow the summary but stands at the bottom margin.
    EXPECT_DOUBLE_EQ(findText(p, "Pagina: 1")->rect.top(), 297 - 15 - 7);
}

TEST(Report, PageBreaksNeverSplitADetailAndFootersCloseEveryPage)
{
    Report r;
    r.setMargins(10, 10, 10, 10); // 277 mm of page height
    r.setFirstPageHeader(false);
    r.addBand(BandType::Title, "title", 17)->addLabel("lt", {0, 0, 50, 5}, "Titlu");
    r.addBand(BandType::PageHeader, "ph", 10)->addLabel("lph", {0, 0, 50, 5}, "Continuare");
    r.addBand(BandType::Detail, "det", 20)->addField("fn", {0, 0, 50, 5}, "nume");
    // The total is known only after the last page, yet page 1 must print it too, so this text is
    // completed after the layout.
    r.addBand(BandType::PageFooter, "pf", 10)
        ->addExpression("pag", {0, 0, 50, 5}, "'Pagina ' + STR(PAGENUMBER) + ' din ' + STR(PAGECOUNT)");
    MemoryRowSource rows;
    rows.setFields({{"nume"}});
    for (int i = 1; i <= 30; ++i)
        rows.addRow({QStringLiteral("R%1").arg(i)});
    r.setRowSource(&rows);
    r.prepare();

    // Page 1: 277 - 10 footer - 17 title = 250 -> 12 rows; next pages 250 - 10 header = 240 -> 12.
    ASSERT_EQ(r.pageCount(), 3);
    const auto p1 = r.pages()[0].texts(), p2 = r.pages()[1].texts(), p3 = r.pages()[2].texts();
    // The title or the header takes index 0 on its page, so the rows start at index 1: R12 is at
    // 12 on page 1, and R13 at 1 on page 2. The last page holds the remaining six rows.
    EXPECT_EQ(p1.front(), "Titlu");
    EXPECT_EQ(p1[12], "R12");
    EXPECT_EQ(p1.back(), "Pagina 1 din 3");
    EXPECT_EQ(p2.front(), "Continuare");
    EXPECT_EQ(p2[1], "R13");
    EXPECT_EQ(p2[12], "R24");
    EXPECT_EQ(p3.back(), "Pagina 3 din 3");
    EXPECT_EQ(p3[p3.size() - 2], "R30");
    // Every detail lies wholly above the footer.
    for (const PreparedPage &p : r.pages())
        for (const DrawOp &op : p.ops) {
            // No other text in this report starts with R, so this picks the rows alone.
            if (op.text.startsWith('R')) {
                // The field sits at the top of its band, so adding the band's height of 20 gives
                // the band's lower edge. The small term allows for rounding in the sums.
                EXPECT_LE(op.rect.top() + 20, 297 - 10 - 10 + 1e-9) << op.text.toStdString();
            }
        }

    // Only the last page loses its footer; page 2 keeps it, and its page total stays 3.
    r.setLastPageFooter(false);
    r.prepare();
    EXPECT_EQ(r.pages()[2].texts().back(), "R30");
    EXPECT_EQ(r.pages()[1].texts().back(), "Pagina 2 din 3");
}

TEST(Report, GroupsTotalsAndTheRowHandlersSee)
{
    Report r;
    Band *gh = r.addGroupHeader("gh", "idsectie", 6);
    gh->addExpression("ghs", {0, 0, 50, 5}, "'Sectia ' + STR(idsectie)");
    r.addBand(BandType::Detail, "det", 5)->addField("fn", {0, 0, 50, 5}, "nume");
    Band *gf = r.addGroupFooter(gh, "gf", 6);
    gf->addExpression("gsum", {0, 0, 50, 5}, "'Total ' + STR(SUM(suma)) + ' (' + STR(COUNT) + ')'");
    Label *last = gf->addLabel("glast", {60, 0, 50, 5});
    // A group's end shows only when the next section's row is reached, yet the handler must still
    // see the last row of the closing group: B, not C, for section 1.
    gf->beforePrint = [&](Band &, bool &) { last->setCaption("ultimul " + r.value("nume").toString()); };
    Band *s = r.addBand(BandType::Summary, "sum", 6);
    // In the summary the aggregates run over all the rows: 100 + 50.5 + 7 + 1 + 2 = 160.5,
    // unaffected by the resets between groups.
    s->addExpression("tsum", {0, 0, 50, 5}, "SUM(suma)", "#,##0.00");
    s->addExpression("tcnt", {60, 0, 50, 5}, "COUNT");
    MemoryRowSource rows = payRows({{1, "A", 100}, {1, "B", 50.5}, {2, "C", 7}, {3, "D", 1}, {3, "E", 2}});
    r.setRowSource(&rows);
    r.prepare();

    EXPECT_EQ(allTexts(r), (std::vector<QString>{
                               "Sectia 1", "A", "B", "Total 150.5 (2)", "ultimul B",
                               "Sectia 2", "C", "Total 7 (1)", "ultimul C",
                               "Sectia 3", "D", "E", "Total 3 (2)", "ultimul E",
                               "160.50", "5"}));
    // Preparing again (printing from the preview) gives the same totals.
    r.prepare();
    // Totals left over from the first pass would double these sums.
    EXPECT_EQ(allTexts(r)[3], "Total 150.5 (2)");
    EXPECT_EQ(allTexts(r)[14], "160.50");
}

TEST(Report, NestedGroupsCloseInnerFirst)
{
    Report r;
    // The group added first is the outer one.
    Band *outer = r.addGroupHeader("go", "idsectie", 5);
    outer->addExpression("go_t", {0, 0, 50, 5}, "'S' + STR(idsectie)");
    Band *inner = r.addGroupHeader("gi", "nume", 5);
    inner->addExpression("gi_t", {0, 0, 50, 5}, "'N' + nume");
    r.addBand(BandType::Detail, "det", 5)->addField("fs", {0, 0, 50, 5}, "suma");
    r.addGroupFooter(inner, "fi", 5)->addExpression("fi_t", {0, 0, 50, 5}, "'n=' + STR(SUM(suma))");
    r.addGroupFooter(outer, "fo", 5)->addExpression("fo_t", {0, 0, 50, 5}, "'s=' + STR(SUM(suma))");
    // The name stays B from the third row to the fourth while the section changes. The inner group
    // must close and open again all the same, or 4 and 8 would be summed together.
    MemoryRowSource rows = payRows({{1, "A", 1}, {1, "A", 2}, {1, "B", 4}, {2, "B", 8}});
    r.setRowSource(&rows);
    r.prepare();
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"S1", "NA", "1", "2", "n=3", "NB", "4", "n=4", "s=7",
                                                 "S2", "NB", "8", "n=8", "s=8"}));
}

TEST(Report, RowHeightsSkippingAndAfterPrint)
{
    Report r;
    // Without margins the top of a row is just the sum of the heights above it.
    r.setMargins(0, 0, 0, 0);
    Band *d = r.addBand(BandType::Detail, "det", 10);
    d->addField("fn", {0, 0, 50, 5}, "nume");
    std::vector<std::pair<QString, bool>> after;
    // Runs before the band is placed, so both the decision to print and the height set here count
    // for the current row.
    d->beforePrint = [&](Band &b, bool &print) {
        const QString n = r.value("nume").toString();
        print = n != "SKIP";
        b.setHeight(n == "TALL" ? 30 : 10);
    };
    // This runs for a skipped row as well, with printed false.
    d->afterPrint = [&](Band &, bool printed) { after.emplace_back(r.value("nume").toString(), printed); };
    MemoryRowSource rows = payRows({{1, "A", 0}, {1, "TALL", 0}, {1, "SKIP", 0}, {1, "B", 0}});
    r.setRowSource(&rows);
    r.prepare();
    const PreparedPage &p = r.pages()[0];
    EXPECT_DOUBLE_EQ(findText(p, "A")->rect.top(), 0);
    EXPECT_DOUBLE_EQ(findText(p, "TALL")->rect.top(), 10);
    // The two rows above take 10 + 30; the skipped row takes no room.
    EXPECT_DOUBLE_EQ(findText(p, "B")->rect.top(), 40);
    EXPECT_EQ(findText(p, "SKIP"), nullptr);
    EXPECT_EQ(after, (std::vector<std::pair<QString, bool>>{{"A", true}, {"TALL", true}, {"SKIP", false}, {"B", true}}));
    EXPECT_DOUBLE_EQ(d->height(), 10); // the design height is back after the preparation
}

TEST(Report, EachPreparationStartsFromTheStateBeforeIt)
{
    Report r;
    Band *t = r.addBand(BandType::Title, "title", 10);
    Label *cap = t->addLabel("cap", {0, 0, 50, 5}, "Penalizari");
    Label *opt = t->addLabel("opt", {0, 5, 50, 5}, "optional");
    Shape *rule = t->addShape("rule", {0, 9, 100, 1}, ShapeKind::HorizontalLine);
    int kind = 1;
    int starts = 0;
    // Runs once in each preparation, before anything is laid out. What it changes holds for that
    // preparation alone.
    r.onStart = [&](Report &rep) {
        ++starts;
        if (kind == 1) {
            rep.label("cap")->setCaption("Diminuari");
            rep.label("cap")->setBold(true);
            rep.item("opt")->setEnabled(false);
            rep.item("rule")->setWidth(40);
        }
    };
    r.prepare();
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"Diminuari"}));
    EXPECT_TRUE(r.pages()[0].ops[0].font.bold());
    // The page keeps the changed caption while the items already have their own values back.
    EXPECT_EQ(cap->caption(), "Penalizari");
    EXPECT_TRUE(opt->isEnabled());
    EXPECT_DOUBLE_EQ(rule->width(), 100);

    kind = 0; // another company: the layout values again
    r.prepare();
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"Penalizari", "optional"}));
    EXPECT_FALSE(r.pages()[0].ops[0].font.bold());
    // With the optional label printing again, the line is the third operation on the page.
    EXPECT_DOUBLE_EQ(r.pages()[0].ops[2].rect.width(), 100);
    EXPECT_EQ(starts, 2);
    // What the caller sets before the preparation prints.
    cap->setCaption("Stat pe luna Mai");
    r.prepare();
    EXPECT_EQ(allTexts(r)[0], "Stat pe luna Mai");
}

TEST(Report, HandlerErrorsAbortAndReachTheCaller)
{
    Report r;
    Band *d = r.addBand(BandType::Detail, "det", 5);
    Label *l = d->addLabel("l", {0, 0, 50, 5}, "design");
    d->beforePrint = [&](Band &, bool &) {
        // The caption is changed before the exception is thrown, so the check at the end shows
        // that design values are restored on failure too.
        l->setCaption("changed");
        if (r.value("nume").toString() == "BAD")
            throw std::runtime_error("relation \"calcul_sporuri\" does not exist");
    };
    bool ended = false;
    r.onEnd = [&](Report &) { ended = true; };
    // The first row goes through, so there is already some output to discard when the second one
    // fails.
    MemoryRowSource rows = payRows({{1, "A", 0}, {1, "BAD", 0}});
    r.setRowSource(&rows);
    EXPECT_THROW(r.prepare(), std::runtime_error);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(r.isPrepared());
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_EQ(l->caption(), "design");
}

TEST(Report, ItemsByNumberedNamesSkipMissingOnes)
{
    Report r;
    Band *d = r.addBand(BandType::Detail, "det", 5);
    // 13 is left out on purpose: the loop over the numbers must pass over the gap and go on to 14.
    for (int k : {11, 12, 14})
        d->addLabel(QStringLiteral("ql%1").arg(k), {double(k), 0, 5, 5}, "x");
    std::vector<int> seen;
    r.forNumbered("ql", 11, 15, [&](Item &i, int k) {
        seen.push_back(k);
        // The cast relies on each item with this prefix being a label, as created above.
        static_cast<Label &>(i).setCaption(QString::number(k));
    });
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 14}));
    // Items are found whatever the letter case of the name. A name that is missing, or an item of
    // another type than the one asked for, gives null.
    EXPECT_EQ(r.label("QL14")->caption(), "14");
    EXPECT_EQ(r.item("ql13"), nullptr);
    EXPECT_EQ(r.item<DataField>("ql11"), nullptr);
}

TEST(Report, EmptySourcesAndReportsWithoutRows)
{
    Report r;
    r.addBand(BandType::Title, "title", 10)->addLabel("t", {0, 0, 50, 5}, "Titlu");
    r.addBand(BandType::Detail, "det", 5)->addField("fn", {0, 0, 50, 5}, "nume");
    r.addBand(BandType::Summary, "sum", 5)->addExpression("s", {0, 0, 50, 5}, "SUM(suma)");
    MemoryRowSource rows = payRows({});
    r.setRowSource(&rows);
    r.prepare();
    // The title and the summary print even without rows, and the sum over none is 0.
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"Titlu", "0"}));
    r.setPrintIfEmpty(false);
    r.prepare();
    EXPECT_EQ(r.pageCount(), 0);
    // An empty result still counts as a finished preparation, unlike one that ended in an
    // exception.
    EXPECT_TRUE(r.isPrepared());

    // A closed source is opened; without a source the detail band prints once.
    MemoryRowSource closed = payRows({{1, "A", 5}});
    closed.setOpen(false);
    r.setRowSource(&closed);
    r.prepare();
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"Titlu", "A", "5"}));
    r.setRowSource(nullptr);
    r.label("t")->setCaption("Formular");
    r.prepare();
    // Printing of empty reports is still off here, but having no source is not the same as having
    // no rows. The field has nothing to show and adds no text.
    EXPECT_EQ(allTexts(r), (std::vector<QString>{"Formular", "0"}));
}

TEST(Report, PaperSizesOrientationsAndUnits)
{
    struct Case {
        QPageSize::PageSizeId id;
        QPageLayout::Orientation o;
        double w, h;
    };
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, 210, 297},   {QPageSize::A4, QPageLayout::Landscape, 297, 210},
        {QPageSize::A3, QPageLayout::Portrait, 297, 420},   {QPageSize::A3, QPageLayout::Landscape, 420, 297},
        {QPageSize::Letter, QPageLayout::Portrait, 215.9, 279.4},
        {QPageSize::Letter, QPageLayout::Landscape, 279.4, 215.9},
    };
    for (const Case &c : cases) {
        Report r;
        r.setPage(c.id, c.o);
        r.setUnitsPerMm(10); // tenths of a millimetre
        // The margins stay in millimetres while the positions of items are in the units set above:
        // left is 12.7 + 100 / 10 = 22.7 and top is 7.62 + 50 / 10 = 12.62.
        r.setMargins(12.7, 7.62, 12.7, 7.62);
        r.addBand(BandType::Detail, "d", 100)->addLabel("l", {100, 50, 200, 40}, "x");
        r.prepare();
        const PreparedPage &p = r.pages()[0];
        EXPECT_NEAR(p.sizeMm.width(), c.w, 0.2);
        EXPECT_NEAR(p.sizeMm.height(), c.h, 0.2);
        EXPECT_NEAR(p.ops[0].rect.left(), 22.7, 1e-9);
        EXPECT_NEAR(p.ops[0].rect.top(), 12.62, 1e-9);
        EXPECT_NEAR(p.ops[0].rect.width(), 20, 1e-9);
    }
}

TEST(Report, FramesShapesAndDisabledItems)
{
    Report r;
    r.setMargins(10, 10, 10, 10);
    Band *d = r.addBand(BandType::Detail, "d", 20);
    // With no row source the detail band is printed once, which is enough to look at its frame.
    d->setFrame({true, true, true, true, 0.3});
    d->addShape("v", {50, 0, 0, 20}, ShapeKind::VerticalLine);
    d->addShape("box", {0, 0, 30, 10}, ShapeKind::Rectangle);
    d->addLabel("off", {0, 0, 30, 10}, "hidden")->setEnabled(false);
    r.prepare();
    const auto &ops = r.pages()[0].ops;
    // Two shapes and four frame sides; the disabled label adds nothing. The check is fatal because
    // the lines below index into the list.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, DrawOp::Kind::Line);
    // The line has no width: its x is the margin plus 50, and it runs the 20 mm of the band's
    // height.
    EXPECT_EQ(ops[0].rect, QRectF(QPointF(60, 10), QPointF(60, 30)));
    EXPECT_EQ(ops[1].kind, DrawOp::Kind::Rect);
    EXPECT_EQ(ops[1].rect, QRectF(10, 10, 30, 10));
    // The frame comes after the items and spans the page between the margins, from 10 to 210 - 10
    // = 200, however wide the items are.
    EXPECT_EQ(ops[2].rect, QRectF(QPointF(10, 10), QPointF(200, 10))); // frame top
    EXPECT_EQ(ops[3].rect, QRectF(QPointF(10, 30), QPointF(200, 30))); // frame bottom
    EXPECT_DOUBLE_EQ(ops[2].penWidth, 0.3);
}
