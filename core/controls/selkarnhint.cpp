/*
 * Replaces the application's tooltips with a window cut to a chosen shape. While enabled, an event
 * filter on the application catches tooltip events, passes text and place to ActivateHint and
 * consumes the event. ActivateHint works out the regions that paintEvent later clips to, so it
 * must run before the window is painted. Colours, fonts and fill are read from the owner at paint
 * time, but a changed ShapeKind reshapes the window at the next hint.
 */
#include "selkarnhint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace zv::controls {

TSelkarnHint::TSelkarnHint(QObject *parent) : QObject(parent) {}

TSelkarnHint::~TSelkarnHint()
{
    // The filter goes first, so no tooltip event can reach the window once it is deleted.
    setEnabled(false);
    delete m_window;
}

void TSelkarnHint::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        if (m_window)
            m_window->hide();
    }
}

bool TSelkarnHint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Returning false leaves the event to Qt's usual handling.
        if (!w || w->toolTip().isEmpty())
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        // Made at the first hint and reused. It has no Qt parent, so the destructor of the owner
        // deletes it.
        if (!m_window)
            m_window = new TSelkarnHintWindow(this);
        const QFontMetrics fm(QToolTip::font());
        const QRect standard(help->globalPos() + QPoint(2, 16), fm.size(0, w->toolTip()) + QSize(6, 4));
        m_window->ActivateHint(standard, w->toolTip());
        return true;
    }
    // The event is not consumed, so the press that hides the hint still reaches its widget.
    if (m_window && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress))
        m_window->hide();
    return false;
}

TSelkarnHintWindow::TSelkarnHintWindow(TSelkarnHint *owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner)
{
}

void TSelkarnHintWindow::ActivateHint(QRect rect, const QString &text)
{
    m_text = text;
    rect.adjust(0, 0, 6, 4);
    const TShapeKind kind = m_owner->ShapeKind;
    QPainterPath path;
    if (kind == skText || kind == skNotText) {
        // The text itself gives the shape here, so the size passed in is dropped and just the
        // position is kept.
        const QFontMetrics fm(font());
        const QSize extent = fm.size(Qt::TextSingleLine, text) + QSize(6, 6);
        rect.setSize(extent);
        path.addText(QPointF(0, fm.ascent()), font(), text);
        if (kind == skNotText) {
            QPainterPath box;
            box.addRect(QRectF(0, 0, extent.width(), extent.height()));
            path = box.subtracted(path);
        }
        m_shape = QRegion(path.toFillPolygon().toPolygon());
        m_frame = m_shape;
        m_shadow = kind == skText ? m_shape.translated(-2, 2) : m_shape;
    } else {
        // Room for the curved edges: a text of 100 x 16 arrives as 106 x 20, is 112 x 24 after the
        // first adjust and 118 x 30 here.
        rect.adjust(0, 0, 6, 6);
        const int W = rect.width(), H = rect.height();
        switch (kind) {
        case skEllipse: m_shape = QRegion(0, 0, W, H, QRegion::Ellipse); break;
        case skRectangle: m_shape = QRegion(0, 0, W, H); break;
        case skRoundRectangle: path.addRoundedRect(QRectF(0, 0, W, H), 12.5, 12.5);
            m_shape = QRegion(path.toFillPolygon().toPolygon()); break;
        default:
            // Just skCircle gets here: two ellipses overlapping in the middle. With W = 120 they
            // span 0 to 80 and 40 to 120.
            m_shape = QRegion(0, 0, W / 2 + W / 6, H, QRegion::Ellipse)
                          .united(QRegion(W / 2 - W / 6, 0, W - (W / 2 - W / 6), H, QRegion::Ellipse));
        }
        m_frame = m_shape;
        m_shadow = m_shape.translated(-2, 2).subtracted(m_shape);
    }
    setGeometry(rect);
    setMask(m_shape);
    show();
    // show() does not repaint a window already on screen, so a new text needs this.
    update();
}

void TSelkarnHintWindow::paintBackground(QPainter &p, const TSelkarnHint &h, int W, int H)
{
    // A picture background without a picture falls through to the gradient.
    if (h.BackgroundKind == bkPicture && !h.Picture.isNull()) {
        p.drawTiledPixmap(0, 0, W, H, h.Picture);
        return;
    }
    auto mix = [&](double t) {
        return QColor(int(h.StartColor.red() + t * (h.EndColor.red() - h.StartColor.red())),
                      int(h.StartColor.green() + t * (h.EndColor.green() - h.StartColor.green())),
                      int(h.StartColor.blue() + t * (h.EndColor.blue() - h.StartColor.blue())));
    };
    switch (h.FillMode) {
    case GradUpDown:
        // Neighbouring bands share their integer bounds, so no row is missed. With H = 30, bands 0
        // to 7 have no height and band 8 fills row 0.
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRect(0, i * H / 256, W, (i + 1) * H / 256 - i * H / 256), mix(i / 255.0));
        break;
    case GradLeftRight:
        for (int x = 0; x <= W; ++x)
            p.fillRect(QRect(x, 0, 1, H), mix(W ? double(x) / W : 0));
        break;
    case GradDiagonal1:
    case GradDiagonal2:
        // The lines run past the far edges so that the last corner is reached too: with W = 100
        // and H = 20, k = 60 has the middle colour.
        for (int k = 0; k <= W + H; ++k) {
            p.setPen(QPen(mix(W + H ? double(k) / (W + H) : 0), 1));
            if (h.FillMode == GradDiagonal1)
                p.drawLine(k, 0, 0, k);
            else
                p.drawLine(0, H - k, k, H);
        }
        break;
    }
}

void TSelkarnHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TSelkarnHint &h = *m_owner;
    const bool plain = h.ShapeKind != skText && h.ShapeKind != skNotText;
    if (plain)
        p.fillRect(rect(), QColor(128, 128, 128));
    p.save();
    p.setClipRegion(m_shadow);
    p.fillRect(rect(), plain ? h.TextColor : QColor(Qt::black));
    p.restore();
    p.save();
    p.setClipRegion(m_shape);
    paintBackground(p, h, width(), height());
    p.restore();
    if (plain) {
        QFont f = h.Font;
        // pointSizeF() is -1 for a font set in pixels, which therefore keeps its size.
        if (f.pointSizeF() > 1)
            f.setPointSizeF(f.pointSizeF() - 1);
        p.setFont(f);
        p.setPen(h.TextColor);
        p.drawText(QRect(8, 5, width() - 8, height() - 5), Qt::AlignLeft | Qt::AlignTop, m_text);
    }
    if (h.HasFrame) {
        QPainterPath outline;
        outline.addRegion(m_frame);
        p.setPen(QPen(h.FrameColor, 1));
        // simplified() merges the region's rectangles; otherwise their inner edges would be drawn
        // as well.
        p.drawPath(outline.simplified());
    }
}

} // namespace zv::controls
