/*
 * Looks up registered windows, answering null for a missing or empty factory, and runs the
 * employee-form steps once, with the flag set first so a nested call returns.
 */
#include "programparts.h"

namespace zv::core {

void ProgramParts::makeEmployeeForms(QWidget *owner)
{
    if (m_employeeFormsMade)
        return;
    m_employeeFormsMade = true;
    for (const auto &step : employeeForms)
        step(owner);
}

QWidget *ProgramParts::window(const QString &objectName, QWidget *owner) const
{
    const auto it = windows.find(objectName);
    return it != windows.end() && it->second ? it->second(owner) : nullptr;
}

void ProgramParts::showEmployeeActions() const
{
    if (employeeActions)
        employeeActions();
}

} // namespace zv::core
