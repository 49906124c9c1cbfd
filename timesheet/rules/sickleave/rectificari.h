#pragma once

// The marks that a correcting declaration puts on certificates: corrected or not, and the kind of
// change ("M", "A" or "S").

#include <company.h>

#include <QList>
#include <QString>

namespace zv::timesheet {

struct CorrectionMark {
    qlonglong id = 0;  ///< the certificate
    bool rectificare = false;
    QString tipm;      ///< "M", "A", "S" or empty
};

/// Stores the marks of the certificates, all in one transaction. A kind other than "M", "A" or
/// "S" is stored as no kind.
void storeCorrectionMarks(const zv::core::Company &company, const QList<CorrectionMark> &marks);

} // namespace zv::timesheet
