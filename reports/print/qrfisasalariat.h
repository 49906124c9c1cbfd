#pragma once

#include "tiparirerapoarte.h"

#include <datasetrows.h>
#include <report.h>

#include <QDate>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// The employee's pay history sheet over `extra_dm.qSalarizare`: one framed block per month with
/// the timesheet's hours and days, the gross pay items, contributions, tax, net and what was
/// paid; with `cuDefalcare` the month's bonus lines (`ql11` to `ql30`) and deduction lines
/// (`ql51` to `ql70`) under it, two to a row, computed for that row's own month and year.
class TqrFisaSalariat : public zv::report::Report {
public:
    TqrFisaSalariat(Tdm &dm, Textra_dm &extra);

    /// Print the bonus and deduction lines under each month.
    bool cuDefalcare = false;
    /// The current month's bonus and deduction counts (for the block's height).
    int nrSporuri = 0, nrRetineri = 0;

private:
    void inceput();
    void luna(zv::report::Band &band);

    Tdm &m_dm;
    Textra_dm &m_extra;
    zv::report::DataSetRows m_rows;
};

/// "fisa venituri": the pay history of employee `idpers` (the current row of `dm.tPersonal`)
/// from the month of `d1` to that of `d2` (each the 12th day of its month): `extra_dm.qSalarizare`
/// opened on them, the sheet shown by `arata`, the query closed afterwards, also when the sheet
/// fails. False, with nothing shown, when the period holds no rows.
bool TiparesteFisaSalariat(Tdm &dm, Textra_dm &extra, qlonglong idpers, const QDate &d1, const QDate &d2, bool cuDefalcare,
                           const ArataRaportFn &arata);

} // namespace zv::reports
