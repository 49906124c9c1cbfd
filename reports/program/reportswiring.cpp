#include "reportswiring.h"

#include "listeprogram.h"
#include "tfliste.h"

#include <program/personnelprogram.h>
#include <program/programparts.h>
#include <timesheetprogram.h>

#include <tfmeniuprezenta.h>
#include <qrfisaprezenta.h>
#include <qrfisasalariat.h>
#include <previzualizare.h>
#include <tiparirerapoarte.h>

#include <memory>

namespace zv::reports {

void registerReports(zv::personnel::ProgramParts &parts, zv::personnel::PersonnelProgram &personnel,
                     zv::timesheet::TimesheetProgram &timesheet, Tdm &dm, Textra_dm &extra)
{
    // Button 6 "Liste": the lists menu, made once under the main window; F11 the actions menu.
    auto liste = std::make_shared<ListeProgram>(dm, extra);
    liste->alegeSchema = [&parts]() -> std::optional<QString> {
        return parts.otherPeriod ? parts.otherPeriod(true) : std::nullopt;
    };
    parts.menus[5] = [liste, &parts](QWidget *owner) -> QDialog * {
        return liste->createForms(owner, [&parts] { parts.showEmployeeActions(); });
    };
    parts.employeeForms.push_back([&personnel, &timesheet, &dm, &extra](QWidget *) {
        if (zv::timesheet::TfMeniuPrezenta *attendance = timesheet.meniuPrezenta(); attendance && !attendance->fisaPrezenta)
            attendance->fisaPrezenta = [&dm, &extra](qlonglong idsect) {
                TiparesteFisaPrezenta(dm, extra, idsect, ArataInPrevizualizare());
            };
        // "Fisa personal": the income card is one of the payroll sheets' reports
        if (zv::personnel::TfFisaSalariat *cards = personnel.employeeCards(); cards && !cards->fisaVenituri)
            cards->fisaVenituri = [&dm, &extra](qlonglong idpers, const QDate &d1, const QDate &d2, bool cuDefalcare) {
                return TiparesteFisaSalariat(dm, extra, idpers, d1, d2, cuDefalcare, ArataInPrevizualizare());
            };
    });
}

} // namespace zv::reports
