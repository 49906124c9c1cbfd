#pragma once

// The window family of the timesheet, sick-leave bases and piece-work: a list of employees over
// a panel that edits one of them. Browsing: the list enabled, the panel disabled, the plain
// caption. Editing: the panel enabled, the list disabled, the caption followed by the employee's
// name. Enter moves to the next field, Esc cancels, F12 confirms; opened from the employee
// actions menu, the window starts editing that menu's employee.

#include <dialogkeys.h>
#include <lookdialog.h>

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace zv::core {

class FereastraPontaj : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    explicit FereastraPontaj(QWidget *parent = nullptr);

    /// Shows the window modally starting on one employee (the opener, the employee actions
    /// menu, has put the datasets on him); the context holds until the window closes.
    int execOnEmployee();
    /// Shows the window modally browsing its list.
    int execBrowsing();
    /// The window was opened on one employee (set only while it is shown that way).
    bool startsOnEmployee() const { return m_startOnEmployee; }

    /// Switches between editing one employee (true) and browsing the list (false).
    void ModEditare(bool editing);
    bool editing() const { return m_editing; }

    /// F12: presses the confirm button when it is enabled and visible.
    void confirmWithF12();

    /// The name written after the editing caption (`nume` + " " + `prenume` of the window's row);
    /// set by the window, read when the mode changes.
    std::function<QString()> employeeName;

protected:
    /// Called by ModEditare after the caption is set: enables the list or the panel and puts
    /// the focus. The mode is already `editing()`.
    virtual void modeChanged(bool editing) = 0;
    /// The caption while browsing and the one that precedes the employee's name while editing
    /// ("Operatii acord pentru : ").
    virtual QString browsingCaption() const = 0;
    virtual QString editingCaption() const = 0;
    /// The window's show work (datasets, labels) before the first mode is set; its look-ups run
    /// inside the window's error report.
    virtual void prepareShow() {}

    /// The button F12 presses (null: F12 does nothing).
    void setConfirmButton(QAbstractButton *button) { m_confirm = button; }
    /// Enter and Esc of the panel's fields (Esc calls `escape`).
    FieldKeys &keys() { return *m_keys; }
    /// What Esc in a watched field does (the window sets it; nothing by default).
    std::function<void()> escape;

    void showEvent(QShowEvent *event) override;

private:
    QAbstractButton *m_confirm = nullptr;
    FieldKeys *m_keys;
    bool m_startOnEmployee = false;
    bool m_editing = false;
};

} // namespace zv::core
