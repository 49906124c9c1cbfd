#include "programparts.h"

namespace zv::personnel {

void ProgramParts::makeEmployeeForms(QWidget *owner)
{
    if (m_employeeFormsMade)
        return;
    m_employeeFormsMade = true;
    for (const auto &step : employeeForms)
        step(owner);
}

void ProgramParts::showEmployeeActions() const
{
    if (employeeActions)
        employeeActions();
}

const QStringList &builtButNotInAMenu()
{
    // All three wait for the modules menu of button 9 ("Module"), which is not built yet (its
    // stand-in "fModule" is in the stand-ins' table): key '2' "Tichete", '6' "Salariul 13" and
    // '7' "Carduri". Until then zv::bank::ArataTichete(), zv::payroll::ArataModulDud13() and
    // zv::bank::ArataCarduri() show them.
    static const QStringList forms = {
        QStringLiteral("fTicheteEcran"),
        QStringLiteral("fModulDud13"),
        QStringLiteral("fCarduri"),
        // The salary grid: the nomenclature menu's '6' opens it under salary type 3 only, the
        // modules menu's '8' under types 1, 2 and 6.
        QStringLiteral("fGrila"),
    };
    return forms;
}

} // namespace zv::personnel
