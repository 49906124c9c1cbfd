#pragma once

#include <sheet.h>

#include <report.h>

#include <QList>
#include <QString>

namespace zv::timesheet {

/// "Lista prezenta pe cauze": the persons of the month's attendance sheets, each with the codes
/// used in his sheet and their names.
class TqrListaCausala : public zv::report::Report {
public:
    TqrListaCausala();
    /// The company, the month's label and the rows.
    void umple(const QString &numefirma, const QString &luna, const QList<CodeUse> &rows);

private:
    zv::report::MemoryRowSource m_rows;
};

} // namespace zv::timesheet
