#pragma once

#include "grila.h"

#include <datasetrows.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// A value of the summary's extra lines: the sum of the columns of `plus` less those of `minus`.
struct ValoareVirament {
    QString cheie;
    QString titlu;
    QStringList plus, minus;
};

/// The incentives-and-transfers line ("e1..e5") and the bonuses line ("p1..p3") of the summary.
QList<ValoareVirament> LiniaStimulente();
QList<ValoareVirament> LiniaPrime();

/// "Centralizator state lichidare": the month's summary over `extra_dm.qCentralizator`, one
/// block per group (section, kind of staff or work point) with the group's totals of the sheet's
/// columns, the grand total and the signature footer; with incentives or bonuses paid with the
/// advance, what was withheld on them and what remains to transfer.
class TqrCentralizatorLichidare : public zv::report::Report {
public:
    TqrCentralizatorLichidare(Tdm &dm, Textra_dm &extra);

    const QList<Celula> &celule() const { return m_grila.celule(); }
    zv::rtl::Decimal total(const QString &cheie) const;

    /// A group cell's box in design units of the block ("g<group>r<line>", "c<row>r<n>" for the
    /// codes of the first group, "e"/"p" for the extra lines).
    static QRectF locCelula(const QString &cheie);

private:
    void laStart();
    void randGrupa();
    void laSumar();

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    GrilaCelule m_grila;
    QList<Celula> m_coduri;
    QHash<QString, zv::rtl::Decimal> m_totaluri;
};

/// The codes of the summary's first group (three rows: six, six and two).
QList<Celula> CeluleCoduriCentralizator();

} // namespace zv::reports
