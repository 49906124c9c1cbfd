#pragma once

#include <viramente.h>
#include <viramentedb.h>

#include <report.h>

namespace zv::budget {

/// "Lista viramente": the month's employer contributions with their rates, bases and amounts, the
/// contributions withheld from employees, collaborators and contracts, the gross-pay breakdown,
/// the deductions to transfer (one detail line each) and the card payments. The deductions are
/// summed afresh by every run of the report, so a print after the preview shows the same totals.
class TqrViramente : public zv::report::Report {
public:
    TqrViramente();
    /// The figures of a computation (captions and hidden labels), the company name, the work point
    /// or cost centre printed under it (empty: not printed) and the deductions.
    void umple(const EticheteViramente &figuri, const QString &numefirma, const QString &sursa,
               const QList<RetinereDeVirat> &retineri);

    qint64 totalViramente = 0;   ///< the transfers total before the deductions
    zv::report::MemoryRowSource rows;
    /// What an export of the list writes: every figure printed, one line each ("Denumire",
    /// "Procent", "Baza", "Suma"), the deductions and the totals included; filled by each run.
    zv::report::MemoryRowSource exportRows;

private:
    void umpleExport();
    qint64 m_totalRetineri = 0;
};

} // namespace zv::budget
