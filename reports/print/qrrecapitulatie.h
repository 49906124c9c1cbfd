#pragma once

#include "tiparirerapoarte.h"

#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Situatie recapitulativa": the month's pay totals of the company or of one work point, on one
/// page, each indicator split into time worked and the medical leave paid by the employer and by
/// the insurance, over the row of `extra_dm.qRecapitulatie`. The bank names of the three card
/// rows are read from the company's banks when the report is prepared.
class TqrRecapitulatie : public zv::report::Report {
public:
    TqrRecapitulatie(Tdm &dm, Textra_dm &extra);
    /// Whether the three first cells of "Alte drepturi" print (set by the caller for the run).
    bool alteDrepturi = true;

private:
    Tdm &m_dm;
    Textra_dm &m_x;
};

/// The transfers screen's recapitulation (the caller shows the wait window around it):
/// `extra_dm.qRecapitulatie` opened on the source
/// (`idsursa` -1 for the company, `tipsursa` -1), the source label, the period, the "Alte
/// drepturi" cells, the preview; the query is put back afterwards, also when the preview fails.
void TiparesteRecapitulatie(Tdm &dm, Textra_dm &x, TqrRecapitulatie &r, qint64 idsursa, const QString &sursa,
                            const QString &perioada, bool alteDrepturi, const ArataRaportFn &arata);

} // namespace zv::reports
