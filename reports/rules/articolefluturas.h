#pragma once

#include "liniidetalii.h"

#include <decimal.h>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::reports {

/// One item of a payslip layout of `corespondente`: the column it prints and its caption.
struct ArticolFluturas {
    QString denumire;
    QString descriere;
};

/// One printed line of a table-driven payslip: its caption and its value.
struct LinieArticol {
    QString titlu;
    QString valoare;
    bool operator==(const LinieArticol &) const = default;
};

/// The lines a table-driven payslip column has.
constexpr int LiniiArticolMax = 30;

/// What one table-driven payslip is composed from.
struct SursaArticole {
    /// A column of the payslip row (nullopt when the row has no such column).
    std::function<std::optional<zv::rtl::Decimal>(const QString &coloana)> coloana;
    /// The employee's digit ("" for the first payslip of a row and for the one-up payslip).
    QString sufix;
    /// The item before whose own line the bonus lines go.
    QString ancora;
    /// The employee's `idpers` (with the suffix) is a whole number other than 0.
    bool areAngajat = false;
    /// The bonus and deduction lines, asked for only when the layout reaches their item.
    std::function<QList<LinieArticol>()> sporuri, retineri;
    /// Captions that replace an item's `descriere`, by `denumire`.
    QHash<QString, QString> titluriSpeciale;
};

/// The 30 lines of a payslip column from its layout, in the layout's order: an item prints on
/// the next free line when the row has its column and the value read as a whole number is not 0
/// (so zero items leave no gap) and the line is at most 30; the bonus lines come before the anchor
/// item's own line and the deduction lines after the line of "avans" + suffix, each taking a line
/// number whether or not it is past 30. Lines not reached are empty. `linieUrmatoare`, when given,
/// receives the number the next line would take (past 30 when the column is full).
QList<LinieArticol> LiniiArticole(const QList<ArticolFluturas> &layout, const SursaArticole &sursa,
                                  int *linieUrmatoare = nullptr);

/// The bonus lines of a table-driven payslip: each type (in its order) the employee has with an
/// amount above 0 as a whole number: its name, with " (" percentage "%)  " when the percentage as
/// a whole number is not 0, and the amount as a whole number.
QList<LinieArticol> LiniiSporuriArticole(const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri);

/// The deduction lines: each type the employee has with an amount above 0: its name and amount.
QList<LinieArticol> LiniiRetineriArticole(const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri);

} // namespace zv::reports
