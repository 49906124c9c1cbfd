#pragma once

#include "grila.h"

#include <datasetrows.h>
#include <liniidetalii.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::data {
class Query;
}

namespace zv::reports {

/// "TOTAL GENERAL STATE": the grand total of the month's payroll sheets over `dm.qManevra` (the
/// rows of `calcul_centralizator`): the name of each group, the totals of every pay element over
/// all of them, and the total of each bonus type and of each deduction type of the month.
class TqrStatLichidareTotal : public zv::report::Report {
public:
    TqrStatLichidareTotal(Tdm &dm, Textra_dm &extra);

    /// The totals of the last preparation, by cell key.
    zv::rtl::Decimal total(const QString &cheie) const { return m_grila.total(cheie); }
    const QList<Celula> &celule() const { return m_grila.celule(); }

    /// The layout's geometry of a cell's caption (`total` false) or total, in design units of the
    /// summary band.
    static QRectF locCelula(const QString &cheie, bool total);

private:
    void laStart();
    void laSumar();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
};

/// The lines of a per-type totals query ("name  total" with the total read as a whole number) on
/// the labels `prefix` + from .. to: a label past the last row gets the empty text and keeps its
/// state; rows past the last label get no line. The query is opened on its parameters and closed.
void LiniiTotaluriTipuri(zv::report::Report &r, zv::data::Query &q, const QString &prefix, int from, int to);

} // namespace zv::reports
