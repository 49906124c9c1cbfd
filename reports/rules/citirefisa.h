#pragma once

// What the employee's pay history sheet reads: the employee's pay rows of the chosen months and,
// for each month's row, its bonus and deduction lines of that month.

#include <decimal.h>

#include <QDate>
#include <QList>
#include <QString>

class Tdm;
class Textra_dm;

namespace zv::data {
class DataSet;
}

namespace zv::reports {

/// Opens `extra_dm.qSalarizare` on the pay rows of employee `idpers` from `d1` to `d2`; false when
/// there are none (the query is left open either way).
bool DeschideFisaSalariat(Textra_dm &x, qlonglong idpers, const QDate &d1, const QDate &d2);

/// One bonus or deduction line of the server's functions.
struct RandLinieFisa {
    QString denumire;
    zv::rtl::Decimal procent, sumastat;
};

/// A month's bonus and deduction lines.
struct LiniiFisa {
    QList<RandLinieFisa> sporuri, retineri;
};

/// The bonus and deduction lines of the pay row `c` for its own month `luna`/`anul` (not the
/// company's), read through `extra_dm.qSporuri` and `qRetineri` (their statements and parameters
/// put back afterwards). std::invalid_argument when no company is open.
LiniiFisa LiniiFisaSalariat(Tdm &dm, Textra_dm &x, const zv::data::DataSet &c, int luna, int anul);

} // namespace zv::reports
