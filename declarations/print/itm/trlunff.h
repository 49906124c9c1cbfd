#pragma once

// The printed labour-inspectorate declaration, filled from the checked record.

#include <itm/decitm.h>

#include <report.h>

namespace zv::declarations {

class TrLunff : public zv::report::Report {
public:
    TrLunff();
    /// Fills the labels from the record's 47 field texts, the company's county and the month's
    /// name and year.
    void umple(const VerificareItm &record, const QString &judet, const QString &numeLuna, int anul);
};

} // namespace zv::declarations
