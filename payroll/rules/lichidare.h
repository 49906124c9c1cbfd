#pragma once

// The month's operations of the payroll menu over the company tables: the timesheet check
// before the pay sheet, the penalties and increases written into every pay row, the bonus
// computed from the gross of a range of months, and the base salaries rebuilt from the stored
// pay rows.

#include <company.h>
#include <decimal.h>

#include <QList>
#include <QString>

#include <optional>

namespace zv::payroll {

/// The name ("nume prenume") of the first employee, by name, of `sections` (all sections when
/// empty) whose timesheet of the company's month is incomplete: employed in the month (not gone
/// before its first day, not hired after its last) and without a pay row in the month, or with a
/// pay row holding no hours and no days of any kind and no sick-leave certificate. Empty when
/// every timesheet is filled. A row whose hours do not match the norm counts as filled.
QString PontajIncomplet(const zv::core::Company &c, const QList<qlonglong> &sections);

/// The message that stops the pay sheet for `nume`.
QString MesajPontajIncomplet(const QString &nume);

/// The values of the penalties dialog.
struct Penalizari {
    zv::rtl::Decimal procentDiminuare; ///< "Procent diminuare (L118)"
    int zile = 0;                      ///< "Numar zile pentru penalizare"
    bool laBrut = false;               ///< "calculat la brut"
    zv::rtl::Decimal procentMajorare;  ///< "Procent majorare (L285)"
};

/// The day count of the dialog's text: a whole number of 0 or more, else nothing.
std::optional<int> ZilePenalizare(const QString &text);

/// Writes the values into every pay row of the company's month, in one transaction:
/// `penalizari_procent`, `ore_penalizate` (days x the employee's hours a day `orepezi`,
/// truncated), `penalizarilabaza` and `majorare_15`; the two percents are whole numbers in the
/// table and are rounded half up. Returns the rows written.
int InitializeazaPenalizari(const zv::core::Company &c, const Penalizari &p);

/// "Calcul prime": in one transaction, each pay row's `primabruta` of the company's month
/// becomes `procent` % of the employee's gross (`salbrut` of the pay sheet) over the months
/// `luna1` to `luna2` of the company's year, rounded half up; the month's own gross counts without
/// the bonus it already holds, so that a second run gives the same bonus. With `primeAvans` (the
/// bonus paid apart) the bonus's contributions, tax and net are stored with it (each contribution
/// at its rate when its payer flag is set, at least 1 on a bonus above 0; the tax on the bonus
/// less the contributions, without personal deduction); without it they are cleared, since the
/// bonus goes with the month's pay. Returns the rows written.
int CalculeazaPrime(const zv::core::Company &c, int luna1, int luna2, const zv::rtl::Decimal &procent, bool primeAvans);

/// "Recalculare salarii baza": in one transaction, for each pay row of the months `luna1` to
/// `luna2` of the company's year, the stored `salbaza` becomes `tarifar` plus the whole amounts
/// (`sumai`) of the employee's permanent bonuses of that month (the seven-argument
/// `calcul_sporuri`). Returns the rows written.
int RecalculeazaSalariiBaza(const zv::core::Company &c, int luna1, int luna2);

} // namespace zv::payroll
