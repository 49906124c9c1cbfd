#pragma once

// What the advance statements read besides their datasets: the deduction types they take from
// the advance and the option that puts the grade salary on the sheet.

#include <company.h>

#include <QStringList>

class Tdm;

namespace zv::payroll {

/// The names of the deduction types taken from the advance, in the order the advance statements
/// number them (`ret1` to `ret4`): the first four rows of `retineri` marked `dinavans`, by id.
QStringList RetineriDinAvans(const zv::core::Company &c);

/// The option `Configurari/tarifar_pe_avans` of the app.ini at `iniPath`, read each time: the
/// grade salary is shown on the advance sheet when it is "1".
bool TarifarPeAvans(const QString &iniPath);

} // namespace zv::payroll

namespace zv::payroll::rules {

/// The month's pay rows whose advances the advances window edits (`dm.tSalarizare`), opened
/// when closed.
void deschideAvansurile(Tdm &dm);

} // namespace zv::payroll::rules
