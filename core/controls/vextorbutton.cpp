#include "vextorbutton.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv::controls {

VextorButton::VextorButton(QWidget *parent) : QWidget(parent)
{
    resize(64, 32);
    setAttribute(Qt::WA_TranslucentBackground);
}

void VextorButton::SetCaption(const QString &c)
{
    m_caption = c;
    update();
}

void VextorButton::SetFirstCaption(const QString &c)
{
    m_firstCaption = c;
    SetActionList(m_actionOwner);
    update();
}

void VextorButton::SetActionList(QWidget *owner)
{
    m_actionOwner = owner;
    if (!owner || m_firstCaption.isEmpty())
        return;
    m_action = new QAction(owner);
    const QChar k = m_firstCaption.at(0);
    if (k.isDigit()) {
        const int key = Qt::Key_0 + k.digitValue();
        m_action->setShortcuts({QKeySequence(int(Qt::KeypadModifier) | key), QKeySequence(key)});
    } else {
        m_action->setShortcut(QKeySequence(k.toUpper().unicode()));
    }
    m_action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &VextorButton::ActionExecute);
}

void VextorButton::ActionExecute()
{
    if (!isEnabled())
        return;
    m_pressed = true;
    repaint();
    emit clicked();
    m_pressed = false;
    update();
}

void VextorButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void VextorButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(e->position().toPoint());
    m_pressed = false;
    update();
    if (inside)
        emit clicked();
}

void VextorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    draw(p, nullptr);
}

QImage VextorButton::render(const QImage &background) const
{
    QImage img = background.scaled(size()).convertToFormat(QImage::Format_ARGB32);
    QPainter p(&img);
    draw(p, &img);
    return img;
}

void VextorButton::draw(QPainter &p, const QImage *) const
{
    const int W = width(), H = height(), XS = XShadowDepth, YS = YShadowDepth, B = BorderSize;
    p.setRenderHint(QPainter::Antialiasing, true);

    // Shadow: the soft one darkens what lies beneath by a factor that falls towards the edges
    // (c - f*c, so black stays black); the hatched one is a black diagonal cross.
    if (!m_pressed) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(XS, YS, W - XS, H - YS), XRound / 2.0, YRound / 2.0);
        if (TrueShadow) {
            p.save();
            p.setClipPath(shadow);
            for (int y = std::max(0, H - 2 * YS); y < H; ++y) {
                const double f = double(H - y) / (2.0 * YS);
                p.fillRect(QRect(0, y, W, 1), QColor(0, 0, 0, int(255 * std::clamp(f, 0.0, 1.0))));
            }
            for (int x = std::max(0, W - 2 * XS); x < W; ++x) {
                const double g = double(W - x) / (2.0 * XS);
                p.fillRect(QRect(x, YS, 1, std::max(0, H - 2 * YS - YS)), QColor(0, 0, 0, int(255 * std::clamp(g, 0.0, 1.0))));
            }
            p.restore();
        } else {
            p.fillPath(shadow, QBrush(Qt::black, Qt::DiagCrossPattern));
        }
    }

    // Face
    const int dx = m_pressed ? XS : 0, dy = m_pressed ? YS : 0;
    const QRectF face = m_pressed ? QRectF(XS, YS, W - XS, H - YS) : QRectF(0, 0, W - XS, H - YS);
    QPainterPath facePath;
    facePath.addRoundedRect(face.adjusted(B / 2.0, B / 2.0, -B / 2.0, -B / 2.0), XRound / 2.0, YRound / 2.0);
    if (TubeEfect) {
        p.save();
        p.setClipPath(facePath);
        const int span = std::max(1, H - YS - 2 * B);
        for (int i = 0; i <= (H - YS) / 2; ++i) {
            const auto ch = [&](int from, int to) { return std::clamp(int(from + i * double(to - from) / span), 0, 255); };
            const QColor c(ch(FromColor.red(), ToColor.red()), ch(FromColor.green(), ToColor.green()),
                           ch(FromColor.blue(), ToColor.blue()));
            p.fillRect(QRectF(face.left(), dy + i, face.width(), 1), c);
            p.fillRect(QRectF(face.left(), H - YS + dy - i - 1, face.width(), 1), c);
        }
        p.restore();
    } else {
        p.fillPath(facePath, FromColor);
    }
    if (B > 0) {
        p.setPen(QPen(BorderColor, B));
        p.setBrush(Qt::NoBrush);
        p.drawPath(facePath);
    }

    // Texts
    p.setPen(Qt::white);
    if (!m_firstCaption.isEmpty()) {
        p.setFont(FirstCaptionFont);
        const double S = FirstCaptionFont.pointSizeF() > 0 ? FirstCaptionFont.pointSizeF() : FirstCaptionFont.pixelSize() * 0.75;
        if (Decoration) {
            const double m = (W - B - XS) / 2.0;
            p.save();
            p.setPen(QPen(BorderColor, 2));
            p.setBrush(QBrush(FromColor, Qt::DiagCrossPattern));
            p.drawEllipse(QRectF(QPointF(m - 1.5 * S + dx, dy + B), QPointF(m + 1.7 * S + dx, dy + B + 1.7 * S)));
            p.restore();
        }
        p.setPen(Qt::white);
        p.drawText(QRectF(QPointF(dx + B, dy + B), QPointF(W + dx - B - XS, (H + dy - B - YS) / 2.0)),
                   Qt::AlignHCenter | Qt::AlignTop, m_firstCaption);
    }
    p.setPen(Qt::white);
    p.setFont(CaptionFont);
    p.drawText(QRectF(QPointF(dx + B, dy + B), QPointF(W + dx - B - XS, H + dy - B - YS)),
               Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

} // namespace zv::controls
