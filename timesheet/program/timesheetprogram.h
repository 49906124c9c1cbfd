#pragma once

#include <QPointer>

class QWidget;
class Tdm;
class Textra_dm;

namespace zv::personnel {
class PersonnelProgram;
}

namespace zv::timesheet {

class TfAcord;
class TfPontajSalarizare;
class TfSelAcord;

/// The timesheet and piece-work in the running program: their windows, created once under the
/// main window, the data module's hooks that reach them, and the openers of the personnel file
/// that show them.
class TimesheetProgram {
public:
    TimesheetProgram(Tdm &dm, Textra_dm &extra);
    ~TimesheetProgram();
    TimesheetProgram(const TimesheetProgram &) = delete;
    TimesheetProgram &operator=(const TimesheetProgram &) = delete;

    /// Creates the windows, owned by `owner`, and wires "&Pontaj" of the employee actions menu
    /// (the personnel forms are created first); a second call does nothing.
    void createForms(QWidget *owner, zv::personnel::PersonnelProgram &personnel);

    TfPontajSalarizare *pontaj() const;
    TfAcord *acord() const;

    /// "Operatii acord" for one section (the payroll menu's '6' once it exists): `tPersonal`
    /// restricted to the section while the window is shown, the filter removed afterwards.
    void operatiiAcord(qlonglong sectionId);

    /// "&Pontaj" of the actions menu: the timesheet of the employee's section, on him, modal;
    /// `tPersonal` is put back on him afterwards, also when the window fails.
    void pontajSalariat();

private:
    Tdm &m_dm;
    Textra_dm &m_extra;
    QPointer<TfPontajSalarizare> m_pontaj;
    QPointer<TfAcord> m_acord;
    QPointer<TfSelAcord> m_selAcord;
};

} // namespace zv::timesheet
