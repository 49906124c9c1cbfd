/*
 * Splits a gross bonus or incentive into contributions, tax and net in whole lei, and finds the
 * gross for a wanted net. retineriPrima and retineriStimulente go from gross to net, each with its
 * own rounding. Backwards, brutDinNetFormula needs one division, while brutDinNetCautare searches
 * over the whole month. That search takes its target from tintaNetPrima and the rest of the
 * month's gross from altBrutLuna.
 */
#include "prime.h"

#include <rotunjire.h>

#include <cmath>

namespace zv::personnel {

using zv::rtl::Decimal;
using zv::core::CalculPersoana;
using zv::core::ModNetBrut;
using zv::core::ParametriNetBrut;
using zv::core::PersoanaNetBrut;

namespace {

Decimal dec(qint64 v)
{
    return Decimal(static_cast<long long>(v));
}

const Decimal &sutime()
{
    static const Decimal d = Decimal::fromString(u"0.01");
    return d;
}

// R(base x rate %) in whole lei
qint64 rotunjit(qint64 base, const Decimal &procent)
{
    return zv::core::roundHalfUpByTrunc(dec(base) * procent * sutime()).mantissa();
}

// The same with the value plus 0.5 held in single precision before it is truncated.
qint64 rotunjitSimplu(qint64 base, const Decimal &procent)
{
    // A float holds about seven digits, so large amounts can round otherwise than in rotunjit:
    // 10000001 + 0.5 becomes 10000002 here and stays 10000001 there.
    const float x = static_cast<float>((dec(base) * procent * sutime() + Decimal::fromMantissa(5, 1)).toDouble());
    return static_cast<qint64>(std::trunc(x));
}

} // namespace

RetineriBrut retineriPrima(qint64 brut, const RateAngajat &rate, const Platitor &platitor)
{
    const auto contributie = [brut](bool plateste, const Decimal &procent) -> qint64 {
        if (!plateste)
            return 0;
        const qint64 v = rotunjit(brut, procent);
        // A rate of 1 % on a gross of 40 gives 0.4, which rounds to 0 and is raised to 1 leu.
        return v == 0 && brut > 0 ? 1 : v;
    };
    RetineriBrut r;
    r.somaj = contributie(platitor.somaj, rate.somaj);
    r.cas = contributie(platitor.cas, rate.cas);
    r.sanatate = contributie(platitor.cass, rate.cass);
    if (platitor.impozit) {
        // The tax base needs the three contributions already rounded. A gross of 1000 with 1, 10
        // and 5 % leaves 840; a tax of 16 % is 134.4, so 134, and the net is 706.
        const qint64 baza = brut - r.somaj - r.cas - r.sanatate;
        r.impozit = rotunjit(baza, rate.impozit);
        if (r.impozit == 0 && brut > 0)
            r.impozit = 1;
    }
    r.net = brut - r.cas - r.sanatate - r.somaj - r.impozit;
    return r;
}

RetineriBrut retineriStimulente(qint64 brut, const RateAngajat &rate, const Platitor &platitor)
{
    RetineriBrut r;
    r.sanatate = platitor.cass ? rotunjitSimplu(brut, rate.cass) : 0;
    r.cas = platitor.cas ? rotunjitSimplu(brut, rate.cas) : 0;
    r.somaj = platitor.somaj ? rotunjitSimplu(brut, rate.somaj) : 0;
    r.impozit = rotunjitSimplu(brut - r.sanatate - r.cas - r.somaj, rate.impozit);
    r.net = brut - r.somaj - r.cas - r.sanatate - r.impozit;
    return r;
}

std::optional<qint64> brutDinNetFormula(qint64 net, const RateAngajat &rate)
{
    const Decimal unu(1);
    // Contributions of 16 % in all and a tax of 16 % give 0.84 x 0.84 = 0.7056.
    const Decimal divizor = (unu - (rate.somaj + rate.cas + rate.cass) * sutime()) * (unu - sutime() * rate.impozit);
    // Contributions or a tax of 100 % make the divisor 0, and no gross could give the net.
    if (divizor <= Decimal(0))
        return std::nullopt;
    return zv::core::whole(zv::core::Rdiv(dec(net), divizor));
}

qint64 altBrutLuna(const CalculPersoana &c, const LunaPrima &luna, const ParametriNetBrut &p)
{
    // the sum of the month's gross columns less the penalties, as the addition of realisations
    // reads them
    qint64 s = zv::core::parteFixa(ModNetBrut::AdaosNet, c, p);
    if ((luna.procrealizari > 0 && luna.tipsalarizare != 2) || (p.acord && c.sumaacord > 0))
        s -= c.seflucrat;
    if (luna.tipsalarizare == 2)
        s += luna.sumagarda1 + luna.sumagarda2;
    return s;
}

qint64 tintaNetPrima(const CalculPersoana &c, const LunaPrima &luna, qint64 net)
{
    // With a net salary of 1500, a `suma_st` of 200 not carried by the row and a bonus of 100, the
    // target is 1400.
    return c.salnet - (luna.cs_st ? 0 : luna.suma_st) + net;
}

qint64 netLunaCuPrima(qint64 brut, const CalculPersoana &c, const LunaPrima &luna, const ParametriNetBrut &p,
                      const PersoanaNetBrut &pers)
{
    // Works on a copy, so the caller's row keeps its tickets. They are zeroed as in
    // brutDinNetCautare, so that both estimate the month alike.
    CalculPersoana fara = c;
    fara.valoare_tichete = 0;
    return zv::core::netEstimat(ModNetBrut::AdaosNet, altBrutLuna(c, luna, p), brut, fara, p, pers);
}

std::optional<qint64> brutDinNetCautare(qint64 net, const CalculPersoana &c, const LunaPrima &luna,
                                        const ParametriNetBrut &p, const PersoanaNetBrut &pers,
                                        const std::function<void()> &round)
{
    // the bonus search counts no meal tickets in the deduction or the tax base
    CalculPersoana fara = c;
    fara.valoare_tichete = 0;
    return zv::core::cautaBrut(ModNetBrut::AdaosNet, net, tintaNetPrima(c, luna, net), altBrutLuna(c, luna, p),
                                    fara, p, pers, round);
}

} // namespace zv::personnel
