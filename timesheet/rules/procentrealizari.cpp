/*
 * Writes a piece-work percentage and the resulting amount to the pay rows of the chosen employees.
 * It walks `tPersonal`, pairs each employee with an answer by position, finds the pay row by month
 * and person, and leaves the arithmetic to `sumaAcord`. The order of `tPersonal` must therefore
 * still be the one in which the answers were collected.
 */
#include "procentrealizari.h"

#include "deschiderepontaj.h"
#include "realizari.h"

#include <pontajdate.h>
#include <udm.h>

#include <dataset.h>
#include <pgconnection.h>

#include <algorithm>

namespace zv::timesheet::rules {

bool aplicaProcentRealizari(Tdm &dm, const CerereProcentRealizari &cerere)
{
    using zv::core::intreg;
    using zv::core::zecimal;
    using zv::rtl::Decimal;
    const int procent = cerere.procent;
    const QList<bool> &alesi = cerere.alesi;
    int z = 21;
    zv::data::DataSet &par = dm.tParametrii;
    if (par.isActive() && par.locate(QStringLiteral("luna;anul"), {dm.luna, dm.anul}))
        z = int(intreg(par, "zilelucratoare"));
    if (z == 0 || alesi.isEmpty())
        return false;
    zv::data::DataSet &p = dm.tPersonal;
    zv::data::DataSet &s = dm.tSalarizare;
    deschideSalarizare(dm);
    try {
        zv::db::Transaction work(dm.db);
        int i = 0;
        for (p.first(); !p.eof(); p.next()) {
            // The index stops at the last answer: answers {yes, no} for four employees give yes,
            // no, no, no. It must advance for skipped employees too, or later answers would shift.
            const bool ales = alesi[std::min<qsizetype>(i, alesi.size() - 1)];
            ++i;
            // An unchecked employee, or one without a pay row this month, is passed over; no row
            // is created.
            if (!ales
                || !s.locate(QStringLiteral("luna;anul;idpers"), {dm.luna, dm.anul, p[QStringLiteral("id")].value()}))
                continue;
            s.edit();
            s[QStringLiteral("procrealizari")].setValue(procent);
            // an employee without hours per day keeps his amount: it has no divisor
            if (const std::optional<Decimal> suma =
                    sumaAcord(zecimal(s, "orelucrate"), zecimal(s, "tarifar"), Decimal(procent),
                              Decimal(static_cast<long long>(intreg(p, "orepezi"))), z))
                s[QStringLiteral("sumaacord")].setValue(*suma);
            s.post();
        }
        work.commit();
    } catch (...) {
        // nothing was stored: the rows show what the table holds
        s.cancel();
        s.refresh();
        throw;
    }
    p.last();
    return true;
}

} // namespace zv::timesheet::rules
