#pragma once

// The payslips of the payroll menu printed on pre-printed forms through the layout printer.

#include <QList>

class Tdm;

namespace zv::layoutprint {
class PrintJob;
class TdmFluturas;
}

namespace zv::payroll {

/// Prints the payslips of section `sectie` on pre-printed forms, one page each on `job`, through
/// the layout printer of `fluturas`: the open company (the current row of `dm.tMonitor`), the
/// company's schema and month, the employees of `angajati` (none: every one of the section).
void TiparesteFluturasiPeFormulare(Tdm &dm, zv::layoutprint::TdmFluturas &fluturas, int sectie, const QList<int> &angajati,
                                   zv::layoutprint::PrintJob &job);

} // namespace zv::payroll
