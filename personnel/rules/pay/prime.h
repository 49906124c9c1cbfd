#pragma once

// The arithmetic of the bonus and incentive windows in whole lei: the contributions, tax and net
// of a bonus or of incentives paid apart from the month's pay, and the gross bonus that gives a
// wanted net, by formula when paid apart, else by the month's estimate of the pay calculation.

#include <netbrut.h>

#include <decimal.h>

#include <functional>
#include <optional>

namespace zv::personnel {

/// The employee's rates of the month, in percent.
struct RateAngajat {
    zv::rtl::Decimal somaj, cas, cass, impozit;
};

/// Who pays what: the employee's unemployment, pension and health contributions and the tax.
struct Platitor {
    bool somaj = true, cas = true, cass = true, impozit = true;
};

/// The contributions, the tax and the net of a gross amount.
struct RetineriBrut {
    qint64 somaj = 0, cas = 0, sanatate = 0, impozit = 0, net = 0;
    bool operator==(const RetineriBrut &) const = default;
};

/// A bonus paid apart: each contribution the employee pays R(B x rate %) and at least 1 leu when
/// the gross is positive; the tax likewise on the gross less the three, with no deduction.
RetineriBrut retineriPrima(qint64 brut, const RateAngajat &rate, const Platitor &platitor);

/// Incentives paid apart: health, pension, unemployment by the employee's flags and the tax always,
/// each rounded with x + 0.5 held in single precision, no minimum.
RetineriBrut retineriStimulente(qint64 brut, const RateAngajat &rate, const Platitor &platitor);

/// The gross bonus paid apart that gives `net`: R(net / ((1 - (s + c + h) %) x (1 - t %))),
/// whatever the employee pays; nothing when the rates leave no net.
std::optional<qint64> brutDinNetFormula(qint64 net, const RateAngajat &rate);

/// What the search over the month reads besides the server's pay-sheet row.
struct LunaPrima {
    qint64 sumagarda1 = 0, sumagarda2 = 0, suma_st = 0;
    qint64 procrealizari = 0;
    bool cs_st = false;
    int tipsalarizare = 0;
};

/// The month's other gross pay S the bonus adds to (the employee's own pay-sheet row `c`).
qint64 altBrutLuna(const zv::core::CalculPersoana &c, const LunaPrima &luna,
                   const zv::core::ParametriNetBrut &p);

/// The net the month reaches with a bonus of `net` more: the server's net salary, less the
/// allowance of the stoppage when the row does not carry it, plus `net`.
qint64 tintaNetPrima(const zv::core::CalculPersoana &c, const LunaPrima &luna, qint64 net);

/// The month's net as the search estimates it with a gross bonus of `brut`.
qint64 netLunaCuPrima(qint64 brut, const zv::core::CalculPersoana &c, const LunaPrima &luna,
                      const zv::core::ParametriNetBrut &p, const zv::core::PersoanaNetBrut &pers);

/// The gross bonus paid with the month's pay that makes the estimated net of the month reach the
/// current net plus `net`: pension and health charged whatever the flags, unemployment at least
/// 1 leu for a payer, the degressive deduction at the main job, the row's tax debt. Nothing when
/// no whole gross reaches it exactly within 1000 rounds.
std::optional<qint64> brutDinNetCautare(qint64 net, const zv::core::CalculPersoana &c, const LunaPrima &luna,
                                        const zv::core::ParametriNetBrut &p,
                                        const zv::core::PersoanaNetBrut &pers,
                                        const std::function<void()> &round = {});

} // namespace zv::personnel
