#include "programmodules.h"

#include "datasetsubst.h"

#include <payrows.h>
#include <substitution.h>

#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

namespace zv::shell {

QString salaryJoinText(const Period &period, int sortareSelectie)
{
    return zv::core::substituteText(zv::core::payRowsQueryText(sortareSelectie), period);
}

QList<DataModule> programDataModules(Tdm &dm, Textra_dm &extra, zv::layoutprint::TdmFluturas &fluturas)
{
    using zv::core::dataModuleOf;
    DataModule main = dataModuleOf(&dm);
    main.after = [&dm] {
        dm.tPersonal.setSortedFields(dm.sortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));
        dm.qSalarizare.close();
        dm.qSalarizare.setSql(salaryJoinText(dm.period(), dm.sortareSelectie));
        dm.qSalarizare.open();
    };
    return {main, dataModuleOf(&extra), dataModuleOf(&fluturas)};
}

void afterCompanySelection(Tdm &dm, Textra_dm &extra)
{
    switch (dm.sortareSelectie) {
    case 0: dm.tPersonal.setSortedFields(QStringLiteral("nume")); break;
    case 1: dm.tPersonal.setSortedFields(QStringLiteral("ordine")); break;
    case 2: dm.tPersonal.setSortedFields(QStringLiteral("marca")); break;
    default: break;
    }
    // The row of the working month carries the customer variant; a month without its row (the
    // selection picks the month from that table, so only a damaged company) is left alone. The
    // row is written only when its variant differs, and then that column alone.
    if (dm.tParametrii.isActive() && dm.tParametrii.locate(QStringLiteral("luna;anul"), {dm.luna, dm.anul})) {
        const zv::data::Field &variant = dm.tParametrii.fieldByName(QStringLiteral("tolvina"));
        if (variant.isNull() || variant.asBoolean() != dm.tolvina) {
            dm.tParametrii.edit();
            dm.tParametrii.fieldByName(QStringLiteral("tolvina")).setValue(dm.tolvina);
            dm.tParametrii.post();
        }
        if (dm.tParametrii.fieldByName(QStringLiteral("tipsalarizare")).asInteger() == 3 && dm.tSectii.isActive()) {
            dm.tSectii.setSortedFields(QStringLiteral("Cod"));
            dm.tSectii.first();
        }
    }
    extra.qCalcul.setParam(QStringLiteral("ordonare"), int(dm.sortareListe));
}

} // namespace zv::shell
