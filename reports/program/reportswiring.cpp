/*
 * Connects the reports to the program's menus and employee forms. The handlers installed here run
 * later and hold parts, dm and extra by reference, so those three must outlive them.
 */
#include "reportswiring.h"

#include "listeprogram.h"
#include "tfliste.h"

#include <forms/tffisasalariat.h>
#include <programparts.h>

#include <tfmeniuprezenta.h>
#include <qrfisaprezenta.h>
#include <qrfisasalariat.h>
#include <previzualizare.h>
#include <tiparirerapoarte.h>

#include <memory>

namespace zv::reports {

void registerReports(zv::core::ProgramParts &parts, Tdm &dm, Textra_dm &extra)
{
    // Button 6 "Liste": the lists menu, made once under the main window; F11 the actions menu.
    auto liste = std::make_shared<ListeProgram>(dm, extra);
    // Without a period picker in parts the result is empty, and statDiferenta ends as on a cancel.
    liste->alegeSchema = [&parts]() -> std::optional<QString> {
        return parts.otherPeriod ? parts.otherPeriod(true) : std::nullopt;
    };
    // The handler's copy of the shared pointer keeps ListeProgram alive after this function
    // returns; the menu's own callbacks point into that object.
    parts.menus[5] = [liste, &parts](QWidget *owner) -> QDialog * {
        return liste->createForms(owner, [&parts] { parts.showEmployeeActions(); });
    };
    // Runs later, when an owner window is given. A form that is missing is skipped, and a handler
    // already set is kept.
    parts.employeeForms.push_back([&parts, &dm, &extra](QWidget *owner) {
        if (auto *attendance = parts.form<zv::timesheet::TfMeniuPrezenta>(QStringLiteral("fMeniuPrezenta"), owner);
            attendance && !attendance->fisaPrezenta)
            attendance->fisaPrezenta = [&dm, &extra](qlonglong idsect) {
                TiparesteFisaPrezenta(dm, extra, idsect, ArataInPrevizualizare());
            };
        // "Fisa personal": the income card is one of the payroll sheets' reports
        if (auto *cards = parts.form<zv::personnel::TfFisaSalariat>(QStringLiteral("fFisaSalariat"), owner);
            cards && !cards->fisaVenituri)
            cards->fisaVenituri = [&dm, &extra](qlonglong idpers, const QDate &d1, const QDate &d2, bool cuDefalcare) {
                return TiparesteFisaSalariat(dm, extra, idpers, d1, d2, cuDefalcare, ArataInPrevizualizare());
            };
    });
}

} // namespace zv::reports
