#pragma once

// What the lists menu prints of the amounts paid apart from the monthly salary: each function
// opens the document's dataset, sets the labels the document leaves to its caller, hands it to
// the preview and puts back every query text, parameter, open state, filter, caption and
// dataset position it changed, on every path.

#include "tiparirerapoarte.h"

class Tdm;
class Textra_dm;

namespace zv::reports {

class TqrStatPrime;
class TqrStatStimulente;
class TqrCentralizatorPrime;
class TqrCentralizatorStimulente;
class TqrFluturasStimulente;
class TqrFluturasPrime;

/// The ordinary bonuses of the month, or the holiday bonuses.
enum class FelStatPrime { Prime, PrimeVacanta };

/// "Stat prime" and "Stat prime de vacanta": the bonus sheet of each section (ids of `sectii`,
/// in that order; an id without a row of `dm.tSectii` is skipped), "Sectia  " and the section's
/// name, "pentru luna  " and the period, "Listat la" when `dm.dataPeListe`. The ordinary
/// bonuses come from the data module's text of `extra_dm.qStatPrime` when `dm.primeAvans` is on,
/// from the pay rows otherwise; the holiday bonuses from `calcul_stat_suma` with 8, whatever
/// their amount, under the title "Stat prime  de vacanta", with `transferNet` as the function's
/// transfer selector (its fifth argument, 1 for a transfer of the net).
void TiparesteStatePrime(Tdm &dm, Textra_dm &x, TqrStatPrime &stat, FelStatPrime fel, const QList<int> &sectii,
                         const ArataRaportFn &arata, bool transferNet = false);

/// "Stat stimulente": the incentive sheet of each section, over the data module's text of
/// `extra_dm.qStatStimulente`, with the labels of the bonus sheet.
void TiparesteStateStimulente(Tdm &dm, Textra_dm &x, TqrStatStimulente &stat, const QList<int> &sectii,
                              const ArataRaportFn &arata);

/// "Fluturasi stimulente": the incentive slips of each section, for the employees whose
/// incentive bears tax (`stimulente_impozit` above 0), with the month's name and the year.
void TiparesteFluturasiStimulente(Tdm &dm, Textra_dm &x, TqrFluturasStimulente &fluturas, const QList<int> &sectii,
                                  const ArataRaportFn &arata);

/// "Centralizator prime": the month's bonuses by section (from the pay rows when `dm.primeAvans`
/// is off), the month's name " - " the year, "Listat la" when `dm.dataPeListe`.
void TiparesteCentralizatorPrime(Tdm &dm, Textra_dm &x, TqrCentralizatorPrime &c, const ArataRaportFn &arata);

/// "Centralizator stimulente": the month's incentives by section, labelled as the bonus summary.
void TiparesteCentralizatorStimulente(Tdm &dm, Textra_dm &x, TqrCentralizatorStimulente &c, const ArataRaportFn &arata);

/// "Fluturasi prime": the bonus payslips. With two or more sections, those of each section's
/// employees with a bonus (the data module's text of `extra_dm.qStatPrime`); with one, those of
/// the employees of `angajati` (none: every employee of the section, bonus or not), their ids
/// bound as values. The month's name and the year; the query is put back afterwards.
void TiparesteFluturasiPrime(Tdm &dm, Textra_dm &x, TqrFluturasPrime &fluturas, const QList<int> &sectii,
                             const QList<int> &angajati, const ArataRaportFn &arata);

} // namespace zv::reports
