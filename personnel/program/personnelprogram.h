#pragma once

#include <forms/tfepersonal.h>
#include <forms/tfmeniupersonal.h>

#include <company.h>
#include <personnelevents.h>
#include <forms/payrolleditors.h>
#include <forms/tfactualizarelocuri.h>
#include <forms/tfaratapersoana.h>
#include <forms/tfcatacor.h>
#include <forms/tfcv.h>
#include <forms/tffisasalariat.h>
#include <forms/tfpersonal.h>
#include <forms/tfschimbasectia.h>
#include <pay/tforesporuri.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <pay/tfprime.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class Tdm;
class Textra_dm;

namespace zv::personnel {

/// The forms as the dataset events of the running program see them: the form in front is the
/// top modal window (else the active window, else what the data module was told), by its class
/// name; the few controls the events update are those of the forms registered here.
class ProgramFormContext : public FormContext {
public:
    explicit ProgramFormContext(const Tdm *dm = nullptr) : m_dm(dm) {}
    QString activeForm() const override;
    /// A form that does the events' work from its show handler, before it is the window in front.
    QString showing;
    void showMarcaInMenu(const QString &marca) override;
    void showPhoto(const QImage &photo) override;
    void showTax10(bool visible) override;

    /// The actions menu's `Edit1`, the personal-data form's `poza`.
    QPointer<QLineEdit> menuMarca;
    QPointer<QLabel> photo;
    /// The sections editor's "impozitare cu 10%". The forms of the other subsystems plug into
    /// `dm.formHooks`.
    std::function<void(bool)> onTax10;

    /// The unqualified class name of a form (`zv::personnel::TfPersonal` gives `TfPersonal`).
    static QString formName(const QObject *form);

private:
    const Tdm *m_dm;
};

/// The personnel file in the running program: the dataset events of `dm`, attached as soon as
/// the data modules exist, and the personnel forms, created once under the main window.
class PersonnelProgram {
public:
    PersonnelProgram(Tdm &dm, Textra_dm &extra);
    ~PersonnelProgram();
    PersonnelProgram(const PersonnelProgram &) = delete;
    PersonnelProgram &operator=(const PersonnelProgram &) = delete;

    /// Creates the forms, owned by `owner` (the main window); a second call does nothing.
    void createForms(QWidget *owner);

    /// The menu of the main window's button "Personal", the employee actions menu (F11) and the
    /// employee record (for the nomenclature menu's "Salariati"). Null before createForms.
    TfEPersonal *personnelMenu() const { return m_menu; }
    TfMeniuPersonal *actionsMenu() const { return m_actions; }
    TfPersonal *employeeRecord() const { return m_record; }
    TfCV *personalData() const { return m_cv; }
    /// The localities editor ("Localitati" of the modules menu, the personal data's picker).
    TfActualizareLocalitati *localities() const { return m_localitati; }
    /// The job-function nomenclature ("Nomenclator functii" of the modules menu, the employee
    /// record's picker).
    TfFunctii *functions() const { return m_functii; }
    /// The read-only employee file ("Detalii salariat" of the actions menu).
    TfArataPersoana *employeeFile() const { return m_employeeFile; }
    /// The income and record cards ("Fisa personal" of the personnel menu); the program sets how
    /// it prints the income card.
    TfFisaSalariat *employeeCards() const { return m_cards; }
    /// The occupation picker ("&Cauta Cor" of the employee record).
    TfCataCor *occupationPicker() const { return m_cataCor; }
    /// The month's bonuses, incentives and other rights of a section's employees (the payroll
    /// menu shows them after its section pick, the actions menu on one employee).
    TfPrime *bonuses() const { return m_prime; }
    TfStimulente *incentives() const { return m_stimulente; }
    TfAlteDrepturi *otherRights() const { return m_alteDrepturi; }
    /// The allowance inputs of the timesheet's employee ("Ore sporuri").
    TfOreSporuri *allowanceHours() const { return m_oreSporuri; }
    /// The pay entitlements of a section's employees ("Drepturi &banesti" of the actions menu on
    /// one employee, "Personal drepturi banesti" of the nomenclature menu after its section pick).
    TfPersonalDrepturiBanesti *entitlements() const { return m_drepturi; }
    /// Shows the employee record for one section, as the nomenclature menu's "Salariati" does
    /// after its section pick (the filter is removed afterwards).
    int showEmployeesOfSection(qlonglong sectionId);

    ProgramFormContext &context() { return m_context; }
    PersonnelEvents &events() { return *m_events; }

    /// The job-function, salary-grid and health-fund pickers of the employee record, set by the
    /// parts that build those editors.
    std::function<QString(const QString &)> selecteazaFunctie, selecteazaGrila, selecteazaCasa;

private:
    Tdm &m_dm;
    Textra_dm &m_extra;
    ProgramFormContext m_context;
    std::unique_ptr<PersonnelEvents> m_events;
    QPointer<TfEPersonal> m_menu;
    QPointer<TfMeniuPersonal> m_actions;
    QPointer<TfPersonal> m_record;
    QPointer<TfSchimbaSectia> m_transfer;
    QPointer<TfCV> m_cv;
    QPointer<TfActualizareLocalitati> m_localitati;
    QPointer<TfFunctii> m_functii;
    QPointer<TfArataPersoana> m_employeeFile;
    QPointer<TfFisaSalariat> m_cards;
    QPointer<TfCataCor> m_cataCor;
    QPointer<TfPrime> m_prime;
    QPointer<TfStimulente> m_stimulente;
    QPointer<TfAlteDrepturi> m_alteDrepturi;
    QPointer<TfOreSporuri> m_oreSporuri;
    QPointer<TfPersonalDrepturiBanesti> m_drepturi;
};

} // namespace zv::personnel
