/*
 * Runs the registered employee-form steps once, in their order, and calls the actions menu when
 * one is set.
 */
#include "programparts.h"

namespace zv::personnel {

void ProgramParts::makeEmployeeForms(QWidget *owner)
{
    if (m_employeeFormsMade)
        return;
    // Set first, so a step calling back here does not rerun the list.
    m_employeeFormsMade = true;
    for (const auto &step : employeeForms)
        step(owner);
}

void ProgramParts::showEmployeeActions() const
{
    if (employeeActions)
        employeeActions();
}

} // namespace zv::personnel
