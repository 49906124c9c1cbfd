#pragma once

// The statements the printed reports read: their texts over the open company's schema (the
// parameters named as the reports bind them) and the reads of what the payslips and the
// signature blocks show besides their rows.

#include <semnaturi.h>

#include <decimal.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Tdm;

namespace zv::core {
class Company;
}

namespace zv::reports {

/// A list of ids as the text of a PostgreSQL array, bound as one parameter (`= any($1::int[])`).
QString TablouIduri(const QList<int> &ids);

/// The open company's schema, checked and quoted, for the statements the printing functions write
/// (std::invalid_argument when `dm.schema` is not a company schema with its dot).
QString SchemaCitata(Tdm &dm);

// --- the payroll menu's sheets, summaries and statements (`schema` quoted) -------------------------

/// The month's `calcul_centralizator` rows; `:luna`, `:anul`, `:functie`.
QString SqlCentralizatorLuna(const QString &schema);

/// The rows of statement `text` restricted to the employees of `:angajati` (an array).
QString SqlDoarAngajatii(const QString &text);

/// The statement of the work-point summary: one row per work point (its `denumire` as `nume`)
/// with every summed column of the month's `calcul_centralizator` rows of its sections, ordered
/// by name; `:luna` and `:anul` are its parameters. The columns are those the function returns,
/// read from the server.
QString CentralizatorPuncteLucruSql(Tdm &dm);

/// The month's `calcul_centralizator` rows of the sections of `:sectii` (an array).
QString SqlCentralizatorSectii(const QString &schema);

/// The month's `calcul_desfasurator_sporuri` rows of the sections of `:sectii` (an array).
QString SqlDesfasuratorSporuriSectii(const QString &schema);

/// Which rows of a deductions statement are read.
enum class FiltruBorderou {
    Toate,      ///< every section
    Sectii,     ///< the sections of `:sectii` (an array)
    PunctLucru, ///< the sections of the work point `:id_punctlucru`
};

/// The rows of `calcul_borderou_retinere` (`:luna`, `:anul`, `:idretinere`, `:functie`,
/// `:proportie`) by section, in the function's order within each.
QString SqlBorderouRetineri(const QString &schema, FiltruBorderou filtru);

/// The statement that fills `dm.qManevra` for the cash-desk payment list: the month's employees
/// without a card payment of their whole rest to pay (salary type 3: the pay rows of every
/// section without a card amount; the others: the pay-sheet rows of the sections of `:sectii`
/// with no card row, an empty card amount or one other than `restplata_cu_card`), by section and
/// name. Its parameters are `:luna`, `:anul` and `:sectii` (an array).
QString ListaPlataSql(Tdm &dm, int tipsalarizare);

/// The rows of the table-driven payslips four to a row of section `:idsectie` (`:luna`, `:anul`,
/// `:ordonare`).
QString SqlFluturasiKerlado(const QString &schema);

/// The pay-sheet rows of section `:idsectie` (`:luna`, `:anul`, `:ordonare`).
QString SqlStatSectie(const QString &schema);
/// The sheet query's text (`extra_dm.qCalcul`, whatever wraps its call) with its one call of
/// `calcul_stat(:idsectie, <month>, <year>, 0, :ordonare, 1)` turned into the call of
/// `calcul_stat_sectii` over the sections of the parameter :sectii (an integer array's text),
/// each section's rows in the order of its own call; empty when the text has no such call.
QString SqlStatSectiiDin(const QString &text);
/// `calcul_sporuri` and `calcul_retineri` (with the pay, not the advance) for many employees in
/// one statement: each parameter an array's text with one element per row of the sheet, the rows
/// numbered by `nr_rand` (1-based), each row's in the function's order.
QString SqlSporuriRanduri(const QString &schema);
QString SqlRetineriRanduri(const QString &schema);

// --- the lists menu (`dm.schema` quoted here) -----------------------------------------------------

/// The statement of the personnel list: the `calcul_stat` rows of each section of the bound
/// array `:sectii`, section after section in the array's order, each in the function's order for
/// the ordering selector `:ordonare`.
QString ListaPersonalSql(Tdm &dm);
/// The hired (`angajat` the month) and the gone (`angajat` the month less one) of `:luna`/`:anul`.
QString AngajatiPlecatiSql(Tdm &dm);
/// The employees of `:idspor` whose percentage of `:luna`/`:anul` is new or differs from that of
/// `:lunap`/`:anulp`, by section name.
QString SporuriModificateSql(Tdm &dm);

/// The company's banks by id (`denumire`); `schema` quoted.
QString SqlBanci(const QString &schema);

// --- the bonuses and incentives paid apart ---------------------------------------------------------

/// The rows of the bonus sheet when bonuses are paid with the month's pay (`primeAvans` off):
/// the section's pay rows of the month with a gross bonus above 0, in the columns of
/// `calcul_stat_suma` (the card part 0), by name. Parameters `:luna`, `:anul`, `:idsectie`.
QString StatPrimeDinSalarizareSql(Tdm &dm);

/// The rows of the bonus summary when bonuses are paid with the month's pay: the month's pay rows
/// with a gross bonus above 0 summed by section name (the card part 0). Parameters `:luna`,
/// `:anul`.
QString CentralizatorPrimeDinSalarizareSql(Tdm &dm);

/// The `calcul_stat_suma` rows of section `:idsectie` (`:luna`, `:anul`, the card part 0) for the
/// bonus payslips; with `doarAngajatii` only the employees of `:angajati` (an array).
QString SqlStatPrimeSectie(const QString &schema, bool doarAngajatii);

/// The holiday bonuses of section `:idsectie` (`:luna`, `:anul`).
QString SqlStatPrimeVacanta(const QString &schema, bool transferNet = false);

/// The month's gross total of the bonuses (`prime`) or of the incentives, as `total`
/// (`:luna`, `:anul`).
QString SqlTotalBrutCentralizator(const QString &schema, bool prime);
/// The month's gross total of the bonuses (`prime`) or incentives paid apart, in whole lei, read
/// through `dm.qManevra` (its statement and parameters put back afterwards).
qint64 TotalBrutSumeSeparate(Tdm &dm, bool prime);
/// The names of the company's first `cate` banks in the order of their ids, read through
/// `dm.qManevra2` (its statement put back afterwards).
QStringList PrimeleBanci(Tdm &dm, int cate);

/// The `calcul_stat_diferente` rows of section `:idsectie` (`:luna`, `:anul`) against the compared
/// schema `:schema`.
QString SqlStatDiferente(const QString &schema);

// --- an employee's bonus and deduction lines (`schema` unquoted, checked by the caller) ------------

/// The bonus lines of an employee against the compared schema (`:idpers`, `:luna`, `:anul`,
/// `:orelucrate`, `:orepezi`, `:tarifar`, `:tipcadru`, `:schema`).
QString SqlSporuriDiferenta(const QString &schema);

/// The bonus lines of the income card (`:idpers`, `:luna`, `:anul`, `:orelucrate`, `:orepezi`,
/// `:tarifar`, `:tipcadru`, `:sumaacord`).
QString SqlSporuriFisa(const QString &schema);

/// The deduction lines of the income card (`:idpers`, `:luna`, `:anul`, `:net`, `:tarifar`,
/// `:salbaza`, `:salbrut`, `:salnet`).
QString SqlRetineriFisa(const QString &schema);

// --- the signatories --------------------------------------------------------------------------------

/// The persons of `personal` with the ids given, by id (an id without a row is missing).
QHash<qlonglong, PersoanaSemnatar> CitestePersoane(const zv::core::Company &company, const QList<qlonglong> &ids);

// --- what the payslips read besides their rows -------------------------------------------------------

/// One deduction type's total over a section's employees.
struct TotalRetinere {
    int idretinere = 0;
    QString denumire;
    zv::rtl::Decimal suma;
    bool sindicat = false;
};

/// The month's deduction totals of the employees of section `sectie`, by type and ordered by
/// name, from the engine's deduction rows (`retineri_salarii`), union dues marked.
QList<TotalRetinere> TotaluriRetineriSectie(Tdm &dm, int sectie);

/// A bank and what the cards at it receive of the month's pay.
struct SumaBanca {
    QString denumire;
    zv::rtl::Decimal suma;
};
/// The company's first three banks (by key) with the month's card amounts of the employees of
/// section `sectie` (0 where there are none).
QList<SumaBanca> SumeCardSectie(Tdm &dm, int sectie);

/// The name of the union deduction the employee has for the month (empty when none).
QString DenumireSindicat(Tdm &dm, const QVariant &idpers);
/// The number of the employee's dependants.
int NumarDependenti(Tdm &dm, const QVariant &idpers);

} // namespace zv::reports
