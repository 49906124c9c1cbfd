#pragma once

#include <QPointer>

class QDialog;

class QWidget;
class Tdm;
class Textra_dm;

namespace zv::core {
struct ProgramParts;
}

namespace zv::timesheet {

class TfAcord;
class TfBazaCm;
class TfBazaCo;
class TfEsalonareCo;
class TfMeniuPrezenta;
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
    /// into the personnel file's windows of `parts` (made first); a second call does nothing.
    void createForms(QWidget *owner, const zv::core::ProgramParts &parts);

    TfPontajSalarizare *pontaj() const;
    TfAcord *acord() const;
    /// The calculation-base editors, browsing the employees of `tPersonal` (the nomenclature
    /// menu restricts it to a section); null before createForms.
    TfBazaCm *bazaCm() const;
    TfBazaCo *bazaCo() const;
    /// The attendance menu (the payroll menu's attendance button shows it modally); the program
    /// sets its printed sheet and its cost-centre split. Null before createForms.
    TfMeniuPrezenta *meniuPrezenta() const;

    /// "Operatii acord" for one section (the payroll menu's '6' once it exists): `tPersonal`
    /// restricted to the section while the window is shown, the filter removed afterwards.
    void operatiiAcord(qlonglong sectionId);

    /// "&Pontaj" of the actions menu: the timesheet of the employee's section, on him, modal;
    /// `tPersonal` is put back on him afterwards, also when the window fails.
    void pontajSalariat();

private:
    /// The certificate window with its pickers, the base editors and the month picker of the
    /// contribution record.
    void createSickLeaveForms(QWidget *owner);

    Tdm &m_dm;
    Textra_dm &m_extra;
    QPointer<TfPontajSalarizare> m_pontaj;
    QPointer<TfAcord> m_acord;
    QPointer<TfSelAcord> m_selAcord;
    QPointer<TfBazaCm> m_bazaCm;
    QPointer<TfBazaCo> m_bazaCo;
    QPointer<TfEsalonareCo> m_esalonare;
    QPointer<QDialog> m_selLuna;
    QPointer<TfMeniuPrezenta> m_meniuPrezenta;
};

} // namespace zv::timesheet
