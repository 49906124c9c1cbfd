#pragma once

#include <QList>
#include <QString>

namespace zv::personnel {

/// What a move to another employee does, by the form in front. The employee dataset's after-scroll
/// handler asks for the list and carries it out on the data module's datasets.
enum class EmployeeFollowUp {
    ReopenDecisions,         ///< qDecizii for the employee
    ReopenAmendments,        ///< qActe_aditionale for the employee
    FollowInRecord,          ///< occupation located, dependants filtered, pay row made while editing
    SickLeaveTotals,         ///< the timesheet's sick-leave totals
    ReopenPieceWork,         ///< qAcordOperatie for the employee, the month, days 1 to 31
    EnsurePayRow,            ///< tSalarizare on the employee's pay row of the month, made when missing
    EnsureBaseRow,           ///< tBazaCm on the employee's calculation base row, made when missing
    ReopenEducationAndPhoto, ///< studii for the employee, and his photo
    ReloadMealTickets,       ///< the ticket form reloaded for the employee's pay row of the month
    ReopenCardAccounts,      ///< qPersoaneConturi for the employee and the month
    ShowMarcaInMenu,         ///< the actions menu's edit box shows the employee's marca
};

/// The follow-ups of an employee move while `activeForm` (a form's class name, empty for none) is
/// in front. `sickLeaveFormShown`: the sick-leave certificate form is on screen. The decisions and
/// amendments forms reopen their query; then the first form of the list below that is in front
/// gets its follow-up. With the meal-ticket form in front, the pay row is made when missing, so
/// the tickets shown and added always belong to this employee.
QList<EmployeeFollowUp> employeeFollowUps(const QString &activeForm, bool sickLeaveFormShown);

/// A new employee row gets the next personnel number unless a takeover runs (importRunning),
/// whatever form is in front.
bool numbersNewEmployees();

/// Set while the import wizard takes a company over (the program has one, so the flag is the
/// program's): new employees then get no automatic personnel number and the default parameters
/// are stored without a question.
void setImportRunning(bool running);
bool importRunning();

/// The flag set for the life of the object and put back as it was.
class ImportRunningScope {
public:
    ImportRunningScope() : m_was(importRunning()) { setImportRunning(true); }
    ~ImportRunningScope() { setImportRunning(m_was); }
    ImportRunningScope(const ImportRunningScope &) = delete;
    ImportRunningScope &operator=(const ImportRunningScope &) = delete;

private:
    bool m_was;
};
/// A saved employee row takes its section from the section list only when the employee record
/// is in front; from any other form it keeps its own.
bool takesSectionFromList(const QString &activeForm);

/// Tracks whether a section row was inserted and not yet saved: the note lines of a section are
/// made once, when a new section is first saved. A cancelled insert clears the mark, so that the
/// next save of an existing section makes none.
class NewSectionMark {
public:
    void inserted() { m_new = true; }
    void cancelled() { m_new = false; }
    /// After a save: true when the saved row is a new section (its note lines are then due).
    bool saved()
    {
        const bool wasNew = m_new;
        m_new = false;
        return wasNew;
    }
    bool isSet() const { return m_new; }

private:
    bool m_new = false;
};

} // namespace zv::personnel
