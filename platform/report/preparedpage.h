#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QTextDocument;

namespace zv::report {

/// One drawing step of a prepared page, in millimetres from the page's top-left corner.
/// The layout pass writes these; the painter pass only draws them.
struct DrawOp {
    DrawOp() = default;
    DrawOp(const DrawOp &) = default;
    DrawOp &operator=(const DrawOp &) = default;
    // QFont has no move of its own; its copy only takes a reference and cannot fail, so a page's
    // steps move when their vector grows instead of being copied.
    DrawOp(DrawOp &&) noexcept = default;
    DrawOp &operator=(DrawOp &&) noexcept = default;

    enum class Kind { Text, Line, Rect, Image, Document };
    Kind kind = Kind::Text;
    /// Text, image and document: the box. Rectangle: the rectangle. Line: from topLeft to bottomRight.
    QRectF rect;
    QString text;
    /// The text font; its point size is the size on paper.
    QFont font;
    int alignment = 0;
    bool clip = false;
    bool wordWrap = false;
    QColor color = Qt::black;
    /// Lines and rectangle outlines, in millimetres.
    double penWidth = 0.2;
    /// Rectangle filling; invalid for none.
    QColor fill;
    std::shared_ptr<const QImage> image;
    bool keepAspect = true;
    /// A rich text laid out to the box's width at `documentDpi` dots per inch.
    std::shared_ptr<const QTextDocument> document;
    double documentDpi = 0;
};

/// A page as the layout pass left it.
struct PreparedPage {
    QSizeF sizeMm;
    std::vector<DrawOp> ops;

    /// The texts of the page in drawing order (for tests and exports).
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const DrawOp &op : ops)
            if (op.kind == DrawOp::Kind::Text)
                out.push_back(op.text);
        return out;
    }
};

} // namespace zv::report
