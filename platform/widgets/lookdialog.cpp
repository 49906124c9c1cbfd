/*
 * Fades dialogs in and out and gives them a shared background, all read from one process-wide
 * DialogLook. LookDialog drives it: showing prepares the window and queues the fade in, and `done`
 * fades out before the dialog closes. Both fades run on the GUI thread and process events between
 * steps, so other handlers can run in the middle of one.
 */
#include "lookdialog.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace zv::widgets {

DialogLook &dialogLook()
{
    static DialogLook look;
    return look;
}

void showInBanner(const QString &caption)
{
    if (dialogLook().baner)
        dialogLook().baner(caption);
}

QColor windowsColor(qint64 v)
{
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

namespace {
bool fading() { return dialogLook().valoareAlpha != 255; }
void pause()
{
    QApplication::processEvents();
    if (dialogLook().fadeStepMs > 0)
        QThread::msleep(ulong(dialogLook().fadeStepMs));
}
} // namespace

void lookOnShow(QWidget *dialog, const QString &caption)
{
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, dialogLook().culoareFundal);
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
    dialog->setWindowOpacity(fading() ? 0.0 : 1.0);
    showInBanner(caption);
}

void lookOnActivate(QWidget *dialog)
{
    if (!fading())
        return;
    const int target = dialogLook().valoareAlpha;
    int opacity = 0;
    dialog->setWindowOpacity(0);
    QApplication::processEvents();
    // With a target of 200 the steps run 15, 30, ... 195, and the line after the loop sets the
    // exact 200.
    while (opacity <= target - 15) {
        opacity += 15;
        dialog->setWindowOpacity(opacity / 255.0);
        pause();
    }
    dialog->setWindowOpacity(target / 255.0);
}

void lookOnClose(QWidget *dialog)
{
    if (!fading())
        return;
    int opacity = int(dialog->windowOpacity() * 255 + 0.5);
    // From 200 the loop stops at 5, then 0 is set outright.
    while (opacity >= 16) {
        opacity -= 15;
        dialog->setWindowOpacity(opacity / 255.0);
        pause();
    }
    dialog->setWindowOpacity(0);
    pause();
}

} // namespace zv::widgets

namespace zv::widgets {

void LookDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_closing = false;
    lookOnShow(this, windowTitle());
    // Queued, so the fade starts after this show event has been handled.
    QMetaObject::invokeMethod(this, [this] { lookOnActivate(this); }, Qt::QueuedConnection);
}

void LookDialog::done(int r)
{
    // The fade processes events, so a second `done` may arrive during it; the flag lets that one
    // skip the fade.
    if (!m_closing) {
        m_closing = true;
        lookOnClose(this);
    }
    QDialog::done(r);
}

} // namespace zv::widgets
