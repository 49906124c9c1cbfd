#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zv::core {

/// The keys of the dialogs' fields: Enter moves the focus to the next control unless `onEnter`
/// takes it (returns true); Esc calls `onEscape`.
class FieldKeys : public QObject {
public:
    FieldKeys(QWidget *dialog, std::function<void()> onEscape);
    /// Watches `field`; `onEnter` may handle Enter itself.
    void watch(QWidget *field, std::function<bool()> onEnter = {});
    /// Enter on the last watched field that can take the focus calls `onLast` (the record bar's
    /// "De acord") instead of moving on.
    void setOnLastEnter(std::function<void()> onLast) { m_onLast = std::move(onLast); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesFocus(const QWidget *w) const;
    bool isField(const QWidget *w) const;

    QWidget *m_dialog;
    std::function<void()> m_onLast;
    std::function<void()> m_onEscape;
    QList<QPair<QWidget *, std::function<bool()>>> m_fields;
};

} // namespace zv::core
