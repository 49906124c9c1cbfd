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
    // The salary grid: the nomenclature menu's '6' opens it under salary type 3 only, the
    // modules menu's '8' under types 1, 2 and 6 (the main-window test presses every key under
    // salary type 0).
    static const QStringList forms = {QStringLiteral("fGrila")};
    return forms;
}

} // namespace zv::personnel
