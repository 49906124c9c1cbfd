#pragma once

// The borderou that goes with the disk of tax sheets: one line per filed sheet, the totals by
// kind, the employer, the contact person and the signer.

#include <rules/borderou.h>
#include <rules/listare.h>

#include <report.h>
#include <rowsource.h>

namespace zv::taxsheets {

class TqrBorderouFiseFiscale : public zv::report::Report {
public:
    TqrBorderouFiseFiscale();
    /// Fills the lines and labels.
    void umple(const Borderou &b, const FirmaFisa &firma, const QString &persoanaContact, const std::optional<SemnatarFise> &semnatar);

private:
    zv::report::MemoryRowSource m_rows;
};

} // namespace zv::taxsheets
