#pragma once

// The corrections of the declarations: per person, which declarations a corrective declaration
// covers and the person's previous identity (table `rectificari`, through the data module's
// dataset over it).

#include <QString>

class QObject;

namespace zv::data {
class DataSet;
}
namespace zv::core {
class Company;
}

namespace zv::declarations {

/// "Bifati cel putin o declaratie pentru rectificare!"
QString noDeclarationTicked();

/// Puts the correction row of `personal`'s current person into edit mode, appending one when
/// the person has none (the new row's ticks are false), and sets its `idpers` and `nume`
/// (surname, one blank, first name) from the person's current data. `rec` is the dataset over
/// `rectificari`.
void beginCorrection(zv::data::DataSet &rec, const zv::data::DataSet &personal);

/// The refusal of the row being edited in `rec` when none of its five declarations is ticked;
/// empty when it may be stored.
QString correctionRefusal(const zv::data::DataSet &rec);

/// Removes the person `idpers` from the corrections: every sick-leave certificate of the person,
/// of every month, loses its correction mark and the person's correction row goes, in one
/// transaction.
void removeCorrection(const zv::core::Company &company, qlonglong idpers);

namespace rules {

/// The correction rows (the module's `tRec`) read again.
void redeschideRectificari(const QObject &dataModule);

} // namespace rules

} // namespace zv::declarations
