#pragma once

// The painted button of the menus and dialogs: a rounded face with a gradient, a soft or hatched
// shadow, a border, a small key caption above the main caption, and a key of its own.

#include <QColor>
#include <QFont>
#include <QWidget>

class QAction;

namespace zv::controls {

class VextorButton : public QWidget {
    Q_OBJECT
public:
    explicit VextorButton(QWidget *parent = nullptr);

    int XRound = 10, YRound = 10;
    int XShadowDepth = 10, YShadowDepth = 10;
    QColor FromColor = QColor(0, 0, 0xFF);
    QColor ToColor = QColor(0, 0xFF, 0xFF);
    QColor BorderColor = Qt::white;
    int BorderSize = 2;
    QFont CaptionFont, FirstCaptionFont;
    bool TrueShadow = false;
    bool TubeEfect = false;
    bool Decoration = true;

    void SetCaption(const QString &c);
    void SetFirstCaption(const QString &c);
    QString caption() const { return m_caption; }
    QString firstCaption() const { return m_firstCaption; }
    /// The window that receives the button's key action; the key is the first character of the
    /// key caption (a digit: the digit key and the same digit of the numeric pad).
    void SetActionList(QWidget *owner);
    QAction *keyAction() const { return m_action; }
    bool pressed() const { return m_pressed; }
    /// Paints the button into an image of its size over `background` (for checks of the look).
    QImage render(const QImage &background) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void ActionExecute();
    void draw(QPainter &p, const QImage *background) const;

    QString m_caption, m_firstCaption;
    QWidget *m_actionOwner = nullptr;
    QAction *m_action = nullptr;
    bool m_pressed = false;
};

} // namespace zv::controls
