#pragma once

// The openings of the printed reports' datasets: each sets the statement and the parameters of
// the report's choices (the month and year are the open company's, `dm.luna` and `dm.anul`) and
// opens the dataset the report walks. What a printing function changed of a shared dataset is
// still the printing function's to put back.

#include <altesume.h>
#include <pastrare.h>

#include <QList>
#include <QVariantHash>

#include <optional>

class Tdm;
class Textra_dm;

namespace zv::data {
class DataSet;
class Query;
}

namespace zv::reports {

/// Opens a data module's dataset on its own statement when it is closed.
void Deschisa(zv::data::DataSet &ds);
/// Reopens a data module's dataset on its own statement and parameters, on its first row.
void Redeschisa(zv::data::DataSet &ds);

/// `extra_dm.qRecapitulatie` on the recapitulation of the financing source `idsursa`.
void DeschideRecapitulatie(Textra_dm &x, qint64 idsursa);
/// `extra_dm.qPrezenta` on the attendance rows of section `idsect`.
void DeschideFisaPrezenta(Textra_dm &x, qlonglong idsect);
/// `extra_dm.qCalculTotalSporuri` on the month's bonus totals of kind `tip` and work point
/// `punctlucru`, on its first row.
void DeschideTotaluriSporuri(Textra_dm &x, int tip, int punctlucru);

// --- the lists menu ---------------------------------------------------------------------------------

/// `extra_dm.qCalcul` on the personnel list of the sections `sectii`, in their order
/// (ListaPersonalSql), ordered as `dm.sortareListe` says.
void DeschideListaPersonal(Tdm &dm, Textra_dm &x, const QList<int> &sectii);
/// `dm.qManevra` on the month's hired and gone (AngajatiPlecatiSql).
void DeschideAngajatiPlecati(Tdm &dm);
/// `dm.qManevra` on the employees whose percentage of bonus `idspor` changed from the month
/// before (SporuriModificateSql).
void DeschideSporuriModificate(Tdm &dm, int idspor);

/// `extra_dm.qCalculStatMedicale` on the month's sick-leave rows (StatMedicaleSql).
void DeschideStatMedicale(Tdm &dm, Textra_dm &x, bool doarAsigurari);
/// `extra_dm.qRetineriLichidare` reopened on its own statement (the deduction types).
void RedeschideTipuriRetineri(Textra_dm &x);

/// `dm.qManevra` on the partial sheet of kind `fel` of section `sectie` (StatPartialSql); false
/// when the section has no rows.
bool DeschideStatPartial(Tdm &dm, int sectie, FelAlteSume fel);
/// `dm.qManevra` on the partial summary of kind `fel` of the work point `punct` (-1: every one;
/// CentralizatorPartialSql); false when it has no rows.
bool DeschideCentralizatorPartial(Tdm &dm, FelAlteSume fel, int punct);

// --- the bonuses and incentives paid apart ------------------------------------------------------

/// How a sheet or payslip of the amounts paid apart reads each section: its statement with the
/// month's period bound (empty: the data module's own statement of the dataset, only the section
/// bound) and, when not empty, the only employees it keeps.
struct CitireSectie {
    QString sql;
    QList<int> angajati;
    /// Further parameters bound with the section's.
    QVariantHash parametri;
};
/// The bonus sheet's read: the holiday bonuses (`primeVacanta`, with `transferNet`), or the
/// month's pay rows when bonuses are paid with the pay (`dm.primeAvans` off), else the dataset's.
CitireSectie CitireStatPrime(Tdm &dm, bool primeVacanta, bool transferNet);
/// The bonus payslips' read of one section, only `angajati` when some are chosen.
CitireSectie CitireFluturasiPrime(Tdm &dm, const QList<int> &angajati);
/// Opens `q` on section `idsectie` as `c` says (`q` closed first).
void DeschideSectie(Tdm &dm, zv::data::Query &q, const CitireSectie &c, int idsectie);

/// `extra_dm.qCentralizatorPrime` on the bonus summary (the pay rows' when bonuses are paid with
/// the pay, else its own statement); `extra_dm.qCentralizatorStimulente` on the incentives'.
void DeschideCentralizatorPrime(Tdm &dm, Textra_dm &x);
void DeschideCentralizatorStimulente(Tdm &dm, Textra_dm &x);

// --- the payroll menu -------------------------------------------------------------------------------

/// The sheet's rows of a print over several sections, read once for all of them: the query
/// (`extra_dm.qCalcul`) opened on `calcul_stat_sectii` of the sections (one pass over the month
/// instead of one a section), then shown one section at a time through a filter on `idsectie`,
/// each section's rows in the order of its own `calcul_stat` call. With a single section, or a
/// text without the sheet's call, the section's own call. The filter goes when it leaves; the
/// query itself is put back by the caller's QueryPastrata.
class RanduriSectii {
public:
    RanduriSectii(zv::data::Query &q, const QList<int> &sectii, int ordonare);
    ~RanduriSectii();
    RanduriSectii(const RanduriSectii &) = delete;
    RanduriSectii &operator=(const RanduriSectii &) = delete;

    /// The query on the section's rows, on the first of them.
    void deschide(int idsectie);
    /// Done with the section's rows.
    void inchide();

private:
    zv::data::Query &m_q;
    bool m_oData = false;
    int m_ordonare;
    std::optional<FiltruPastrat> m_filtru;
};

/// The payslips' query `q` kept to the employees of `angajati` (its text wrapped in
/// SqlDoarAngajatii; closed first).
void DoarAngajatii(zv::data::Query &q, const QList<int> &angajati);

/// `dm.qManevra` on the month's `calcul_centralizator` rows of the grand-total page.
void DeschideTotalGeneral(Tdm &dm);

/// The summaries the payroll menu offers.
enum class FelCentralizator {
    General,        ///< "Centralizator &general": every section
    Selectiv,       ///< "Centralizator general &selectiv": the chosen sections
    TipuriPersonal, ///< "Centralizator pe tipuri de &personal": by kind of staff
    PuncteLucru,    ///< "Centralizator pe pun&cte de lucru/surse finantare": by work point
};

/// `extra_dm.qCentralizator` on the summary of kind `fel` (the chosen `sectii` for Selectiv).
void DeschideCentralizator(Tdm &dm, Textra_dm &x, FelCentralizator fel, const QList<int> &sectii);
/// `extra_dm.qDesfasuratorSporuri` on the bonus breakdown of kind `fel` (the chosen `sectii` for
/// Selectiv).
void DeschideDesfasuratorSporuri(Tdm &dm, Textra_dm &x, FelCentralizator fel, const QList<int> &sectii);

/// The kinds of the deductions statement: those of the summary and the leave paid by the health
/// insurance.
enum class FelBorderou { General, Selectiv, TipuriPersonal, PuncteLucru, ConcediiAsigurari };

/// `extra_dm.qBorderouRetinere` on the deductions statement of type `idretinere` of kind `fel`
/// (the chosen `sectii` for Selectiv, the sections of the work point `idPunct` for PuncteLucru),
/// its rows by section in the function's order within each.
void DeschideBorderouRetineri(Tdm &dm, Textra_dm &x, FelBorderou fel, int idretinere, const QList<int> &sectii, int idPunct);

/// `dm.qManevra` on the cash-desk payment list of the sections `sectii` (ListaPlataSql).
void DeschideListaPlata(Tdm &dm, const QList<int> &sectii);

/// The table-driven payslips' read of each section (the four-up ones of `prepare_fluturasi_kerlado`
/// with `kerlado`, else the sheet's rows), ordered as `dm.sortareListe` says.
CitireSectie CitireFluturasiTabel(Tdm &dm, bool kerlado);
/// The difference sheet's read of each section against the company schema `schemaComparata`.
CitireSectie CitireStatDiferenta(Tdm &dm, const QString &schemaComparata);

} // namespace zv::reports
