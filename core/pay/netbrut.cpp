/*
 * Finds by trial the gross that yields a wanted net. `realizariDinNet` fixes the constant part of
 * the gross and the target, `cautaBrut` varies the rest, and `netEstimat` works out the net of
 * each trial. Amounts are whole lei and each contribution is rounded before it is subtracted, so
 * the net can jump past a target.
 */
#include "netbrut.h"

#include "rotunjire.h"

#include <deducere.h>

#include <algorithm>

namespace zv::core {

using zv::rtl::Decimal;

namespace {

Decimal dec(qint64 v)
{
    return Decimal(static_cast<long long>(v));
}

// R(base x rate %)
qint64 contributie(qint64 base, const Decimal &procent)
{
    // A base of 1100 at 10.5 % is 115.5 and gives 116.
    return whole(R(dec(base) * procent * Decimal::fromString(u"0.01")));
}

} // namespace

qint64 parteFixa(ModNetBrut mod, const CalculPersoana &c, const ParametriNetBrut &p)
{
    const bool net = mod == ModNetBrut::RealizariNete;
    qint64 b = c.seflucrat + c.sporuri1 + c.sporuri2 + c.sumaoresuplim + c.sumaoresd + c.sumanoapte + c.salariul13
               + c.sumastopproducetie + c.drepturibrute + c.primavacanta + c.ajutorunitate + c.participarelaprofit
               + c.diferente - c.penalizari_suma;
    // the leave pay and every sick-leave indemnity of the sheet's gross (the work accident's
    // employer days and maternity among them)
    const qint64 concedii = c.sumaco + c.suma_cmu + c.suma_cma + c.suma_cmr + c.suma_cmru + c.suma_cml + c.suma_zlp;
    if (net) {
        b += c.primabruta;
        if (!p.netBrutFaraConcedii)
            b += concedii;
        // `seflucrat` was added above and comes out again, because under `acord` the amount
        // searched for replaces it.
        if (p.acord)
            b -= c.seflucrat;
        // The test for zero protects the division. A `tarifar` of 2100 with 2 days of `zlp` in a
        // month of 21 takes off 200.
        if (p.netBrutFaraConcedii && !p.tolvina && p.zilelucratoare != 0)
            b -= whole(Rdiv(c.tarifar * dec(c.zlp), Decimal(p.zilelucratoare)));
    } else {
        b += c.sumaacord + c.sumaplora + c.sumacumul + c.suma_min_acord + c.suma_min_regie + c.suma_min_pauza
             + c.bonus + c.prima8 + concedii;
    }
    return b;
}

qint64 netEstimat(ModNetBrut mod, qint64 b, qint64 g, const CalculPersoana &c, const ParametriNetBrut &p,
                  const PersoanaNetBrut &pers)
{
    const bool net = mod == ModNetBrut::RealizariNete;
    const qint64 cm = c.suma_cmu + c.suma_cma + c.suma_cmr + c.suma_cmru + c.suma_cml;
    const qint64 brut = b + g;
    // the sick-leave indemnities bear no unemployment contribution, as on the pay sheet
    qint64 s = contributie(brut - cm, p.pS);
    if (!net && s == 0 && pers.platestesomaj)
        s = 1;
    if (!(net ? c.platestesomaj : pers.platestesomaj))
        s = 0;
    // the pension base's cap of the month in both searches, as on the pay sheet
    qint64 k = brut - cm + c.plusbazacas;
    // A zero in either factor means no cap; without the test it would bring the base down to 0. A
    // cap of 5 wages of 2000 limits a base of 12000 to 10000.
    if (p.plafonCas > 0 && p.salmediu > 0)
        k = std::min(k, p.plafonCas * p.salmediu);
    qint64 cas = contributie(k, p.pC);
    if (net && !c.platestecas)
        cas = 0;
    qint64 h = contributie(brut - cm, p.pH);
    if (net && !c.platestecass)
        h = 0;
    const qint64 v = brut - s - cas - h;
    Decimal d;
    if (pers.arefunctiedebaza)
        d = zv::core::deducerePersonala(p.deducere, dec(brut + c.valoare_tichete), pers.dependenti, p.deducerepersonala);
    qint64 deducere = whole(d);
    // Keeps `v - deducere` from going below 0, so an unused deduction cannot reduce the tax on the
    // tickets.
    deducere = std::min(deducere, v);
    // The tickets raise the tax base but are not in `v`, so the returned net carries their tax and
    // not their value.
    qint64 impozit = pers.debit_impozit + contributie(v - deducere + c.valoare_tichete, p.pI);
    if (net && !c.platesteimpozit)
        impozit = 0;
    return v - impozit;
}

std::optional<qint64> cautaBrut(ModNetBrut mod, qint64 n, qint64 target, qint64 b, const CalculPersoana &c,
                                const ParametriNetBrut &p, const PersoanaNetBrut &pers,
                                const std::function<void()> &round)
{
    qint64 g = 2 * n;
    qint64 step = 1000;
    bool previousUp = true;
    for (int i = 0; i < 1000; ++i) {
        if (round)
            round();
        const qint64 estimate = netEstimat(mod, b, g, c, p, pers);
        if (estimate == target)
            return g;
        const bool up = estimate < target;
        // The move uses the old step and only then does the step shrink: 1000, 100, 10, 1, and it
        // stays at 1. The bound on rounds ends a search that swings around a target it cannot hit.
        g += up ? step : -step;
        if (up != previousUp) {
            step /= 10;
            if (step == 0)
                step = 1;
        }
        previousUp = up;
    }
    return std::nullopt;
}

std::optional<qint64> realizariDinNet(ModNetBrut mod, qint64 n, const CalculPersoana &c, const ParametriNetBrut &p,
                                      const PersoanaNetBrut &pers, bool adaosNegativ,
                                      const std::function<void()> &round)
{
    const qint64 b = parteFixa(mod, c, p);
    const qint64 target = mod == ModNetBrut::RealizariNete ? n : c.salnet + n;
    const std::optional<qint64> g = cautaBrut(mod, n, target, b, c, p, pers, round);
    if (!g)
        return std::nullopt;
    if (mod == ModNetBrut::RealizariNete)
        return *g > 0 ? g : std::nullopt;
    // In this mode the fixed part already holds `sumaacord`, so the amount found comes on top of
    // it; in the other mode it is the whole new value.
    if (*g > 0 || adaosNegativ)
        return c.sumaacord + *g;
    return std::nullopt;
}

} // namespace zv::core
