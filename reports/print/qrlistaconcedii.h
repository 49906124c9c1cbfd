#pragma once

// The leave-taken list: for each listed employee the days of each kind of leave in each month of
// the work year, with the rest-leave days due for the year and those left.

#include "tiparirerapoarte.h"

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

/// Button '2': builds `concedii` for `angajati` (in that order) and shows the list; the table is
/// dropped first and afterwards on every path, and `extra_dm.qConcedii` put back.
void TiparesteListaConcedii(Tdm &dm, Textra_dm &x, TqListaConcedii &r, const QList<int> &angajati, bool determinaAutomat,
                            const ArataRaportFn &arata);

/// The employees the list shows for the chosen sections: with two or more sections every
/// employee of each, section after section (by name within one); with fewer, `alesi` of the one
/// section, or, with none ticked there, every employee of the company, by name.
QList<int> AngajatiListaConcedii(Tdm &dm, const QList<int> &sectii, const QList<int> &alesi);

} // namespace zv::reports
