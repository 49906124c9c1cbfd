#pragma once

#include "grila.h"
#include "liniiangajat.h"

#include <datasetrows.h>
#include <liniidetalii.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// The monthly payslips over `extra_dm.qCalcul`: one framed block per employee (identity, hours
/// and days, every gross element, contributions, tax, net, advances, deductions, card and the rest
/// to pay), four to an A4 page, or fewer with the employee's bonus and deduction lines under the
/// frame, each with its cut line. Each preparation applies the month's items (CeluleFluturas)
/// over the layout, so nothing of an earlier run carries over.
class TqrFluturasLichidare : public zv::report::Report {
public:
    TqrFluturasLichidare(Tdm &dm, Textra_dm &extra);

    bool cuDetalii = false;
    int nrSporuri = 0;
    int nrRetineri = 0;

    const QList<Celula> &celule() const { return m_grila.celule(); }

    /// A cell's value box in design units of the block ("f<column>r<line>" or "c<row>r<n>"); the
    /// caption stands at the left of the same box.
    static QRectF locCelula(const QString &cheie);

private:
    void laStart();
    void randAngajat();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
    QList<Celula> m_coduri;
    QList<TipDetaliu> m_sporuri, m_retineri;
    DetaliiSectie m_detalii;
};

/// The code cells of the payslip's first column (two rows of seven); the sixth of the second row
/// comes from the month's table.
QList<Celula> CeluleCoduriFluturas(const QList<Celula> &luna);

} // namespace zv::reports
