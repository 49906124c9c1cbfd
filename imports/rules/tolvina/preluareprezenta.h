#pragma once

// The time-clock variant's attendance rebuild: the work month's attendance sheet of every
// employee from the time-clock database's day rows (cause codes and minutes turned into the
// program's day codes, hours and totals), the time-clock sites kept by their code.

#include "pontajceas.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// The badge of a register number: "001" and the number with at least six digits (42 gives
/// "001000042"); none when the register number is not a whole number.
std::optional<QString> EcusonPontaj(const QString &marca);

/// Minutes to whole hours, half an hour rounding up: trunc(x / 60 + 0.5).
int OreRotunjite(qint64 minute);

/// One employee's attendance sheet of a month.
struct FoaiePrezenta {
    QStringList coduri;          ///< each day's code ("LUC", "CO", ...; empty without a row)
    QList<int> ore;              ///< each day's hours
    QMap<QString, qint64> totaluri; ///< the sheet's totals by column (all but `suplimneplatite_`)
    qint64 minuteSuplimNeplatite = 0; ///< the unpaid overtime minutes (`suplimneplatite_` is them / 60)
    QString sediu;               ///< the site of the employee's first row of the month
};

/// The sheet of a month of `zileLuna` days (year `anul`, month `luna`) from the employee's rows,
/// in their order. `zileLucratoare` and `orePeZi` give the month's norm (8 hours a day when 0,
/// 168 hours when the norm comes out 0). A cause code that is not a whole number counts as no
/// cause and is named in `erori`.
FoaiePrezenta CalculeazaPrezenta(const QList<RandPontaj> &randuri, int anul, int luna, int zileLuna, int zileLucratoare,
                                 int orePeZi, QStringList *erori = nullptr);

/// What a rebuild did: the employees written and what was not taken as the file had it.
struct RezultatPrezenta {
    int angajati = 0;
    QStringList erori;
};

/// Rebuilds the company's work month of `prezenta` from `sursa` (open): the time-clock sites
/// added to `contracte_cercetare` by their code (an existing code keeps its id), then, in one
/// transaction, the month's rows replaced by one row per employee. `progres` is told each
/// employee done.
RezultatPrezenta RefacePrezenta(const zv::core::Company &c, SursaPontaj &sursa, int zileLucratoare,
                                const std::function<void(int facut, int total)> &progres = {});

} // namespace zv::imports
