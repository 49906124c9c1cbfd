#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace zv::timesheet {

/// One sick-leave certificate of the month, as its totals read it: the period and the days and
/// amounts by payer (employer, health fund, work-accident fund, employer for a work accident).
struct CertificatLuna {
    QDate dela, panala;
    qint64 zilecmu = 0, zilecma = 0, zilecmr = 0, zilecmru = 0;
    qint64 sumacmu = 0, sumacma = 0, sumacmr = 0, sumacmru = 0;
};

/// True when two certificates of the list overlap (each begins no later than the other ends).
bool perioadeSuprapuse(const QList<CertificatLuna> &certificate);

/// The month's sick-leave days and amounts by payer.
struct TotalConcedii {
    qint64 zilecmu = 0, zilecma = 0, zilecmr = 0, zilecmru = 0;
    qint64 sumacmu = 0, sumacma = 0, sumacmr = 0, sumacmru = 0;
    /// The sick-leave days the correlation check counts.
    qint64 zileMedicale() const { return zilecmu + zilecma + zilecmr + zilecmru; }
    /// The summary shown on the timesheet (the employer's work-accident figures before the fund's).
    QString rezumat() const;
};
TotalConcedii totalConcedii(const QList<CertificatLuna> &certificate);

/// The warning for overlapping certificates.
QString mesajSuprapunere();

} // namespace zv::timesheet
