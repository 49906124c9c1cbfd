/*
 * Splits an employee's meal tickets into those given and those withheld to bring low earnings up
 * to the prorated minimum wage.
 */
#include "ticheteretinute.h"

#include <rotunjire.h>

#include <algorithm>

namespace zv::timesheet {

using zv::rtl::Decimal;
using zv::core::R;
using zv::core::Rdiv;
using zv::core::whole;
using zv::core::trunc;

std::optional<TicheteRetinute> calculTichete(const Tichete &t)
{
    const Decimal norma = Decimal(t.zilelucratoare) * t.orepezi;
    if (norma.isZero())
        return std::nullopt;
    // Tickets already withheld go back into the total, so a second run splits the same number
    // again.
    qint64 e = t.numartichete + t.tichete_retinute + t.nrtichete_avans;
    const Decimal h = trunc(t.orelucrate + Decimal(static_cast<long long>(t.zileco + t.zlp)) * t.orepezi
                            + Decimal(static_cast<long long>(t.oreinvoire)));
    // With 20 days of 8 hours, 80 hours credited and a wage of 3000, `m` is 3000 * 80 / 160 =
    // 1500; earnings of 1380 and tickets of 40 then withhold 120 / 40 = 3, if that many remain.
    const qint64 m = whole(trunc(Decimal(static_cast<long long>(t.salminim)) * h).divide(norma, 12));
    const qint64 w = t.brutRealizat;
    qint64 c = 0;
    if (w < m) {
        if (t.tichetbrut.isZero())
            return std::nullopt;
        c = std::min<qint64>(whole(Rdiv(Decimal(static_cast<long long>(m - w)), t.tichetbrut)), e);
    }
    e -= c;
    if (t.nrtichete_avans > e)
        return std::nullopt;
    TicheteRetinute r;
    r.numartichete = e - t.nrtichete_avans;
    r.tichete_retinute = c;
    r.suma_tichete_compensate = whole(R(t.tichetbrut * Decimal(static_cast<long long>(c))));
    r.suma_compensare_n = w < m ? m - w : 0;
    return r;
}

} // namespace zv::timesheet
