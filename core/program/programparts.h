#pragma once

// What the subsystems' program rooms register for the running program: the main window's menus
// by button, the forms made at start-up, the steps that wire one subsystem's windows into an
// earlier one's once they exist, the windows one subsystem offers the others by object name and
// the few services one part offers another. The shell fills its own entries, asks each subsystem
// to register in the order of the folders and builds the main window from the result. A program
// room reaches another subsystem only through this registry and that subsystem's forms: no
// program room links another.

#include <QString>
#include <QObject>
#include <QStringList>

#include <optional>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QDialog;
class QWidget;

namespace zv::core {

struct ProgramParts {
    using MenuFactory = std::function<QDialog *(QWidget *owner)>;

    /// The menus by button (index 0 for button 1) and index 9 for the employee actions menu of
    /// F11, each made once under `owner` at start-up; a later subsystem may wrap an earlier
    /// one's factory to fill the menu it made. A button without one opens nothing.
    std::array<MenuFactory, 10> menus;
    /// The shared forms, made at start-up before the menus, in order.
    std::vector<std::function<void(QWidget *owner)>> startupForms;
    /// The personnel and timesheet windows and what the later subsystems wire into them, run
    /// once by the first menu that needs them (makeEmployeeForms).
    std::vector<std::function<void(QWidget *owner)>> employeeForms;
    /// After the main window is gone: the globals that pointed at its forms cleared.
    std::vector<std::function<void()>> atEnd;
    /// The windows that one subsystem offers the others by object name (the modules menu opens
    /// what the documents folder makes; the timesheet wires itself into the personnel file's
    /// windows): each factory makes its window at most once, under the owner of its first call,
    /// and gives the same window after.
    std::map<QString, std::function<QWidget *(QWidget *owner)>> windows;
    /// The window registered under `objectName`, made under `owner` when not made yet; null when
    /// no subsystem registers one.
    QWidget *window(const QString &objectName, QWidget *owner = nullptr) const;
    /// The same window as a form of its class; null when there is none or it is of another class.
    template <class Form>
    Form *form(const QString &objectName, QWidget *owner = nullptr) const
    {
        return qobject_cast<Form *>(window(objectName, owner));
    }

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
    /// Set by the personnel file: the health-fund picker over a typed text (the text chosen).
    std::function<QString(const QString &text)> selecteazaCasa;
    /// Set by the documents' contracts: the salary-grid picker of the employee record.
    std::function<QString(const QString &text)> selecteazaGrila;
    /// Set by the personnel file: the employee's windows follow the current row of tPersonal.
    std::function<void()> followEmployee;
    /// Set by the timesheet: the piece-work operations of a section's employees.
    std::function<void(qlonglong sectionId)> operatiiAcord;

    void makeEmployeeForms(QWidget *owner);
    void showEmployeeActions() const;

private:
    bool m_employeeFormsMade = false;
};

} // namespace zv::core
