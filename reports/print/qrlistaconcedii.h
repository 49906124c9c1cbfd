#pragma once

// The leave-taken list: for each listed employee the days of each kind of leave in each month of
// the work year, with the rest-leave days due for the year and those left.

#include "tiparirerapoarte.h"

#include <concediiefectuate.h>

#include <datasetrows.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Concedii efectuate in anul" over `extra_dm.qConcedii` (the rows of the session table
/// `concedii`): six lines per employee, the due and remaining rest-leave days under the name.
class TqListaConcedii : public zv::report::Report {
public:
    TqListaConcedii(Tdm &dm, Textra_dm &extra);

    /// Scale the due days by the share of the year's working days worked or spent on leave.
    bool determinaAutomat = false;

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    int m_zileLucratoare = 0;
    int m_benzi = 0;
};

/// Button '2': builds `concedii` for `angajati` (in that order) and shows the list of its rows
/// (DeschideListaConcedii); `extra_dm.qConcedii` is put back on every path.
void TiparesteListaConcedii(Tdm &dm, Textra_dm &x, TqListaConcedii &r, const QList<int> &angajati, bool determinaAutomat,
                            const ArataRaportFn &arata);

} // namespace zv::reports
