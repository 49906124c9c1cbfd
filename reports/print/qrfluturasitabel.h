#pragma once

#include "grila.h"

#include <articolefluturas.h>
#include <interogari.h>
#include <datasetrows.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// The table-driven payslips four to a row (A3 landscape) over `dm.qManevra`, opened on
/// `prepare_fluturasi_kerlado` for one section: each payslip a header of three lines and up to 30
/// item lines from its layout of `corespondente`, with the employee's bonuses, deductions and
/// card amounts; the section's totals close the report.
class TqrFlutKerlado : public zv::report::Report {
public:
    explicit TqrFlutKerlado(Tdm &dm, Textra_dm &extra);

    /// The running number printed before the next employee's name.
    int nrCurent = 1;

    /// The label column of payslip n (1..4): 0, 1, 2 and 4.
    static int ColoanaEtichete(int n) { return n < 4 ? n - 1 : 4; }

private:
    void randFluturasi();
    void fluturas(int n);
    void totaluri();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    QList<TipDetaliu> m_sporuri, m_retineri;
    QHash<QString, zv::rtl::Decimal> m_total;
};

/// The table-driven payslips one to a band (A4 portrait) over `dm.qManevra`, opened on
/// `calcul_stat` for one section: a header of three lines and up to 30 item lines from layout 1
/// of `corespondente` in four blocks, the bonus lines before the gross total.
class TqrFlutVistrel : public zv::report::Report {
public:
    explicit TqrFlutVistrel(Tdm &dm, Textra_dm &extra);

    int nrCurent = 1;

private:
    void randFluturas();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    QList<TipDetaliu> m_sporuri, m_retineri;
};

} // namespace zv::reports
