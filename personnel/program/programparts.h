#pragma once

// What the subsystems' program rooms register for the running program: the main window's menus
// by button, the forms made at start-up, the steps that wire one subsystem's windows into an
// earlier one's once they exist, and the few services that a later part offers to an earlier
// one. The shell fills its own entries, asks each subsystem to register in the order of the
// folders and builds the main window from the result.

#include <QString>
#include <QStringList>

#include <optional>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QDialog;
class QWidget;

namespace zv::personnel {

struct ProgramParts {
    using MenuFactory = std::function<QDialog *(QWidget *owner)>;

    /// The menus by button (index 0 for button 1) and index 9 for the employee actions menu of
    /// F11, each made once under `owner` at start-up; a later subsystem may wrap an earlier
    /// one's factory to fill the menu it made. A button without one keeps the shell's stand-in.
    std::array<MenuFactory, 10> menus;
    /// The shared forms, made at start-up before the menus, in order.
    std::vector<std::function<void(QWidget *owner)>> startupForms;
    /// The personnel and timesheet windows and what the later subsystems wire into them, run
    /// once by the first menu that needs them (makeEmployeeForms).
    std::vector<std::function<void(QWidget *owner)>> employeeForms;
    /// After the main window is gone: the globals that pointed at its forms cleared.
    std::vector<std::function<void()>> atEnd;
    /// The windows that a later folder's menu opens by object name, made by an earlier folder's
    /// wiring (the modules menu opens what the documents folder makes); each made at most once.
    std::map<QString, std::function<QWidget *(QWidget *owner)>> windows;

    /// Set by the shell: the employee actions menu (F11); after a change of the options, the
    /// employees' order and the section's pay rows; after a change of the month, those and the
    /// main window's panels; the panels alone; the update description file.
    std::function<void()> employeeActions;
    std::function<void()> salaryOrder;
    std::function<void()> followMonth;
    std::function<void()> refreshPanels;
    QString updateXml;
    /// Set by the administration: the automatic backup that the month opening takes first.
    std::function<void()> automaticBackup;
    /// Set by the administration: the working month's default parameters loaded into its row
    /// of parametri (asked nothing while a takeover runs).
    std::function<void()> defaultParameters;
    /// Set by the bank: the banks editor in selection mode, for a bank typed that is in no list
    /// (the bank's name chosen or added; the text as typed when it was not made).
    std::function<QString(const QString &text)> selecteazaBanca;
    /// Set by the shell: the picker of another period of the open company (the same tax code;
    /// the later ones when asked): the chosen company schema's name, none on Cancel.
    std::function<std::optional<QString>(bool luniUlterioare)> otherPeriod;

    void makeEmployeeForms(QWidget *owner);
    void showEmployeeActions() const;

private:
    bool m_employeeFormsMade = false;
};

} // namespace zv::personnel
