/*
 * Paints a text as 13 rows of 120 lit or dark cells and moves it one cell to the left per timer
 * tick. The timer raises m_offset and asks for a repaint; paintEvent then builds the cells afresh
 * from text and offset, so no picture is kept between frames. A new text starts again at offset
 * zero.
 */
#include "ledbanner.h"

#include <QPainter>

namespace zv::controls {

LedBanner::LedBanner(QWidget *parent) : QWidget(parent)
{
    resize(668, 23);
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ++m_offset;
        update();
    });
    m_timer.start();
    setCursor(Qt::PointingHandCursor);
}

void LedBanner::setText(const QString &text)
{
    m_text = text;
    m_offset = 0;
    update();
}

void LedBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // the text drawn into a small bitmap, one LED per pixel
    const int rows = 13, cols = 60;
    const double cell = std::min(width() / double(cols * 9 / 13.0 * 1.0), height() / double(rows));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    // The 60 blank columns before the text part its end from its next pass: a text 100 pixels wide
    // gives a loop of 160 columns.
    const int textWidth = QFontMetrics(f).horizontalAdvance(m_text) + cols;
    // Grey levels: the raster painter cannot draw into a one-bit image (the banner stayed dark).
    QImage img(std::max(1, textWidth), rows, QImage::Format_Grayscale8);
    img.fill(0);
    {
        QPainter ip(&img);
        ip.setFont(f);
        ip.setPen(Qt::white);
        ip.drawText(QRect(cols, 0, textWidth, rows), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    const int start = textWidth > 0 ? m_offset % textWidth : 0;
    const double w = width() / double(cols * 2);
    for (int x = 0; x < cols * 2; ++x)
        for (int y = 0; y < rows; ++y) {
            // Columns wrap round the bitmap: with 160 columns and a start of 150, x = 10 reads
            // column 0.
            const int sx = (start + x) % std::max(1, textWidth);
            const bool on = img.constScanLine(y)[sx] >= 96;
            p.fillRect(QRectF(x * w, y * (height() / double(rows)), w - 1, height() / double(rows) - 1),
                       on ? QColor(Qt::cyan) : QColor(0, 40, 40));
        }
    (void)cell;
}

void LedBanner::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

} // namespace zv::controls
