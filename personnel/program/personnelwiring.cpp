#include "personnelwiring.h"

#include "personnelprogram.h"
#include <programparts.h>

#include <forms/nomenclaturemenuprogram.h>
#include <forms/tfcontbancar.h>

namespace zv::personnel {

void registerPersonnel(zv::core::ProgramParts &parts, PersonnelProgram &personnel, Tdm &dm)
{
    parts.employeeForms.push_back([&parts, &personnel](QWidget *owner) {
        personnel.createForms(owner);
        // a bank typed that is in no list: the banks editor adds it
        personnel.entitlements()->fContBancar->selecteazaBanca = [&parts](const QString &text) {
            return parts.selecteazaBanca ? parts.selecteazaBanca(text) : text;
        };
    });
    // The windows the later subsystems wire into or open, each made with the personnel forms.
    const auto offer = [&parts, &personnel](const char *name, auto form) {
        parts.windows[QString::fromLatin1(name)] = [&personnel, form](QWidget *owner) -> QWidget * {
            personnel.createForms(owner);
            return (personnel.*form)();
        };
    };
    offer("fEPersonal", &PersonnelProgram::personnelMenu);
    offer("fMeniuPersonal", &PersonnelProgram::actionsMenu);
    offer("fActualizareLocalitati", &PersonnelProgram::localities);
    offer("fFunctii", &PersonnelProgram::functions);
    offer("fFisaSalariat", &PersonnelProgram::employeeCards);
    offer("fPrime", &PersonnelProgram::bonuses);
    offer("fStimulente", &PersonnelProgram::incentives);
    offer("fAlteDrepturi", &PersonnelProgram::otherRights);
    offer("fOreSporuri", &PersonnelProgram::allowanceHours);
    offer("fPersonalDrepturiBanesti", &PersonnelProgram::entitlements);
    // The health-fund picker, the employee's windows following tPersonal, and the salary grid's
    // picker that the contracts' wiring gives.
    parts.selecteazaCasa = [&personnel](const QString &text) {
        return personnel.selecteazaCasa ? personnel.selecteazaCasa(text) : text;
    };
    parts.followEmployee = [&personnel] { personnel.events().tPersonalAfterScroll(); };
    personnel.selecteazaGrila = [&parts](const QString &text) {
        return parts.selecteazaGrila ? parts.selecteazaGrila(text) : text;
    };
    // Button 3, "Personal": the personnel menu.
    parts.menus[2] = [&parts, &personnel](QWidget *owner) -> QDialog * {
        parts.makeEmployeeForms(owner);
        return personnel.personnelMenu();
    };
    // F11: the employee actions menu.
    parts.menus[9] = [&parts, &personnel](QWidget *owner) -> QDialog * {
        parts.makeEmployeeForms(owner);
        return personnel.actionsMenu();
    };
    // Button 5, "Operatii banca date": the nomenclature menu; "Salariati" opens the personnel
    // file's employee record, "Personal drepturi banesti" the pay entitlements.
    parts.menus[4] = [&parts, &personnel, &dm](QWidget *parent) -> QDialog * {
        NomenclatureMenuServices services = programNomenclatureMenuServices(dm);
        parts.makeEmployeeForms(parent);
        services.employeeRecord = [&personnel] {
            TfPersonal *record = personnel.employeeRecord();
            record->prepareFunctionList();
            record->exec();
            record->restoreFunctionList();
        };
        // F11 and a click on its background: the main window's employee actions menu.
        services.employeeActions = [&parts] { parts.showEmployeeActions(); };
        TfOperatiiBancaDate *menu = createNomenclatureMenu(dm, std::move(services), parent);
        menu->forms[MenuTarget::PayEntitlements] = personnel.entitlements();
        return menu;
    };
}

} // namespace zv::personnel
