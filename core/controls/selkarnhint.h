#pragma once

// A tooltip window of our own: cut to a shape, filled with a gradient or a tiled picture, with the
// hint text and a frame. Disabled, the standard tooltip stays in use.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace zv::controls {

enum TShapeKind { skEllipse, skCircle, skRectangle, skRoundRectangle, skText, skNotText };
enum TBackgroundKind { bkPicture, bkFill };
enum TFillType { GradUpDown, GradLeftRight, GradDiagonal1, GradDiagonal2 };

class TSelkarnHint : public QObject {
    Q_OBJECT
public:
    explicit TSelkarnHint(QObject *parent = nullptr);
    ~TSelkarnHint() override;

    QFont Font{QStringLiteral("Arial")};
    QColor TextColor{128, 0, 0};
    bool HasFrame = true;
    TShapeKind ShapeKind = skEllipse;
    QColor StartColor{255, 0, 0};
    QColor EndColor{128, 128, 128};
    QColor FrameColor{128, 128, 128};
    TBackgroundKind BackgroundKind = bkFill;
    TFillType FillMode = GradUpDown;
    QPixmap Picture;

    bool enabled() const { return m_enabled; }
    /// True: the application's tooltips are shown by this component's window.
    void setEnabled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enabled = false;
    class TSelkarnHintWindow *m_window = nullptr;
};

class TSelkarnHintWindow : public QWidget {
public:
    explicit TSelkarnHintWindow(TSelkarnHint *owner);
    /// Places and shows the window for `rect` (the standard tooltip's) and `text`.
    void ActivateHint(QRect rect, const QString &text);
    QRegion shapeRegion() const { return m_shape; }
    /// Paints the background gradient or picture into `p` over `w` x `h`.
    static void paintBackground(QPainter &p, const TSelkarnHint &h, int w, int h2);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TSelkarnHint *m_owner;
    QString m_text;
    QRegion m_shape, m_frame, m_shadow;
};

} // namespace zv::controls
