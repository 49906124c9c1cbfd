/*
 * Supplies the picture for printing: the desktop theme's own when there is one, otherwise a
 * painted one at four fixed sizes.
 */
#include "iconite.h"

#include <QPainter>
#include <QPixmap>

namespace zv::preview {

namespace {

QPixmap imprimantaDesenata(int size)
{
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // All coordinates below lie on a 32 by 32 grid; at size 48 the factor is 1.5, so the 14-wide
    // paper becomes 21 pixels wide.
    g.scale(size / 32.0, size / 32.0);
    g.setPen(QPen(QColor(60, 60, 60), 1.2));
    // the paper going in, the body, the tray and the printed sheet
    g.setBrush(Qt::white);
    g.drawRect(QRectF(9, 3, 14, 9));
    g.setBrush(QColor(150, 150, 150));
    g.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    g.setBrush(QColor(90, 90, 90));
    g.drawRect(QRectF(7, 19, 18, 3));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(9, 20, 14, 10));
    g.setPen(QPen(QColor(120, 120, 120), 1));
    for (double y : {24.0, 26.5})
        g.drawLine(QPointF(11, y), QPointF(21, y));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 170, 60));
    g.drawEllipse(QRectF(24, 14, 3, 3));
    return p;
}

} // namespace

QIcon iconTiparire()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!icon.isNull())
        return icon;
    // Each size is painted separately, so a small icon is not a shrunken bitmap.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(imprimantaDesenata(size));
    return icon;
}

} // namespace zv::preview
