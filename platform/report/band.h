#pragma once

#include "expression.h"
#include "reportitem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zv::report {

class Report;

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

/// Lines drawn on the edges of a band.
struct BandFrame {
    bool top = false, bottom = false, left = false, right = false;
    double width = 0.2; ///< millimetres
};

/// A horizontal strip of a report, printed once per occasion of its type (once per row for the
/// detail band, once per page for the page header, ...). Owns its items. Its height is in the
/// report's design units; handlers may change it for the band about to print (a detail band's
/// height per row). A band is never split across pages.
class Band {
public:
    Band(Report *report, BandType type, const QString &name, double height);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Report *report() const { return m_report; }
    BandType type() const { return m_type; }
    const QString &name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double h) { m_height = h; }
    bool isEnabled() const { return m_enabled; }
    /// A disabled band does not print and its handlers do not run.
    void setEnabled(bool on) { m_enabled = on; }
    const BandFrame &frame() const { return m_frame; }
    void setFrame(const BandFrame &f) { m_frame = f; }

    /// Adds an item; the band owns it. The names of a report's items must be unique.
    Label *addLabel(const QString &name, const QRectF &geometry, const QString &caption = {});
    DataField *addField(const QString &name, const QRectF &geometry, const QString &field, const QString &mask = {});
    /// Throws ExpressionError when the expression does not compile.
    ExpressionItem *addExpression(const QString &name, const QRectF &geometry, const QString &expression,
                                  const QString &mask = {});
    Shape *addShape(const QString &name, const QRectF &geometry, ShapeKind kind);
    ImageItem *addImage(const QString &name, const QRectF &geometry, const QImage &image = {});
    RichTextItem *addRichText(const QString &name, const QRectF &geometry);
    /// The height the band prints with this time, in millimetres: its own, or more when a rich
    /// text needs more.
    double printedHeightMm(double mmPerUnit) const;
    /// How far down an item placed at `top` (design units) moves because a rich text above it
    /// grew, in millimetres.
    double shiftBelowMm(double top, double mmPerUnit) const;
    const std::vector<std::unique_ptr<Item>> &items() const { return m_items; }
    /// The band's expressions and rich texts among its items, in the same order.
    const std::vector<ExpressionItem *> &expressionItems() const { return m_expressions; }
    const std::vector<RichTextItem *> &richTextItems() const { return m_richTexts; }

    /// Runs before the band prints; clearing `print` skips it this time.
    std::function<void(Band &band, bool &print)> beforePrint;
    /// Runs after the band has printed (or was skipped: `printed` false).
    std::function<void(Band &band, bool printed)> afterPrint;

    // Group headers: the value that starts a new group when it changes, and the footer.
    const Expression &groupExpression() const { return m_groupExpression; }
    void setGroupExpression(const QString &text) { m_groupExpression = Expression(text); }
    Band *groupFooter() const { return m_footer; }
    /// For a group footer: its header.
    Band *groupHeader() const { return m_header; }

private:
    friend class Report;
    template <class T> T *add(std::unique_ptr<T> item);

    Report *m_report;
    BandType m_type;
    QString m_name;
    double m_height;
    bool m_enabled = true;
    BandFrame m_frame;
    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<ExpressionItem *> m_expressions;
    std::vector<RichTextItem *> m_richTexts;
    Expression m_groupExpression;
    Band *m_footer = nullptr;
    Band *m_header = nullptr;
};

} // namespace zv::report
