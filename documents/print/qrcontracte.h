#pragma once

// The month's civil-contract pay sheet ("Stat plata") and payslips.

#include "tabelstat.h"

#include <report.h>

#include <functional>
#include <memory>

namespace zv::documents {

/// `TqrStat_dda`: A4 landscape, a line per contract person, the column headings on the first page
/// only, "TOTAL" and the signature footer after the last line.
class TqrStat_dda : public zv::report::Report {
public:
    TqrStat_dda();
    /// The rows of `calcul_stat_dda`, the company line, the period line ("Ianuarie - 2011") and the
    /// section line (empty: all sections, not printed).
    void umple(const Randuri &randuri, const QString &numefirma, const QString &luna, const QString &sectie);
    /// Fills `certifica` and `QRLabel12` to `QRLabel14` before the summary prints.
    std::function<void(zv::report::Report &)> semnaturi;
    TabelStat &tabel() { return *m_tabel; }

private:
    std::unique_ptr<TabelStat> m_tabel;
};

/// `TqrFlut_dda`: A4 portrait, one framed payslip per contract person.
class TqrFlut_dda : public zv::report::Report {
public:
    TqrFlut_dda();
    void umple(const Randuri &randuri, const QString &numefirma, const QString &luna);
    /// Fills `certifica` and `S1` to `S3` before each payslip prints.
    std::function<void(zv::report::Report &)> semnaturi;

private:
    zv::report::MemoryRowSource m_rows;
};

} // namespace zv::documents
