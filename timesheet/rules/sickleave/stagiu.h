#pragma once

// The contribution record of a certificate ("Listeaza stagiu de cotizare"): the certificate's
// lines taken from its values as they stand in the window (stored or not: nothing is posted to
// print it), the twelve months of its contribution period and the server's average over them,
// read while the moved months are seen by this session only (withSickLeaveSlots).

#include "mediecm.h"

#include <dataset.h>

#include <QString>

namespace zv::timesheet {

/// The text and percentage the record prints for an indemnity code; empty and 0 for others.
struct CodeText {
    QString text;
    Decimal procent;
};
CodeText contributionCodeText(const QString &cod, bool cu80);

/// What the contribution record prints.
struct ContributionRecord {
    QString tip, zile, cod;
    Decimal procent;
    int unitate = 0, bfunas = 0, accUnitate = 0, accFond = 0;
    qint64 sumaUnitate = 0, sumaBfunas = 0, sumaAccUnitate = 0, sumaAccFond = 0;
    SickLeaveSlots months{};
    DailyAverage average;
};

/// The certificate's lines from the current values of `certificate` (the end date of the initial
/// certificate a continuation continues is looked up by its series and number).
ContributionRecord certificateLines(const zv::core::Company &company, const zv::data::DataSet &certificate);

/// The month (`luna`, `anul`) of the stored initial certificate of series `seriei` and number
/// `numari` (both trimmed); nullopt when there is none.
std::optional<std::pair<int, int>> initialCertificateMonth(const zv::core::Company &company, const QString &seriei,
                                                            const QString &numari);

/// The employee and company lines of the record.
struct RecordEmployee {
    QString numefirma;
    int anul = 0;
    QString nume, prenume, marca, dataangajarii, sectie;
};
/// The employee's lines (the hire date as dd.mm.yyyy, the section's name).
RecordEmployee recordEmployee(const zv::core::Company &company, qlonglong idpers);

/// The record of `certificate` over `months` (the employee's slots as the record sees them): its
/// lines, the months and the average over them. The stored base row never changes.
ContributionRecord contributionRecord(const zv::core::Company &company, const zv::data::DataSet &certificate,
                                      const SickLeaveSlots &months);

} // namespace zv::timesheet
