#pragma once

// The printed annual tax sheet (form 210) of one employee: one framed page filled from the sheet.

#include <rules/fisafiscala.h>
#include <rules/listare.h>
#include <rules/salvarefise.h>

#include <report.h>

namespace zv::taxsheets {

class TqrListareFisaFiscala : public zv::report::Report {
public:
    TqrListareFisaFiscala();
    /// Fills the page from the sheet, the company, the year, the employee's correction mark and
    /// the signer of the tax sheets.
    void umple(const FisaFiscala &fisa, const FirmaFisa &firma, int anul, bool rectificativa,
               const std::optional<SemnatarFise> &semnatar);
};

} // namespace zv::taxsheets
