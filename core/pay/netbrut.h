#pragma once

#include <decimal.h>
#include <deducere.h>

#include <functional>
#include <optional>

namespace zv::core {

/// The two searches of a gross amount: realisations giving a wanted net salary ("Realizari nete"),
/// or a gross addition giving the current net plus a wanted net addition ("Adaos net").
enum class ModNetBrut { RealizariNete, AdaosNet };

/// The employee's pay-sheet row as the server computes it (the columns the searches read).
struct CalculPersoana {
    qint64 salnet = 0, seflucrat = 0, sporuri1 = 0, sporuri2 = 0, sumaoresuplim = 0, sumaoresd = 0, sumanoapte = 0;
    qint64 primabruta = 0, sumaacord = 0, salariul13 = 0, sumastopproducetie = 0, drepturibrute = 0;
    qint64 primavacanta = 0, ajutorunitate = 0, participarelaprofit = 0, diferente = 0, penalizari_suma = 0;
    qint64 sumaco = 0, suma_cmu = 0, suma_cma = 0, suma_cmr = 0, suma_cmru = 0, suma_cml = 0, suma_zlp = 0;
    qint64 sumaplora = 0, sumacumul = 0, suma_min_acord = 0, suma_min_regie = 0, suma_min_pauza = 0, bonus = 0;
    qint64 prima8 = 0, plusbazacas = 0, valoare_tichete = 0, zlp = 0;
    zv::rtl::Decimal tarifar;
    bool platestesomaj = true, platestecas = true, platestecass = true, platesteimpozit = true;
};

/// The month's rates and the options that shape the estimate.
struct ParametriNetBrut {
    /// The personal deduction's table of the month's year.
    TabelDeducere deducere;
    /// Percentages of the unemployment, social-insurance, health contributions and the tax.
    zv::rtl::Decimal pS, pC, pH, pI;
    zv::rtl::Decimal deducerepersonala;
    qint64 salmediu = 0;
    /// The pension base's cap in average wages of the month (the law's `plafon_cas_salarii_medii`,
    /// `plafonCasLuna`; 0 none), as on the pay sheet.
    int plafonCas = 5;
    int zilelucratoare = 0;
    /// The month's `acord`: realisations replace the salary for the hours worked.
    bool acord = false;
    bool netBrutFaraConcedii = false;
    bool tolvina = false;
};

/// The timesheet row's part: the tax debt, the base job, the row's own unemployment flag (which
/// "Adaos net" reads) and the dependants.
struct PersoanaNetBrut {
    qint64 debit_impozit = 0;
    bool arefunctiedebaza = true;
    bool platestesomaj = true;
    int dependenti = 0;
};

/// The fixed part B of the gross in a mode.
qint64 parteFixa(ModNetBrut mod, const CalculPersoana &c, const ParametriNetBrut &p);

/// The net salary the estimate gives for the gross B + G.
qint64 netEstimat(ModNetBrut mod, qint64 b, qint64 g, const CalculPersoana &c, const ParametriNetBrut &p,
                  const PersoanaNetBrut &pers);

/// The search: G from 2 x N by steps of 1000 divided by ten at each change of direction, at most
/// 1000 rounds, until the estimate equals `target`. `round` runs at the start of each round (the
/// window serves its messages there). Nothing when no whole G reaches the target exactly.
std::optional<qint64> cautaBrut(ModNetBrut mod, qint64 n, qint64 target, qint64 b, const CalculPersoana &c,
                                const ParametriNetBrut &p, const PersoanaNetBrut &pers,
                                const std::function<void()> &round = {});

/// The whole computation on the pay-sheet row: the new `sumaacord`, or nothing to write. "Adaos
/// net" adds the amount found to the realisations already on the row, so that the net reaches
/// the current net plus the addition; a result of 0 or less is written only with `adaosNegativ`.
std::optional<qint64> realizariDinNet(ModNetBrut mod, qint64 n, const CalculPersoana &c, const ParametriNetBrut &p,
                                      const PersoanaNetBrut &pers, bool adaosNegativ,
                                      const std::function<void()> &round = {});

} // namespace zv::core
