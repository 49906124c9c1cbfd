#pragma once

// The main window's scrolling banner: a row of LED cells, aqua on black, the text moving left.

#include <QTimer>
#include <QWidget>

namespace zv::controls {

class LedBanner : public QWidget {
    Q_OBJECT
public:
    explicit LedBanner(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    /// Step interval in milliseconds.
    void setInterval(int ms) { m_timer.setInterval(std::max(10, ms)); }
    int interval() const { return m_timer.interval(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_text;
    int m_offset = 0;
    QTimer m_timer;
};

} // namespace zv::controls
