#pragma once

// The staffing tables of schools and hospitals over the company tables: the salary type check,
// the posts per job function, the rows of each table and the schools' salary grid script.

#include <buildlock.h>
#include <company.h>

#include <decimal.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace zv::documents {

/// "Doar pentru unitati de invatamant!"
QString MesajDoarInvatamant();
/// The month's `tipsalarizare` (0 without a parameters row).
int TipSalarizare(const zv::core::Company &c);

/// The six forms of education, in the order of the dialog's lists: the column of `personal`
/// holding an employee's share in each, and its name.
struct FormaInvatamant {
    const char *coloana;
    const char *denumire;
};
const QList<FormaInvatamant> &FormeInvatamant();

/// The posts button: employees whose six shares add up to 0 go wholly into the main form
/// `principala` (index into FormeInvatamant); then the four post totals of every job function
/// are recomputed, each employee's posts counted whole (`general`) or in proportion to his share
/// in the form `aleasa` (the main form when none is chosen). One transaction.
void CalculeazaPosturi(const zv::core::Company &c, int principala, std::optional<int> aleasa, bool general);

/// The rows of a statement, by column as the server returns them.
struct Randuri {
    QStringList coloane;
    QList<QList<QVariant>> randuri;
    int count() const { return int(randuri.size()); }
    QVariant valoare(int rand, const QString &coloana) const;
};

/// The staffing tables' work columns (the job functions' post totals, `functii`; the hospital
/// table's choice of allowances and their totals, `sporuri`): one clerk's table at a time in a
/// company. `BlocheazaStatul` takes the lock of `tabel` for as long as the object lives; another
/// clerk's table of the same columns refuses it with zv::core::BuildBusy (who, try again).
std::unique_ptr<zv::core::BuildLock> BlocheazaStatul(const zv::core::Company &c, const QString &tabel);

/// The posts table as printed: CalculeazaPosturi and then RanduriPosturi under the lock of
/// `functii`, so that the rows are those of this computation.
Randuri PosturiCalculate(const zv::core::Company &c, int principala, std::optional<int> aleasa, bool general);


/// The posts table: the job functions with posts and a hierarchical step, in the report's order.
Randuri RanduriPosturi(const zv::core::Company &c);
/// The school staffing table of the month (`stat_functii_invatamant`), all staff or the
/// non-teaching staff only.
Randuri RanduriInvatamant(const zv::core::Company &c, bool doarNedidactic);
/// The school year a payroll month belongs to, as the staffing tables print it ("2011-2012" for
/// March 2012): a school year starts in September.
QString AnScolar(int luna, int anul);
/// The inspectorate annex (`statinspectorat`) of the ticked sections (`sectii.selectat`).
Randuri RanduriInspectorat(const zv::core::Company &c);
/// The share of the rights outside the base salary in the new base salaries, in percent with two
/// decimals; nullopt when the new base salaries add up to 0.
std::optional<zv::rtl::Decimal> ProcentAlteDrepturi(const Randuri &anexa);

/// The allowance types of the hospital table, by name.
struct TipSpor {
    qlonglong id = 0;
    QString denumire;
    bool selectat = false;
};
/// One allowance amount of an employee as the pay sheet counts it.
struct SumaSpor {
    zv::rtl::Decimal procent;
    int modcalcul = 0;
    zv::rtl::Decimal nrore;
    zv::rtl::Decimal suma;
};
/// One employee of the hospital staffing table.
struct RandSpital {
    qlonglong idsectie = 0;
    QString sectie, nume, functie, specializare, studii;
    QVariant gradatia;
    zv::rtl::Decimal tarifar;
    QMap<qlonglong, SumaSpor> sporuri;  ///< by allowance type
};
struct StatSpitale {
    QList<TipSpor> tipuri;
    QList<RandSpital> randuri;
};
/// The first step of the hospital table: no allowance type chosen, every running total 0. One
/// transaction.
void ReseteazaSporuri(const zv::core::Company &c);
/// The employees of the month in sections of `tip` above 0, by section and name, with their
/// allowance amounts (one statement for all of them), and the allowance types by name.
StatSpitale CitesteStatSpitale(const zv::core::Company &c);
/// Writes each type's total of a run into `sporuri.total`. One transaction.
void ScrieTotaluriSporuri(const zv::core::Company &c, const QMap<qlonglong, zv::rtl::Decimal> &totaluri);

/// "Incarca grila": runs the `scoli` script of the program's `update.xml` on the company schema,
/// in one transaction. Returns the message to show (empty when the script ran): no grid script
/// installed when the element is missing or empty, "A intervenit o eroare in update scoli" with
/// the reason otherwise.
QString IncarcaGrila(const zv::core::Company &c, const QString &updateXml);
/// The message when no grid script is installed.
QString MesajFaraGrila();

} // namespace zv::documents

class QObject;

namespace zv::documents::rules {

/// The bonuses of the data module `dm` (`tSporuri`) that the staffing table picks from, opened
/// when closed.
void deschideSporurileStatului(const QObject &dm);

} // namespace zv::documents::rules
