#pragma once

#include <QPointF>

class QPainter;

namespace zv::report {

struct PreparedPage;

/// The painter pass: draws a prepared page, and nothing else.
///
/// `pxPerMm` is the device pixels per millimetre of the target (the zoom of a preview, the
/// resolution of a printer or PDF file); `offsetPx` moves the page's top-left corner. Fonts are
/// scaled from their point sizes to the same scale, whatever the device's own resolution.
void paintPage(QPainter &painter, const PreparedPage &page, double pxPerMm, const QPointF &offsetPx = {});

} // namespace zv::report
