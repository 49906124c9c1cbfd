/*
 * Builds a report's bands and items and turns them, row by row, into pages of drawing steps in
 * millimetres. `prepare` saves the state of bands and items, opens a context through which
 * expressions and handlers read the current row, and walks the source, comparing group keys to
 * decide when footers and headers print. A layouter keeps the vertical position, starts new pages
 * and splits long rich texts. A group's footers print once the source has already moved on, so
 * they read a snapshot of the group's last row. Texts that need the page count are filled in at
 * the end, and the saved state is put back however the preparation ends.
 */
#include "report.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <atomic>

namespace zv::report {

namespace {
// Shared by all reports and atomic, so preparations on different threads get different numbers
// too. The first number given is 1.
std::atomic<quint64> g_generation{0};
} // namespace

/// The layout pass's view of the row source, the page and the clock.
class Report::Context : public LayoutContext {
public:
    // Takes a new generation, so column indexes kept from an earlier preparation can be told from
    // this one's. Keys are lower case; of two columns with the same name the later one wins, since
    // `insert` replaces.
    Context(Report &r) : report(r), generation(++g_generation)
    {
        if (r.m_source)
            for (int i = 0, n = r.m_source->fieldCount(); i < n; ++i)
                fieldIndexes.insert(r.m_source->field(i).name.toLower(), i);
    }

    QVariant fieldValue(const QString &name) const override
    {
        const int i = fieldIndex(name);
        return i < 0 ? QVariant() : value(i);
    }
    int pageNumber() const override { return report.m_pageNumber; }
    int pageCount() const override { return report.pageCount(); }
    int recordNumber() const override { return report.m_recordNumber; }
    QDateTime now() const override { return clock; }
    // Lowers the name and drops what stands before its last dot: "qCalcul.salbrut" looks up
    // "salbrut". Gives -1 for an unknown column.
    int fieldIndex(const QString &name) const override
    {
        QString n = name.toLower();
        if (const qsizetype dot = n.lastIndexOf(u'.'); dot >= 0)
            n = n.mid(dot + 1);
        return fieldIndexes.value(n, -1);
    }
    QVariant value(int index) const override
    {
        // A negative index becomes a huge `size_t`, fails the bound and gives an invalid QVariant
        // like one past the end.
        if (useSnapshot)
            return size_t(index) < snapshot.size() ? snapshot[size_t(index)] : QVariant();
        RowSource *s = report.m_source;
        return s && !s->eof() ? s->value(index) : QVariant();
    }
    QString text(int index) const override
    {
        // The source now stands on another row or at its end, so its own `text` can't serve here;
        // the text is made from the saved value instead.
        if (useSnapshot)
            return textOf(value(index));
        RowSource *s = report.m_source;
        return s && !s->eof() ? s->text(index) : QString();
    }
    quint64 sourceGeneration() const override { return generation; }
    NumberSeparators separators() const override { return report.m_separators; }
    // `op` must be an element of the last page's steps, since its index is worked out from its
    // address. Indexes are kept rather than pointers because the vectors reallocate as steps and
    // pages are added.
    void defer(DrawOp &op, std::function<QString(int)> text) override
    {
        auto &ops = report.m_pages.back().ops;
        deferred.push_back({report.m_pages.size() - 1, size_t(&op - ops.data()), std::move(text)});
    }

    // Must run while the source still stands on the row, before `next()`. Values are stored by
    // column index, so `value` can use the same index for either origin.
    void takeSnapshot()
    {
        RowSource *s = report.m_source;
        snapshot.resize(size_t(s->fieldCount()));
        for (int i = 0, n = s->fieldCount(); i < n; ++i)
            snapshot[size_t(i)] = s->value(i);
    }

    struct Deferred {
        size_t page;
        size_t op;
        std::function<QString(int)> text;
    };

    Report &report;
    quint64 generation;
    QHash<QString, int> fieldIndexes;
    // Set once per preparation, so DATE and TIME read the same on the first and the last page.
    QDateTime clock;
    std::vector<QVariant> snapshot;
    bool useSnapshot = false;
    std::vector<Deferred> deferred;
};

/// The state of every band and item before a preparation, put back when it ends.
struct Report::Saved {
    struct BandState {
        Band *band;
        double height;
        bool enabled;
        BandFrame frame;
    };
    std::vector<BandState> bands;
    std::vector<std::pair<Item *, ItemProps>> items;

    explicit Saved(const Report &r)
    {
        for (const auto &b : r.m_bands) {
            bands.push_back({b.get(), b->height(), b->isEnabled(), b->frame()});
            for (const auto &i : b->items())
                items.emplace_back(i.get(), i->props());
        }
    }
    ~Saved()
    {
        for (const BandState &s : bands) {
            s.band->setHeight(s.height);
            s.band->setEnabled(s.enabled);
            s.band->setFrame(s.frame);
        }
        for (auto &[item, props] : items)
            item->setProps(props);
    }
};

Report::Report(const QString &name) : m_name(name)
{
    m_defaultFont = QFont(QStringLiteral("Arial"));
    m_defaultFont.setPointSizeF(10);
}

Report::~Report() = default;

void Report::setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    m_pageSize = size;
    m_orientation = orientation;
}

void Report::setMargins(double left, double top, double right, double bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
}

// Landscape swaps the sides: A4 gives 210 x 297 mm, or 297 x 210 in landscape.
QSizeF Report::pageSizeMm() const
{
    QSizeF s = QPageSize(m_pageSize).size(QPageSize::Millimeter);
    if (m_orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

// The report owns the band; the returned pointer stays valid as more are added, because the vector
// holds `unique_ptr`s.
Band *Report::addBand(BandType type, const QString &name, double height)
{
    m_bands.push_back(std::make_unique<Band>(this, type, name, height));
    return m_bands.back().get();
}

// The order of the calls is the nesting order: the first group added is the outermost, and a
// change in its key also restarts the groups added after it.
Band *Report::addGroupHeader(const QString &name, const QString &expression, double height)
{
    Band *b = addBand(BandType::GroupHeader, name, height);
    b->setGroupExpression(expression);
    m_groups.push_back(b);
    return b;
}

// Ties header and footer to each other. A second footer for the same header takes the place of the
// first in that link.
Band *Report::addGroupFooter(Band *header, const QString &name, double height)
{
    Band *b = addBand(BandType::GroupFooter, name, height);
    header->m_footer = b;
    b->m_header = header;
    return b;
}

// Gives the first band added with this type, or null when there is none; `print` accepts null.
Band *Report::band(BandType type) const
{
    for (const auto &b : m_bands)
        if (b->type() == type)
            return b.get();
    return nullptr;
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name().compare(name, Qt::CaseInsensitive) == 0)
            return b.get();
    return nullptr;
}

// Names are kept in lower case; a later item with the same name replaces the earlier one in the
// lookup.
void Report::registerItem(Item *item) { m_items.insert(item->name().toLower(), item); }

Item *Report::item(const QString &name) const { return m_items.value(name.toLower(), nullptr); }

// Both ends are included and numbers without an item are skipped: with 1 to 3 and no item 2, `fn`
// runs for 1 and 3.
void Report::forNumbered(const QString &prefix, int from, int to, const std::function<void(Item &, int)> &fn) const
{
    for (int k = from; k <= to; ++k)
        if (Item *i = item(prefix + QString::number(k)))
            fn(*i, k);
}

// During a preparation this goes through the context, so a handler of a group footer sees the last
// row of the ended group, not the row the source has reached.
QVariant Report::value(const QString &field) const
{
    if (m_context)
        return m_context->fieldValue(field);
    return m_source && !m_source->eof() ? m_source->value(field) : QVariant();
}

namespace {

/// The layout pass of one preparation: places bands on pages.
class Layouter {
public:
    // Pages and page number are references to the report's own, so handlers and expressions see
    // the new number as soon as a page starts.
    Layouter(Report &r, std::vector<PreparedPage> &pages, int &pageNumber, LayoutContext &ctx)
        : m_r(r), m_pages(pages), m_pageNumber(pageNumber), m_ctx(ctx), m_mmPerUnit(1.0 / r.unitsPerMm()),
          m_size(r.pageSizeMm())
    {
        m_footer = r.band(BandType::PageFooter);
    }

    // The old page's footer goes first, while the page is still the last in the list and its
    // number still current. The headers print with `mayBreak` false, which keeps them from calling
    // back here.
    void newPage()
    {
        if (!m_pages.empty())
            endPage(false);
        const size_t previousOps = m_pages.empty() ? 0 : m_pages.back().ops.size();
        m_pages.push_back(PreparedPage{m_size, {}});
        m_pages.back().ops.reserve(previousOps); // pages of one report hold about as many steps
        ++m_pageNumber;
        m_y = m_r.margins().top();
        if (m_pageNumber > 1 || m_firstPageHeader)
            print(m_r.band(BandType::PageHeader), false);
        if (m_pageNumber == 1)
            print(m_r.band(BandType::Title), false);
        print(m_r.band(BandType::ColumnHeader), false);
        // Where the body starts, below the headers; `print` compares with it to know whether the
        // page holds any body band yet.
        m_bodyTop = m_y;
    }

    // Puts the footer at a fixed place above the bottom margin, whatever the body reached. Its
    // height is read after `beforePrint`, which may have changed it. `afterPrint` also runs when
    // the handler refused the printing, but accumulators are reset only after a real print.
    void endPage(bool last)
    {
        if (!m_footer || !m_footer->isEnabled() || (last && !m_lastPageFooter))
            return;
        bool doPrint = true;
        if (m_footer->beforePrint)
            m_footer->beforePrint(*m_footer, doPrint);
        if (doPrint) {
            const double h = m_footer->height() * m_mmPerUnit;
            place(*m_footer, m_size.height() - m_r.margins().bottom() - h, h);
        }
        if (m_footer->afterPrint)
            m_footer->afterPrint(*m_footer, doPrint);
        if (doPrint)
            resetAfterPrint(*m_footer);
    }

    /// Prints a body band (or a header when `mayBreak` is false); returns whether it printed.
    bool print(Band *b, bool mayBreak = true)
    {
        if (!b || !b->isEnabled())
            return false;
        bool doPrint = true;
        if (b->beforePrint)
            b->beforePrint(*b, doPrint);
        if (doPrint) {
            // Measured after `beforePrint`, so changes the handler makes to texts or heights count
            // in the choice of a page break.
            const double h = b->printedHeightMm(m_mmPerUnit);
            // No break when the page has no body band yet: a band taller than the page would gain
            // nothing and leave an empty page behind. The tolerance keeps rounding in summed
            // heights from forcing a break on an exact fit.
            if (mayBreak && m_y + h > bottomLimit() + 1e-6 && m_y > m_bodyTop + 1e-6)
                newPage();
            const RichTextItem *text = mayBreak ? splitText(*b) : nullptr;
            // Reached after a possible break, so a band is split only if it does not fit even from
            // its place on the new page.
            if (text && m_y + h > bottomLimit() + 1e-6) {
                printAcrossPages(*b, *text, h);
            } else {
                place(*b, m_y, h);
                m_y += h;
            }
        }
        if (b->afterPrint)
            b->afterPrint(*b, doPrint);
        if (doPrint)
            resetAfterPrint(*b);
        return doPrint;
    }

    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;

private:
    /// The enabled rich text of a band that grows beyond its box, the one a band may split at.
    const RichTextItem *splitText(const Band &b) const
    {
        // The first enabled rich text decides: if it fits its box the band is not split, even when
        // a later one has grown.
        for (const RichTextItem *t : b.richTextItems())
            if (t->isEnabled())
                return t->grownHeightMm(m_mmPerUnit) > t->height() * m_mmPerUnit + 1e-9 ? t : nullptr;
        return nullptr;
    }

    /// Prints a band whose rich text runs past the page: one slice of the text per page, cut
    /// after a line (a paragraph's spacing below goes with its last line); the items above the
    /// text print with the first slice, those below it after the last one.
    void printAcrossPages(Band &b, const RichTextItem &text, double heightMm)
    {
        std::vector<DrawOp> drawn;
        // Laid out once at the origin into a local list, just to get the document and its line
        // positions; the resulting rectangle is relative to the band and is moved to the page for
        // each slice.
        text.layout(m_ctx, QPointF(0, 0), m_mmPerUnit, drawn);
        if (drawn.empty() || !drawn.front().document) {
            place(b, m_y, heightMm);
            m_y += heightMm;
            return;
        }
        const DrawOp whole = drawn.front();
        const QTextDocument &doc = *whole.document;
        const double mmPerDot = 25.4 / whole.documentDpi;
        // where each line ends: its bottom from the text's top, and the position after it
        struct LineEnd {
            double mm;
            int cut;    ///< the slice ends here
            int resume; ///< and the next one starts here (after the paragraph's separator)
        };
        std::vector<LineEnd> ends;
        QAbstractTextDocumentLayout *layout = doc.documentLayout();
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            const QTextLayout *lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const bool last = i == lines->lineCount() - 1;
                // The last line of a paragraph ends at the bottom of the block, which takes in the
                // spacing below it.
                const double end = (last ? rect.bottom() : rect.top() + line.y() + line.height()) * mmPerDot;
                // For a block at position 0 with 11 characters the length is 12 with its
                // separator: its last line cuts at 11 and resumes at 12. A line inside a paragraph
                // cuts and resumes at the same position.
                const int after = block.position() + line.textStart() + line.textLength();
                ends.push_back({end, last ? block.position() + block.length() - 1 : after,
                                last ? block.position() + block.length() : after});
            }
        }
        const double top = text.top() * m_mmPerUnit;
        const double box = text.height() * m_mmPerUnit;
        const double wholeHeight = whole.rect.height();
        // The band's space below the text: a height of 130 mm with the text at 10 and 100 mm long
        // leaves 20.
        const double after = std::max(0.0, heightMm - top - std::max(box, wholeHeight));
        double origin = m_y, fromMm = 0;
        int fromPosition = 0;
        size_t next = 0;
        for (bool first = true;; first = false) {
            const double room = bottomLimit() - (origin + top);
            // the last line that fits, or one line when none does (a line taller than the page)
            size_t k = next;
            // Lines ending at 5, 10, 15 and 20 mm with 12 mm of room: the first slice takes two,
            // then `fromMm` is 10 and the next takes the other two. Line `next` is taken
            // unchecked, so each pass moves on and the loop ends.
            while (k + 1 < ends.size() && ends[k + 1].mm - fromMm <= room + 1e-6)
                ++k;
            const bool last = k + 1 >= ends.size();
            // The count includes the final paragraph separator, which a cursor cannot pass. With
            // no lines at all `last` is true, so `ends` is not indexed.
            const int toPosition = last ? doc.characterCount() - 1 : ends[k].cut;
            auto slice = std::make_shared<QTextDocument>();
            slice->setDefaultFont(doc.defaultFont());
            slice->setDocumentMargin(doc.documentMargin());
            // Same device and width as the whole text, so that the slice measures its fonts and
            // breaks its lines in the same way.
            slice->documentLayout()->setPaintDevice(layout->paintDevice());
            slice->setTextWidth(doc.textWidth());
            // The cursor wants a non-const document, but it only selects and copies here.
            QTextCursor from(const_cast<QTextDocument *>(&doc));
            from.setPosition(fromPosition);
            from.setPosition(toPosition, QTextCursor::KeepAnchor);
            QTextCursor into(slice.get());
            // A slice that starts in the middle of a paragraph keeps that paragraph's alignment
            // and indents, even if the fragment brings no block format.
            into.setBlockFormat(doc.findBlock(fromPosition).blockFormat());
            into.insertFragment(QTextDocumentFragment(from));
            const double sliceHeight = slice->size().height() * mmPerDot;

            // Fetched again for each slice, since `newPage` adds a page and may move the earlier
            // ones.
            auto &ops = m_pages.back().ops;
            const QPointF at(m_r.margins().left(), origin);
            DrawOp op = whole;
            op.rect = QRectF(at + whole.rect.topLeft(), QSizeF(whole.rect.width(), sliceHeight));
            op.document = slice;
            ops.push_back(std::move(op));
            for (const auto &item : b.items()) {
                if (item.get() == &text || !item->isEnabled())
                    continue;
                const bool below = item->top() >= text.top() + text.height() - 1e-9;
                if (first && !below)
                    item->layout(m_ctx, at, m_mmPerUnit, ops);
                else if (last && below)
                    item->layout(m_ctx, at + QPointF(0, sliceHeight - box), m_mmPerUnit, ops);
            }
            if (last) {
                m_y = origin + top + sliceHeight + after;
                return;
            }
            fromMm = ends[k].mm;
            fromPosition = ends[k].resume;
            next = k + 1;
            newPage();
            // The text's offset in the band is taken off, so that the next slice starts right
            // below the headers and not `top` millimetres lower.
            origin = m_y - top;
        }
    }

    // On a page 297 mm high with a 10 mm margin and a 7 mm footer the body ends at 280. The
    // footer's height is read at each call, as handlers may change it.
    double bottomLimit() const
    {
        double limit = m_size.height() - m_r.margins().bottom();
        if (m_footer && m_footer->isEnabled())
            limit -= m_footer->height() * m_mmPerUnit;
        return limit;
    }

    /// Places the band's items at `y`; `heightMm` is the height it prints with.
    void place(Band &b, double y, double heightMm)
    {
        auto &ops = m_pages.back().ops;
        const QPointF origin(m_r.margins().left(), y);
        const bool grows = heightMm > b.height() * m_mmPerUnit + 1e-9;
        // In a band that grew, each item is moved down by what the band reports for its top;
        // otherwise they share one origin.
        for (const auto &item : b.items())
            if (item->isEnabled())
                item->layout(m_ctx, grows ? origin + QPointF(0, b.shiftBelowMm(item->top(), m_mmPerUnit)) : origin,
                             m_mmPerUnit, ops);
        const BandFrame &f = b.frame();
        if (f.top || f.bottom || f.left || f.right) {
            // The frame spans the page between the margins and follows the printed height, not the
            // designed one.
            const double x0 = m_r.margins().left(), x1 = m_size.width() - m_r.margins().right();
            const double y1 = y + heightMm;
            auto line = [&](QPointF a, QPointF c) {
                DrawOp op;
                op.kind = DrawOp::Kind::Line;
                op.rect = QRectF(a, c);
                op.penWidth = f.width;
                ops.push_back(op);
            };
            if (f.top) line({x0, y}, {x1, y});
            if (f.bottom) line({x0, y1}, {x1, y1});
            if (f.left) line({x0, y}, {x0, y1});
            if (f.right) line({x1, y}, {x1, y1});
        }
    }

    static void resetAfterPrint(Band &b)
    {
        for (ExpressionItem *e : b.expressionItems())
            if (e->resetAfterPrint())
                e->expression().reset();
    }

    Report &m_r;
    std::vector<PreparedPage> &m_pages;
    int &m_pageNumber;
    LayoutContext &m_ctx;
    double m_mmPerUnit;
    QSizeF m_size;
    Band *m_footer = nullptr;
    double m_y = 0;
    double m_bodyTop = 0;
};

// Lists the items whose expressions hold a SUM or COUNT; a null band, such as a missing group
// footer, gives an empty list.
std::vector<ExpressionItem *> aggregateItems(const Band *b)
{
    std::vector<ExpressionItem *> out;
    if (!b)
        return out;
    for (ExpressionItem *e : b->expressionItems())
        if (e->expression().hasAggregates())
            out.push_back(e);
    return out;
}

} // namespace

void Report::prepare()
{
    m_pages.clear();
    m_prepared = false;
    m_pageNumber = 0;
    m_recordNumber = 0;

    // Declared before the context, so it is destroyed last: bands and items are restored after
    // `m_context` is null again.
    Saved saved(*this);
    Context ctx(*this);
    ctx.clock = m_clock ? m_clock() : QDateTime::currentDateTime();
    m_context = &ctx;
    struct Clear {
        Report &r;
        ~Clear() { r.m_context = nullptr; }
    } clear{*this};

    try {
        // Every SUM and COUNT starts from 0; those of a group footer again with each group.
        std::vector<ExpressionItem *> all;
        for (const auto &b : m_bands) {
            auto v = aggregateItems(b.get());
            all.insert(all.end(), v.begin(), v.end());
        }
        for (ExpressionItem *e : all)
            e->expression().reset();

        if (onStart)
            onStart(*this);

        // Aggregates are taken after the start handler, which may change expressions.
        all.clear();
        for (const auto &b : m_bands) {
            auto v = aggregateItems(b.get());
            all.insert(all.end(), v.begin(), v.end());
        }
        for (ExpressionItem *e : all)
            e->expression().reset();

        // A source that cannot be opened counts as one without rows.
        bool hasRows = true;
        if (m_source) {
            if (!m_source->isOpen())
                m_source->open();
            if (m_source->isOpen())
                m_source->first();
            hasRows = m_source->isOpen() && !m_source->eof();
            // The column indexes of an opened source.
            ctx.fieldIndexes.clear();
            // Filled again because the context read the columns before the source was opened here.
            for (int i = 0, n = m_source->fieldCount(); i < n; ++i)
                ctx.fieldIndexes.insert(m_source->field(i).name.toLower(), i);
        }

        // With no rows and `m_printIfEmpty` set, headers, title and summary still print, but no
        // detail or group band. Without it there are no pages, yet the preparation succeeds.
        if (hasRows || m_printIfEmpty) {
            Layouter lay(*this, m_pages, m_pageNumber, ctx);
            lay.m_firstPageHeader = m_firstPageHeader;
            lay.m_lastPageFooter = m_lastPageFooter;
            lay.newPage();

            // Without a source the report is treated as a single record and its detail prints
            // once.
            if (!m_source) {
                m_recordNumber = 1;
                for (ExpressionItem *e : all)
                    e->expression().accumulate(ctx);
                lay.print(band(BandType::Detail));
            } else if (hasRows) {
                struct GroupState {
                    Band *header;
                    QVariant key;
                    std::vector<ExpressionItem *> footerAggregates;
                };
                std::vector<GroupState> groups;
                for (Band *g : m_groups)
                    groups.push_back({g, QVariant(), aggregateItems(g->groupFooter())});
                bool started = false;
                Band *detail = band(BandType::Detail);

                // Goes from the innermost group out to `from`: of three groups, 1 prints footers 2
                // and 1. Page headers printed by a break in between read the snapshot too.
                auto printFooters = [&](size_t from) {
                    ctx.useSnapshot = true;
                    for (size_t i = groups.size(); i-- > from;)
                        lay.print(groups[i].header->groupFooter());
                    ctx.useSnapshot = false;
                };

                while (!m_source->eof()) {
                    // Which groups begin with this row.
                    size_t changed = groups.size();
                    std::vector<QVariant> keys(groups.size());
                    // Finds the outermost group whose key changed. From (A, 1) to (B, 1) `changed`
                    // is 0 and both groups restart; from (A, 1) to (A, 2) it is 1. The keys are
                    // all evaluated, as those of the inner groups are stored too.
                    for (size_t i = 0; i < groups.size(); ++i) {
                        keys[i] = groups[i].header->groupExpression().evaluate(ctx);
                        if (changed == groups.size() && (!started || keys[i] != groups[i].key))
                            changed = i;
                    }
                    if (changed < groups.size()) {
                        // Before the resets below, since the footers still show the sums of the
                        // group that ends.
                        if (started)
                            printFooters(changed);
                        for (size_t i = changed; i < groups.size(); ++i) {
                            groups[i].key = keys[i];
                            for (ExpressionItem *e : groups[i].footerAggregates)
                                e->expression().reset();
                            lay.print(groups[i].header);
                        }
                    }
                    started = true;
                    // The headers above print before this, so there RECORDNUMBER is still that of
                    // the previous row.
                    ++m_recordNumber;
                    // Before the detail prints, so that a running SUM in it includes its own row.
                    for (ExpressionItem *e : all)
                        e->expression().accumulate(ctx);
                    lay.print(detail);
                    if (!groups.empty())
                        ctx.takeSnapshot();
                    m_source->next();
                }
                printFooters(0);
            }
            // The source is at its end and the snapshot is off, so a column read directly in the
            // summary is empty; its sums hold the totals.
            lay.print(band(BandType::Summary));
            lay.endPage(true);
        }

        // The context is still in place here, and the state of bands and items is restored only
        // afterwards.
        if (onEnd)
            onEnd(*this);

        const int count = pageCount();
        // The page count is final only now. Just the text is replaced; the boxes stay as laid out.
        for (auto &d : ctx.deferred)
            m_pages[d.page].ops[d.op].text = d.text(count);
        m_prepared = true;
    } catch (...) {
        // A failed preparation leaves no half-built pages, and `m_prepared` stays false.
        m_pages.clear();
        m_pageNumber = 0;
        throw;
    }
}

} // namespace zv::report
