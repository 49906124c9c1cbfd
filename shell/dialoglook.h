#pragma once

// The look the dialogs share: background colour, the opacity they fade in to (255: no fading) and
// the main window's banner, into which each dialog writes its caption when shown.

#include <QColor>
#include <QString>

class QWidget;

namespace zv::shell {

class LedBanner;

struct DialogLook {
    QColor culoareFundal = QColor(0xF0, 0xF0, 0xF0);
    int valoareAlpha = 255;
    LedBanner *baner = nullptr;
    /// Pause between fade steps (10 ms; tests set 0).
    int fadeStepMs = 10;
};
DialogLook &dialogLook();

/// On show: opacity 0 when fading, the background colour, the caption into the banner.
void lookOnShow(QWidget *dialog, const QString &caption);
/// On activate: raise the opacity by 15 while at most the target minus 15, then the target.
void lookOnActivate(QWidget *dialog);
/// On close: lower it by 15 while 16 or more, then 0.
void lookOnClose(QWidget *dialog);
/// A Windows colour value (0x00BBGGRR) as a colour.
QColor windowsColor(qint64 value);

} // namespace zv::shell
