#pragma once

#include "band.h"
#include "numberformat.h"
#include "preparedpage.h"
#include "rowsource.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zv::report {

/// A band report: the definition (page, bands, items, handlers), bound to a row source (or
/// to none), and after `prepare` its pages.
///
/// A report form builds its bands and items once, in its constructor, and lives as long as the
/// program; callers set its row source and items, then hand it to the preview, which prepares it
/// (again for each print). Writing one:
///
///     Report r(QStringLiteral("qrListe"));
///     r.setPage(QPageSize::A4, QPageLayout::Landscape);
///     Band *title = r.addBand(BandType::Title, QStringLiteral("QRBand1"), 20);
///     title->addLabel(QStringLiteral("QRLabel1"), {0, 0, 100, 6}, QStringLiteral("Stat plata"));
///     Band *detail = r.addBand(BandType::Detail, QStringLiteral("QRBand3"), 5);
///     detail->addField(QStringLiteral("salbrut"), {100, 0, 25, 5}, QStringLiteral("salbrut"), "###,###,##0");
///     detail->beforePrint = [&](Band &, bool &) { r.label("ql1")->setCaption(...); };
///     r.setRowSource(&rows);
///     r.prepare();                       // throws what a handler throws
///
/// Preparation, each time:
///   1. every band and item is saved; they are put back when the preparation ends, however it
///      ends, so nothing a handler changes carries over to the next preparation;
///   2. `onStart` runs; the row source is opened when closed and moved to its first row;
///   3. without rows and without "print if empty" no page is made; otherwise the pages are filled:
///      on every page the page header (from page 2 when `setFirstPageHeader(false)`), on the first
///      the title, then the column header; per row the group footers and headers whose value
///      changed, then the detail band; after the last row the open group footers and the
///      summary; the page footer closes every page (the last too, unless switched off);
///      a band that does not fit under the page's last band goes to the next page;
///   4. `onEnd` runs, the page count becomes known and texts that need it are completed.
/// Each band runs `beforePrint` (which may skip it or change its items and height) and
/// `afterPrint`. In a group footer the row source already stands on the next group's first row
/// (or past the end); `value` then gives the group's last row, and so do the footer's items.
class Report {
public:
    explicit Report(const QString &name = {});
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const QString &name() const { return m_name; }

    // ---- Page --------------------------------------------------------------------------
    void setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    QPageSize::PageSizeId pageSizeId() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    /// Margins in millimetres.
    void setMargins(double left, double top, double right, double bottom);
    QMarginsF margins() const { return m_margins; }
    /// The paper size in millimetres, oriented.
    QSizeF pageSizeMm() const;
    /// Design units per millimetre of the bands and items: 1 for millimetres (the default),
    /// 10 for tenths of a millimetre, or the scale of a layout drawn in other units.
    void setUnitsPerMm(double units) { m_unitsPerMm = units; }
    double unitsPerMm() const { return m_unitsPerMm; }

    // ---- Options -----------------------------------------------------------------------
    /// Prints title, headers, summary and footers when the source has no rows (default true).
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    /// The list's figures are in its title and summary bands, its rows being only some of them
    /// (default false): with no rows it still has pages worth a PDF.
    void setFiguresOutsideRows(bool on) { m_figuresOutsideRows = on; }
    bool figuresOutsideRows() const { return m_figuresOutsideRows; }
    /// Prints the page header on the first page too (default true).
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }
    /// Prints the page footer on the last page too (default true).
    void setLastPageFooter(bool on) { m_lastPageFooter = on; }
    /// The font new items start with (Arial 10 unless changed before the items are added).
    void setDefaultFont(const QFont &font) { m_defaultFont = font; }
    const QFont &defaultFont() const { return m_defaultFont; }
    void setNumberSeparators(NumberSeparators s) { m_separators = s; }
    NumberSeparators numberSeparators() const { return m_separators; }
    /// The clock of DATE and TIME (the system clock by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // ---- Rows --------------------------------------------------------------------------
    /// The rows of the detail band (not owned); nullptr prints the detail band once.
    void setRowSource(RowSource *source) { m_source = source; }
    RowSource *rowSource() const { return m_source; }
    /// The rows an export of the report writes (not owned): the detail band's rows unless set; a
    /// report whose figures are labels (a list of totals) gives its figures as rows of their own.
    void setExportRowSource(RowSource *source) { m_exportSource = source; }
    RowSource *exportRowSource() const { return m_exportSource ? m_exportSource : m_source; }

    // ---- Bands and items ---------------------------------------------------------------
    /// Adds a band; the report owns it. One band of each type except group headers and footers.
    Band *addBand(BandType type, const QString &name, double height);
    /// Adds a group header, nested inside the groups added before it, on a column name or
    /// expression (throws ExpressionError when it does not compile).
    Band *addGroupHeader(const QString &name, const QString &expression, double height);
    /// Adds the footer of a group.
    Band *addGroupFooter(Band *header, const QString &name, double height);
    Band *band(BandType type) const;
    Band *band(const QString &name) const;

    /// The item of that name, nullptr when the layout has none.
    Item *item(const QString &name) const;
    template <class T> T *item(const QString &name) const { return dynamic_cast<T *>(item(name)); }
    Label *label(const QString &name) const { return item<Label>(name); }
    /// Runs `fn` for the items named prefix + number, `from` to `to`, skipping missing names.
    void forNumbered(const QString &prefix, int from, int to, const std::function<void(Item &, int)> &fn) const;

    std::function<void(Report &)> onStart;
    std::function<void(Report &)> onEnd;

    // ---- Preparation -------------------------------------------------------------------
    /// Fills the pages (see the class comment). Throws what a handler or the row source throws;
    /// the report then has no pages.
    void prepare();
    bool isPrepared() const { return m_prepared; }
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<PreparedPage> &pages() const { return m_pages; }

    // While preparing: what handlers read.
    int pageNumber() const { return m_pageNumber; }
    /// The running number of the row being printed, from 1.
    int recordNumber() const { return m_recordNumber; }
    /// The current row's value of a column (in a group footer: the group's last row).
    QVariant value(const QString &field) const;

private:
    friend class Band;
    class Context;
    struct Saved;
    void registerItem(Item *item);

    QString m_name;
    QPageSize::PageSizeId m_pageSize = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{12.7, 12.7, 12.7, 12.7};
    double m_unitsPerMm = 1.0;
    bool m_printIfEmpty = true;
    bool m_figuresOutsideRows = false;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    QFont m_defaultFont;
    NumberSeparators m_separators;
    std::function<QDateTime()> m_clock;
    RowSource *m_source = nullptr;
    RowSource *m_exportSource = nullptr;

    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Band *> m_groups; // headers, outermost first
    QHash<QString, Item *> m_items; // lower-case names

    std::vector<PreparedPage> m_pages;
    bool m_prepared = false;
    int m_pageNumber = 0;
    int m_recordNumber = 0;
    Context *m_context = nullptr;
};

} // namespace zv::report
