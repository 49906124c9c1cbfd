/*
 * Shows the waiting window of a Tbzip2 component, which drives it through callbacks the
 * constructor stores in it. The countdown callback blocks in a modal loop while two timers run:
 * one redraws the remaining seconds, the other ends the wait. Moving a slider writes to the
 * component and restarts the wait. Afterwards the same window stays up without its sliders, and
 * the status and progress callbacks update it.
 */
#include "bzip2window.h"

#include "bzip2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

namespace zv::admin {

namespace {
QString bufferCaption(int v) { return QStringLiteral("Buffer de memorie: %1k").arg(v); }
QString levelCaption(int v) { return QStringLiteral("Nivel compresie: %1").arg(v); }
} // namespace

// The callbacks stored in the component capture this, so the window has to outlive any call made
// through them.
Bzip2Window::Bzip2Window(Tbzip2 &component, QWidget *parent) : QDialog(parent), m_component(component)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedWidth(500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    bar = new QProgressBar(this);
    bar->setFixedHeight(24);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto *sliders = new QHBoxLayout;
    bufferSlider = new QSlider(Qt::Horizontal, this);
    bufferSlider->setRange(1, 4096);
    levelSlider = new QSlider(Qt::Horizontal, this);
    levelSlider->setRange(1, 9);
    bufferLabel = new QLabel(this);
    levelLabel = new QLabel(this);
    auto *left = new QVBoxLayout, *right = new QVBoxLayout;
    left->addWidget(bufferSlider);
    left->addWidget(bufferLabel);
    right->addWidget(levelSlider);
    right->addWidget(levelLabel);
    sliders->addLayout(left);
    sliders->addLayout(right);
    layout->addLayout(sliders);
    statusLabel = new QLabel(this);
    statusLabel->setFixedHeight(24);
    statusLabel->setAlignment(Qt::AlignCenter);
    QFont f = statusLabel->font();
    f.setPointSize(12);
    statusLabel->setFont(f);
    layout->addWidget(statusLabel);

    countdownTimer.setInterval(1000);
    startTimer.setInterval(10000);
    startTimer.setSingleShot(true);
    connect(&countdownTimer, &QTimer::timeout, this, &Bzip2Window::countdownTick);
    connect(&startTimer, &QTimer::timeout, this, &Bzip2Window::startNow);
    connect(bufferSlider, &QSlider::valueChanged, this, [this] { sliderChanged(bufferSlider); });
    connect(levelSlider, &QSlider::valueChanged, this, [this] { sliderChanged(levelSlider); });

    // After the countdown the window stays on screen, without the sliders, while the work goes on.
    component.countdown = [this](Tbzip2 &) {
        runCountdown();
        show();
    };
    component.status = [this](const QString &text) {
        statusLabel->setText(text);
        // A text with this beginning brings the window up by itself, with no countdown needed
        // before it.
        if (text.startsWith(QLatin1String("Asteptati se decomprima"))) {
            setFixedHeight(60);
            show();
        }
    };
    component.progress = [this](qint64 position, qint64 size) {
        // The bar counts in KB so that large inputs fit its range.
        bar->setMaximum(int(qMax<qint64>(1, size / 1024)));
        bar->setValue(int(position / 1024));
    };
    component.processEvents = [] { QApplication::processEvents(); };
}

// Blocks in exec until startNow accepts the dialog. The sliders are shown and m_closable cleared
// on each run, because startNow leaves them hidden and the flag true.
void Bzip2Window::runCountdown()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, m_component.Culoare);
    setPalette(p);
    setAutoFillBackground(true);
    setFixedHeight(120);
    for (QWidget *w : {static_cast<QWidget *>(bufferSlider), static_cast<QWidget *>(levelSlider),
                       static_cast<QWidget *>(bufferLabel), static_cast<QWidget *>(levelLabel)})
        w->show();
    {
        // Without the blockers these setValue calls would run sliderChanged and write the values
        // back to the component; the labels are therefore set by hand below.
        const QSignalBlocker b1(bufferSlider), b2(levelSlider);
        bufferSlider->setValue(m_component.BufferSize());
        levelSlider->setValue(m_component.BlockSize());
    }
    bufferLabel->setText(bufferCaption(m_component.BufferSize()));
    levelLabel->setText(levelCaption(m_component.BlockSize()));
    counter = 10;
    statusLabel->setText(QStringLiteral("10 sec pana incep ......"));
    countdownTimer.start();
    startTimer.start(10000);
    m_closable = false;
    exec();
}

// Only the display: the wait is ended by startTimer, not by counter reaching 0. The value is shown
// before it is lowered, so the first tick shows 10 and the second 9.
void Bzip2Window::countdownTick()
{
    statusLabel->setText(QStringLiteral("%1 sec pana incep ......").arg(counter));
    --counter;
}

// Restarts the full ten seconds, while countdownTimer keeps ticking and only its counter goes back
// to 10. The labels read the value back from the component, so they show what it holds.
void Bzip2Window::sliderChanged(QSlider *slider)
{
    startTimer.stop();
    if (slider == bufferSlider) {
        m_component.setBufferSize(slider->value());
        bufferLabel->setText(bufferCaption(m_component.BufferSize()));
    } else {
        m_component.setBlockSize(slider->value());
        levelLabel->setText(levelCaption(m_component.BlockSize()));
    }
    counter = 10;
    statusLabel->setText(QStringLiteral("10 sec pana incep ......"));
    startTimer.start(10000);
}

void Bzip2Window::startNow()
{
    countdownTimer.stop();
    startTimer.stop();
    for (QWidget *w : {static_cast<QWidget *>(bufferSlider), static_cast<QWidget *>(levelSlider),
                       static_cast<QWidget *>(bufferLabel), static_cast<QWidget *>(levelLabel)})
        w->hide();
    setFixedHeight(60);
    statusLabel->setText(QStringLiteral("Asteptati se comprima ......"));
    m_closable = true;
    // accept ends the modal loop in runCountdown; with the window hidden there is no loop to end.
    if (isVisible())
        accept();
}

void Bzip2Window::closeEvent(QCloseEvent *event)
{
    // The user cannot close it; it closes only when its work is done.
    if (!m_closable)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace zv::admin

namespace zv::admin {
// Escape reaches reject without a close event, so the test in closeEvent would not stop it; during
// the countdown the flag is false and the key does nothing.
void Bzip2Window::reject()
{
    if (m_closable)
        QDialog::reject();
}
} // namespace zv::admin
