#pragma once

#include <QList>
#include <QString>

#include <functional>

class Tdm;
class Textra_dm;

namespace zv::report {
class Report;
}

namespace zv::reports {

class TqrStatLichidare;

/// Shows a prepared-on-demand report to the user: the program's preview (`fVextorPreview`) by
/// default; tests and batch runs pass their own (a PDF export, a counter).
using ArataRaportFn = std::function<void(zv::report::Report &)>;
ArataRaportFn ArataInPrevizualizare();

/// The labour-inspectorate lines of the payroll sheet's title: the company seat, its CUI and
/// trade-register number and its inspectorate code, from the current row of `dm.tMonitor`.
QStringList LiniiItm(Tdm &dm);

/// Prints the payroll sheet of each section (ids of `sectii`, in that order), one preview after
/// the other: `extra_dm.qCalcul` opened on the section with the list ordering `dm.sortareListe`,
/// `dm.tSectii` on the section, the period, totals caption and page-footer texts set, the
/// detail option `dm.detaliiStat`, the labour-inspectorate lines when `copieItm`, "Listat la"
/// when `dm.dataPeListe`. The query's text, parameters and state and the position of
/// `dm.tSectii` are put back afterwards, also when a sheet fails (the error goes on to the
/// caller).
void TiparesteStatePlata(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii, bool copieItm,
                         const ArataRaportFn &arata);

} // namespace zv::reports
