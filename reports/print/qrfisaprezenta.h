#pragma once

#include "tiparirerapoarte.h"

#include <datasetrows.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// The attendance sheet of a section and month over `extra_dm.qPrezenta`: one line per person
/// with each day's code (or hours) and the month's totals, the signature block under it (its
/// labels `QRLabel5`, `QRLabel12`, `QRLabel36`, `QRLabel37`, 130 characters, the closing text
/// absent under 3 characters) and the page number.
class TqrFisaPrezenta : public zv::report::Report {
public:
    TqrFisaPrezenta(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
};

/// "Fisa de prezenta" of section `idsect` in the company's month: `extra_dm.qPrezenta` opened on
/// the section, the section, the month, "Listat la" when `dm.dataPeListe`, the preview; the
/// query is closed afterwards, also when the preview fails.
void TiparesteFisaPrezenta(Tdm &dm, Textra_dm &extra, qlonglong idsect, const ArataRaportFn &arata);

} // namespace zv::reports
