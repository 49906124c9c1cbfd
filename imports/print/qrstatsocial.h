#pragma once

// "STAT DE PLATA AJUTOARE SOCIALE": the month's payment statement of social aid, a line a
// beneficiary with the totals and the block of signatories or the month's text under them.

#include <ajutorsocial.h>

#include <report.h>

#include <array>

namespace zv::imports {

class TqStatSocial : public zv::report::Report {
public:
    TqStatSocial();

    /// Prepares a run: the rows, the company, the period line, the payment percentage and the
    /// four lines under the totals.
    void umple(const QList<RandStatSocial> &randuri, const QString &numefirma, const QString &perioada, const QString &procent,
               const std::array<QString, 4> &subsol);

    zv::report::MemoryRowSource rows;
};

} // namespace zv::imports
