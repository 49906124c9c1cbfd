#include "programmodules.h"

#include "datasetsubst.h"

#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

namespace zv::shell {

QString salaryJoinText(const Period &period, int sortareSelectie)
{
    return QStringLiteral("select * from ") + period.schema + QStringLiteral("personal as pers, ") + period.schema +
           QStringLiteral("salarizare as dud where (dud.idpers  = pers.id and dud.anul = ") + QString::number(period.anul) +
           QStringLiteral(" and dud.luna = ") + QString::number(period.luna) +
           QStringLiteral(" and idsectie=:idsectie) order by ") +
           (sortareSelectie != 0 ? QStringLiteral(" ordine") : QStringLiteral(" nume, prenume"));
}

void syncDataModule(const Session &session, Tdm &dm)
{
    dm.drepturiActive = session.rights.active;
    dm.dreptAdministrare = session.rights.administrare;
    dm.dreptSalarizare = session.rights.salarizare;
    dm.dreptPersonal = session.rights.personal;
    dm.dreptGuest = session.rights.guest;
    dm.versiuneMajor = session.versiuneMajor;
    dm.versiuneMinor = session.versiuneMinor;
    dm.versiuneText = session.versiuneText;
    dm.actualizareObligatorie = session.actualizareObligatorie;
    dm.caleFundal = session.caleFundal;
    dm.strech = session.strech;
    if (!session.schema.isEmpty()) {
        dm.anul = session.anul;
        dm.luna = session.luna;
        dm.schema = session.schema;
        dm.idFirma = session.idFirma;
        dm.zileLuna[2] = session.zileFebruarie;
        dm.tolvina = session.tolvina;
        dm.gablen = session.gablen;
        dm.vistrel = session.vistrel;
    }
}

QList<DataModule> programDataModules(Session &session, Tdm &dm, Textra_dm &extra, zv::layoutprint::TdmFluturas &fluturas)
{
    DataModule main = dataModuleOf(&dm);
    main.before = [&session, &dm] { syncDataModule(session, dm); };
    main.after = [&session, &dm] {
        dm.tPersonal.setSortedFields(dm.sortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));
        dm.qSalarizare.close();
        dm.qSalarizare.setSql(salaryJoinText(session.period(), dm.sortareSelectie));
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
    // selection picks the month from that table, so only a damaged company) is left alone.
    if (dm.tParametrii.isActive() && dm.tParametrii.locate(QStringLiteral("luna;anul"), {dm.luna, dm.anul})) {
        dm.tParametrii.edit();
        dm.tParametrii.fieldByName(QStringLiteral("tolvina")).setValue(dm.tolvina);
        dm.tParametrii.post();
        if (dm.tParametrii.fieldByName(QStringLiteral("tipsalarizare")).asInteger() == 3 && dm.tSectii.isActive()) {
            dm.tSectii.setSortedFields(QStringLiteral("Cod"));
            dm.tSectii.first();
        }
    }
    extra.qCalcul.setParam(QStringLiteral("ordonare"), int(dm.sortareListe));
}

} // namespace zv::shell
