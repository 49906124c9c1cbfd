#pragma once

#include <deschideri.h>
#include <interogari.h>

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
class TqrStatLichidareTotal;
class TqrFluturasLichidare;
class TqrCentralizatorLichidare;
class TqrDetaliiSporuri;
class TqrBorderouRetineri;
class TqrListaPlata;
class TqrStatLichidareUnivA3;
class TqrStatLichidareUnivA3Total;
class TqrCentralizatorLichidareUnivA3;
class TqrFluturasLichidateUniv;
class TqrFlutKerlado;
class TqrFlutVistrel;

/// Shows a prepared-on-demand report to the user: the program's preview (ArataInPrevizualizare,
/// previzualizare.h of the forms) in the program; tests and batch runs pass their own (a PDF
/// export, a counter).
using ArataRaportFn = std::function<void(zv::report::Report &)>;

/// Told before each section of a print over many sections (`facut` done of `total`, the name of
/// the section begun next) and once at the end (`total` of `total`); false stops the print
/// before the next section (nothing is written, so stopping half way leaves nothing half done).
using ProgresFn = std::function<bool(int facut, int total, const QString &ce)>;

/// The labour-inspectorate lines of the payroll sheet's title: the company seat ("Sediu: ", the
/// locality, " str. " and the street, then " nr. ", " bloc ", " sc. ", " ap. ", " jud. " each with
/// its part when it is not empty), its CUI and trade-register number and its inspectorate code,
/// from the current row of `dm.tMonitor`.
QStringList LiniiItm(Tdm &dm);

/// Prints the payroll sheet of each section (ids of `sectii`, in that order), one preview after
/// the other: `extra_dm.qCalcul` opened on the section with the list ordering `dm.sortareListe`,
/// `dm.tSectii` on the section, the period, totals caption and page-footer texts set, the
/// detail option `dm.detaliiStat`, the labour-inspectorate lines when `copieItm`, "Listat la"
/// when `dm.dataPeListe`. The query's text, parameters and state and the position of
/// `dm.tSectii` are put back afterwards, also when a sheet fails (the error goes on to the
/// caller).
/// `progres` is told of each section; false from it stops the print, and the result is false.
bool TiparesteStatePlata(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii, bool copieItm,
                         const ArataRaportFn &arata, const ProgresFn &progres = {});

/// Prints a section's payslips on pre-printed forms (the payroll menu passes the layout printer
/// of `TdmFluturas`): the section and the chosen employees (none: all of them).
using TiparesteFormulareFn = std::function<void(int sectie, const QList<int> &angajati)>;

/// The payroll menu's payslip button for the standard layout: for each section (ids of
/// `sectii`), `extra_dm.qCalcul` opened on its employees (ordered by `dm.sortareListe`; with one
/// section, ordered 0 and only the employees of `angajati` when it is not empty), the detail
/// option `dm.detaliiFluturas`, the month label, the preview; then, when `dm.fluturasImprimat`
/// and `formulare` is given, the question "Listati in format autoimprimat. Imprimanat este
/// pregatita?" ("ATENTIE!", OK or Cancel) and on OK the section's payslips on forms. The query's text, parameters and
/// state are put back afterwards, also when a preview fails.
void TiparesteFluturasi(Tdm &dm, Textra_dm &x, TqrFluturasLichidare &fluturas, const QList<int> &sectii,
                        const QList<int> &angajati, const ArataRaportFn &arata,
                        const TiparesteFormulareFn &formulare = {}, const ProgresFn &progres = {});

/// The payroll menu's summary button: `extra_dm.qCentralizator` opened for the kind (the chosen
/// sections for Selectiv), the month label and "Listat la" when `dm.dataPeListe`, the preview;
/// the query's text, parameters and state are put back afterwards, also when it fails.
void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidare &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata);

/// The payroll menu's bonus-breakdown button (General, Selectiv with the chosen sections, or
/// TipuriPersonal): `extra_dm.qDesfasuratorSporuri` opened for the kind, the month label, the
/// preview; the query and the position of `dm.tSporuri` are put back afterwards.
void TiparesteDesfasuratorSporuri(Tdm &dm, Textra_dm &x, TqrDetaliiSporuri &r, FelCentralizator fel,
                                  const QList<int> &sectii, const ArataRaportFn &arata);

/// A work point as the picker gives it.
struct PunctLucru {
    int id = 0;
    QString denumire;
};

/// The payroll menu's deductions statement of the deduction type `idretinere` (a row of
/// `dm.tRetineri`): `extra_dm.qBorderouRetinere` opened for the kind (the chosen sections for
/// Selectiv, the sections of `punct` for PuncteLucru), its rows by section in the function's order
/// within each, the type's name, the period, the top-right label ("medicale asigurari" for
/// ConcediiAsigurari, the work point's name for PuncteLucru) and the debt column (not for
/// PuncteLucru), the preview. The query, `dm.tRetineri` and `dm.tSectii` are put back afterwards.
void TiparesteBorderouRetineri(Tdm &dm, Textra_dm &x, TqrBorderouRetineri &r, FelBorderou fel, int idretinere,
                               const QList<int> &sectii, const PunctLucru &punct, const ArataRaportFn &arata);

/// The payroll menu's cash-desk payment list of the chosen sections: `dm.qManevra` filled, the
/// month label, the preview; `dm.qManevra` and `dm.tSectii` are put back afterwards.
void TiparesteListaPlata(Tdm &dm, TqrListaPlata &r, const QList<int> &sectii, const ArataRaportFn &arata);

/// Prints the grand-total page of the month's sheets: `dm.qManevra` opened on the month's rows of
/// `calcul_centralizator` (by section: `functie` false), shown, and put back as it was, also
/// when the preview fails.
void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareTotal &total, const ArataRaportFn &arata);

/// The payroll menu's sheet button: the sheets of the chosen sections, then, when at least one
/// was chosen, the grand-total page.
void TiparesteStatePlataSiTotal(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, TqrStatLichidareTotal &total,
                                const QList<int> &sectii, bool copieItm, const ArataRaportFn &arata,
                                const ProgresFn &progres = {});

/// The payroll sheets in the Univ layout (`tolvina`), one section after the other, with the same
/// steps as the standard sheets: `extra_dm.qCalcul` on the section, `dm.tSectii` on it, the
/// period and totals caption, the labour-inspectorate lines when `copieItm`, "Listat la" when
/// `dm.dataPeListe`; all of it put back afterwards, also when a sheet fails.
void TiparesteStatePlataUniv(Tdm &dm, Textra_dm &x, TqrStatLichidareUnivA3 &stat, const QList<int> &sectii, bool copieItm,
                             const ArataRaportFn &arata);

/// The payslips in the Univ layout, chosen and shown as TiparesteFluturasi does.
void TiparesteFluturasiUniv(Tdm &dm, Textra_dm &x, TqrFluturasLichidateUniv &fluturas, const QList<int> &sectii,
                            const QList<int> &angajati, const ArataRaportFn &arata,
                            const TiparesteFormulareFn &formulare = {});

/// The summary in the Univ layout, for the kinds of TiparesteCentralizator.
void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidareUnivA3 &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata);

/// The A3 grand-total page over the month's rows of `calcul_centralizator`, as TiparesteTotalGeneral.
void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareUnivA3Total &total, const ArataRaportFn &arata);

/// The table-driven payslips four to a row of each section (ids of `sectii`): `dm.tSectii` on the
/// section, `dm.qManevra` opened on `prepare_fluturasi_kerlado` with the list ordering, the
/// numbering from 1, the preview; `dm.qManevra` and `dm.tSectii` are put back afterwards.
void TiparesteFluturasiKerlado(Tdm &dm, TqrFlutKerlado &f, const QList<int> &sectii, const ArataRaportFn &arata);

/// The table-driven payslips one to a band of each section: `dm.qManevra` opened on the section's
/// `calcul_stat` rows with the list ordering; put back as TiparesteFluturasiKerlado does.
void TiparesteFluturasiVistrel(Tdm &dm, TqrFlutVistrel &f, const QList<int> &sectii, const ArataRaportFn &arata);

/// The lists menu's difference sheet: for each section, `extra_dm.qCalcul` on
/// `calcul_stat_diferente` against the company schema `schemaComparata` (bound as a value), the
/// sheet's labels without the labour-inspectorate lines, the difference mode with the compared
/// schema for the bonus lines; the query, the mode and `dm.tSectii` are put back afterwards, also
/// when a sheet fails.
void TiparesteStatDiferenta(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii,
                            const QString &schemaComparata, const ArataRaportFn &arata);

} // namespace zv::reports
