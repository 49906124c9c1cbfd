#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zv::personnel {

/// The keys of the dialogs' fields: Enter moves the focus to the next control unless `onEnter`
/// takes it (returns true); Esc calls `onEscape`.
class FieldKeys : public QObject {
public:
    FieldKeys(QWidget *dialog, std::function<void()> onEscape);
    /// Watches `field`; `onEnter` may handle Enter itself.
    void watch(QWidget *field, std::function<bool()> onEnter = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog;
    std::function<void()> m_onEscape;
    QList<QPair<QWidget *, std::function<bool()>>> m_fields;
};

} // namespace zv::personnel
