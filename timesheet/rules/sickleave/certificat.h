#pragma once

// What the sick-leave certificate window computes on the certificate being edited (the current
// row of a dataset over `concediimedicale`, in insert or edit state): the averages read when it
// opens or through the base link, the working days and the average of another month when the
// end date is left, the amounts and the checks of acceptance. The window only shows them.

#include "mediecm.h"

#include <dataset.h>

#include <optional>

class Tdm;

namespace zv::timesheet {

/// The averages the window keeps while it is open.
struct CertificateAverages {
    Decimal medieZilnica;   ///< the daily average the amounts of an initial certificate use
    Decimal bazaCalcul;     ///< the base total
    Decimal zileBazaCalcul; ///< the base days
};

/// The certificate being edited, for the company's month.
class CertificateEdit {
public:
    CertificateEdit(const zv::core::Company &company, zv::data::DataSet &certificate);

    qlonglong idpers() const;
    bool initial() const;
    /// The code as a whole number (ConvertError when it is not one).
    int code() const;

    /// On opening: the employee's average, shown rounded by the period; an initial certificate
    /// takes it (four decimals before March 2011, else two half up) with the base and its days.
    CertificateAverages averagesOnOpening();
    /// Through the base link: the average again, truncated to three decimals; the base stays.
    Decimal baseLinkAverage() const;

    /// The start date stored: an initial certificate granted before it (the month's first day it
    /// opened with) is granted on it, as the authority takes no initial certificate granted
    /// before its first day (D112 rule S95.2); a date granted on or after it stays.
    void startDateLeft();

    /// Leaving the end date: the working days of the period (each month's legal holidays left
    /// out), whether it ends in another month, and then, for a certificate of another month
    /// without an average of its own, the average over the employee's base moved to that month
    /// (never stored: see withSickLeaveSlots). Returns whether it ends in another month.
    bool endDateLeft();

    /// "Calcul concediu": the four amounts at the average the certificate goes by
    /// (averageForAmounts; `chosenInitial` is the average of an initial certificate chosen since
    /// the window opened, 0 when none). False, with nothing written, when the split exceeds the
    /// days. ConvertError for a code that is not a number.
    bool computeAmounts(const CertificateAverages &averages, const Decimal &chosenInitial);

    /// Acceptance: false, with nothing written, when the four day counts do not add up to the
    /// working days. Otherwise an initial certificate takes the averages, code 08 copies the fund's
    /// amount into `sumacml`, the inputs the code does not use are emptied and `loc_pres` takes the
    /// place (1 to 4; 1 when none is chosen). ConvertError for a code that is not a number.
    bool accept(const CertificateAverages &averages, int place);

    /// The employer's days of the incapacity on the certificates before this one (0 for an
    /// initial certificate; for a continuation those of its initial certificate, `seriei` and
    /// `numari`, and of the continuations of it that start before it); nullopt when the initial
    /// certificate is not stored.
    std::optional<int> employerDaysBefore() const;

private:
    const zv::core::Company &m_company;
    zv::data::DataSet &m_row;
};

/// The decimals of the daily average in the month: the law's figure `medie_cm_zecimale` of the
/// company's table of the law's figures.
int averageDecimals(const zv::core::Company &company, int luna, int anul);

/// "<<" of the initial-certificate picker: the continuation `certificate` takes the series and
/// number of `initialRow` (a row of `concediimedicale`), its base and its average (as it is when
/// the month's average has more than two decimals, `decimals`, else half up to them). Returns the
/// initial certificate's average unrounded, which the amounts then use.
Decimal takeOverInitial(zv::data::DataSet &certificate, const zv::data::DataSet &initialRow, int decimals);

/// The statement of an employee's initial certificates (parameter `idpers`), of any month.
QString initialCertificatesSql(const zv::core::Company &company);

/// A new certificate's values from the timesheet: the employee, the month, `cu80` and
/// `dinaltaluna` false, code "01", place 1, initial, the dates on the month's first day.
void newCertificateDefaults(zv::data::DataSet &certificate, qlonglong idpers, int luna, int anul);

/// Whether the timesheet stores a new certificate: its trimmed series has two characters or more.
bool seriesStored(const QString &serie);

namespace rules {

/// `q` made the list of employee `idpers`'s initial certificates (initialCertificatesSql) and
/// read again on the company's connection.
void deschideCertificateInitiale(const zv::core::Company &company, zv::data::Query &q, const QVariant &idpers);
/// The disease codes (`tCoduriBoli`) of the urgencies, or of the others, on their first row.
void deschideCoduriBoli(Tdm &dm, bool urgente);

} // namespace rules

} // namespace zv::timesheet
