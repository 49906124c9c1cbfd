#pragma once

// The compression component's progress window: the ten-second countdown with its two sliders
// before a compression, then the progress bar and the status line.

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QSlider;

namespace zv::admin {

class Tbzip2;

class Bzip2Window : public QDialog {
    Q_OBJECT
public:
    /// Hooks itself into `component`: its countdown, progress and status.
    Bzip2Window(Tbzip2 &component, QWidget *parent = nullptr);

    /// The countdown before a compression, modal; returns when the start timer fires.
    void runCountdown();
    /// The compression's own clocks: every second, and ten seconds after the last change.
    QTimer countdownTimer, startTimer;
    int counter = 10;

    QProgressBar *bar;
    QLabel *statusLabel;
    QSlider *bufferSlider, *levelSlider;
    QLabel *bufferLabel, *levelLabel;

    /// The countdown timer's tick and the start timer's end, as the timers run them.
    void countdownTick();
    void startNow();
    /// A slider moved: its value is stored and the ten seconds start again.
    void sliderChanged(QSlider *slider);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    Tbzip2 &m_component;
    bool m_closable = false;
};

} // namespace zv::admin
