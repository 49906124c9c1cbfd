/*
 * Turns the class name of the form in front into the ordered list of follow-up steps for an
 * employee move, and keeps the program-wide flag of a running import. The steps are only named
 * here; the caller carries them out. The flag is one plain bool that does not count nested
 * imports, so a nested setter has to put the earlier value back, as ImportRunningScope does.
 */
#include "followups.h"

namespace zv::personnel {

QList<EmployeeFollowUp> employeeFollowUps(const QString &activeForm, bool sickLeaveFormShown)
{
    QList<EmployeeFollowUp> steps;
    if (activeForm == u"TfPersonalDecizii")
        steps.append(EmployeeFollowUp::ReopenDecisions);
    if (activeForm == u"TfActe_aditionale")
        steps.append(EmployeeFollowUp::ReopenAmendments);
    if (activeForm == u"TfPersonalDrepturiBanesti")
        return steps;
    if (activeForm == u"TfPersonal")
        steps.append(EmployeeFollowUp::FollowInRecord);
    else if (activeForm == u"TfPontajSalarizare") {
        // With the sick-leave form on screen the timesheet adds no step, so the list comes back
        // empty.
        if (!sickLeaveFormShown)
            steps.append(EmployeeFollowUp::SickLeaveTotals);
    } else if (activeForm == u"TfAcord")
        steps.append(EmployeeFollowUp::ReopenPieceWork);
    else if (activeForm == u"TfActualizareAvans")
        steps.append(EmployeeFollowUp::EnsurePayRow);
    else if (activeForm == u"TfBazaCm" || activeForm == u"TfBazaCo")
        steps.append(EmployeeFollowUp::EnsureBaseRow);
    else if (activeForm == u"TfCV")
        steps.append(EmployeeFollowUp::ReopenEducationAndPhoto);
    else if (activeForm == u"TfTichete")
        steps.append({EmployeeFollowUp::EnsurePayRow, EmployeeFollowUp::ReloadMealTickets});
    else if (activeForm == u"TfTransferPeCard")
        steps.append(EmployeeFollowUp::ReopenCardAccounts);
    else if (activeForm == u"TfMeniuPersonal")
        steps.append(EmployeeFollowUp::ShowMarcaInMenu);
    // The order of the list matters: for TfTichete the pay row is ensured before the tickets that
    // hang on it are reloaded.
    return steps;
}

namespace {
bool g_importRunning = false;
}

bool numbersNewEmployees()
{
    return !g_importRunning;
}

void setImportRunning(bool running)
{
    g_importRunning = running;
}

bool importRunning()
{
    return g_importRunning;
}

bool takesSectionFromList(const QString &activeForm)
{
    return activeForm == u"TfPersonal";
}

} // namespace zv::personnel
