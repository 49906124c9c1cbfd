#pragma once

// The month's pay recapitulation as a matrix: each indicator split into the part for time worked
// and the parts of the medical leave paid by the employer and by the health insurance.

#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace zv::reports {

/// One row of the recapitulation: its caption, the section caption printed at its left ("S P O R
/// U R I" at the first bonus, "R E T I N E R I" at the first deduction), and the six cells
/// "Total", "Timp lucrat", "TL + CM unitate", "Total med.", "CM unitate", "CM asig." (none: the
/// cell prints nothing).
struct RandRecapitulatie {
    QString titlu;
    QString sectiune;
    std::array<std::optional<zv::rtl::Decimal>, 6> celule;
};

/// The column of the function's row (`calcul_recapitulatie`) by name; a NULL reads as 0.
using ColoanaRecapitulatie = std::function<zv::rtl::Decimal(const QString &coloana)>;
/// A text column of the row (the bonus and deduction names `dens1`.., `denr1`..).
using TextRecapitulatie = std::function<QString(const QString &coloana)>;

/// The rows in print order: the pay elements, "Alte drepturi" (without its three first cells when
/// `alteDrepturi` is false), the gross, contributions, net, tax, advances, the ten deductions,
/// "Alte retineri", the three card rows under the names of the company's first three banks
/// (`banci`, an empty caption for a missing one) and "Rest plata".
QList<RandRecapitulatie> RanduriRecapitulatie(const ColoanaRecapitulatie &col, const TextRecapitulatie &text,
                                              const QStringList &banci, bool alteDrepturi);

} // namespace zv::reports
