#pragma once

// The look the program's dialogs share: background colour, the opacity they fade in to (255: no
// fading) and the main window's banner, into which each dialog writes its caption when shown.

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QWidget;

namespace zv::widgets {

struct DialogLook {
    QColor culoareFundal = QColor(0xF0, 0xF0, 0xF0);
    int valoareAlpha = 255;
    /// Shows a dialog's caption in the main window's banner (unset: no banner).
    std::function<void(const QString &)> baner;
    /// Pause between fade steps (10 ms; tests set 0).
    int fadeStepMs = 10;
};
DialogLook &dialogLook();

/// Writes `caption` into the banner, when there is one.
void showInBanner(const QString &caption);
/// On show: opacity 0 when fading, the background colour, the caption into the banner.
void lookOnShow(QWidget *dialog, const QString &caption);
/// On activate: raise the opacity by 15 while at most the target minus 15, then the target.
void lookOnActivate(QWidget *dialog);
/// On close: lower it by 15 while 16 or more, then 0.
void lookOnClose(QWidget *dialog);
/// A Windows colour value (0x00BBGGRR) as a colour.
QColor windowsColor(qint64 value);

/// Base of the dialogs with the shared look (colour, fade in on show, fade out on close, caption
/// into the banner) and the modal results 1 (OK) and 2 (Cancel).
class LookDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    enum { mrOk = 1, mrCancel = 2 };
    /// Fades out, then closes with result `r`.
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool m_closing = false;
};

} // namespace zv::widgets
