#pragma once

#include <QObject>

namespace zv::core {

/// Combo boxes and spin boxes take the mouse wheel only when they have the focus: scrolling a
/// form over one of them leaves its value alone. Installed once on the application.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one guard on the application (a second call does nothing).
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zv::core
