/*
 * Computes piece-work, pause, yield bonus and technical-unemployment figures from values passed
 * in, without touching a dataset. Each function tests its divisor first and returns nothing when
 * it is zero, which callers take as a sign to leave the stored figure alone. Products are formed
 * before the division where one rounding at the end is wanted.
 */
#include "realizari.h"

#include <cifrelege.h>
#include <rotunjire.h>

namespace zv::timesheet {

using zv::rtl::Decimal;
using zv::core::R;
using zv::core::Rdiv;

std::optional<Decimal> sumaAcord(const Decimal &orelucrate, const Decimal &tarifar, const Decimal &procent,
                                 const Decimal &orepezi, int zilelucratoare)
{
    // The 100 turns the percentage into a fraction: 160 hours x 2000 x 110 over 8 x 20 x 100 gives
    // 2200.
    const Decimal divisor = orepezi * Decimal(zilelucratoare) * Decimal(100);
    if (divisor.isZero())
        return std::nullopt;
    return Rdiv(orelucrate * tarifar * procent, divisor);
}

std::optional<Decimal> minPauzaOreLucrate(const Decimal &orelucrate, const Decimal &orelucrateRegie,
                                          const Decimal &orepezi)
{
    if (orepezi.isZero())
        return std::nullopt;
    // The days are rounded before multiplying: 34 hours at 8 a day are 4.25, so 4 days and 80
    // minutes. `minPauzaOreRegie` gives 85 for the same hours.
    return Decimal(20) * Rdiv(orelucrate - orelucrateRegie, orepezi);
}

std::optional<Decimal> minPauzaOreRegie(const Decimal &orelucrate, const Decimal &orelucrateRegie,
                                        const Decimal &orepezi)
{
    if (orepezi.isZero())
        return std::nullopt;
    return Rdiv(Decimal(20) * (orelucrate - orelucrateRegie), orepezi);
}

std::optional<Decimal> bonusRandament(const zv::core::CifreLege &cifre, const Randament &r)
{
    // The month's working minutes, which turn the base salary into a rate per minute: 20 days of 8
    // hours make 9600.
    const Decimal minute = Decimal(r.zilelucratoare) * r.orepezi * Decimal(60);
    if (minute.isZero())
        return std::nullopt;
    const Decimal vr = Rdiv(r.min_regie * r.salbaza, minute);
    const Decimal vp = Rdiv(r.min_pauza * r.salbaza, minute);
    const Decimal va = R(r.min_acord * r.valoare_minut_acord);
    // Each part is already rounded, so the bonus rests on the sum of rounded amounts.
    const Decimal s = va + vr + vp;
    const auto share = [&s](const char *rate) { return R(s * Decimal::fromString(QString::fromLatin1(rate))); };
    if (!cifre.regula(QStringLiteral("bonus_randament_trepte"), r.anul, r.luna)) {
        if (r.randament < r.prag_randament)
            return std::nullopt;
        const Decimal b = share("0.1");
        // Doubled after rounding, so the result is exactly twice the single bonus.
        return r.bonus_dublu ? Decimal(2) * b : b;
    }
    // Each tier includes its lower limit: a yield of exactly 90 falls in the second. With a sum of
    // 1000, a yield of 95 gives 200, or 150 for `categoria1`.
    if (r.randament < Decimal(80))
        return std::nullopt;
    if (r.randament < Decimal(90))
        return share("0.10");
    if (r.randament < Decimal(100))
        return share(r.categoria1 ? "0.15" : "0.20");
    return share(r.categoria1 ? "0.20" : "0.30");
}

std::optional<Decimal> sumaSomajTehnic(const Decimal &zileSt, qint64 tarifar, int zilelucratoare)
{
    if (zilelucratoare == 0)
        return std::nullopt;
    return Rdiv(zileSt * Decimal(static_cast<long long>(tarifar)) * Decimal::fromString(u"0.75"),
                Decimal(zilelucratoare));
}

} // namespace zv::timesheet
