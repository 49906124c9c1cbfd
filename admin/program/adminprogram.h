#pragma once

// Administration in the running program: the special-operations menu and what its buttons open,
// created once under the main window, and the backup that month opening runs.

#include <backup.h>
#include <restore.h>

#include <QPointer>

#include <functional>
#include <vector>

class QDialog;
class QWidget;
class Tdm;
class Textra_dm;

namespace zv::admin {

class TfOperatiiSpeciale;
class TfProcentIndexare;
class TfNote;

/// What the shell does for the menu.
struct AdminHooks {
    /// The main window's employee actions menu (F11).
    std::function<void()> employeeActions;
    /// After a restore, once `dm` holds the restored month and its datasets are reopened: the
    /// shell's own texts (the payroll join) and the main window's company and month panels.
    std::function<void(const RestoredCompany &)> companyRestored;
    /// The main window's company and month panels, after the company data are saved.
    std::function<void()> refreshPanels;
    /// After the options are saved: `tPersonal` and the timesheet query `qSalarizare` ordered by
    /// the new sort choice.
    std::function<void()> salaryOrder;
    /// The consolidation-folders editor that the options form opens.
    std::function<void()> directoareCumul;
    /// "Tipuri note contabile": the accounting-note types of the budget obligations.
    std::function<void()> tipuriNote;
    /// Ends the program to start it again (the shell's: the new instance starts after the settings
    /// are written); empty: the program goes on.
    std::function<void()> restart;
};

class AdminProgram {
public:
    AdminProgram(Tdm &dm, Textra_dm &extra);
    AdminProgram(const AdminProgram &) = delete;
    AdminProgram &operator=(const AdminProgram &) = delete;

    /// Creates the menu and its forms, owned by `owner`; a second call does nothing.
    void createForms(QWidget *owner, AdminHooks hooks);
    TfOperatiiSpeciale *menu() const { return m_menu; }
    /// The data-repair tool "Verificare/corectare date", which the import wizard opens.
    QDialog *integritate() const { return m_integritate; }
    /// The working month's default parameters ("&Valori implicite"), stored without a question
    /// while a takeover runs.
    void parametriImpliciti() const
    {
        if (m_parametriImpliciti)
            m_parametriImpliciti();
    }
    /// The same, made under `owner` when the menu has not made it yet.
    QDialog *integritate(QWidget *owner);

    /// The backup of the open company (month opening calls it with `automat` true).
    BackupOutcome SalvareDate(bool automat);
    /// "Restaurare banca date".
    bool restore();

    /// The hooks that the shell adds before the menu is made (the restart after a new working
    /// month), each given the menu's owner.
    std::vector<std::function<void(QWidget *owner, AdminHooks &)>> addHooks;

private:
    void closeTables();
    /// "Procent vechime" with the menu's progress bar.
    void procentVechime();
    void reopenAfterSeniority();
    /// "Indexare salarii" over the section and person pickers.
    void indexareSalarii();
    /// A flag of the working month's parameters row (false without the row).
    bool monthFlag(const char *column);
    /// "Configurare note contabile" and "Initializare note contabile".
    void configurareNote();
    void initializareNote();
    void afterRestore(const RestoredCompany &restored);

    Tdm &m_dm;
    Textra_dm &m_extra;
    AdminHooks m_hooks;
    QPointer<TfOperatiiSpeciale> m_menu;
    TfProcentIndexare *m_procentIndexare = nullptr;
    QPointer<QDialog> m_integritate;
    TfNote *m_note = nullptr;
    std::function<void()> m_parametriImpliciti;
};

} // namespace zv::admin
