#pragma once

// "STAT PLATA AVANS CONCEDIU ODIHNA": the month's holiday-pay advances over `extra_dm.qrAvansCo`,
// with the days, the card part, the rest paid by hand and the signature footer.

#include <avans.h>
#include <tiparirerapoarte.h>

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <functional>
#include <optional>

class Tdm;
class Textra_dm;

namespace zv::payroll {

class TqrAvansCo : public zv::report::Report {
public:
    TqrAvansCo(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    Textra_dm &m_extra;
    zv::report::DataSetRows m_rows;
    zv::rtl::Decimal m_avans, m_card;
};


/// "Stat avans odihna": asks the day the advances were granted (`cereZiua`: a whole number of 0
/// or more, nothing when cancelled: every advance of the month), opens `extra_dm.qrAvansCo` with
/// the day bound as a parameter and the next month's holiday days, fills the period and day
/// lines and the date stamp, shows the report, and puts the query's text back and closes it on
/// every path.
void TiparesteAvansCo(Tdm &dm, Textra_dm &x, TqrAvansCo &r, const std::function<std::optional<int>()> &cereZiua,
                      const zv::reports::ArataRaportFn &arata);

} // namespace zv::payroll
