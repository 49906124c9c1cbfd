#pragma once

#include <company.h>

#include <datasetrows.h>
#include <report.h>

#include <functional>

namespace zv::data {
class DataSet;
}

namespace zv::personnel {

/// The employee's record card ("FISA DE EVIDENTA"): his personal data, address and identity card
/// from `date` (one row, `interogareDateEvidenta`) in the title, then his dependants, the
/// separator row and his studies from `randuri` (`interogareRanduriEvidenta`), then his foreign
/// languages and job function. The birth date and marital status come from the personal numeric
/// code (`anulLucru` places the codes that carry no century).
class TqrFisaEvidenta : public zv::report::Report {
public:
    TqrFisaEvidenta(zv::data::DataSet &date, zv::data::DataSet &randuri, const QString &numefirma, int anulLucru);

private:
    void titlu();
    void rand();

    zv::data::DataSet &m_date;
    zv::data::DataSet &m_randuri;
    zv::report::DataSetRows m_rows;
    int m_anul;
};

/// "fisa  evidenta" of employee `idpers`: `qManevra` and `qManevra2` of `dataModule` receive the
/// card's queries and are opened (they stay open until next used), the card is shown by `arata`.
void TiparesteFisaEvidenta(QObject &dataModule, const zv::core::Company &company, qlonglong idpers,
                           const std::function<void(zv::report::Report &)> &arata);

} // namespace zv::personnel
