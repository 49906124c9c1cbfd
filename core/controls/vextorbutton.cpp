/*
 * Draws a raised button with code alone and reports a press by mouse or by its own key through
 * clicked. The key is a QAction placed on an owner window, made once both the owner and the key
 * caption are known, whichever is set first. Both routes set m_pressed, which draw reads to move
 * the face onto the place of its shadow. The widget and the image from render share that one
 * drawing routine.
 */
#include "vextorbutton.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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
    // The key comes from this caption, so the action is set up here too; without an owner the call
    // just returns.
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
        // A numeric pad digit carries the keypad modifier and would not match the plain key, so
        // both are listed.
        m_action->setShortcuts({QKeySequence(int(Qt::KeypadModifier) | key), QKeySequence(key)});
    } else {
        // Qt's codes for Latin letters are those of the capitals: "a" becomes 0x41, Qt::Key_A.
        m_action->setShortcut(QKeySequence(k.toUpper().unicode()));
    }
    m_action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &VextorButton::ActionExecute);
}

void VextorButton::ActionExecute()
{
    // The action belongs to the owner and stays live when the button is disabled, so the state is
    // tested here.
    if (!isEnabled())
        return;
    m_pressed = true;
    // Painted at once, since an update() would wait until the slots of clicked had returned. The
    // button must still exist then, as m_pressed is written after them.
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
    // Letting go outside the button cancels the click.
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
    // The background is stretched to the button's size without keeping its proportions.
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
    // (c - f*c, so black stays black); without it a plain translucent shadow (no hatching).
    if (!m_pressed) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(XS, YS, W - XS, H - YS), XRound / 2.0, YRound / 2.0);
        if (TrueShadow) {
            p.save();
            p.setClipPath(shadow);
            // With H = 60 and YS = 5 the alpha falls from 255 at row 50 to 127 at row 55 and 25 at
            // row 59; the face covers the rows above 55. A depth of 0 skips the loop, and with it
            // the division.
            for (int y = std::max(0, H - 2 * YS); y < H; ++y) {
                const double f = double(H - y) / (2.0 * YS);
                p.fillRect(QRect(0, y, W, 1), QColor(0, 0, 0, int(255 * std::clamp(f, 0.0, 1.0))));
            }
            for (int x = std::max(0, W - 2 * XS); x < W; ++x) {
                const double g = double(W - x) / (2.0 * XS);
                // The column ends at H - 2 * YS, where the rows above begin, so the corner is not
                // darkened twice.
                p.fillRect(QRect(x, YS, 1, std::max(0, H - 2 * YS - YS)), QColor(0, 0, 0, int(255 * std::clamp(g, 0.0, 1.0))));
            }
            p.restore();
        } else {
            p.fillPath(shadow, QColor(0, 0, 0, 96));
        }
    }

    // Face
    const int dx = m_pressed ? XS : 0, dy = m_pressed ? YS : 0;
    const QRectF face = m_pressed ? QRectF(XS, YS, W - XS, H - YS) : QRectF(0, 0, W - XS, H - YS);
    QPainterPath facePath;
    // The pen is centred on the path, so half the border width is taken off to keep the border
    // inside the face.
    facePath.addRoundedRect(face.adjusted(B / 2.0, B / 2.0, -B / 2.0, -B / 2.0), XRound / 2.0, YRound / 2.0);
    if (TubeEfect) {
        p.save();
        p.setClipPath(facePath);
        // Rows are painted in pairs from both edges inwards, and the middle gets about half way to
        // ToColor. With H = 60, YS = 5 and B = 2 the span is 51, and at i = 27 a channel going
        // from 0 to 255 has 135.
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

    // Texts: the key's number in its oval at the left, the caption in the room beside it.
    p.setPen(Qt::white);
    QRectF captionRect(QPointF(dx + B, dy + B), QPointF(W + dx - B - XS, H + dy - B - YS));
    if (!m_firstCaption.isEmpty()) {
        p.setFont(FirstCaptionFont);
        const QFontMetricsF keyMetrics(FirstCaptionFont);
        const double keyHeight = keyMetrics.height() * 1.25;
        // The oval is at least 1.35 times as wide as high and grows with a longer key caption. Its
        // room is kept even when Decoration is off.
        const double keyWidth = std::max(keyHeight * 1.35, keyMetrics.horizontalAdvance(m_firstCaption) + keyHeight * 0.8);
        const QRectF oval(captionRect.left() + 6, captionRect.center().y() - keyHeight / 2, keyWidth, keyHeight);
        if (Decoration) {
            p.save();
            p.setPen(QPen(BorderColor, 2));
            p.setBrush(FromColor.darker(130));
            p.drawEllipse(oval);
            p.restore();
        }
        p.setPen(Qt::white);
        p.drawText(oval, Qt::AlignCenter, m_firstCaption);
        captionRect.setLeft(oval.right() + 4);
    }
    p.setPen(Qt::white);
    // A caption wider than its room is written smaller rather than cut.
    QFont font = CaptionFont;
    // A pixel font stops at 9: 16 gets there in seven steps. pixelSize() is -1 for a point font,
    // which takes the second branch. A caption still too wide after that is drawn as it is.
    for (int step = 0; step < 8 && QFontMetricsF(font).horizontalAdvance(m_caption) > captionRect.width(); ++step) {
        if (font.pixelSize() > 9)
            font.setPixelSize(font.pixelSize() - 1);
        else if (font.pointSizeF() > 7)
            font.setPointSizeF(font.pointSizeF() - 0.75);
        else
            break;
    }
    p.setFont(font);
    p.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

} // namespace zv::controls
