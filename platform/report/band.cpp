/*
 * Builds the items of a report band and works out how far its rich texts stretch it. Every item
 * goes through add(), which ties it to the band and registers it with the report; expressions and
 * rich texts are also listed apart, by plain pointers into the owned items.
 */
#include "band.h"

#include "report.h"

namespace zv::report {

Band::Band(Report *report, BandType type, const QString &name, double height)
    : m_report(report), m_type(type), m_name(name), m_height(height)
{
}

Band::~Band() = default;

template <class T> T *Band::add(std::unique_ptr<T> item)
{
    // Taken before the move empties `item`; the object stays on the heap, so the pointer holds
    // while m_items grows.
    T *raw = item.get();
    raw->m_band = this;
    raw->setFont(m_report->defaultFont());
    m_items.push_back(std::move(item));
    m_report->registerItem(raw);
    return raw;
}

Label *Band::addLabel(const QString &name, const QRectF &geometry, const QString &caption)
{
    return add(std::make_unique<Label>(name, geometry, caption));
}

DataField *Band::addField(const QString &name, const QRectF &geometry, const QString &field, const QString &mask)
{
    return add(std::make_unique<DataField>(name, geometry, field, mask));
}

ExpressionItem *Band::addExpression(const QString &name, const QRectF &geometry, const QString &expression,
                                    const QString &mask)
{
    ExpressionItem *e = add(std::make_unique<ExpressionItem>(name, geometry, expression, mask));
    m_expressions.push_back(e);
    return e;
}

Shape *Band::addShape(const QString &name, const QRectF &geometry, ShapeKind kind)
{
    return add(std::make_unique<Shape>(name, geometry, kind));
}

ImageItem *Band::addImage(const QString &name, const QRectF &geometry, const QImage &image)
{
    return add(std::make_unique<ImageItem>(name, geometry, image));
}

RichTextItem *Band::addRichText(const QString &name, const QRectF &geometry)
{
    RichTextItem *t = add(std::make_unique<RichTextItem>(name, geometry));
    m_richTexts.push_back(t);
    return t;
}

// The growths add up, even of texts side by side: at 0.1 mm per unit a band of 100 units is 10 mm,
// and a box of 40 units (4 mm) grown to 7 mm makes it 13 mm.
double Band::printedHeightMm(double mmPerUnit) const
{
    // only a rich text grows beyond its box
    double h = m_height * mmPerUnit;
    for (const RichTextItem *item : m_richTexts)
        if (item->isEnabled())
            if (const double grown = item->grownHeightMm(mmPerUnit); grown > item->height() * mmPerUnit)
                h += grown - item->height() * mmPerUnit;
    return h;
}

double Band::shiftBelowMm(double top, double mmPerUnit) const
{
    double shift = 0;
    // Only texts ending at or above `top` push it down. The margin absorbs rounding, as when 0.1 +
    // 0.2 comes out slightly above 0.3.
    for (const RichTextItem *item : m_richTexts)
        if (item->isEnabled() && item->top() + item->height() <= top + 1e-9)
            if (const double grown = item->grownHeightMm(mmPerUnit); grown > item->height() * mmPerUnit)
                shift += grown - item->height() * mmPerUnit;
    return shift;
}

} // namespace zv::report
