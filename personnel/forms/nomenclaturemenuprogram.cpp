/*
 * Connects the nomenclature menu to the program's data module and shared pickers. One function
 * fills a set of callbacks that read the module at the time of each call; the other builds the
 * menu from such a set, adding an employee record window when the caller supplied none. It then
 * makes the menu's section editor available to the section picker.
 */
#include "nomenclaturemenuprogram.h"

#include "nomenclatureeditors.h"
#include "payrolleditors.h"
#include "tfpersonal.h"

#include <checklist.h>
#include <define.h>
#include <loadbackground.h>
#include <lookdialog.h>
#include <ledbanner.h>
#include <messageboxes.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>

#include <QLabel>
#include <QPointer>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

// The callbacks hold `dm` by reference, so the data module must outlive whatever keeps the
// returned services.
NomenclatureMenuServices programNomenclatureMenuServices(Tdm &dm)
{
    NomenclatureMenuServices s;
    s.company = [&dm] { return dm.company(); };
    s.dreptSalarizare = [&dm] { return dm.dreptSalarizare; };
    s.banner = [](const QString &text) { zv::widgets::showInBanner(text); };
    s.loadBackground = [&dm](QLabel *image) {
        // Without a background picture the menu keeps its plain face.
        try {
            LoadBackground(dm, image);
        } catch (const std::exception &) {
        }
    };
    s.selectSection = [&dm]() -> std::optional<qlonglong> {
        // The picker reports only acceptance; the section itself is the current row of `tSectii`.
        // A picker not yet created, a cancelled one and an empty table all count as no choice.
        if (!fSelSectie || fSelSectie->exec() != QDialog::Accepted || dm.tSectii.isEmpty())
            return std::nullopt;
        return dm.tSectii[QStringLiteral("id")].asLargeInt();
    };
    s.chooseSections = [] { return cereSectiiBifate(); };
    s.chooseEmployees = [] { return cereSalariatiBifati(); };
    return s;
}

TfOperatiiBancaDate *createNomenclatureMenu(Tdm &dm, NomenclatureMenuServices services, QWidget *parent)
{
    // A record supplied by the caller takes precedence. Otherwise the windows are created once,
    // here, and the same ones serve each opening.
    if (!services.employeeRecord) {
        // The employee record, with the editors that add a missing job function or health fund.
        const auto company = [&dm] { return dm.company(); };
        const auto warn = [](const QString &text) { zv::ui::showMessage(text); };
        auto *functions = new TfFunctii(dm, company, warn, parent);
        auto *funds = new TfCaseSanatate(dm, company, warn, parent);
        TfPersonalServices record;
        record.company = company;
        record.isValidCnp = IsValidFiscalCode;
        record.tolvina = [&dm] { return dm.tolvina; };
        record.selecteazaFunctie = [functions](const QString &text) { return functions->Selecteaza(text); };
        record.selecteazaCasa = [funds](const QString &text) { return funds->Selecteaza(text); };
        record.banner = services.banner;
        auto *fPersonal = new TfPersonal(dm, extra_dm, std::move(record), parent);
        services.employeeRecord = [fPersonal] {
            // The function list is prepared before the modal run and put back after it, so these
            // three calls must keep their order.
            fPersonal->prepareFunctionList();
            fPersonal->exec();
            fPersonal->restoreFunctionList();
        };
    }
    auto *menu = new TfOperatiiBancaDate(dm, std::move(services), parent);
    // The picker's callback is set on the class and can outlive this menu. The `QPointer` becomes
    // null when the editor is destroyed, and the typed text is then returned unchanged.
    QPointer<TfActualizareSectii> sections = menu->fActualizareSectii;
    TfSelSectie::setSectionEditor([sections](const QString &text) { return sections ? sections->Selecteaza(text) : text; });
    return menu;
}

} // namespace zv::personnel
