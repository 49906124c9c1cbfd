#pragma once

// The monthly pay rows (`salarizare`) of the open company: finding and making an employee's row
// of the working month, filling its empty columns after a save, and what a move in the section's
// pay rows (`qSalarizare`) does by the form in front.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::core {

class Company;

/// The text of the section's pay rows of the working month (`qSalarizare`: the employee's
/// columns, then the pay row's, then the pay row's id as `idsal`; the parameter `:idsectie`),
/// with the company opening's placeholders. Sorted by name, or by `ordine` when
/// `sortareSelectie` is not 0.
QString payRowsQueryText(int sortareSelectie);

/// Holds, until the transaction ends, the lock by which the writers of `idpers`'s pay rows
/// that may add one go one after the other (a month's row is then added once).
void lockPayRows(const Company &company, qlonglong idpers);

/// The pay row of `idpers` in the working month.
std::optional<qlonglong> findPayRow(const Company &company, qlonglong idpers);

/// The pay row of `idpers` in the working month, created when missing (the 73 counters and
/// amounts of a monthly pay row set to 0). Two callers at once still make one row.
/// `created` tells whether this call made it.
qlonglong ensurePayRow(const Company &company, qlonglong idpers, bool *created = nullptr);

/// The names ("NUME PRENUME") of the working month's employees whose card amounts are stale (a
/// pay change after the card transfer marked their account rows, `conturilabanci.sume_vechi`),
/// of `idpers` only when given.
QStringList staleCardNames(const Company &company, std::optional<qlonglong> idpers = std::nullopt);
/// What the clerk is told of stale card amounts of `nume` (the first ten named, the others
/// counted): redo the card transfer.
QString staleCardMessage(const QStringList &nume);

/// After a save of pay row `id`: its NULL numbers become 0 (flags and names containing "id" stay).
void fillPayRowEmptyColumns(const Company &company, qlonglong id);

/// The data module's `tSalarizare` on the pay row of the working month of the current employee
/// of `tPersonal`, the row made when missing (the data module's `AdaugaRandSalarizare`). Does
/// nothing when `tPersonal` is empty; `tSalarizare` is only moved while it is open.
void ensureCurrentPayRow(const QObject &dataModule, const Company &company);

/// What a move in the section's pay rows (`qSalarizare`) does, by the form in front.
enum class PayRowFollowUp {
    ReopenEntitlements,  ///< qPersoaneSporuri, qPersoaneNote, qPersoaneConturi for the employee
    ReopenDeductions,    ///< qPersoaneRetineri for the employee and the month
    FollowInTimesheet,   ///< pay row made when missing, sick-leave totals, norm hours shown or hidden
};
QList<PayRowFollowUp> payRowFollowUps(const QString &activeForm);

} // namespace zv::core
