/*
 * Connects the budget forms to the rest of the program by registering functions that create them
 * on demand and hooks that open them from other forms. Forms are held through QPointer, so one
 * destroyed with its owner reads as null and can be created again. The registered functions keep
 * references to parts and dm, which must outlive them. The current company is passed as a
 * function, not as a value, because it is looked up after registration.
 */
#include "budgetwiring.h"

#include <notedb.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <programparts.h>
#include <ucentrecost.h>
#include <unote.h>
#include <urepartizare.h>

#include <tfmeniuprezenta.h>
#include <udm.h>
#include <uselcentrecost.h>

#include <QPointer>

#include <memory>

namespace zv::budget {

void registerBudget(zv::core::ProgramParts &parts, Tdm &dm)
{
    // The cost-centre editor: "Centre de cost" of the modules menu, and Insert in the cost-centre
    // picker and in an employee's split over the cost centres.
    auto centres = std::make_shared<QPointer<TfActualizare_CentreCost>>();
    parts.employeeForms.push_back([&dm, centres](QWidget *owner) {
        // The creators may run more than once; an existing editor is kept.
        if (*centres)
            return;
        *centres = new TfActualizare_CentreCost([&dm] { return dm.company(); }, owner);
        TfSelCentreCost::setCostCentreEditor([centres] {
            if (*centres)
                (*centres)->exec();
        });
    });
    parts.windows[QStringLiteral("fActualizare_CentreCost")] = [&parts, centres](QWidget *owner) -> QWidget * {
        // The editor is created by the entry registered above, so the creators have to run before
        // its pointer is read.
        parts.makeEmployeeForms(owner);
        return centres->data();
    };
    // The hook is static and would otherwise outlive the forms it opens.
    parts.atEnd.push_back([] { TfSelCentreCost::setCostCentreEditor(nullptr); });
    parts.employeeForms.push_back([&parts, &dm, centres](QWidget *owner) {
        // The pay entitlements split the employee's cost over the budget's note types.
        if (auto *entitlements = parts.form<zv::personnel::TfPersonalDrepturiBanesti>(QStringLiteral("fPersonalDrepturiBanesti"), owner);
            entitlements && !entitlements->repartizeazaNota) {
            // Owned by the entitlements form, which also holds the callback using this raw
            // pointer, so the two go away together. The callback being set doubles as the sign
            // that the wiring is done.
            auto *share = new TfRepartizareNote([&dm] { return dm.company(); }, entitlements);
            entitlements->repartizeazaNota = [share](const zv::personnel::CotaNotaSalariat &c) {
                return share->editeaza({c.id, c.idpers, c.idnota, c.procent});
            };
            entitlements->stergeCotaNota = [&dm](qint64 id) {
                // With no company open, the deletion does nothing.
                if (const std::optional<zv::core::Company> company = dm.company())
                    StergeCota(*company, id);
            };
        }
        // The attendance sheet's split of an employee over the cost centres.
        auto *attendance = parts.form<zv::timesheet::TfMeniuPrezenta>(QStringLiteral("fMeniuPrezenta"), owner);
        // Also ends the function when the split is already wired, so anything added below is
        // skipped on later runs.
        if (!attendance || attendance->repartizareCentre)
            return;
        auto *split = new TfRepartizare_CentruCost([&dm] { return dm.company(); }, attendance);
        split->arataCentreCost = [centres] {
            if (*centres)
                (*centres)->exec();
        };
        attendance->repartizareCentre = [&dm, split](qlonglong idpers) {
            zv::data::DataSet &p = dm.tPersonal;
            // locate moves the current record of the shared personnel table, and the fields below
            // are read from that record. An unknown employee opens nothing.
            if (!p.isActive() || !p.locate(QStringLiteral("id"), idpers))
                return;
            const QVariant section = p[QStringLiteral("idsectie")].value();
            // The section name stays empty when the sections table is closed or lacks the id; the
            // dialog still opens.
            const QString name = dm.tSectii.isActive() && dm.tSectii.locate(QStringLiteral("id"), section)
                                     ? dm.tSectii[QStringLiteral("denumire")].asString()
                                     : QString();
            split->seteazaAngajat(idpers, p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString(),
                                  section.toLongLong(), name);
            split->exec();
        };
    });
    // "Tipuri note contabile" of the administration menu: the note types.
    auto noteTypes = std::make_shared<QPointer<TfNotePravik>>();
    parts.windows[QStringLiteral("fNotePravik")] = [&dm, noteTypes](QWidget *owner) -> QWidget * {
        // Created at the first request and reused until its owner destroys it.
        if (!*noteTypes)
            *noteTypes = new TfNotePravik([&dm] { return dm.company(); }, owner);
        return noteTypes->data();
    };
}

} // namespace zv::budget
