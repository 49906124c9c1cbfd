#pragma once

// The piece-work realisations from a percentage, written for the employees checked in the
// piece-work window.

#include <QList>

class Tdm;

namespace zv::timesheet::rules {

/// The percentage and the employees it is for: `alesi` in the order of `tPersonal` (the last
/// answer stands for any employee after it).
struct CerereProcentRealizari {
    int procent = 0;
    QList<bool> alesi;
};

/// Every checked employee's pay row of the working month (`tSalarizare`, opened when closed)
/// gets `procrealizari` = the percentage and `sumaacord` from the hours worked, the rate and the
/// month's working days (21 without a parameters row; an employee without hours per day keeps
/// his amount), all in one transaction; `tPersonal` is left on its last row. False, writing
/// nothing, for a month of 0 working days or nobody to ask about. A failure writes nothing: the
/// pay rows are read again and the error thrown on.
bool aplicaProcentRealizari(Tdm &dm, const CerereProcentRealizari &cerere);

} // namespace zv::timesheet::rules
