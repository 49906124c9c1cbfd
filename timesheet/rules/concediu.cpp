/*
 * Leave calculations that work only on their arguments: two divisions guarded against a zero
 * divisor, and the conditions that decide what a row takes over.
 */
#include "concediu.h"

#include <rotunjire.h>

namespace zv::timesheet {

using zv::rtl::Decimal;
using zv::core::Rdiv;

std::optional<Decimal> primaVacanta(const Decimal &salbaza, const Decimal &zileco, int zilelucratoare)
{
    if (zilelucratoare == 0)
        return std::nullopt;
    return Rdiv(salbaza * zileco, Decimal(zilelucratoare));
}

std::optional<qint64> valoareZiConcediu(qint64 sumaco, qint64 zileco)
{
    if (zileco == 0)
        return std::nullopt;
    // Integer division: 1000 over 3 days gives 333.
    return sumaco / zileco;
}

PreluareConcediu preluareConcediu(qint64 zileco, qint64 sumaco, bool tolvina, int tipsalarizare, int luna,
                                  bool trecCoPeAvans)
{
    PreluareConcediu p;
    // Requiring `sumaco` to be 0 protects an amount already entered from being replaced.
    p.sumaDinCalcul = zileco > 0 && sumaco == 0 && tolvina;
    p.avansDinNet = zileco > 0 && tipsalarizare == 1 && (luna == 7 || luna == 8) && trecCoPeAvans;
    return p;
}

} // namespace zv::timesheet
