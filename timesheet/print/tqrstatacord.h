#pragma once

#include <report.h>
#include <rowsource.h>

namespace zv::data {
class DataSet;
}

namespace zv::timesheet {

/// "Raport operatii executate": one employee's piece-work rows of a period with their operation,
/// pieces, price per piece (the operation's price now) and value, a "TOTAL" for each day and a
/// "TOTAL GENERAL".
class TqrStatAcord : public zv::report::Report {
public:
    TqrStatAcord();
    /// The rows of `qrStatAcord` (ordered by date); `salariat` and `perioada` name the employee
    /// and the period; `dataPeListe` prints "Listat la " with the date and time.
    void umple(const QString &numefirma, const QString &salariat, const QString &perioada, zv::data::DataSet &rows,
               bool dataPeListe);
    zv::report::MemoryRowSource rows;
};

} // namespace zv::timesheet
