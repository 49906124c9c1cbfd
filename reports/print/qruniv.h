#pragma once

#include "grila.h"

#include <coloaneuniv.h>
#include <datasetrows.h>
#include <liniidetalii.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Stat plata lichidare" in the Univ layout, over `extra_dm.qCalcul` (one section): ten framed
/// columns per employee and under them every bonus type (four to a row) and every deduction type
/// (three to a row) of the company with the employee's figures; the section's totals and the
/// signature footer with the text of the month's parameters.
class TqrStatLichidareUnivA3 : public zv::report::Report {
public:
    TqrStatLichidareUnivA3(Tdm &dm, Textra_dm &extra);

    int nrSporuri = 0;
    int nrRetineri = 0;
    int contor = 0;

    const QList<Celula> &celule() const { return m_grila.celule(); }
    zv::rtl::Decimal total(const QString &cheie) const { return m_grila.total(cheie); }

    /// A cell's box in design units of its band ("u<column>r<row>" or "a<row>r<n>").
    static QRectF locCelula(const QString &cheie);

private:
    void laStart();
    void randAngajat();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
    QList<TipDetaliu> m_sporuri, m_retineri;
};

/// "Centralizator state lichidare" in the Univ layout, over `extra_dm.qCentralizator`: one line
/// per group in the sheet's ten columns, the totals, the day and hour totals and the footer.
class TqrCentralizatorLichidareUnivA3 : public zv::report::Report {
public:
    TqrCentralizatorLichidareUnivA3(Tdm &dm, Textra_dm &extra);

    const QList<Celula> &celule() const { return m_grila.celule(); }
    zv::rtl::Decimal total(const QString &cheie) const { return m_grila.total(cheie); }

private:
    void laStart();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
};

/// "TOTAL GENERAL STATE" on A3 over `dm.qManevra` (the rows of `calcul_centralizator`): twelve
/// columns of totals and the totals of the bonus types (`qst1`..) and deduction types (`qrt1`..).
class TqrStatLichidareUnivA3Total : public zv::report::Report {
public:
    TqrStatLichidareUnivA3Total(Tdm &dm, Textra_dm &extra);

    const QList<Celula> &celule() const { return m_grila.celule(); }
    zv::rtl::Decimal total(const QString &cheie) const { return m_grila.total(cheie); }

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
};

/// The payslips in the Univ layout over `extra_dm.qCalcul`: a framed box of four columns per
/// employee, every bonus and deduction type of the company under it two to a row, and a cut line.
class TqrFluturasLichidateUniv : public zv::report::Report {
public:
    TqrFluturasLichidateUniv(Tdm &dm, Textra_dm &extra);

    int nrSporuri = 0;
    int nrRetineri = 0;

    const QList<Celula> &celule() const { return m_grila.celule(); }
    /// A cell's box in design units of the band ("f<column>r<line>" or "a<row>r<n>").
    static QRectF locCelula(const QString &cheie);

private:
    void laStart();
    void randAngajat();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
    QList<TipDetaliu> m_sporuri, m_retineri;
};

} // namespace zv::reports
