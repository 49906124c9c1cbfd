#pragma once

#include "expression.h"
#include "numberformat.h"
#include "preparedpage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace zv::report {

class Band;

/// What items read while the layout pass places them: the current row, the page, the clock.
class LayoutContext : public EvalScope {
public:
    /// Index of a column of the row source, -1 when there is none (or no source).
    virtual int fieldIndex(const QString &name) const = 0;
    virtual QVariant value(int index) const = 0;
    virtual QString text(int index) const = 0;
    /// Changes whenever the row source of a preparation changes (column indexes are kept per source).
    virtual quint64 sourceGeneration() const = 0;
    virtual NumberSeparators separators() const = 0;
    /// Registers a text that needs the page count; the layout pass calls `text` once it is known.
    virtual void defer(DrawOp &op, std::function<QString(int pageCount)> text) = 0;
};

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };

/// The properties of an item that handlers may change at run time. Each preparation puts them
/// back as they were before it started.
struct ItemProps {
    QRectF geometry; ///< in the report's design units, relative to the band's top-left corner
    bool enabled = true;
    QString caption;
    QString field;
    QString expression;
    QString mask;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = false;
    bool wordWrap = false;
    QColor color = Qt::black;
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 0.2; ///< millimetres
    QColor fill;
    std::shared_ptr<const QImage> image;
    bool keepAspect = true;
    bool resetAfterPrint = false;
};

/// An item of a band: a label, data field, expression, shape or image. Items are owned by their
/// band and found by name through the report. A disabled item does not print.
class Item {
public:
    Item(const QString &name, const QRectF &geometry);
    virtual ~Item();
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    const QString &name() const { return m_name; }
    Band *band() const { return m_band; }

    QRectF geometry() const { return m_p.geometry; }
    void setGeometry(const QRectF &g) { m_p.geometry = g; }
    double left() const { return m_p.geometry.left(); }
    double top() const { return m_p.geometry.top(); }
    double width() const { return m_p.geometry.width(); }
    double height() const { return m_p.geometry.height(); }
    void setLeft(double v) { m_p.geometry.moveLeft(v); }
    void setTop(double v) { m_p.geometry.moveTop(v); }
    void setWidth(double v) { m_p.geometry.setWidth(v); }
    void setHeight(double v) { m_p.geometry.setHeight(v); }

    bool isEnabled() const { return m_p.enabled; }
    void setEnabled(bool on) { m_p.enabled = on; }

    // Text items (labels, data fields, expressions).
    const QFont &font() const { return m_p.font; }
    void setFont(const QFont &f) { m_p.font = f; }
    void setFontFamily(const QString &family) { m_p.font.setFamily(family); }
    void setFontSize(double points) { m_p.font.setPointSizeF(points); }
    void setBold(bool on) { m_p.font.setBold(on); }
    void setItalic(bool on) { m_p.font.setItalic(on); }
    void setUnderline(bool on) { m_p.font.setUnderline(on); }
    /// Normal style: neither bold, italic nor underlined.
    void setNormalStyle();
    Qt::Alignment alignment() const { return m_p.alignment; }
    /// Horizontal alignment in the item's box (left, right, centre); the text keeps to the top.
    void setAlignment(Qt::Alignment a) { m_p.alignment = a; }
    bool clips() const { return m_p.clip; }
    /// With clipping the text is cut at the box; without it may run over the box's edges.
    void setClip(bool on) { m_p.clip = on; }
    void setWordWrap(bool on) { m_p.wordWrap = on; }
    void setColor(const QColor &c) { m_p.color = c; }

    /// The text the item prints for the current row (empty for shapes and images).
    virtual QString printText(LayoutContext &ctx) const;
    /// Writes the item's drawing steps for the band placed at `originMm`.
    virtual void layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                        std::vector<DrawOp> &ops) const;
    /// The height in millimetres that an item growing with its content needs this time; 0 for
    /// items that keep their box (all but the rich text).
    virtual double grownHeightMm(double mmPerUnit) const;

    // Design state: what a preparation saves and restores.
    const ItemProps &props() const { return m_p; }
    void setProps(const ItemProps &p) { m_p = p; }

protected:
    QRectF boxMm(const QPointF &originMm, double mmPerUnit) const;
    void addText(const QString &text, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const;

    ItemProps m_p;

private:
    friend class Band;
    QString m_name;
    Band *m_band = nullptr;
};

/// A fixed text.
class Label : public Item {
public:
    Label(const QString &name, const QRectF &geometry, const QString &caption = {});
    const QString &caption() const { return m_p.caption; }
    void setCaption(const QString &c) { m_p.caption = c; }
    QString printText(LayoutContext &ctx) const override;
};

/// The current row's value of a column, through an optional display mask.
/// Without a mask it prints the value as the row source gives it as text; with a mask a
/// numeric value (or a text that reads as a number) is written through `formatFloat`.
class DataField : public Item {
public:
    DataField(const QString &name, const QRectF &geometry, const QString &field, const QString &mask = {});
    const QString &field() const { return m_p.field; }
    void setField(const QString &f) { m_p.field = f; }
    const QString &mask() const { return m_p.mask; }
    void setMask(const QString &m) { m_p.mask = m; }
    QString printText(LayoutContext &ctx) const override;

private:
    mutable quint64 m_generation = 0;
    mutable QString m_resolvedField;
    mutable int m_index = -1;
};

/// A computed value (see `Expression` for the grammar), through an optional display mask.
/// SUM and COUNT accumulate over every row of the source; in a group footer they start again
/// with each group, in the summary they cover the report; `setResetAfterPrint` restarts them
/// after each printing of the item's band.
class ExpressionItem : public Item {
public:
    ExpressionItem(const QString &name, const QRectF &geometry, const QString &expression,
                   const QString &mask = {});
    QString expressionText() const { return m_p.expression; }
    /// Changes the expression; throws ExpressionError on a syntax error.
    void setExpression(const QString &text);
    const QString &mask() const { return m_p.mask; }
    void setMask(const QString &m) { m_p.mask = m; }
    bool resetAfterPrint() const { return m_p.resetAfterPrint; }
    void setResetAfterPrint(bool on) { m_p.resetAfterPrint = on; }

    QString printText(LayoutContext &ctx) const override;
    void layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                std::vector<DrawOp> &ops) const override;

    /// The compiled expression of the current text.
    Expression &expression() const;
    QString format(const QVariant &value, const NumberSeparators &separators) const;

private:
    mutable Expression m_compiled;
};

/// A rule (horizontal or vertical line) or a rectangle filling the item's box.
class Shape : public Item {
public:
    Shape(const QString &name, const QRectF &geometry, ShapeKind kind);
    ShapeKind kind() const { return m_p.shape; }
    void setKind(ShapeKind k) { m_p.shape = k; }
    void setPenWidth(double mm) { m_p.penWidth = mm; }
    void setFill(const QColor &c) { m_p.fill = c; }
    void layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                std::vector<DrawOp> &ops) const override;
};

/// A picture scaled into the item's box.
class ImageItem : public Item {
public:
    ImageItem(const QString &name, const QRectF &geometry, const QImage &image = {});
    void setImage(const QImage &image);
    void setKeepAspect(bool on) { m_p.keepAspect = on; }
    void layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                std::vector<DrawOp> &ops) const override;
};

/// A rich text handed in as a document, printed in the item's width from the item's top. The item
/// grows with its text: its band prints as much taller as the text needs beyond the item's box,
/// and the items of the band below the item's box move down by as much. A body band whose text
/// does not fit on the rest of the page is split between lines of the text: the part that fits
/// prints there, the rest on the next pages under their page header (Report's layout pass).
class RichTextItem : public Item {
public:
    RichTextItem(const QString &name, const QRectF &geometry);
    ~RichTextItem() override;
    /// The text printed (not owned: it must stay while reports are prepared); null prints nothing.
    void setDocument(const QTextDocument *document);
    const QTextDocument *document() const { return m_document; }

    double grownHeightMm(double mmPerUnit) const override;
    void layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                std::vector<DrawOp> &ops) const override;

private:
    /// A copy of the document laid out to `widthMm`, kept while neither changes.
    std::shared_ptr<const QTextDocument> laidOut(double widthMm) const;

    const QTextDocument *m_document = nullptr;
    mutable std::shared_ptr<const QTextDocument> m_laidOut;
    mutable double m_laidOutWidth = -1;
    mutable int m_laidOutRevision = -1;
};

} // namespace zv::report
