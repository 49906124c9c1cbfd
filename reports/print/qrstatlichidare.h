#pragma once

#include "grila.h"
#include "liniiangajat.h"

#include <datasetrows.h>

#include <QHash>
#include <liniidetalii.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// The month's settings of the open company: salary type, year, `diminuari` and
/// `restplata_pozitiv` of the current row of `dm.tParametrii`.
OptiuniLuna OptiuniLunii(Tdm &dm);

/// The company line of the documents from the current row of `dm.tMonitor`.
QString NumeFirma(Tdm &dm);

/// The sheet's rows with the captions of its cells as the headings of the exported columns (a
/// field that no cell prints keeps its name).
class RanduriStat : public zv::report::DataSetRows {
public:
    using DataSetRows::DataSetRows;
    void setTitluri(QHash<QString, QString> titluri) { m_titluri = std::move(titluri); }
    zv::report::FieldInfo field(int index) const override;

private:
    QHash<QString, QString> m_titluri;
};

/// The heading of each field the cells print: the cell's caption, the field's name after it when
/// the cell adds several fields.
QHash<QString, QString> TitluriCampuri(const QList<Celula> &celule);

/// "Stat plata lichidare": the payroll sheet of one section over `extra_dm.qCalcul`, one block
/// per employee, the section's totals and the signature footer; in detail mode the employee's
/// bonus and deduction lines under the block. Each preparation applies the month's captions and
/// columns (CeluleStat) over the layout, so nothing of an earlier run carries over.
class TqrStatLichidare : public zv::report::Report {
public:
    TqrStatLichidare(Tdm &dm, Textra_dm &extra);

    bool cuDetalii = false;
    int nrSporuri = 0;
    int nrRetineri = 0;
    int contor = 0;
    bool statDiferenta = false;
    QString schemaComparata;

    /// The cells of the last preparation.
    const QList<Celula> &celule() const { return m_grila.celule(); }
    /// The totals of the last preparation, by cell key.
    zv::rtl::Decimal total(const QString &cheie) const { return m_grila.total(cheie); }

    /// The layout's geometry of a cell key, in design units of the band.
    static QRectF locCelula(const QString &cheie);

private:
    void laStart();
    void randAngajat();

    Tdm &m_dm;
    Textra_dm &m_x;
    RanduriStat m_rows;
    GrilaCelule m_grila;
    QList<Celula> m_coduri;
    QList<TipDetaliu> m_sporuri, m_retineri;
    DetaliiSectie m_detalii;
    zv::rtl::Decimal m_oreLucrate;
};

/// The code cells of the first block (days and hours by absence code) as they print on the
/// sheet; the sixth of the second row comes from the month's table.
QList<Celula> CeluleCoduri(const QList<Celula> &luna);

} // namespace zv::reports
