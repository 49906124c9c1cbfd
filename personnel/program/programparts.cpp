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
    // Every window the program builds has its menu.
    static const QStringList forms;
    return forms;
}

} // namespace zv::personnel
