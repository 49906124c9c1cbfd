#pragma once

// The wait window shown in front of a long operation.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zv::controls {

class TfAsteptati : public QWidget {
    Q_OBJECT
public:
    explicit TfAsteptati(QWidget *parent = nullptr);
    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *jga1; ///< the animation in the middle
    QProgressBar *jga2; ///< the second animation, hidden
    /// Shows the window and paints it at once.
    void showNow();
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
