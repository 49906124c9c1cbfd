/*
 * Turns the items of a report into drawing operations. The base `layout` asks the virtual
 * `printText` for a string and hands it to `addText`, while shapes, images and rich text override
 * `layout` and build their operation themselves. Positions start in design units and pass through
 * `boxMm` to become millimetres on the page. The properties in `m_p` can be changed by handlers
 * and put back after a preparation, so values cached beside them (a resolved column, a compiled
 * expression) are checked against `m_p` before use.
 */
#include "reportitem.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <cmath>

namespace zv::report {

Item::Item(const QString &name, const QRectF &geometry) : m_name(name)
{
    m_p.geometry = geometry;
    m_p.font = QFont(QStringLiteral("Arial"));
    m_p.font.setPointSizeF(10);
}

Item::~Item() = default;

void Item::setNormalStyle()
{
    m_p.font.setBold(false);
    m_p.font.setItalic(false);
    m_p.font.setUnderline(false);
}

QString Item::printText(LayoutContext &) const { return {}; }

// The origin is already in millimetres and only the item's own geometry is scaled. With 10 units
// per millimetre `mmPerUnit` is 0.1, so a left of 250 at origin 12.7 lands at 37.7 mm.
QRectF Item::boxMm(const QPointF &originMm, double mmPerUnit) const
{
    const QRectF &g = m_p.geometry;
    return QRectF(originMm.x() + g.left() * mmPerUnit, originMm.y() + g.top() * mmPerUnit,
                  g.width() * mmPerUnit, g.height() * mmPerUnit);
}

// The style is copied into the operation, so later changes to the item, or the restore after a
// preparation, leave operations already laid out as they were.
void Item::addText(const QString &text, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = boxMm(originMm, mmPerUnit);
    op.text = text;
    op.font = m_p.font;
    op.alignment = int(m_p.alignment);
    op.clip = m_p.clip;
    op.wordWrap = m_p.wordWrap;
    op.color = m_p.color;
    ops.push_back(std::move(op));
}

double Item::grownHeightMm(double) const
{
    return 0;
}

// An empty text adds no operation at all, so a caller must not assume that `ops` has grown.
void Item::layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const
{
    const QString t = printText(ctx);
    if (!t.isEmpty())
        addText(t, originMm, mmPerUnit, ops);
}

Label::Label(const QString &name, const QRectF &geometry, const QString &caption) : Item(name, geometry)
{
    m_p.caption = caption;
}

QString Label::printText(LayoutContext &) const { return m_p.caption; }

DataField::DataField(const QString &name, const QRectF &geometry, const QString &field, const QString &mask)
    : Item(name, geometry)
{
    m_p.field = field;
    m_p.mask = mask;
}

namespace {

// Tells whether a value can go through a number mask. Strings are trimmed and parsed with a
// decimal point whatever the locale: " 1234.5 " passes, "1.234,5" and an empty string do not.
// Booleans are refused explicitly because QVariant would turn them into 0 or 1. `out` is
// meaningful only when the result is true.
bool numericValue(const QVariant &v, double &out)
{
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return false;
    default: {
        bool ok = false;
        out = v.toDouble(&ok);
        return ok;
    }
    }
}

} // namespace

QString DataField::printText(LayoutContext &ctx) const
{
    // The column is looked up once per source generation, not per row. The field name is compared
    // too, because a handler or a restore can change it while the source stays the same. An
    // unknown column is remembered as a negative index and prints nothing.
    if (m_generation != ctx.sourceGeneration() || m_resolvedField != m_p.field) {
        m_generation = ctx.sourceGeneration();
        m_resolvedField = m_p.field;
        QString f = m_p.field;
        // Only the part after the last dot names the column: "a.b.salbrut" looks up "salbrut".
        if (const qsizetype dot = f.lastIndexOf(u'.'); dot >= 0)
            f = f.mid(dot + 1);
        m_index = ctx.fieldIndex(f);
    }
    if (m_index < 0)
        return {};
    if (m_p.mask.isEmpty())
        return ctx.text(m_index);
    const QVariant v = ctx.value(m_index);
    double d = 0;
    if (numericValue(v, d))
        return formatFloat(m_p.mask, d, ctx.separators());
    // A mask on a value that isn't numeric, such as a date, is ignored and the source's own text
    // is printed.
    return ctx.text(m_index);
}

ExpressionItem::ExpressionItem(const QString &name, const QRectF &geometry, const QString &expression,
                               const QString &mask)
    : Item(name, geometry), m_compiled(expression)
{
    m_p.expression = expression;
    m_p.mask = mask;
}

void ExpressionItem::setExpression(const QString &text)
{
    // Compiled before the text is stored, so if compiling throws, both members keep their
    // previous, matching state.
    m_compiled = Expression(text);
    m_p.expression = text;
}

Expression &ExpressionItem::expression() const
{
    if (m_compiled.text() != m_p.expression) // put back by a restore of the design state
        m_compiled = Expression(m_p.expression);
    return m_compiled;
}

// The mask applies to doubles only; an integer result, for instance, falls through to its plain
// string. A null result prints as empty, not as zero.
QString ExpressionItem::format(const QVariant &value, const NumberSeparators &separators) const
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        if (m_p.mask.isEmpty())
            return formatGeneral(value.toDouble(), separators.decimal);
        return formatFloat(m_p.mask, value.toDouble(), separators);
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString ExpressionItem::printText(LayoutContext &ctx) const
{
    return format(expression().evaluate(ctx), ctx.separators());
}

namespace {

/// The values an expression needs later, when the page count is known.
class SnapshotScope : public EvalScope {
public:
    QHash<QString, QVariant> fields;
    int page = 0, records = 0, pages = 0;
    QDateTime clock;
    QVariant fieldValue(const QString &name) const override { return fields.value(name.toLower()); }
    int pageNumber() const override { return page; }
    int pageCount() const override { return pages; }
    int recordNumber() const override { return records; }
    QDateTime now() const override { return clock; }
};

} // namespace

// An expression that uses the page count can't be evaluated until all pages are made. Its fields,
// page and record numbers, clock and aggregates are therefore captured now, while the row source
// still stands on the right row, and the text is worked out in the deferred callback.
void ExpressionItem::layout(LayoutContext &ctx, const QPointF &originMm, double mmPerUnit,
                            std::vector<DrawOp> &ops) const
{
    Expression &e = expression();
    if (!e.usesPageCount()) {
        Item::layout(ctx, originMm, mmPerUnit, ops);
        return;
    }
    auto snap = std::make_shared<SnapshotScope>();
    for (const QString &f : e.fields())
        snap->fields.insert(f.toLower(), ctx.fieldValue(f));
    snap->page = ctx.pageNumber();
    snap->records = ctx.recordNumber();
    snap->clock = ctx.now();
    const std::vector<double> sums = e.aggregates();
    const Expression copy = e;
    const NumberSeparators seps = ctx.separators();
    // The empty text holds the item's place, position and style in `ops`. It is added directly
    // because the base `layout` would skip it, and `ops.back()` must be this operation when
    // `defer` is called.
    addText(QString(), originMm, mmPerUnit, ops);
    // Captures a copy of the expression, since the item's own may be recompiled by then, and
    // `this` for `format`, so the item must outlive the callback.
    ctx.defer(ops.back(), [this, snap, sums, copy, seps](int pageCount) {
        snap->pages = pageCount;
        return format(copy.evaluateWith(*snap, sums), seps);
    });
}

Shape::Shape(const QString &name, const QRectF &geometry, ShapeKind kind) : Item(name, geometry)
{
    m_p.shape = kind;
}

void Shape::layout(LayoutContext &, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const
{
    const QRectF r = boxMm(originMm, mmPerUnit);
    DrawOp op;
    op.penWidth = m_p.penWidth;
    op.color = m_p.color;
    switch (m_p.shape) {
    case ShapeKind::HorizontalLine: {
        op.kind = DrawOp::Kind::Line;
        // Lines run through the middle of their box: a box with top 20 and height 4 gives y = 22.
        const double y = r.top() + r.height() / 2;
        op.rect = QRectF(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
    }
    case ShapeKind::VerticalLine: {
        op.kind = DrawOp::Kind::Line;
        const double x = r.left() + r.width() / 2;
        op.rect = QRectF(QPointF(x, r.top()), QPointF(x, r.bottom()));
        break;
    }
    case ShapeKind::Rectangle:
        op.kind = DrawOp::Kind::Rect;
        op.rect = r;
        op.fill = m_p.fill;
        break;
    }
    ops.push_back(std::move(op));
}

ImageItem::ImageItem(const QString &name, const QRectF &geometry, const QImage &image) : Item(name, geometry)
{
    setImage(image);
}

void ImageItem::setImage(const QImage &image)
{
    // A null image is stored as no pointer, which `layout` takes as nothing to draw. A new image
    // gets a new object, so operations already made keep the old one.
    m_p.image = image.isNull() ? nullptr : std::make_shared<const QImage>(image);
}

void ImageItem::layout(LayoutContext &, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const
{
    if (!m_p.image)
        return;
    DrawOp op;
    op.kind = DrawOp::Kind::Image;
    op.rect = boxMm(originMm, mmPerUnit);
    op.image = m_p.image;
    op.keepAspect = m_p.keepAspect;
    ops.push_back(std::move(op));
}

// --- rich text ---------------------------------------------------------------------------------------

namespace {

/// The device the documents are laid out on: 300 dots per inch, whatever the screen.
QPaintDevice *layoutDevice()
{
    // 11811 dots per metre × 0.0254 gives 300 per inch. The image is static because laid-out
    // documents keep the pointer to it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        return image;
    }();
    return &device;
}

} // namespace

RichTextItem::RichTextItem(const QString &name, const QRectF &geometry) : Item(name, geometry) {}

RichTextItem::~RichTextItem() = default;

void RichTextItem::setDocument(const QTextDocument *document)
{
    m_document = document;
    // Needed because another document may have the same revision number, which the cache check in
    // `laidOut` would take for unchanged.
    m_laidOut.reset();
}

std::shared_ptr<const QTextDocument> RichTextItem::laidOut(double widthMm) const
{
    if (!m_document)
        return nullptr;
    if (m_laidOut && m_laidOutWidth == widthMm && m_laidOutRevision == m_document->revision())
        return m_laidOut;
    // Works on a clone, so the caller's document is not rewrapped. Each new layout makes another
    // clone, and operations holding an earlier one stay valid.
    std::shared_ptr<QTextDocument> copy(m_document->clone());
    copy->documentLayout()->setPaintDevice(layoutDevice());
    // Millimetres to device dots: 100 mm × 300 / 25.4 is about 1181 dots.
    copy->setTextWidth(widthMm * layoutDevice()->logicalDpiX() / 25.4);
    m_laidOut = copy;
    m_laidOutWidth = widthMm;
    m_laidOutRevision = m_document->revision();
    return m_laidOut;
}

double RichTextItem::grownHeightMm(double mmPerUnit) const
{
    const std::shared_ptr<const QTextDocument> d = laidOut(width() * mmPerUnit);
    // Back from dots to millimetres: 600 dots are 50.8 mm. Without a document the height is 0.
    return d ? d->size().height() * 25.4 / layoutDevice()->logicalDpiY() : 0;
}

void RichTextItem::layout(LayoutContext &, const QPointF &originMm, double mmPerUnit, std::vector<DrawOp> &ops) const
{
    const QRectF box = boxMm(originMm, mmPerUnit);
    std::shared_ptr<const QTextDocument> d = laidOut(box.width());
    if (!d)
        return;
    DrawOp op;
    op.kind = DrawOp::Kind::Document;
    // The box grows with the text but never shrinks below its design height: 20 mm designed and
    // 50.8 mm of text give 50.8 mm.
    op.rect = QRectF(box.topLeft(), QSizeF(box.width(), std::max(box.height(), grownHeightMm(mmPerUnit))));
    op.document = std::move(d);
    // The document's own sizes are in dots, so drawing it needs this resolution to match the
    // millimetre box.
    op.documentDpi = layoutDevice()->logicalDpiY();
    op.color = m_p.color;
    ops.push_back(std::move(op));
}

} // namespace zv::report
