/*
 * Widens the chosen employee ids to 64 bits and passes them, with the current company's id,
 * schema, month and year, to the layout printer.
 */
#include "fluturasiformulare.h"

#include <tdmfluturas.h>

#include <udm.h>

namespace zv::payroll {

void TiparesteFluturasiPeFormulare(Tdm &dm, zv::layoutprint::TdmFluturas &fluturas, int sectie, const QList<int> &angajati,
                                   zv::layoutprint::PrintJob &job)
{
    QList<qlonglong> ids;
    for (int id : angajati)
        ids << id;
    fluturas.printPayslips(dm.tMonitor[QStringLiteral("id")].asLargeInt(), sectie, dm.schema, dm.luna, dm.anul, ids, job);
}

} // namespace zv::payroll
