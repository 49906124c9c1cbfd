#pragma once

#include <stagiu.h>

#include <report.h>

#include <array>

/// The contribution record of a certificate on one A4 page: the employee, the certificate, the
/// twelve months of the period with their days and bases, the average and the four amounts.
class TqrStagiuCotizare : public zv::report::Report {
public:
    TqrStagiuCotizare();

    /// Fills the page's texts; `monthNames` are the months' names (index 1 to 12).
    void fill(const zv::timesheet::RecordEmployee &employee, const zv::timesheet::ContributionRecord &record,
              const std::array<QString, 13> &monthNames);
};
