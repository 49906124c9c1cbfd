#pragma once

// The wait window shown in front of a long operation.

#include <QWidget>

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zv::controls {

class TfAsteptati : public QWidget {
    Q_OBJECT
public:
    explicit TfAsteptati(QWidget *parent = nullptr);
    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *jga1; ///< the animation in the middle
    QProgressBar *jga2; ///< the second animation, hidden
    QPushButton *renunta; ///< "Renunta", shown only for work that may stop between units
    /// Shows the window and paints it at once.
    void showNow();
    /// Shows that `facut` of `total` units are done (`ce`: the unit begun next, "Sectia 3 din
    /// 12: ..."), the bar filled as far, with "Renunta" when `poateRenunta`; paints and lets the
    /// event loop run, so the window keeps painting and answers. False once "Renunta" was
    /// pressed (the caller stops before the next unit).
    bool progres(int facut, int total, const QString &ce, bool poateRenunta);
    /// Back to the moving bar without a count, "Renunta" hidden and not pressed.
    void reset();
    bool renuntat() const { return m_renuntat; }

private:
    bool m_renuntat = false;
};

/// A progress callback over the wait window: "`unitate` n din m: name". Returns false once the
/// clerk pressed "Renunta" (offered when `poateRenunta`).
std::function<bool(int facut, int total, const QString &ce)> progresInFereastra(const QString &unitate,
                                                                               bool poateRenunta);

/// Shows the wait window with a count for one scope and closes it after.
class ProgressScope {
public:
    ProgressScope();
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
};

TfAsteptati *fAsteptati();

/// Shows the wait window for one scope.
class WaitScope {
public:
    WaitScope() { fAsteptati()->showNow(); }
    ~WaitScope() { fAsteptati()->close(); }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

} // namespace zv::controls
