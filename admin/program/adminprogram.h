#pragma once

// Administration in the running program: the special-operations menu and what its buttons open,
// created once under the main window, and the backup that month opening runs.

#include <backup.h>
#include <restore.h>

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;
class Tdm;
class Textra_dm;

namespace zv::admin {

class TfOperatiiSpeciale;

/// What the shell does for the menu.
struct AdminHooks {
    /// The main window's employee actions menu (F11).
    std::function<void()> employeeActions;
    /// After a restore, once `dm` holds the restored month and its datasets are reopened: the
    /// shell's own texts (the payroll join) and the main window's company and month panels.
    std::function<void(const RestoredCompany &)> companyRestored;
    /// The main window's company and month panels, after the company data are saved.
    std::function<void()> refreshPanels;
    /// Ends the program and starts it again; empty: the program's own executable, detached.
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

    /// The backup of the open company (month opening calls it with `automat` true).
    BackupOutcome SalvareDate(bool automat);
    /// "Restaurare banca date".
    bool restore();

private:
    void closeTables();
    void afterRestore(const RestoredCompany &restored);

    Tdm &m_dm;
    Textra_dm &m_extra;
    AdminHooks m_hooks;
    QPointer<TfOperatiiSpeciale> m_menu;
};

} // namespace zv::admin
