#include "budgetwiring.h"

#include <adminprogram.h>
#include <tfoperatiispeciale.h>
#include <notedb.h>
#include <program/personnelprogram.h>
#include <program/programparts.h>
#include <timesheetprogram.h>
#include <ucentrecost.h>
#include <unote.h>
#include <urepartizare.h>

#include <tfmeniuprezenta.h>
#include <udm.h>
#include <uselcentrecost.h>

#include <QPointer>

#include <memory>

namespace zv::budget {

void registerBudget(zv::personnel::ProgramParts &parts, zv::personnel::PersonnelProgram &personnel,
                    zv::timesheet::TimesheetProgram &timesheet, zv::admin::AdminProgram &admin, Tdm &dm)
{
    // The cost-centre editor: "Centre de cost" of the modules menu, and Insert in the cost-centre
    // picker and in an employee's split over the cost centres.
    auto centres = std::make_shared<QPointer<TfActualizare_CentreCost>>();
    parts.employeeForms.push_back([&dm, centres](QWidget *owner) {
        if (*centres)
            return;
        *centres = new TfActualizare_CentreCost([&dm] { return dm.company(); }, owner);
        TfSelCentreCost::setCostCentreEditor([centres] {
            if (*centres)
                (*centres)->exec();
        });
    });
    parts.windows[QStringLiteral("fActualizare_CentreCost")] = [&parts, centres](QWidget *owner) -> QWidget * {
        parts.makeEmployeeForms(owner);
        return centres->data();
    };
    parts.atEnd.push_back([] { TfSelCentreCost::setCostCentreEditor(nullptr); });
    parts.employeeForms.push_back([&personnel, &timesheet, &dm, centres](QWidget *) {
        // The pay entitlements split the employee's cost over the budget's note types.
        if (zv::personnel::TfPersonalDrepturiBanesti *entitlements = personnel.entitlements();
            entitlements && !entitlements->repartizeazaNota) {
            auto *share = new TfRepartizareNote([&dm] { return dm.company(); }, entitlements);
            entitlements->repartizeazaNota = [share](const zv::personnel::CotaNotaSalariat &c) {
                return share->editeaza({c.id, c.idpers, c.idnota, c.procent});
            };
            entitlements->stergeCotaNota = [&dm](qint64 id) {
                if (const std::optional<zv::core::Company> company = dm.company())
                    StergeCota(*company, id);
            };
        }
        // The attendance sheet's split of an employee over the cost centres.
        zv::timesheet::TfMeniuPrezenta *attendance = timesheet.meniuPrezenta();
        if (!attendance || attendance->repartizareCentre)
            return;
        auto *split = new TfRepartizare_CentruCost([&dm] { return dm.company(); }, attendance);
        split->arataCentreCost = [centres] {
            if (*centres)
                (*centres)->exec();
        };
        attendance->repartizareCentre = [&dm, split](qlonglong idpers) {
            zv::data::DataSet &p = dm.tPersonal;
            if (!p.isActive() || !p.locate(QStringLiteral("id"), idpers))
                return;
            const QVariant section = p[QStringLiteral("idsectie")].value();
            const QString name = dm.tSectii.isActive() && dm.tSectii.locate(QStringLiteral("id"), section)
                                     ? dm.tSectii[QStringLiteral("denumire")].asString()
                                     : QString();
            split->seteazaAngajat(idpers, p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString(),
                                  section.toLongLong(), name);
            split->exec();
        };
    });
    // "Tipuri note contabile" of the administration menu: the note types.
    admin.addHooks.push_back([&dm](QWidget *owner, zv::admin::AdminHooks &hooks) {
        auto *noteTypes = new TfNotePravik([&dm] { return dm.company(); }, owner);
        hooks.tipuriNote = [noteTypes] { noteTypes->exec(); };
    });
}

} // namespace zv::budget
